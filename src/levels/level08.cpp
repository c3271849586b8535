/*
 * Builds the level 8 data on the first call: falling snow, five monsters and a row of three
 * two-storey wooden frames with stones at both ends.
 */
#include "levels/leveldata.h"

namespace osk::levels {

using level::DecorationMode;
using level::LevelDefinition;
using level::ShareChannel;

// decorationMode, decorationImages and groundImages belong together: snowFall comes with the snow
// pictures and the snowy ground, so a change of weather touches all three. The limit 100000 is
// also spelled out inside lowScoreMessage, which has to follow the two thresholds.
const LevelDefinition& level08() {
    // The frames begin at x 643, 740 and 837, a step of 97, and their second posts stand 83
    // further on. Posts at 726 and 740 are thus 14 apart, one post width, so neighbouring frames
    // touch. Beams at 683, 780 and 877 are 98 wide and overlap by 1. The two stones at x 600 have
    // y 215 and 157, a difference of 58, one stone height. To move a frame, shift its four posts
    // and two beams by the same amount, or these contacts are lost.
    static const LevelDefinition definition{
        .levelName = "level8",
        .nextLevelName = "level9",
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
        .adChance = 2,
        .passThreshold = 100000,
        .lowScoreThreshold = 100000,
        .lowScoreMessage = "Щоб пройти цей рівень треба 100000 очків",
        .shareMessagePrefix = "Я пройшов 8 рівень! Був на барикадах! Здобув перемогу для народу та ",
        .shareMessageSuffix = " очків для себе, граючи у Oskamir!",
        .pauseAlertMessage = "Твій поточний бій припиниться.",
        .hudFont = "helvetica",
        .bestScoreLabel = "Найкращий результат для цього рівня: ",
        .shareChannel = ShareChannel::socialFeed,
        .objects = level::layout({
            // imageFile            size      x    y  myName
            {"vertical-stone.png",  28, 58, 560, 215, "stone"},
            {"vertical-stone.png",  28, 58, 600, 215, "stone"},
            {"vertical-stone.png",  28, 58, 600, 157, "stone"},
            {"vertical-wood.png",   14, 98, 643, 215, "wood"},
            {"vertical-wood.png",   14, 98, 726, 215, "wood"},
            {"horizontal-wood.png", 98, 14, 683, 162, "wood"},
            {"vertical-wood.png",   14, 98, 726, 104, "wood"},
            {"vertical-wood.png",   14, 98, 643, 104, "wood"},
            {"horizontal-wood.png", 98, 14, 683,  40, "wood"},
            {"vertical-wood.png",   14, 98, 837, 215, "wood"},
            {"vertical-wood.png",   14, 98, 920, 215, "wood"},
            {"horizontal-wood.png", 98, 14, 877, 162, "wood"},
            {"vertical-stone.png",  28, 58, 940, 215, "stone"},
            {"vertical-wood.png",   14, 98, 837, 104, "wood"},
            {"vertical-wood.png",   14, 98, 920, 104, "wood"},
            {"horizontal-wood.png", 98, 14, 877,  40, "wood"},
            {"vertical-wood.png",   14, 98, 740, 215, "wood"},
            {"vertical-wood.png",   14, 98, 823, 215, "wood"},
            {"horizontal-wood.png", 98, 14, 780, 162, "wood"},
            {"vertical-wood.png",   14, 98, 740, 104, "wood"},
            {"vertical-wood.png",   14, 98, 823, 104, "wood"},
            {"horizontal-wood.png", 98, 14, 780,  40, "wood"},
            {"titu.png",            26, 30, 792, 123, "monster"},
            {"titu.png",            26, 30, 783, 123, "monster"},
            {"monster.png",         26, 30, 792, 240, "monster"},
            {"monster.png",         26, 30, 692, 240, "monster"},
            {"titu.png",            26, 30, 883, 240, "monster"},
        }),
    };
    return definition;
}

}  // namespace osk::levels
