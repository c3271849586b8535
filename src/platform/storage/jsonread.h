// JSON read from files and answers that we did not write ourselves, or that may be damaged.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/storage/storage.h"

namespace osk {

// Arrays and objects nested deeper than this are no file or answer of ours. Deeper values
// would cost stack at every copy and save, and memory out of proportion to their size.
inline constexpr int kJsonDepthLimit = 64;

// The value text holds, or nothing when it is not JSON or nests deeper than kJsonDepthLimit;
// then problem, when given, says which, as a console line ends.
std::optional<nlohmann::json> parseJson(std::string_view text, std::string* problem = nullptr);

// The object a file that is there holds, or nothing with problem saying why: the file is
// damaged, is not JSON, nests too deep, or holds no object.
std::optional<nlohmann::json> jsonObjectOf(const FileRead& file, std::string& problem);

}  // namespace osk
