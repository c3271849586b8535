// The pure parts of level play: score formatting, the aim geometry and the decoration.
#include <gtest/gtest.h>

#include "level/aim.h"
#include "level/decoration.h"
#include "level/formatthousands.h"

namespace osk::level {
namespace {

// The minus sign is not a digit of a group: -999 stays as it is, while -20000 gets its comma after
// the 20.
TEST(FormatThousands, PutsCommasBetweenGroupsOfThree) {
    const std::vector<std::pair<long long, std::string>> cases = {
        {0, "0"},           {500, "500"},     {999, "999"},         {1000, "1,000"},
        {20000, "20,000"},  {150000, "150,000"}, {1000000, "1,000,000"}, {-20000, "-20,000"},
        {-999, "-999"},     {123456789, "123,456,789"},
    };
    // An expectation, not an assertion, so one wrong row does not hide the rows after it; the
    // streamed value tells which row failed.
    for (const auto& [value, text] : cases) EXPECT_EQ(formatThousands(value), text) << value;
}

TEST(AimBox, TakesOnlyStartPointsStrictlyInside) {
    // The box spans x 115 to 180 and y 160 to 230 with its edges left out. The first two rows lie
    // one unit inside opposite corners, and each of the last four sits on a different edge with
    // its other coordinate well inside.
    const std::vector<std::tuple<double, double, bool>> cases = {
        {116, 161, true}, {179, 229, true}, {150, 195, true},
        {115, 195, false}, {180, 195, false}, {150, 160, false}, {150, 230, false},
    };
    for (const auto& [x, y, inside] : cases) EXPECT_EQ(inAimBox(x, y), inside) << x << "," << y;
}

TEST(AimPose, RingGrowsWithDistanceAndTurnsWithTheFinger) {
    const Point projectile{150, 195};
    struct Case {
        Point finger;
        double scale, rotation;
    };
    // The expected scale is -0.02 for each unit of distance, rounded up to a whole unit, so 50
    // units give -1. The rotation is 270 plus the finger's angle around the projectile in whole
    // degrees, rounded up, with y growing downwards: left is 180, giving 450, and below is 90,
    // giving 360.
    const std::vector<Case> cases = {
        {{150, 195}, 0, 270},            // on the centre: no ring
        {{100, 195}, -1, 450},           // 50 straight left: full size, a quarter turn
        {{200, 195}, -1, 270},           // straight right
        {{150, 245}, -1, 360},           // straight below (y grows downwards)
        {{150, 145}, -1, 180},           // straight above
        {{80, 265}, -0.02 * 99, 405},    // down-left: 98.99.. rounds up to 99, 135 degrees
        {{149.5, 195.2}, -0.02, 429},    // under a unit still counts one; 158.2 rounds up to 159
    };
    for (const auto& c : cases) {
        const AimPose pose = aimPose(projectile, c.finger);
        EXPECT_DOUBLE_EQ(pose.ringScale, c.scale) << c.finger.x << "," << c.finger.y;
        EXPECT_DOUBLE_EQ(pose.rotation, c.rotation) << c.finger.x << "," << c.finger.y;
    }
}

TEST(LaunchForce, PushesAwayFromTheFingerByTwoAndAHalfTimesThePull) {
    // The finger is 80 units left of the projectile and 60 below it, so the force is 2.5 * 80 =
    // 200 to the right and 2.5 * -60 = -150, which is upwards.
    const Point force = launchForce({150, 195}, {70, 255});
    EXPECT_DOUBLE_EQ(force.x, 200);
    EXPECT_DOUBLE_EQ(force.y, -150);
    const Point none = launchForce({150, 195}, {150, 195});
    EXPECT_DOUBLE_EQ(none.x, 0);
    EXPECT_DOUBLE_EQ(none.y, 0);
}

TEST(Decoration, LaysOutFourImagesByMode) {
    const auto clouds = decorationLayout(DecorationMode::cloudsLeft, {"a.png", "b.png"});
    // The centres are one image width of 480 apart, so the four images join without gaps from x 0
    // to 1920.
    const std::array<double, 4> cloudXs = {240, 720, 1200, 1680};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(clouds[i].image, i % 2 ? "b.png" : "a.png");
        EXPECT_EQ(clouds[i].centre.x, cloudXs[i]);
        EXPECT_EQ(clouds[i].centre.y, 160);
        EXPECT_EQ(clouds[i].width, 480);
    }
    const auto snow = decorationLayout(DecorationMode::snowFall, {"s1.png", "s2.png"});
    EXPECT_EQ(snow[1].width, 580);
    // The third snow image starts centred above the top edge, at a negative y.
    EXPECT_EQ(snow[2].centre.x, 280);
    EXPECT_EQ(snow[2].centre.y, -160);
    EXPECT_EQ(snow[3].centre.x, 760);
}

TEST(Decoration, MovesAndWrapsToTheExactWrapValue) {
    struct Case {
        DecorationMode mode;
        double speed;
        Point from, to;
    };
    // A step that reaches or passes the limit lands on the fixed wrap value: -239 - 1.5 = -240.5
    // becomes 1680, not 1679.5. The other coordinate stays unchanged.
    const std::vector<Case> cases = {
        {DecorationMode::cloudsLeft, 0.5, {240, 160}, {239.5, 160}},
        {DecorationMode::cloudsLeft, 0.5, {-239.5, 160}, {1680, 160}},  // reaches -240: wraps
        {DecorationMode::cloudsLeft, 1.5, {-239, 160}, {1680, 160}},    // passes it: no remainder kept
        {DecorationMode::cloudsLeft, 0.5, {-239, 160}, {-239.5, 160}},
        {DecorationMode::cloudsRight, 1, {1698, 160}, {1699, 160}},
        {DecorationMode::cloudsRight, 1, {1699, 160}, {-240, 160}},     // 1700, not 1680
        {DecorationMode::snowFall, 1, {240, 478}, {240, 479}},
        {DecorationMode::snowFall, 1.5, {240, 479}, {240, -160}},
    };
    for (const auto& c : cases) {
        const Point moved = stepDecoration(c.mode, c.speed, c.from);
        EXPECT_DOUBLE_EQ(moved.x, c.to.x) << c.from.x << "," << c.from.y;
        EXPECT_DOUBLE_EQ(moved.y, c.to.y) << c.from.x << "," << c.from.y;
    }
}

}  // namespace
}  // namespace osk::level
