/*
 * Sets out level 14 as data, one monster inside a symmetric structure in the snow, built when
 * level14 is first called.
 */
#include "levels/leveldata.h"

namespace osk::levels {

using level::DecorationMode;
using level::LevelDefinition;
using level::ShareChannel;

// Scenery and decoration speed repeat the values of level 9; the limit of 40000 is this level's
// own and also appears in lowScoreMessage.
const LevelDefinition& level14() {
    // The layout is a mirror image about x 670, where the monster and the beam over it stand. A
    // block at x has its twin at 1340 - x: the stones at 600 pair with those at 740, the post at
    // 640 with 700, and the upper post at 660 with 680. Moving one block by 10 to the left
    // therefore means moving its twin by 10 to the right.
    static const LevelDefinition definition{
        .levelName = "level14",
        .nextLevelName = "level15",
        .monsterCount = 1,
        .background1Image = "bar-background1.png",
        .background1Width = 480,
        .background2Image = "bar-background2.png",
        .decorationMode = DecorationMode::snowFall,
        .decorationSpeed = 0.5,
        .decorationImages = {"snow1.png", "snow2.png"},
        .foregroundImages = {"bar-left.png"},
        .groundImages = {"ground_snow1.png", "ground_snow2.png"},
        .bobRiseTime = 200,
        .bobDownTime = 200,
        .bobUpTime = 200,
        .adChance = 2,
        .passThreshold = 40000,
        .lowScoreThreshold = 40000,
        .lowScoreMessage = "Щоб пройти цей рівень треба 40000 очків",
        .shareMessagePrefix = " Ура! Я пройшов останній рівень і здобув ",
        .shareMessageSuffix = " очків у Oskamir!",
        .pauseAlertMessage = "Твій поточний бій припиниться.",
        .hudFont = "helvetica",
        .bestScoreLabel = "Найкращий результат для цього рівня: ",
        .shareChannel = ShareChannel::socialFeed,
        .objects = level::layout({
            // imageFile            size      x    y  myName
            {"vertical-wood.png",   14, 98, 640, 215, "wood"},
            {"vertical-stone.png",  28, 58, 600, 215, "stone"},
            {"vertical-stone.png",  28, 58, 600, 150, "stone"},
            {"horizontal-wood.png", 98, 14, 600, 135, "wood"},
            {"tombstone.png",       38, 46, 600, 120, "tomb"},
            {"vertical-stone.png",  28, 58, 740, 215, "stone"},
            {"vertical-stone.png",  28, 58, 740, 150, "stone"},
            {"horizontal-wood.png", 98, 14, 740, 135, "wood"},
            {"tombstone.png",       38, 46, 740, 120, "tomb"},
            {"monster.png",         26, 30, 670, 230, "monster"},
            {"vertical-wood.png",   14, 98, 700, 215, "wood"},
            {"horizontal-wood.png", 98, 14, 670, 170, "wood"},
            {"vertical-wood.png",   14, 98, 640, 120, "wood"},
            {"vertical-wood.png",   14, 98, 660, 120, "wood"},
            {"vertical-wood.png",   14, 98, 680, 120, "wood"},
            {"vertical-wood.png",   14, 98, 700, 120, "wood"},
        }),
    };
    // Had level::layout thrown, the static would have stayed unbuilt and the next call would try
    // again.
    return definition;
}

}  // namespace osk::levels
