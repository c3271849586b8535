/*
 * Provides the level 15 data, a bus with two monsters over it, a wood and stone frame beside it
 * and two more monsters beyond.
 */
#include "levels/leveldata.h"

namespace osk::levels {

using level::DecorationMode;
using level::LevelDefinition;
using level::ShareChannel;

// Designated initializers must follow the order in which LevelDefinition declares its members, so
// a field added here goes at its declared place or the code does not compile.
const LevelDefinition& level15() {
    // The bus is 94 by 100 but carries the name "stone", so code that goes by name treats it like
    // the stone blocks. The monsters over it are at 645 and 685, 20 to each side of its x of 665,
    // and have to move with it. foregroundImages holds one picture here and two in level 16, so
    // readers of the list cannot count on a pair.
    static const LevelDefinition definition{
        .levelName = "level15",
        .nextLevelName = "level16",
        .monsterCount = 4,
        .background1Image = "kmdabackground1.png",
        .background1Width = 480,
        .background2Image = "kmdabackground2.png",
        .decorationMode = DecorationMode::cloudsRight,
        .decorationSpeed = 0.5,
        .decorationImages = {"clouds-left.png", "clouds-right.png"},
        .foregroundImages = {"kmdatrees.png"},
        .groundImages = {"ground1.png", "ground2.png"},
        .bobRiseTime = 200,
        .bobDownTime = 200,
        .bobUpTime = 200,
        .adChance = 2,
        .passThreshold = 100000,
        .lowScoreThreshold = 100000,
        .lowScoreMessage = "Щоб пройти цей рівень треба 100000 очків",
        .shareMessagePrefix = "Пройшов новий 15 рівень! Завдяки мені революція виграла ще ",
        .shareMessageSuffix = " очків у Oskamir!",
        .pauseAlertMessage = "Твый поточний бый припиниться.",
        .hudFont = "helvetica",
        .bestScoreLabel = "Найкращий результат для цього рівня: ",
        .shareChannel = ShareChannel::socialFeed,
        .objects = level::layout({
            // imageFile            size       x    y  myName
            {"bus.png",             94, 100, 665, 215, "stone"},
            {"monster.png",         26,  30, 645, 145, "monster"},
            {"monster.png",         26,  30, 685, 145, "monster"},
            {"vertical-wood.png",   14,  98, 725, 215, "wood"},
            {"vertical-wood.png",   14,  98, 785, 215, "wood"},
            {"horizontal-wood.png", 98,  14, 750, 140, "wood"},
            {"vertical-stone.png",  28,  58, 725, 120, "stone"},
            {"vertical-stone.png",  28,  58, 785, 120, "stone"},
            {"tombstone.png",       38,  46, 750, 215, "tomb"},
            {"monster.png",         26,  30, 820, 235, "monster"},
            {"monster.png",         26,  30, 830, 235, "monster"},
        }),
    };
    return definition;
}

}  // namespace osk::levels
