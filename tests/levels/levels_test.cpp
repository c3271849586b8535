/*
 * Pins the level data that definition() returns against tables written out here: one record of
 * counts, thresholds and successor for each level, and a short list of objects whose body shape
 * departs from its preset. The tests find each placed object's preset by its name and image, then
 * compare density, shape and the fixed physics values with it. A change to a level's layout or to
 * a preset therefore has to be matched in these tables. Objects are named by their 1-based place
 * in a level's list, so reordering a list shifts the numbers used here. The final tests call the
 * preset helpers directly.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "level/bodypresets.h"
#include "levels/levels.h"

namespace osk::levels {
namespace {

using level::DecorationMode;
using level::PlacedObject;
using level::Shape;

struct Expected {
    int level;
    int wood, stone, tomb, monster, vorbin;
    int passThreshold;
    // Empty for a level without a low score limit, as level 16; its message is then not checked.
    std::optional<int> lowScoreThreshold;
    const char* nextLevelName;
};

constexpr std::optional<int> none = std::nullopt;

// Rows fill Expected by position, so the columns must keep the order of its fields. The successors
// form a ring: level 16 leads back to level1.
const Expected kRecords[] = {
    // level wood stone tomb monster vorbin  pass    lowScore  next
    {1, 6, 4, 2, 2, 0, 50000, 50000, "level2"},
    {2, 7, 6, 2, 2, 0, 50000, 50000, "level3"},
    {3, 6, 6, 1, 5, 0, 150000, 150000, "level4"},
    {4, 9, 6, 1, 3, 0, 100000, 100000, "level5"},
    {5, 6, 0, 1, 4, 2, 100000, 100000, "level6"},
    {6, 9, 1, 2, 3, 0, 70000, 70000, "level7"},
    {7, 5, 10, 2, 3, 0, 50000, 50000, "level8"},
    {8, 18, 4, 0, 5, 0, 100000, 100000, "level9"},
    {9, 6, 12, 1, 3, 0, 50000, 50000, "level10"},
    {10, 4, 3, 1, 4, 2, 200000, 200000, "level11"},
    {11, 14, 4, 1, 3, 0, 50000, 50000, "level12"},
    {12, 5, 2, 0, 1, 0, 30000, 30000, "level13"},
    {13, 9, 4, 0, 5, 0, 70000, 70000, "level14"},
    {14, 9, 4, 2, 1, 0, 40000, 40000, "level15"},
    {15, 3, 3, 1, 4, 0, 100000, 100000, "level16"},
    {16, 6, 12, 2, 2, 0, 100000, none, "level1"},
};

// The entries whose body is not their preset's: level, 1-based entry, the body they take.
struct Override {
    int level;
    int entry;
    std::optional<Shape> shape;  // none: the image box
};

// An empty shape here is itself the expected value, not a sign that the preset applies. An entry
// missing from this list must match its preset's shape.
const Override kOverrides[] = {
    {6, 1, std::nullopt},
    {7, 16, level::shortTombShape},
    {7, 17, level::shortTombShape},
    {10, 5, std::nullopt},
    {10, 6, std::nullopt},
    {16, 16, std::nullopt},
};

// Takes the 1-based number used in kOverrides, so entry(6, 1) reads index 0. An n of 0 wraps to a
// huge index, which at() refuses by throwing.
const PlacedObject& entry(int level, int n) {
    return definition(level).objects.at(static_cast<std::size_t>(n - 1));
}

TEST(Levels, EveryRecordHoldsTheCountsThresholdsAndSuccessorItsLevelStates) {
    for (const Expected& e : kRecords) {
        SCOPED_TRACE("level " + std::to_string(e.level));
        const auto& d = definition(e.level);
        EXPECT_EQ(d.levelName, "level" + std::to_string(e.level));
        EXPECT_EQ(d.nextLevelName, e.nextLevelName);
        EXPECT_EQ(d.passThreshold, e.passThreshold);
        // Compares the optionals whole, so level 16 fails if it has any threshold at all.
        EXPECT_EQ(d.lowScoreThreshold, e.lowScoreThreshold);
        if (d.lowScoreThreshold) {
            EXPECT_EQ(d.lowScoreMessage, "Щоб пройти цей рівень треба " +
                                             std::to_string(*d.lowScoreThreshold) + " очків");
        }

        // Indexing a missing kind yields 0, so level 8, which has no tombs, compares equal to its
        // 0 without a special case.
        std::map<std::string, int> kinds;
        for (const auto& object : d.objects) ++kinds[object.myName];
        EXPECT_EQ(kinds["wood"], e.wood);
        EXPECT_EQ(kinds["stone"], e.stone);
        EXPECT_EQ(kinds["tomb"], e.tomb);
        EXPECT_EQ(kinds["monster"], e.monster);
        EXPECT_EQ(kinds["vorbin"], e.vorbin);
        // The five kinds must account for the whole list: level 1 needs 6 + 4 + 2 + 2 + 0 = 14
        // objects. An object with another name would leave the sum short.
        EXPECT_EQ(static_cast<int>(d.objects.size()),
                  e.wood + e.stone + e.tomb + e.monster + e.vorbin);
        EXPECT_EQ(d.monsterCount, kinds["monster"]);
    }
}

TEST(Levels, EveryObjectTakesItsPresetBodyExceptTheNamedOverrides) {
    for (int n = 1; n <= level::kLevelCount; ++n) {
        const auto& objects = definition(n).objects;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const PlacedObject& object = objects[i];
            SCOPED_TRACE("level " + std::to_string(n) + " entry " + std::to_string(i + 1));
            // The preset depends on both the name and the image. The assertion has to stop the
            // test on null, because the lines below dereference the result.
            const auto* preset = level::findBodyPreset(object.myName, object.imageFile);
            ASSERT_NE(preset, nullptr);
            EXPECT_EQ(object.density, preset->density);
            EXPECT_EQ(object.bodyType, "dynamic");
            EXPECT_EQ(object.bounce, 0);
            EXPECT_EQ(object.friction, 0.5);

            // Starts from the preset's shape, or stays empty if it has none. A matching override
            // then replaces it, even with an empty shape: in level 7, index 15 is entry 16 and
            // takes shortTombShape.
            std::optional<Shape> expected;
            if (preset->shape) expected = *preset->shape;
            for (const Override& o : kOverrides) {
                if (o.level == n && o.entry == static_cast<int>(i + 1)) expected = o.shape;
            }
            EXPECT_EQ(object.shape, expected);
        }
    }
}

// The image names tie the positions in kOverrides to particular objects, so a shifted list shows
// up here as a wrong image.
TEST(Levels, OverridesKeepThePresetDensityAndChangeOnlyTheShape) {
    EXPECT_EQ(entry(6, 1).imageFile, "vertical-stone.png");
    EXPECT_EQ(entry(6, 1).density, level::stoneDensity);
    EXPECT_EQ(entry(10, 5).imageFile, "vertical-wood.png");
    EXPECT_EQ(entry(10, 6).density, level::woodDensity);
    EXPECT_EQ(entry(16, 16).imageFile, "vertical-stone.png");
    EXPECT_EQ(entry(7, 16).imageFile, "tombstone.png");
    EXPECT_EQ(entry(7, 17).density, level::woodDensity);
}

TEST(Levels, TheBusAndTheStatueAreImageBoxesAndThePedestalIsWiderThanItsImage) {
    const PlacedObject& bus = entry(15, 1);
    EXPECT_EQ(bus.imageFile, "bus.png");
    EXPECT_EQ(bus.myName, "stone");
    EXPECT_FALSE(bus.shape);
    // Hit kinds go by name, not image: the bus is named "stone" and so counts as one.
    EXPECT_TRUE(level::isHitKind(bus.myName));

    // Each tuple is a level, its statue's entry and its pedestal's entry.
    for (auto [n, statueEntry, pedestalEntry] : {std::tuple{5, 1, 2}, std::tuple{10, 8, 9}}) {
        SCOPED_TRACE("level " + std::to_string(n));
        const PlacedObject& statue = entry(n, statueEntry);
        const PlacedObject& pedestal = entry(n, pedestalEntry);
        EXPECT_EQ(statue.imageFile, "vorbin.png");
        EXPECT_FALSE(statue.shape);
        EXPECT_EQ(pedestal.imageFile, "postament.png");
        EXPECT_EQ(pedestal.shape, level::pedestalShape);
        EXPECT_EQ(statue.density, level::statueDensity);
        EXPECT_FALSE(level::isHitKind(statue.myName));
        // The statue stands on its pedestal: same x, above it.
        EXPECT_EQ(statue.x, pedestal.x);
        // y grows downwards, so the smaller value is the higher object.
        EXPECT_LT(statue.y, pedestal.y);
    }
    // 40 units wide at the bottom, 4 more than the image.
    EXPECT_EQ(level::pedestalShape[4] - level::pedestalShape[6], 40);
}

TEST(Levels, SnowFallsAndAdvertisementsAreSkippedWhereTheLevelsSay) {
    for (int n = 1; n <= level::kLevelCount; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        const auto& d = definition(n);
        const bool snow = n == 8 || n == 9 || n == 13 || n == 14;
        // Comparing two booleans checks both directions: the four snow levels must have the
        // snowfall, and the other levels must not.
        EXPECT_EQ(d.decorationMode == DecorationMode::snowFall, snow);
        EXPECT_EQ(d.groundImages.first == "ground_snow1.png", snow);
        EXPECT_EQ(d.adChance == 0, n == 11 || n == 13);
        EXPECT_EQ(d.shareChannel, level::ShareChannel::socialFeed);
    }
}

TEST(Levels, NumbersOutsideOneToSixteenHaveNoDefinition) {
    EXPECT_THROW(definition(0), std::out_of_range);
    EXPECT_THROW(definition(level::kLevelCount + 1), std::out_of_range);
    EXPECT_EQ(&definition(3), &definition(3));  // built once and kept
}

TEST(BodyPresets, HitKindsAreTheFourBreakableKinds) {
    for (const char* kind : {"wood", "stone", "tomb", "monster"}) EXPECT_TRUE(level::isHitKind(kind));
    // "vorbin" objects stand in levels without being hit kinds, and the match is case-sensitive.
    for (const char* kind : {"vorbin", "ground", "", "Wood"}) EXPECT_FALSE(level::isHitKind(kind));
}

TEST(BodyPresets, ARowWithoutAPresetOrAtAnotherSizeIsRefused) {
    using level::LayoutRow;
    // This image and size belong to "wood"; under the name "stone" the pair has no preset. The
    // next row has the right pair but swaps 14 x 98 into 98 x 14.
    EXPECT_THROW(level::placed(LayoutRow{"vertical-wood.png", 14, 98, 600, 200, "stone"}),
                 std::invalid_argument);
    EXPECT_THROW(level::placed(LayoutRow{"vertical-wood.png", 98, 14, 600, 200, "wood"}),
                 std::invalid_argument);
    // The imageBox rule leaves the shape empty for a row that would otherwise take its preset's
    // body.
    const PlacedObject box = level::placed(
        LayoutRow{"vertical-wood.png", 14, 98, 600, 200, "wood", level::BodyRule::imageBox});
    EXPECT_FALSE(box.shape);
    EXPECT_EQ(box.x, 600);
    EXPECT_EQ(box.y, 200);
}

}  // namespace
}  // namespace osk::levels
