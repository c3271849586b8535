// The definitions of the sixteen levels, by number.
#pragma once

#include "level/leveldefinition.h"

namespace osk::levels {

// The definition of level n, 1 to level::kLevelCount; throws std::out_of_range for any other n.
const level::LevelDefinition& definition(int n);

}  // namespace osk::levels
