// Scores as the level shows them: decimal digits with commas between groups of three.
#pragma once

#include <string>

namespace osk::level {

// 0 -> "0", 20000 -> "20,000", -20000 -> "-20,000"; a comma only from four digits on.
std::string formatThousands(long long value);

}  // namespace osk::level
