// The display tree's geometry: reference points, transforms and group order.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/display/display.h"

namespace osk {
namespace {

// The stage is shared by all tests, so it is emptied after each one; the checks that expect 0
// children on it rely on that.
struct Geometry : ::testing::Test {
    ~Geometry() override { display::resetStage(); }
};

// The tolerance absorbs rounding in the transforms, where a quarter turn need not come out exact.
void expectPoint(Point p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}

TEST_F(Geometry, SettingAReferencePointKeepsTheObjectInPlaceAndNamesThatPoint) {
    // A 40 x 20 rectangle with its top-left corner at (100, 50).
    struct Case {
        ReferencePoint point;
        double x, y;
    };
    // Each point is the corner plus a part of the size: BottomLeft is (100, 50 + 20) and Center is
    // (100 + 20, 50 + 10).
    const Case cases[] = {
        {ReferencePoint::Center, 120, 60},      {ReferencePoint::CenterLeft, 100, 60},
        {ReferencePoint::CenterRight, 140, 60}, {ReferencePoint::TopLeft, 100, 50},
        {ReferencePoint::TopCenter, 120, 50},   {ReferencePoint::BottomLeft, 100, 70},
        {ReferencePoint::BottomCenter, 120, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.point));
        auto rect = display::newRect(100, 50, 40, 20);
        rect->setReferencePoint(c.point);
        EXPECT_NEAR(rect->x, c.x, 1e-9);
        EXPECT_NEAR(rect->y, c.y, 1e-9);
        // Changing the reference point rewrites x and y, but the object itself must not move.
        expectPoint(rect->center(), 120, 60);
        // Placing it afterwards puts that point there.
        rect->x = 0;
        rect->y = 0;
        // For TopLeft, moving (100, 50) to the origin leaves the centre at (120 - 100, 60 - 50) =
        // (20, 10).
        expectPoint(rect->center(), 120 - c.x, 60 - c.y);
    }
}

TEST_F(Geometry, ScaleAndRotationActAboutTheReferencePoint) {
    auto rect = display::newRect(0, 0, 40, 20);
    rect->setReferencePoint(ReferencePoint::BottomLeft);  // (0, 20)
    rect->xScale = 2;
    // The left edge is fixed, so the centre's distance from it doubles from 20 to 40, while y is
    // untouched.
    expectPoint(rect->center(), 40, 10);
    rect->xScale = 1;
    rect->rotation = 90;  // clockwise on screen, about the bottom-left corner at (0, 20)
    // The centre lies (20, -10) from the pivot. With y downwards, a clockwise quarter turn maps
    // (x, y) to (-y, x), giving (10, 20), which added to (0, 20) is (10, 40).
    expectPoint(rect->center(), 10, 40);
    // Local coordinates are measured from the rectangle's centre, so (20, 10) is half its width
    // and half its height away.
    expectPoint(rect->toStage(20, 10), 0, 60);  // the bottom-right corner swings below it
    expectPoint(rect->toLocal(0, 60), 20, 10);
}

TEST_F(Geometry, StagePointsPassThroughEveryGroupAbove) {
    auto world = display::newGroup();
    world->x = -480;
    auto inner = display::newGroup(world.get());
    inner->x = 500;
    inner->y = 100;
    inner->xScale = inner->yScale = 0.5;
    auto block = display::newRect(0, 0, 20, 20, inner.get());  // centre (10, 10) in inner
    // The centre (10, 10) is halved to (5, 5) by inner, then shifted by both groups to (25, 105).
    expectPoint(block->toStage(0, 0), -480 + 500 + 5, 105);
    // The 20-unit block is 10 tall at half scale, so it reaches 5 from its centre: 4.9 is inside
    // and 5.1 outside.
    EXPECT_TRUE(block->containsStagePoint(25, 105 + 4.9));
    EXPECT_FALSE(block->containsStagePoint(25, 105 + 5.1));
    expectPoint(world->toLocal(0, 0), 480, 0);
    // A zero scale cannot be inverted, so the hit test must answer false even at x 20, where the
    // block has collapsed.
    inner->xScale = 0;  // squeezed flat: nothing can be inside
    EXPECT_FALSE(block->containsStagePoint(20, 105));
}

TEST_F(Geometry, AGroupsBoundsAndReferencePointFollowItsChildren) {
    auto group = display::newGroup();
    display::newRect(10, 10, 20, 20, group.get());
    display::newRect(40, 0, 10, 50, group.get());
    // The children span x from 10 to 50 and y from 0 to 50, with the gap between them included.
    EXPECT_DOUBLE_EQ(group->width(), 40);
    EXPECT_DOUBLE_EQ(group->height(), 50);
    expectPoint(group->center(), 30, 25);
    group->setReferencePoint(ReferencePoint::BottomCenter);
    expectPoint({group->x, group->y}, 30, 50);
    group->x = 100;
    group->y = 200;
    // The reference point is now the bottom centre, so the middle is half the height above it: 200
    // - 25 = 175.
    expectPoint(group->center(), 100, 175);
    group->setCenter(0, 0);
    expectPoint(group->center(), 0, 0);
}

TEST_F(Geometry, InsertMovesAChildAndOrderOpsReorderIt) {
    auto a = display::newGroup();
    auto b = display::newGroup();
    auto r1 = display::newRect(0, 0, 1, 1, a.get());
    auto r2 = display::newRect(0, 0, 1, 1, a.get());
    auto r3 = display::newRect(0, 0, 1, 1, a.get());
    // Inserting takes the child out of its old group, leaving r2 and r3 in a.
    b->insert(r1);
    EXPECT_EQ(a->numChildren(), 2u);
    EXPECT_EQ(r1->parent(), b.get());
    // Later children are in front, so the front of two is index 1 and the back is index 0.
    r2->toFront();
    EXPECT_EQ(a->child(1), r2);
    r2->toBack();
    EXPECT_EQ(a->child(0), r2);
    a->insertAt(0, r1);
    EXPECT_EQ(a->child(0), r1);
    EXPECT_EQ(b->numChildren(), 0u);
    a->insert(a);  // a group cannot go inside itself
    EXPECT_EQ(a->parent(), display::stage().get());
    (void)r3;
}

TEST_F(Geometry, RemovingAGroupRemovesItsChildrenAndRemovingNothingIsHarmless) {
    auto group = display::newGroup();
    auto rect = display::newRect(0, 0, 1, 1, group.get());
    rect->setTouchHandler([](const TouchEvent&) { return true; });
    display::remove(group);
    // The test's own pointer keeps rect alive, so its state can still be read after it has left
    // the tree.
    EXPECT_TRUE(rect->isRemoved());
    EXPECT_EQ(rect->parent(), nullptr);
    EXPECT_FALSE(rect->touchHandler());
    EXPECT_EQ(display::stage()->numChildren(), 0u);
    display::remove(group);  // twice
    display::remove(DisplayObjectPtr());
    std::shared_ptr<Rect> none;
    display::remove(none);
    // A removed object does not come back.
    display::stage()->insert(rect);
    EXPECT_EQ(display::stage()->numChildren(), 0u);
}

TEST_F(Geometry, TextKeepsItsReferencePointWhenItsTextChanges) {
    // Ten units per byte make widths predictable: "abc" is 30 x 16, so a top-left corner at (10,
    // 20) puts the centre at (25, 28).
    display::setTextMeasure([](const std::string& text, const std::string&, double size) {
        return Point{static_cast<double>(text.size()) * 10, size};
    });
    auto text = display::newText("abc", 10, 20, "Helvetica", 16);
    EXPECT_DOUBLE_EQ(text->width(), 30);
    expectPoint({text->x, text->y}, 25, 28);
    text->setReferencePoint(ReferencePoint::CenterLeft);
    text->setText("abcdef");
    EXPECT_DOUBLE_EQ(text->width(), 60);
    // The left edge stays at 10 while the width grows to 60, so the centre moves to 10 + 30 = 40.
    expectPoint(text->center(), 40, 28);  // grew to the right, from its left edge
    // The measure is shared state, so the stub must not stay behind for other tests.
    display::setTextMeasure(nullptr);
}

TEST_F(Geometry, FrameSpriteShowsTheChosenFrameAndIgnoresOthers) {
    auto sprite = display::newFrameSprite({"a.png", "b.png"}, 10, 10);
    EXPECT_EQ(sprite->file(), "a.png");
    // Frames count from 1. The calls with 3 and 0 below fall outside the two frames and leave
    // frame 2 showing.
    sprite->stopAtFrame(2);
    EXPECT_EQ(sprite->file(), "b.png");
    sprite->stopAtFrame(3);
    sprite->stopAtFrame(0);
    EXPECT_EQ(sprite->currentFrame(), 2);
}

}  // namespace
}  // namespace osk
