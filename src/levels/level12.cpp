/*
 * Gives level 12, a single monster under one low roof, as data created at the first call of
 * level12.
 */
#include "levels/leveldata.h"

namespace osk::levels {

using level::DecorationMode;
using level::LevelDefinition;
using level::ShareChannel;

// The limit 30000 is held twice as a number and once in the wording of lowScoreMessage, three
// copies to change together.
const LevelDefinition& level12() {
    // The roof beams at 674 and 772 are 98 apart, exactly one beam width, so they meet end to end.
    // The third beam sits at (674 + 772) / 2 = 723 and covers that joint, 1 lower in the table at
    // y 163. Moving either outer beam opens the joint or makes the two overlap, and the middle one
    // then needs a new x.
    static const LevelDefinition definition{
        .levelName = "level12",
        .nextLevelName = "level13",
        .monsterCount = 1,
        .background1Image = "background1.png",
        .background1Width = 485,
        .background2Image = "background2.png",
        .decorationMode = DecorationMode::cloudsLeft,
        .decorationSpeed = 0.5,
        .decorationImages = {"clouds-left.png", "clouds-right.png"},
        .foregroundImages = {"trees-left.png", "trees-right.png"},
        .groundImages = {"ground1.png", "ground2.png"},
        .bobRiseTime = 375,
        .bobDownTime = 375,
        .bobUpTime = 375,
        .adChance = 2,
        .passThreshold = 30000,
        .lowScoreThreshold = 30000,
        .lowScoreMessage = "Щоб пройти цей рівень треба 30000 очків",
        .shareMessagePrefix = " 12 рівень пройдено! Я здобув ",
        .shareMessageSuffix = " очків у Oskamir!",
        .pauseAlertMessage = "Твій поточний бій припиниться.",
        .hudFont = "helvetica",
        .bestScoreLabel = "Найкращий результат для цього рівня: ",
        .shareChannel = ShareChannel::socialFeed,
        .objects = level::layout({
            // imageFile            size      x    y  myName
            {"vertical-wood.png",   14, 98, 623, 215, "wood"},
            {"vertical-wood.png",   14, 98, 821, 215, "wood"},
            {"horizontal-wood.png", 98, 14, 674, 162, "wood"},
            {"horizontal-wood.png", 98, 14, 772, 162, "wood"},
            {"vertical-stone.png",  28, 58, 685, 200, "stone"},
            {"vertical-stone.png",  28, 58, 760, 200, "stone"},
            {"horizontal-wood.png", 98, 14, 723, 163, "wood"},
            {"monster.png",         26, 30, 732, 230, "monster"},
        }),
    };
    return definition;
}

}  // namespace osk::levels
