// The menu's score store "levelscore112": the best scores of this run brought together
// with the scores kept from earlier runs, one synced score per level.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "level/bestscores.h"
#include "platform/storage/storage.h"

namespace osk::frontend {

inline constexpr const char* kScoreStoreName = "levelscore112";

// Level n's synced score at index n - 1; unset where neither this run nor the store has one.
using SyncedScores = std::array<std::optional<int>, level::kLevelCount>;

// "levelscore1" to "levelscore16".
std::string scoreKey(int level);

// A best score of this run always wins and is written and saved at once, level by level;
// the others are read from the store, which is then left untouched.
SyncedScores syncScores(KeyValueStore& store);

}  // namespace osk::frontend
