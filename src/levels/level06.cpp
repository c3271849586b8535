/*
 * Sets out the sixth level as one constant object: scenery, timing, limits, texts and 15 objects.
 * One row also chooses a body rule explicitly, which is why BodyRule is brought in.
 */
#include "levels/leveldata.h"

namespace osk::levels {

using level::BodyRule;
using level::DecorationMode;
using level::LevelDefinition;
using level::ShareChannel;

// Three breaks averaging about force 4.7 bring the 70000 points asked for. After the first rise
// the bob repeats every 200 + 200 = 400 ms.
const LevelDefinition& level06() {
    // Only the first stone names BodyRule::imageBox; the other rows leave that last field out and
    // take the row type's default, so a new row needs it only to differ. The upper frame has posts
    // at x 765 and 785 with its plank midway at 775, and the monster at y 20 starts above that
    // plank at y 30. The three titu_com.png rows are the monsters counted in monsterCount.
    static const LevelDefinition definition{
        .levelName = "level6",
        .nextLevelName = "level7",
        .monsterCount = 3,
        .background1Image = "mord-background1.png",
        .background1Width = 480,
        .background2Image = "mord-background2.png",
        .decorationMode = DecorationMode::cloudsLeft,
        .decorationSpeed = 1,
        .decorationImages = {"mord-clouds-left.png", "mord-clouds-right.png"},
        .foregroundImages = {"mord-trees1.png", "mord-trees.png"},
        .groundImages = {"mord-ground1.png", "mord-ground2.png"},
        .bobRiseTime = 200,
        .bobDownTime = 200,
        .bobUpTime = 200,
        .adChance = 2,
        .passThreshold = 70000,
        .lowScoreThreshold = 70000,
        .lowScoreMessage = "Щоб пройти цей рівень треба 70000 очків",
        .shareMessagePrefix = "Я пройшов 6 рівень! Я знищив слуг Мордора! Завдяки мені революція виграла ще ",
        .shareMessageSuffix = " очків у Oskamir!",
        .pauseAlertMessage = "Твій поточний бій припиниться.",
        .hudFont = "Helvetica-Bold",
        .bestScoreLabel = "Найкращий результат для цього рівня: ",
        .shareChannel = ShareChannel::socialFeed,
        .objects = level::layout({
            // imageFile            size      x    y  myName    body
            {"vertical-stone.png",  28, 58, 685, 215, "stone",  BodyRule::imageBox},
            {"vertical-wood.png",   14, 98, 725, 215, "wood"},
            {"vertical-wood.png",   14, 98, 765, 215, "wood"},
            {"horizontal-wood.png", 98, 14, 725, 140, "wood"},
            {"vertical-wood.png",   14, 98, 785, 215, "wood"},
            {"vertical-wood.png",   14, 98, 820, 215, "wood"},
            {"horizontal-wood.png", 98, 14, 820, 140, "wood"},
            {"vertical-wood.png",   14, 98, 765,  80, "wood"},
            {"vertical-wood.png",   14, 98, 785,  80, "wood"},
            {"horizontal-wood.png", 98, 14, 775,  30, "wood"},
            {"tombstone.png",       38, 46, 720, 135, "tomb"},
            {"tombstone.png",       38, 46, 820, 135, "tomb"},
            {"titu_com.png",        26, 30, 735, 135, "monster"},
            {"titu_com.png",        26, 30, 775,  20, "monster"},
            {"titu_com.png",        26, 30, 820, 135, "monster"},
        }),
    };
    // Later calls skip the construction and return the same object.
    return definition;
}

}  // namespace osk::levels
