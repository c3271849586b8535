/*
 * Describes the second level as constant data: artwork, bob timing, score limits, texts and a
 * layout of 17 objects. It is built on the first call and shared by later ones.
 */
#include "levels/leveldata.h"

namespace osk::levels {

using level::DecorationMode;
using level::LevelDefinition;
using level::ShareChannel;

// After the first rise, a full bob here takes 375 + 375 = 750 ms, because bobDown and bobUp each
// use their own time from this definition.
const LevelDefinition& level02() {
    // The stacked stones at x 575 and 871 stand at y 215 and 155, 60 apart for a height of 58, so
    // they start 2 units clear of each other. The monster at x 772 is midway between the posts at
    // 723 and 821, under the plank at 772; moving one of these alone opens its shelter. Both
    // "monster" rows are included in monsterCount.
    static const LevelDefinition definition{
        .levelName = "level2",
        .nextLevelName = "level3",
        .monsterCount = 2,
        .background1Image = "background1.png",
        .background1Width = 485,
        .background2Image = "background2.png",
        .decorationMode = DecorationMode::cloudsLeft,
        .decorationSpeed = 0.5,
        .decorationImages = {"clouds-left.png", "clouds-right.png"},
        .foregroundImages = {"trees-left.png", "trees-right.png"},
        .groundImages = {"ground1.png", "ground2.png"},
        .bobRiseTime = 375,
        .bobDownTime = 375,
        .bobUpTime = 375,
        .adChance = 2,
        .passThreshold = 50000,
        .lowScoreThreshold = 50000,
        .lowScoreMessage = "Щоб пройти цей рівень треба 50000 очків",
        .shareMessagePrefix = "Щойно пройшов 2 рівень! Я здобув ",
        .shareMessageSuffix = " очків на користь революції, граючи у Oskamir!",
        .pauseAlertMessage = "Твій поточний бій пропаде.",
        .hudFont = "Helvetica",
        .bestScoreLabel = "Найкращий результат для цього рівня: ",
        .shareChannel = ShareChannel::socialFeed,
        .objects = level::layout({
            // imageFile            size      x    y  myName
            {"vertical-stone.png",  28, 58, 575, 215, "stone"},
            {"vertical-stone.png",  28, 58, 575, 155, "stone"},
            {"vertical-wood.png",   14, 98, 623, 215, "wood"},
            {"vertical-wood.png",   14, 98, 723, 215, "wood"},
            {"vertical-wood.png",   14, 98, 821, 215, "wood"},
            {"vertical-stone.png",  28, 58, 871, 215, "stone"},
            {"vertical-stone.png",  28, 58, 871, 155, "stone"},
            {"horizontal-wood.png", 98, 14, 674, 162, "wood"},
            {"horizontal-wood.png", 98, 14, 772, 162, "wood"},
            {"horizontal-wood.png", 98, 14, 723, 143, "wood"},
            {"vertical-stone.png",  28, 58, 685, 128, "stone"},
            {"vertical-stone.png",  28, 58, 760, 128, "stone"},
            {"horizontal-wood.png", 98, 14, 723,  70, "wood"},
            {"tombstone.png",       38, 46, 674, 230, "tomb"},
            {"tombstone.png",       38, 46, 723,  35, "tomb"},
            {"monster.png",         26, 30, 772, 235, "monster"},
            {"monster.png",         26, 30, 723, 125, "monster"},
        }),
    };
    // The object has static storage, so the reference stays valid after the call returns.
    return definition;
}

}  // namespace osk::levels
