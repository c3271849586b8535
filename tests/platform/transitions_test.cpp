// Property animations and easing curves on the virtual clock.
#include "platform/runtime/transitions.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/display/display.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/timers.h"

namespace osk {
namespace {

struct TransitionsTest : ::testing::Test {
    Clock clock;
    Timers timers{clock};
    Transitions transitions{clock};
    double now = 0;
    int frameNumber = 0;
    std::shared_ptr<Rect> rect = display::newRect(0, 0, 10, 10);  // centre at (5, 5)

    ~TransitionsTest() override { display::resetStage(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The engine's order: timers, then animations.
            now = ++frameNumber * 1000.0 / kFramesPerSecond;
            clock.setNowMs(now);
            timers.update();
            transitions.update();
        }
    }
};

TEST_F(TransitionsTest, MovesLinearlyAndLandsExactlyOnTheTarget) {
    bool done = false;
    transitions.to(rect, {.x = 105, .alpha = 0, .time = 100, .onComplete = [&] { done = true; }});
    frames(1);
    EXPECT_NEAR(rect->x, 5 + 100 / 3.0, 1e-9);
    EXPECT_NEAR(rect->alpha, 2 / 3.0, 1e-9);
    EXPECT_DOUBLE_EQ(rect->y, 5);  // unset properties stay
    EXPECT_FALSE(done);
    frames(2);
    EXPECT_DOUBLE_EQ(rect->x, 105);
    EXPECT_DOUBLE_EQ(rect->alpha, 0);
    EXPECT_TRUE(done);
    EXPECT_EQ(transitions.runningCount(), 0u);
}

TEST_F(TransitionsTest, StartValuesAreTakenWhenTheDelayEnds) {
    transitions.to(rect, {.x = 100, .time = 100, .delay = 100});
    frames(1);
    rect->x = 50;  // moved by the game before the animation starts
    frames(2);     // the clock reaches 100: the animation starts from 50
    EXPECT_DOUBLE_EQ(rect->x, 50);
    frames(3);
    EXPECT_DOUBLE_EQ(rect->x, 100);
}

TEST_F(TransitionsTest, ACancelledAnimationLeavesTheObjectWhereItGotTo) {
    bool done = false;
    TransitionHandle handle = transitions.to(rect, {.y = 65, .time = 200, .onComplete = [&] { done = true; }});
    frames(3);
    handle.cancel();
    const double where = rect->y;
    EXPECT_NEAR(where, 35, 1e-9);
    frames(10);
    EXPECT_DOUBLE_EQ(rect->y, where);
    EXPECT_FALSE(done);
    EXPECT_FALSE(handle.isRunning());
    safeCancelTransition(handle);
    EXPECT_FALSE(handle);
}

TEST_F(TransitionsTest, AnAnimationOfARemovedObjectEndsWithoutItsCompletion) {
    bool done = false;
    TransitionHandle handle = transitions.to(rect, {.alpha = 0, .time = 100, .onComplete = [&] { done = true; }});
    frames(1);
    display::remove(rect);
    frames(5);
    EXPECT_FALSE(done);
    EXPECT_FALSE(handle.isRunning());
    EXPECT_FALSE(transitions.to(rect, {.alpha = 1}).isRunning());
}

TEST_F(TransitionsTest, ACompletionMayChainAnotherAnimationOfTheSameObject) {
    // A puff: fade in, then fade out from where the fade-in ended.
    int completions = 0;
    rect->alpha = 0;
    transitions.to(rect, {.alpha = 1, .time = kFrameMs, .onComplete = [&] {
                              ++completions;
                              transitions.to(rect, {.alpha = 0, .time = 2 * kFrameMs, .onComplete = [&] { ++completions; }});
                          }});
    frames(1);
    EXPECT_DOUBLE_EQ(rect->alpha, 1);
    frames(1);
    EXPECT_NEAR(rect->alpha, 0.5, 1e-9);
    frames(1);
    EXPECT_DOUBLE_EQ(rect->alpha, 0);
    EXPECT_EQ(completions, 2);
}

TEST_F(TransitionsTest, WhatACallbackStartsCountsFromWhenThatCallbackWasDue) {
    // A timer due at 20 runs in the frame at 33.3 and starts a 100 ms move: it is 13.3 ms
    // along in that same frame and lands in the frame at 133.3 (counted from the frame
    // before, it would be a frame ahead all the way).
    timers.performWithDelay(20, [&] { transitions.to(rect, {.x = 105, .time = 100}); });
    frames(1);
    EXPECT_NEAR(rect->x, 5 + 100 * (13 + 1 / 3.0) / 100, 1e-9);
    frames(2);
    EXPECT_LT(rect->x, 105);
    frames(1);
    EXPECT_DOUBLE_EQ(rect->x, 105);

    // A 50 ms fade ends due at 183.3 and runs its completion in the frame at 200. What that
    // completion starts counts from 183.3: a timer of 40 fires at 233.3 (not 266.7), and
    // a 100 ms fade, whose start values are taken at the next frame, is 50 ms along there.
    std::vector<double> fired;
    rect->alpha = 1;
    transitions.to(rect, {.alpha = 0, .time = 50, .onComplete = [&] {
                              timers.performWithDelay(40, [&] { fired.push_back(now); });
                              transitions.to(rect, {.alpha = 1, .time = 100});
                          }});
    frames(2);
    EXPECT_DOUBLE_EQ(rect->alpha, 0);
    frames(1);
    EXPECT_NEAR(rect->alpha, 0.5, 1e-9);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_NEAR(fired[0], 233.33, 0.01);
    frames(2);
    EXPECT_DOUBLE_EQ(rect->alpha, 1);
}

TEST_F(TransitionsTest, AHandleKeptPastItsAnimationNeverReachesALaterOne) {
    // Finished animations make room for new ones; one still named by a handle must not. The
    // next animation made is the one that would take its place.
    TransitionHandle kept = transitions.to(rect, {.alpha = 0, .time = kFrameMs});
    frames(1);
    TransitionHandle later = transitions.to(rect, {.x = 105, .time = 100});
    EXPECT_FALSE(kept.isRunning());
    kept.cancel();
    EXPECT_TRUE(later.isRunning());
    frames(3);
    EXPECT_DOUBLE_EQ(rect->x, 105);
}

TEST_F(TransitionsTest, EasingShapesTheWayButNotTheEnd) {
    transitions.to(rect, {.x = 105, .time = 100, .easing = easing::inOutExpo});
    frames(1);
    EXPECT_LT(rect->x, 5 + 100 / 3.0);  // slow start
    frames(2);
    EXPECT_DOUBLE_EQ(rect->x, 105);
}

TEST(Easing, CurvesStartAtZeroEndAtOneAndPassTheirMidpoints) {
    struct Case {
        const char* name;
        Easing curve;
        double mid;
    };
    const Case cases[] = {
        {"linear", easing::linear, 0.5},       {"inQuad", easing::inQuad, 0.25},
        {"outQuad", easing::outQuad, 0.75},    {"inOutQuad", easing::inOutQuad, 0.5},
        {"inExpo", easing::inExpo, 1 / 32.0},  {"outExpo", easing::outExpo, 1 - 1 / 32.0},
        {"inOutExpo", easing::inOutExpo, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(c.curve(0), 0);
        EXPECT_DOUBLE_EQ(c.curve(1), 1);
        EXPECT_NEAR(c.curve(0.5), c.mid, 1e-12);
    }
}

}  // namespace
}  // namespace osk
