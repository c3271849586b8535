/*
 * Holds the level 9 data, a snow scene with two equal three-storey towers and three monsters, made
 * when level09 is first called.
 */
#include "levels/leveldata.h"

namespace osk::levels {

using level::DecorationMode;
using level::LevelDefinition;
using level::ShareChannel;

// shareMessagePrefix ends with a space and shareMessageSuffix begins with one, so a score put
// between them reads as a separate word; edits to either text should keep those spaces. Level 8
// uses the same snowFall mode and pictures, but at speed 1.5 instead of 0.5.
const LevelDefinition& level09() {
    // The second tower is the first moved by 140 in x: stones at 565 and 625 become 705 and 765,
    // the beam at 595 becomes 735, and the y values repeat. Beams are 98 wide, which leaves 140 -
    // 98 = 42 between the towers. A change to one tower needs the same change in the other's nine
    // rows to keep them alike. The tombstone gives no sixth value and gets the default body,
    // unlike those of level 7.
    static const LevelDefinition definition{
        .levelName = "level9",
        .nextLevelName = "level10",
        .monsterCount = 3,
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
        .adChance = 3,
        .passThreshold = 50000,
        .lowScoreThreshold = 50000,
        .lowScoreMessage = "Щоб пройти цей рівень треба 50000 очків",
        .shareMessagePrefix = "Граю в Oskamir і уже пройшов 9 рівень! Богу - душа, життя - Україні, а ",
        .shareMessageSuffix = " очків - для себе!",
        .pauseAlertMessage = "Твій поточний бій припиниться.",
        .hudFont = "helvetica",
        .bestScoreLabel = "Найкращий резуоьтат для цього рівня: ",
        .shareChannel = ShareChannel::socialFeed,
        .objects = level::layout({
            // imageFile            size      x    y  myName
            {"vertical-stone.png",  28, 58, 565, 215, "stone"},
            {"vertical-stone.png",  28, 58, 625, 215, "stone"},
            {"horizontal-wood.png", 98, 14, 595, 170, "wood"},
            {"vertical-stone.png",  28, 58, 565, 150, "stone"},
            {"vertical-stone.png",  28, 58, 625, 150, "stone"},
            {"horizontal-wood.png", 98, 14, 595, 120, "wood"},
            {"vertical-stone.png",  28, 58, 565, 100, "stone"},
            {"vertical-stone.png",  28, 58, 625, 100, "stone"},
            {"horizontal-wood.png", 98, 14, 595,  60, "wood"},
            {"vertical-stone.png",  28, 58, 705, 215, "stone"},
            {"vertical-stone.png",  28, 58, 765, 215, "stone"},
            {"horizontal-wood.png", 98, 14, 735, 170, "wood"},
            {"vertical-stone.png",  28, 58, 705, 150, "stone"},
            {"vertical-stone.png",  28, 58, 765, 150, "stone"},
            {"horizontal-wood.png", 98, 14, 735, 120, "wood"},
            {"vertical-stone.png",  28, 58, 705, 100, "stone"},
            {"vertical-stone.png",  28, 58, 765, 100, "stone"},
            {"horizontal-wood.png", 98, 14, 735,  60, "wood"},
            {"tombstone.png",       38, 46, 600, 160, "tomb"},
            {"monster.png",         26, 30, 600, 110, "monster"},
            {"titu_com.png",        26, 30, 620,  40, "monster"},
            {"titu_com.png",        26, 30, 720,  40, "monster"},
        }),
    };
    return definition;
}

}  // namespace osk::levels
