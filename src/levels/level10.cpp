/*
 * Supplies the level 10 data: a tall two-part figure, four monsters on either side of it and a
 * stone and wood stack to the left.
 */
#include "levels/leveldata.h"

namespace osk::levels {

using level::BodyRule;
using level::DecorationMode;
using level::LevelDefinition;
using level::ShareChannel;

// Both thresholds are 200000 and lowScoreMessage repeats the number as text; keep the three equal,
// or the player is told a limit that differs from the one held here.
const LevelDefinition& level10() {
    // vorbin.png and postament.png share x 700 and the name "vorbin", so code that goes by name
    // meets both pieces. Their y values 150 and 215 are 65 apart while each picture is 95 high, so
    // they overlap by 30. The posts at 555 and 585 ask for BodyRule::imageBox, whereas the stone
    // at 545 beside them keeps the default body. Four rows are named "monster", as monsterCount
    // says.
    static const LevelDefinition definition{
        .levelName = "level10",
        .nextLevelName = "level11",
        .monsterCount = 4,
        .background1Image = "besbackground1.png",
        .background1Width = 480,
        .background2Image = "besbackground2.png",
        .decorationMode = DecorationMode::cloudsRight,
        .decorationSpeed = 0.5,
        .decorationImages = {"clouds-left.png", "clouds-right.png"},
        .foregroundImages = {"besarab-left.png", "besarab-right.png"},
        .groundImages = {"ground1.png", "ground2.png"},
        .bobRiseTime = 200,
        .bobDownTime = 200,
        .bobUpTime = 200,
        .adChance = 2,
        .passThreshold = 200000,
        .lowScoreThreshold = 200000,
        .lowScoreMessage = "Щоб пройти цей рівень треба 200000 очків",
        .shareMessagePrefix = "Я звалив істукана у 10 рівні! А ще набрав ",
        .shareMessageSuffix = " очків, граючи у Oskamir!",
        .pauseAlertMessage = "Твій поточний бій припиниться.",
        .hudFont = "helvetica",
        .bestScoreLabel = "Найкращий результат для цього рівня: ",
        .shareChannel = ShareChannel::socialFeed,
        .objects = level::layout({
            // imageFile            size      x    y  myName    body
            {"vertical-stone.png",  28, 58, 545, 215, "stone"},
            {"vertical-stone.png",  28, 58, 585, 215, "stone"},
            {"horizontal-wood.png", 98, 14, 570, 180, "wood"},
            {"vertical-stone.png",  28, 58, 545, 146, "stone"},
            {"vertical-wood.png",   14, 98, 555, 146, "wood",   BodyRule::imageBox},
            {"vertical-wood.png",   14, 98, 585, 146, "wood",   BodyRule::imageBox},
            {"horizontal-wood.png", 98, 14, 560,  46, "wood"},
            {"vorbin.png",          36, 95, 700, 150, "vorbin"},
            {"postament.png",       36, 95, 700, 215, "vorbin"},
            {"monster.png",         26, 30, 640, 230, "monster"},
            {"monster.png",         26, 30, 800, 230, "monster"},
            {"monster.png",         26, 30, 750, 230, "monster"},
            {"monster.png",         26, 30, 650, 230, "monster"},
            {"tombstone.png",       38, 46, 570, 230, "tomb"},
        }),
    };
    return definition;
}

}  // namespace osk::levels
