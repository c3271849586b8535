// The level select's unlock rule and the lock messages.
#include "scenes/unlockrule.h"

#include <gtest/gtest.h>

namespace {

using osk::frontend::SyncedScores;

// Gives one level a score and leaves the others unset. The level must be at least 1, as it is
// stored at index level - 1.
SyncedScores withScore(int level, int score) {
    SyncedScores scores;
    scores[level - 1] = score;
    return scores;
}

TEST(UnlockRule, LevelOneIsAlwaysOpen) {
    EXPECT_TRUE(osk::frontend::isLevelUnlocked(1, SyncedScores{}));
}

TEST(UnlockRule, OpensAtTheThresholdAndNotOnePointBelow) {
    struct Case {
        int level, threshold;
    };
    for (const auto& [level, threshold] : {Case{2, 50000}, {4, 150000}, {10, 50000}, {16, 100000}}) {
        // For level 4 the score goes to level 3: 150000 opens it, 149999 does not, and no score at
        // all does not either.
        EXPECT_TRUE(osk::frontend::isLevelUnlocked(level, withScore(level - 1, threshold))) << level;
        EXPECT_FALSE(osk::frontend::isLevelUnlocked(level, withScore(level - 1, threshold - 1))) << level;
        EXPECT_FALSE(osk::frontend::isLevelUnlocked(level, SyncedScores{})) << level;
        // Only the level just before counts.
        EXPECT_FALSE(osk::frontend::isLevelUnlocked(level, withScore(level, threshold * 10))) << level;
    }
}

TEST(UnlockRule, LockMessageNamesTheScoreOfTheLevelBeforeOnlyWhenThereIsOne) {
    EXPECT_EQ(osk::frontend::lockMessage(16, SyncedScores{}), "Щоб відкрити рівень треба 100000 балів");
    EXPECT_EQ(osk::frontend::lockMessage(4, withScore(3, 149999)),
              "Щоб відкрити рівень треба 150000 балів, а є 149999");
    EXPECT_EQ(osk::frontend::lockMessage(16, withScore(15, 1234567)),
              "Щоб відкрити рівень треба 100000 балів, а є 1234567");
    // Zero is a score, not a missing one, so the message still names it.
    EXPECT_EQ(osk::frontend::lockMessage(2, withScore(1, 0)), "Щоб відкрити рівень треба 50000 балів, а є 0");
}

}  // namespace
