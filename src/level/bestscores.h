// The per-level best scores score1 to score16: set by a level at every end, read by the
// main menu. They outlive the scenes for the rest of the run and are not stored.
#pragma once

#include <optional>

#include "level/leveldefinition.h"

namespace osk::level {

// Unset until level n (1 to 16) has ended once in this run.
std::optional<int> perLevelBestScore(int n);
void setPerLevelBestScore(int n, int score);
// Forgets them all (a new run; tests).
void clearPerLevelBestScores();

}  // namespace osk::level
