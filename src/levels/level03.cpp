/*
 * Defines the third level's scenery, timing, limits, texts and layout as one constant object
 * created on first use. Its limits are the threefold of 50000, matched by five monsters to break.
 */
#include "levels/leveldata.h"

namespace osk::levels {

using level::DecorationMode;
using level::LevelDefinition;
using level::ShareChannel;

// Five breaks averaging force 6 give 5 x 30000 = 150000 points, the pass threshold. A break just
// above the minimum force of 1.5 brings only a little over 7500, so weak hits on all five are far
// from enough.
const LevelDefinition& level03() {
    // The five monsters are counted by myName, not by image: three rows use titu.png and two
    // monster.png. Posts at y 215 and 104 with planks at 162 and 40 form two storeys, since a
    // smaller y is higher; two monsters start in the upper one, one in the lower, and the two at x
    // 692 and 883 stand outside.
    static const LevelDefinition definition{
        .levelName = "level3",
        .nextLevelName = "level4",
        .monsterCount = 5,
        .background1Image = "mord-background1.png",
        .background1Width = 485,
        .background2Image = "mord-background2.png",
        .decorationMode = DecorationMode::cloudsLeft,
        .decorationSpeed = 1,
        .decorationImages = {"mord-clouds-left.png", "mord-clouds-right.png"},
        .foregroundImages = {"mord-trees1.png", "mord-trees.png"},
        .groundImages = {"mord-ground1.png", "mord-ground2.png"},
        .bobRiseTime = 200,
        .bobDownTime = 200,
        .bobUpTime = 200,
        .adChance = 3,
        .passThreshold = 150000,
        .lowScoreThreshold = 150000,
        .lowScoreMessage = "Щоб пройти цей рівень треба 150000 очків",
        .shareMessagePrefix = "Я щойно пройшов 3 рівень та знищив слуг Мордора! Завдяки мені революція виграла ще ",
        .shareMessageSuffix = " очків у Oskamir!",
        .pauseAlertMessage = "Твій поточний бій припиниться.",
        .hudFont = "helvetica",
        .bestScoreLabel = "Найкращий результат для цього рівня: ",
        .shareChannel = ShareChannel::socialFeed,
        .objects = level::layout({
            // imageFile            size      x    y  myName
            {"vertical-stone.png",  28, 58, 585, 215, "stone"},
            {"vertical-stone.png",  28, 58, 625, 215, "stone"},
            {"vertical-stone.png",  28, 58, 545, 215, "stone"},
            {"vertical-stone.png",  28, 58, 585, 170, "stone"},
            {"vertical-stone.png",  28, 58, 625, 170, "stone"},
            {"vertical-stone.png",  28, 58, 545, 170, "stone"},
            {"vertical-wood.png",   14, 98, 740, 215, "wood"},
            {"vertical-wood.png",   14, 98, 823, 215, "wood"},
            {"horizontal-wood.png", 98, 14, 780, 162, "wood"},
            {"vertical-wood.png",   14, 98, 740, 104, "wood"},
            {"vertical-wood.png",   14, 98, 823, 104, "wood"},
            {"horizontal-wood.png", 98, 14, 780,  40, "wood"},
            {"tombstone.png",       38, 46, 780,  10, "tomb"},
            {"titu.png",            26, 30, 792, 123, "monster"},
            {"titu.png",            26, 30, 783, 123, "monster"},
            {"monster.png",         26, 30, 792, 240, "monster"},
            {"monster.png",         26, 30, 692, 240, "monster"},
            {"titu.png",            26, 30, 883, 240, "monster"},
        }),
    };
    // Callers receive the shared object itself, and const keeps them from altering it for one
    // another.
    return definition;
}

}  // namespace osk::levels
