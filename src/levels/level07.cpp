/*
 * Describes level 7 as plain data, three monsters and the blocks around them under drifting
 * clouds, built on the first call and reached by number through definition(7).
 */
#include "levels/leveldata.h"

namespace osk::levels {

using level::DecorationMode;
using level::LevelDefinition;
using level::ShareChannel;
using level::shortTombShape;

// The limit 50000 stands in three places, passThreshold, lowScoreThreshold and the text of
// lowScoreMessage, and nothing links them, so a new limit has to be written in all three.
const LevelDefinition& level07() {
    // Beams lie over pairs of stones: the pair at x 525 and 565 carries the beam at (525 + 565) /
    // 2 = 545. The stones at 555 and 635, y 120, then bridge the two lower frames and carry the
    // beam at 590. Both tombstones pass shortTombShape as a sixth value; rows that stop at the
    // name take the default body. monsterCount is a number of its own and must match the three
    // rows named "monster", whichever picture they use.
    static const LevelDefinition definition{
        .levelName = "level7",
        .nextLevelName = "level8",
        .monsterCount = 3,
        .background1Image = "bankbackground1.png",
        .background1Width = 480,
        .background2Image = "bankbackground2.png",
        .decorationMode = DecorationMode::cloudsRight,
        .decorationSpeed = 0.5,
        .decorationImages = {"clouds-left.png", "clouds-right.png"},
        .foregroundImages = {"tractor-left.png"},
        .groundImages = {"ground1.png", "ground2.png"},
        .bobRiseTime = 200,
        .bobDownTime = 200,
        .bobUpTime = 200,
        .adChance = 3,
        .passThreshold = 50000,
        .lowScoreThreshold = 50000,
        .lowScoreMessage = "Щоб пройти цей рівень треба 50000 очків",
        .shareMessagePrefix = "Я пройшов 7 рівень! Я здобув  ",
        .shareMessageSuffix = " очків у боях за революцію, граючи у Oskamir!",
        .pauseAlertMessage = "Твій поточний бій припиниться.",
        .hudFont = "helvetica",
        .bestScoreLabel = "Найкращий результат для цього рівня: ",
        .shareChannel = ShareChannel::socialFeed,
        .objects = level::layout({
            // imageFile            size      x    y  myName    body
            {"vertical-stone.png",  28, 58, 525, 215, "stone"},
            {"vertical-stone.png",  28, 58, 565, 215, "stone"},
            {"horizontal-wood.png", 98, 14, 545, 170, "wood"},
            {"vertical-stone.png",  28, 58, 625, 215, "stone"},
            {"vertical-stone.png",  28, 58, 665, 215, "stone"},
            {"horizontal-wood.png", 98, 14, 645, 170, "wood"},
            {"vertical-stone.png",  28, 58, 555, 120, "stone"},
            {"vertical-stone.png",  28, 58, 635, 120, "stone"},
            {"horizontal-wood.png", 98, 14, 590,  90, "wood"},
            {"vertical-stone.png",  28, 58, 765, 215, "stone"},
            {"vertical-stone.png",  28, 58, 825, 215, "stone"},
            {"horizontal-wood.png", 98, 14, 795, 170, "wood"},
            {"vertical-stone.png",  28, 58, 755, 150, "stone"},
            {"vertical-stone.png",  28, 58, 835, 150, "stone"},
            {"horizontal-wood.png", 98, 14, 795, 120, "wood"},
            {"tombstone.png",       38, 46, 535, 100, "tomb",   shortTombShape},
            {"tombstone.png",       38, 46, 585,  50, "tomb",   shortTombShape},
            {"titu.png",            26, 30, 710, 230, "monster"},
            {"monster.png",         26, 30, 800, 110, "monster"},
            {"titu.png",            26, 30, 810, 100, "monster"},
        }),
    };
    return definition;
}

}  // namespace osk::levels
