/*
 * Defines level 11, a long raised floor of beams on wooden posts with a smaller storey above it
 * and three monsters, assembled once on first use.
 */
#include "levels/leveldata.h"

namespace osk::levels {

using level::DecorationMode;
using level::LevelDefinition;
using level::ShareChannel;

// The bob times are not uniform here: bobRiseTime is 375 against 175 for the other two, where
// levels 7 to 10 use 200 throughout. The cloud pictures and their order are the same as in level
// 7, which moves them with cloudsRight, so the direction is set by decorationMode and not by the
// image list.
const LevelDefinition& level11() {
    // Floor beams at 574, 674, 772 and 874 are 98 wide and stand 100, 98 and 102 apart, which
    // leaves gaps of 2, 0 and 4; shifting an inner beam alone changes the gap on both its sides.
    // In the storey above, beams at 675 and 770 are 95 apart and overlap by 3. Rows are not sorted
    // by x (874 comes before 674), so find a block by its numbers and not by its place in the
    // table.
    static const LevelDefinition definition{
        .levelName = "level11",
        .nextLevelName = "level12",
        .monsterCount = 3,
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
        .adChance = 0,
        .passThreshold = 50000,
        .lowScoreThreshold = 50000,
        .lowScoreMessage = "Щоб пройти цей рівень треба 50000 очків",
        .shareMessagePrefix = "Я пройшов 11 рівень і здобув ",
        .shareMessageSuffix = " очків, граючи у Oskamir!",
        .pauseAlertMessage = "Твій поточний бій припиниться.",
        .hudFont = "helvetica",
        .bestScoreLabel = "Найкращий результат для цього рівня: ",
        .shareChannel = ShareChannel::socialFeed,
        .objects = level::layout({
            // imageFile            size      x    y  myName
            {"vertical-wood.png",   14, 98, 523, 215, "wood"},
            {"vertical-stone.png",  28, 58, 500, 215, "stone"},
            {"vertical-stone.png",  28, 58, 700, 215, "stone"},
            {"horizontal-wood.png", 98, 14, 574, 162, "wood"},
            {"vertical-wood.png",   14, 98, 623, 215, "wood"},
            {"vertical-stone.png",  28, 58, 610, 215, "stone"},
            {"vertical-wood.png",   14, 98, 723, 215, "wood"},
            {"vertical-wood.png",   14, 98, 821, 215, "wood"},
            {"vertical-wood.png",   14, 98, 921, 215, "wood"},
            {"horizontal-wood.png", 98, 14, 874, 162, "wood"},
            {"horizontal-wood.png", 98, 14, 674, 162, "wood"},
            {"horizontal-wood.png", 98, 14, 772, 162, "wood"},
            {"vertical-wood.png",   14, 98, 650, 100, "wood"},
            {"vertical-wood.png",   14, 98, 725, 100, "wood"},
            {"vertical-wood.png",   14, 98, 800, 100, "wood"},
            {"vertical-stone.png",  28, 58, 620, 100, "stone"},
            {"horizontal-wood.png", 98, 14, 675,  50, "wood"},
            {"horizontal-wood.png", 98, 14, 770,  50, "wood"},
            {"tombstone.png",       38, 46, 720,  20, "tomb"},
            {"monster.png",         26, 30, 745, 125, "monster"},
            {"monster.png",         26, 30, 700, 125, "monster"},
            {"monster.png",         26, 30, 745, 230, "monster"},
        }),
    };
    return definition;
}

}  // namespace osk::levels
