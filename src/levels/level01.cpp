/*
 * Builds the first level's fixed settings and object layout once and hands out a read-only
 * reference to them. The bob times and decoration values are the ones LevelScene reads through its
 * definition while a round runs, and the object rows give image, size, position and kind.
 */
#include "levels/leveldata.h"

namespace osk::levels {

using level::DecorationMode;
using level::LevelDefinition;
using level::ShareChannel;

// Two breaks at force 5 earn 25000 points each and so reach passThreshold without the 500 for a
// first contact. The low-score message spells out 50000 as plain text, so it has to be edited
// along with the thresholds.
const LevelDefinition& level01() {
    // monsterCount agrees with the two rows named "monster"; adding or removing such a row means
    // changing it too. The lower planks at x 674 and 772 are 98 apart, exactly one plank's width,
    // so they meet end to end.
    static const LevelDefinition definition{
        .levelName = "level1",
        .nextLevelName = "level2",
        .monsterCount = 2,
        .background1Image = "altbackground1.png",
        .background1Width = 485,
        .background2Image = "altbackground2.png",
        .decorationMode = DecorationMode::cloudsLeft,
        .decorationSpeed = 0.5,
        .decorationImages = {"clouds-left.png", "clouds-right.png"},
        .foregroundImages = {"trees-left.png", "trees-right.png"},
        .groundImages = {"ground1.png", "ground2.png"},
        .bobRiseTime = 375,
        .bobDownTime = 175,
        .bobUpTime = 175,
        .adChance = 3,
        .passThreshold = 50000,
        .lowScoreThreshold = 50000,
        .lowScoreMessage = "Щоб пройти цей рівень треба 50000 очків",
        .shareMessagePrefix = "Щойно пройшов 1 рівень! Здобув ",
        .shareMessageSuffix = " очків на користь революції, граючи у Oskamir!",
        .pauseAlertMessage = "Твій поточний бій припиниться.",
        .hudFont = "Helvetica",
        .bestScoreLabel = "Найкращий результат для цього рівня: ",
        .shareChannel = ShareChannel::socialFeed,
        .objects = level::layout({
            // imageFile            size      x    y  myName
            {"vertical-stone.png",  28, 58, 600, 215, "stone"},
            {"vertical-stone.png",  28, 58, 646, 215, "stone"},
            {"vertical-wood.png",   14, 98, 623, 215, "wood"},
            {"vertical-wood.png",   14, 98, 723, 215, "wood"},
            {"vertical-wood.png",   14, 98, 821, 215, "wood"},
            {"vertical-stone.png",  28, 58, 800, 215, "stone"},
            {"vertical-stone.png",  28, 58, 843, 215, "stone"},
            {"horizontal-wood.png", 98, 14, 674, 162, "wood"},
            {"horizontal-wood.png", 98, 14, 772, 162, "wood"},
            {"horizontal-wood.png", 98, 14, 723, 143, "wood"},
            {"tombstone.png",       38, 46, 650, 128, "tomb"},
            {"tombstone.png",       38, 46, 796, 128, "tomb"},
            {"monster.png",         26, 30, 745, 125, "monster"},
            {"monster.png",         26, 30, 700, 125, "monster"},
        }),
    };
    return definition;
}

}  // namespace osk::levels
