/*
 * Keeps one optional score per level in memory; a number outside 1 to 16 reads as unset and is
 * ignored when written.
 */
#include "level/bestscores.h"

#include <array>

namespace osk::level {

namespace {
std::array<std::optional<int>, kLevelCount> scores;

bool inRange(int n) { return n >= 1 && n <= kLevelCount; }
}  // namespace

std::optional<int> perLevelBestScore(int n) { return inRange(n) ? scores[n - 1] : std::nullopt; }

void setPerLevelBestScore(int n, int score) {
    if (inRange(n)) scores[n - 1] = score;
}

void clearPerLevelBestScores() { scores.fill(std::nullopt); }

}  // namespace osk::level
