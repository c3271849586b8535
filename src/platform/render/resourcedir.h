// Where the game's images and sounds are: a "res" folder beside the executable (a
// copied game), then ../share/oskamir/res from it (an installed game), else the folder
// the build made them in.
#pragma once

#include <filesystem>

namespace osk {

std::filesystem::path defaultResourceDirectory();

}  // namespace osk
