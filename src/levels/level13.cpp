/*
 * Keeps the level 13 data: two monsters between stones near the ground, three more higher up by a
 * stack of beams, and falling snow.
 */
#include "levels/leveldata.h"

namespace osk::levels {

using level::DecorationMode;
using level::LevelDefinition;
using level::ShareChannel;

// The scenery values, from the backgrounds to the ground pictures, equal those of level 8 but are
// a separate copy, so restyling one level leaves the other as it was.
const LevelDefinition& level13() {
    // Four beams at x 690 go from y 170 to 140 in steps of 10, less than their height of 14, so
    // neighbours overlap by 4. The pair at 640 and 740 is centred on the same x, and the top beam
    // at y 113 is one beam height from their 127. The right shelter is the left one moved by 200:
    // 560, 590, 620 become 760, 790, 820. Monster rows are mixed in with the blocks, so go through
    // the whole table when checking monsterCount.
    static const LevelDefinition definition{
        .levelName = "level13",
        .nextLevelName = "level14",
        .monsterCount = 5,
        .background1Image = "background1.png",
        .background1Width = 485,
        .background2Image = "background2.png",
        .decorationMode = DecorationMode::snowFall,
        .decorationSpeed = 1.5,
        .decorationImages = {"snow1.png", "snow2.png"},
        .foregroundImages = {"maidansnow-left.png", "trees-right.png"},
        .groundImages = {"ground_snow1.png", "ground_snow2.png"},
        .bobRiseTime = 200,
        .bobDownTime = 200,
        .bobUpTime = 200,
        .adChance = 0,
        .passThreshold = 70000,
        .lowScoreThreshold = 70000,
        .lowScoreMessage = "Щоб пройти цей рівень треба 70000 очків",
        .shareMessagePrefix = " Пройшов 13 рівень. Здобув перемогу і ",
        .shareMessageSuffix = " очків, граючи у Oskamir!",
        .pauseAlertMessage = "Твій поточний бій припиниться.",
        .hudFont = "helvetica",
        .bestScoreLabel = "Найкращий результат для цього рівня: ",
        .shareChannel = ShareChannel::socialFeed,
        .objects = level::layout({
            // imageFile            size      x    y  myName
            {"vertical-stone.png",  28, 58, 560, 235, "stone"},
            {"monster.png",         26, 30, 590, 230, "monster"},
            {"vertical-stone.png",  28, 58, 620, 235, "stone"},
            {"vertical-wood.png",   14, 98, 680, 215, "wood"},
            {"vertical-wood.png",   14, 98, 700, 215, "wood"},
            {"horizontal-wood.png", 98, 14, 690, 170, "wood"},
            {"horizontal-wood.png", 98, 14, 690, 160, "wood"},
            {"horizontal-wood.png", 98, 14, 690, 150, "wood"},
            {"horizontal-wood.png", 98, 14, 690, 140, "wood"},
            {"horizontal-wood.png", 98, 14, 640, 127, "wood"},
            {"horizontal-wood.png", 98, 14, 740, 127, "wood"},
            {"horizontal-wood.png", 98, 14, 690, 113, "wood"},
            {"monster.png",         26, 30, 675, 100, "monster"},
            {"monster.png",         26, 30, 630, 100, "monster"},
            {"vertical-stone.png",  28, 58, 760, 235, "stone"},
            {"monster.png",         26, 30, 790, 230, "monster"},
            {"vertical-stone.png",  28, 58, 820, 235, "stone"},
            {"monster.png",         26, 30, 745, 100, "monster"},
        }),
    };
    return definition;
}

}  // namespace osk::levels
