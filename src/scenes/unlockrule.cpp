/*
 * Decides from a table of point thresholds whether a level is open, and words the line shown for a
 * locked one. Both look up the score of the level before in the caller's synced scores.
 */
#include "scenes/unlockrule.h"

#include <array>

namespace osk::frontend {

namespace {
// Each equals the pass mark of the level before it.
constexpr std::array<int, level::kLevelCount + 1> kUnlockThresholds = {
    0,      0,      50000,  50000,  150000, 100000, 100000, 70000, 50000,
    100000, 50000,  200000, 50000,  30000,  70000,  40000,  100000,
};

bool inRange(int level) { return level >= 1 && level <= level::kLevelCount; }
}  // namespace

int unlockThreshold(int level) { return inRange(level) ? kUnlockThresholds[level] : 0; }

bool isLevelUnlocked(int level, const SyncedScores& scores) {
    if (level == 1) return true;
    if (!inRange(level)) return false;
    // The range check above keeps this index valid: level 4 reads scores[2], level 3's score, and
    // opens at exactly 150000.
    const std::optional<int>& before = scores[level - 2];
    return before && *before >= unlockThreshold(level);
}

std::string lockMessage(int level, const SyncedScores& scores) {
    std::string message = "Щоб відкрити рівень треба " + std::to_string(unlockThreshold(level)) + " балів";
    if (level >= 2 && level <= level::kLevelCount && scores[level - 2])
        message += ", а є " + std::to_string(*scores[level - 2]);
    return message;
}

}  // namespace osk::frontend
