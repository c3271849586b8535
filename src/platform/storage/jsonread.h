// JSON read from files and answers that we did not write ourselves, or that may be damaged.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace osk {

// Arrays and objects nested deeper than this are no file or answer of ours. Deeper values
// would cost stack at every copy and save, and memory out of proportion to their size.
inline constexpr int kJsonDepthLimit = 64;

// The value text holds, or nothing when it is not JSON or nests deeper than kJsonDepthLimit;
// then problem, when given, says which, as a console line ends.
std::optional<nlohmann::json> parseJson(std::string_view text, std::string* problem = nullptr);

}  // namespace osk
