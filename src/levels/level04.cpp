/*
 * Holds the fourth level's settings and its 19 placed objects, created on the first call and kept
 * for the rest of the program. The layout has a stone tower on the left and wooden posts with
 * planks on the right.
 */
#include "levels/leveldata.h"

namespace osk::levels {

using level::DecorationMode;
using level::LevelDefinition;
using level::ShareChannel;

// Three breaks have to average about force 6.7 to bring 100000 points, since each gives 5000 times
// its force, rounded up. First contacts add only 500 a shot.
const LevelDefinition& level04() {
    // foregroundImages has a single entry here, so code that reads it must go by the list's length
    // and not expect a left and right pair. In the tower, the planks at x 595 lie midway between
    // the stones at 565 and 625; shifting one column means shifting the planks with it.
    // monsterCount covers the two titu.png rows and the monster.png row, which share the name
    // "monster".
    static const LevelDefinition definition{
        .levelName = "level4",
        .nextLevelName = "level5",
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
        .adChance = 2,
        .passThreshold = 100000,
        .lowScoreThreshold = 100000,
        .lowScoreMessage = "Щоб пройти цей рівень треба 100000 очків",
        .shareMessagePrefix = "Пройшов 4 рівень! Завдяки мені революція виграла ще ",
        .shareMessageSuffix = " очків у Oskamir!",
        .pauseAlertMessage = "Твый поточний бый припиниться.",
        .hudFont = "helvetica",
        .bestScoreLabel = "Найкращий результат для цього рівня: ",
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
            {"horizontal-wood.png", 98, 14, 595,  50, "wood"},
            {"vertical-wood.png",   14, 98, 725, 215, "wood"},
            {"vertical-wood.png",   14, 98, 765, 215, "wood"},
            {"horizontal-wood.png", 98, 14, 725, 140, "wood"},
            {"vertical-wood.png",   14, 98, 785, 215, "wood"},
            {"vertical-wood.png",   14, 98, 820, 215, "wood"},
            {"horizontal-wood.png", 98, 14, 820, 140, "wood"},
            {"tombstone.png",       38, 46, 600,  20, "tomb"},
            {"titu.png",            26, 30, 735, 135, "monster"},
            {"monster.png",         26, 30, 600, 110, "monster"},
            {"titu.png",            26, 30, 820, 135, "monster"},
        }),
    };
    return definition;
}

}  // namespace osk::levels
