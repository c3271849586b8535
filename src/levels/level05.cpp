/*
 * Provides the fifth level's constant definition, from artwork and limits to the starting place of
 * 13 objects. A two-part centrepiece at x 700 stands between two wooden frames, with monsters
 * spread around them.
 */
#include "levels/leveldata.h"

namespace osk::levels {

using level::DecorationMode;
using level::LevelDefinition;
using level::ShareChannel;

// Four breaks at force 5 are worth 4 x 25000 = 100000 points, which meets the threshold; the
// message repeats that number as text and must follow a change.
const LevelDefinition& level05() {
    // Both parts of the centrepiece carry the name "vorbin" although their images differ.
    // onProjectileCollision passes the name to isHitKind, so a first contact with either part
    // leads to the same vanish delay. The four "monster" rows match monsterCount, and the one at x
    // 640 starts above the left frame's plank.
    static const LevelDefinition definition{
        .levelName = "level5",
        .nextLevelName = "level6",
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
        .adChance = 3,
        .passThreshold = 100000,
        .lowScoreThreshold = 100000,
        .lowScoreMessage = "Щоб пройти цей рівень треба 100000 очків",
        .shareMessagePrefix = "Тиран упав також завдяки мені! Я пройшов 5 рівень та здобув ",
        .shareMessageSuffix = " очків, граючи у Oskamir!",
        .pauseAlertMessage = "Твій поточний бій припиниться.",
        .hudFont = "Helvetica",
        .bestScoreLabel = "Найкращий результат для цього рівня: ",
        .shareChannel = ShareChannel::socialFeed,
        .objects = level::layout({
            // imageFile            size      x    y  myName
            {"vorbin.png",          36, 95, 700, 150, "vorbin"},
            {"postament.png",       36, 95, 700, 215, "vorbin"},
            {"vertical-wood.png",   14, 98, 750, 215, "wood"},
            {"vertical-wood.png",   14, 98, 775, 215, "wood"},
            {"horizontal-wood.png", 98, 14, 760, 140, "wood"},
            {"vertical-wood.png",   14, 98, 630, 215, "wood"},
            {"vertical-wood.png",   14, 98, 655, 215, "wood"},
            {"horizontal-wood.png", 98, 14, 640, 140, "wood"},
            {"monster.png",         26, 30, 640, 130, "monster"},
            {"monster.png",         26, 30, 900, 230, "monster"},
            {"monster.png",         26, 30, 850, 230, "monster"},
            {"monster.png",         26, 30, 600, 230, "monster"},
            {"tombstone.png",       38, 46, 570, 230, "tomb"},
        }),
    };
    return definition;
}

}  // namespace osk::levels
