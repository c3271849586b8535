/*
 * Describes level 16, two three-storey towers and two monsters to their right, and closes the
 * chain of levels by naming level1 as the next.
 */
#include "levels/leveldata.h"

namespace osk::levels {

using level::BodyRule;
using level::DecorationMode;
using level::LevelDefinition;
using level::ShareChannel;

// lowScoreThreshold is std::nullopt, which means no value and is not the same as 0, so a reader
// must test it before use. passThreshold still holds 100000, so the two fields cannot stand in for
// each other.
const LevelDefinition& level16() {
    // The second tower is the first moved by 90 in x: 565, 595 and 625 become 655, 685 and 715.
    // Beams are 98 wide and so overlap by 8 between the towers, while the inner stones at 625 and
    // 655, each 28 wide, keep a gap of 2. One stone, at 655 and y 100, uses BodyRule::imageBox, so
    // the towers differ in that body although their sizes and spacing agree.
    static const LevelDefinition definition{
        .levelName = "level16",
        .nextLevelName = "level1",
        .monsterCount = 2,
        .background1Image = "background1.png",
        .background1Width = 480,
        .background2Image = "background2.png",
        .decorationMode = DecorationMode::cloudsRight,
        .decorationSpeed = 0.5,
        .decorationImages = {"clouds-left.png", "clouds-right.png"},
        .foregroundImages = {"trees-left.png", "trees-right.png"},
        .groundImages = {"ground1.png", "ground2.png"},
        .bobRiseTime = 200,
        .bobDownTime = 200,
        .bobUpTime = 200,
        .adChance = 2,
        .passThreshold = 100000,
        .lowScoreThreshold = std::nullopt,
        .lowScoreMessage = "",
        .shareMessagePrefix = "Пройшов новий 16 рівень! Завдяки мені революція виграла ще ",
        .shareMessageSuffix = " очків у Oskamir!",
        .pauseAlertMessage = "Твый поточний бый припиниться.",
        .hudFont = "helvetica",
        .bestScoreLabel = "Найкращий результат для цього рівня: ",
        .shareChannel = ShareChannel::socialFeed,
        .objects = level::layout({
            // imageFile            size      x    y  myName    body
            {"vertical-stone.png",  28, 58, 565, 215, "stone"},
            {"vertical-stone.png",  28, 58, 625, 215, "stone"},
            {"horizontal-wood.png", 98, 14, 595, 170, "wood"},
            {"vertical-stone.png",  28, 58, 565, 150, "stone"},
            {"vertical-stone.png",  28, 58, 625, 150, "stone"},
            {"horizontal-wood.png", 98, 14, 595, 120, "wood"},
            {"vertical-stone.png",  28, 58, 565, 100, "stone"},
            {"vertical-stone.png",  28, 58, 625, 100, "stone"},
            {"horizontal-wood.png", 98, 14, 595,  50, "wood"},
            {"vertical-stone.png",  28, 58, 655, 215, "stone"},
            {"vertical-stone.png",  28, 58, 715, 215, "stone"},
            {"horizontal-wood.png", 98, 14, 685, 170, "wood"},
            {"vertical-stone.png",  28, 58, 655, 150, "stone"},
            {"vertical-stone.png",  28, 58, 715, 150, "stone"},
            {"horizontal-wood.png", 98, 14, 685, 120, "wood"},
            {"vertical-stone.png",  28, 58, 655, 100, "stone",  BodyRule::imageBox},
            {"vertical-stone.png",  28, 58, 715, 100, "stone"},
            {"horizontal-wood.png", 98, 14, 685,  50, "wood"},
            {"tombstone.png",       38, 46, 600,  20, "tomb"},
            {"tombstone.png",       38, 46, 700,  20, "tomb"},
            {"monster.png",         26, 30, 780, 235, "monster"},
            {"monster.png",         26, 30, 800, 235, "monster"},
        }),
    };
    // The reference points to a static object, so it stays valid after the call and callers need
    // not copy the definition.
    return definition;
}

}  // namespace osk::levels
