// Timers on the virtual clock: when they fire, in which order, and how cancelling acts.
#include "platform/runtime/timers.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/display/display.h"
#include "platform/runtime/runtime.h"

namespace osk {
namespace {

struct TimersTest : ::testing::Test {
    Clock clock;
    Timers timers{clock};
    double now = 0;
    int frameNumber = 0;
    std::vector<std::string> log;

    // One frame of the runtime's clock.
    void frame() {
        now = ++frameNumber * 1000.0 / kFramesPerSecond;
        clock.setNowMs(now);
        timers.update();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    std::function<void()> record(std::string name) {
        return [this, name] { log.push_back(name); };
    }
};

TEST_F(TimersTest, FiresInTheFirstFrameAtOrAfterItsDueTime) {
    timers.performWithDelay(100, record("a"));  // frames at 33.3, 66.7, 100, 133.3
    frames(2);
    EXPECT_TRUE(log.empty());
    frame();
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    frames(5);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(timers.pendingCount(), 0u);
}

TEST_F(TimersTest, DueTimesOrderTheCallbacksAndTiesKeepCreationOrder) {
    timers.performWithDelay(60, record("late"));
    timers.performWithDelay(40, record("early"));
    timers.performWithDelay(60, record("late2"));
    frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"early", "late", "late2"}));
}

TEST_F(TimersTest, RepeatsCountFromTheLastDueTimeAtMostOnceAFrame) {
    std::vector<double> at;
    timers.performWithDelay(50, [&] { at.push_back(now); }, 3);
    frames(10);
    // Due at 50, 100, 150: fired in the frames at 66.7, 100 and 166.7.
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[0], 66.67, 0.01);
    EXPECT_NEAR(at[1], 100.0, 0.01);
    EXPECT_NEAR(at[2], 166.67, 0.01);

    int quick = 0;
    timers.performWithDelay(1, [&] { ++quick; }, 5);  // far shorter than a frame
    frames(2);
    EXPECT_EQ(quick, 2);
}

TEST_F(TimersTest, ZeroIterationsRunUntilCancelled) {
    int count = 0;
    TimerHandle handle = timers.performWithDelay(kFrameMs, [&] { ++count; }, 0);
    frames(30);
    EXPECT_EQ(count, 30);
    EXPECT_TRUE(handle.isPending());
    handle.cancel();
    handle.cancel();  // cancelling twice is harmless
    frames(5);
    EXPECT_EQ(count, 30);
    EXPECT_FALSE(handle.isPending());
}

TEST_F(TimersTest, ATimerCancelledByAnotherInTheSameFrameDoesNotFire) {
    TimerHandle second;
    timers.performWithDelay(10, [&] {
        log.push_back("first");
        second.cancel();
    });
    second = timers.performWithDelay(20, record("second"));
    frames(3);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
}

TEST_F(TimersTest, ATimerMayCancelItselfAndStartAnother) {
    TimerHandle self;
    self = timers.performWithDelay(10, [&] {
        log.push_back("tick");
        self.cancel();
        timers.performWithDelay(10, record("next"));
    }, 0);
    frame();
    EXPECT_EQ(log, std::vector<std::string>{"tick"});
    frame();  // the new timer waits for a frame after the one that made it
    EXPECT_EQ(log, (std::vector<std::string>{"tick", "next"}));
}

TEST_F(TimersTest, ATimerStartedInACallbackCountsFromWhenThatCallbackWasDue) {
    // Due at 10, 50 and 90, each made by the one before: the frames at 33.3, 66.7 and 100.
    // Counted from the frames that ran them they would fire at 33.3, 100 and 166.7.
    std::vector<double> at;
    timers.performWithDelay(10, [&] {
        at.push_back(now);
        timers.performWithDelay(40, [&] {
            at.push_back(now);
            timers.performWithDelay(40, [&] { at.push_back(now); });
        });
    });
    frames(6);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[0], 33.33, 0.01);
    EXPECT_NEAR(at[1], 66.67, 0.01);
    EXPECT_NEAR(at[2], 100.0, 0.01);

    // A repeating timer's callback is due at each of its own due times: from 200, the
    // repeats are due at 240 and 280 (run at 266.7 and 300), theirs at 290 and 330.
    at.clear();
    timers.performWithDelay(40, [&] { timers.performWithDelay(50, [&] { at.push_back(now); }); }, 2);
    frames(5);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[0], 300.0, 0.01);
    EXPECT_NEAR(at[1], 333.33, 0.01);

    // Outside callbacks a timer counts from the frame's time.
    const double start = now;
    timers.performWithDelay(10, [&] { at.push_back(now); });
    frame();
    EXPECT_NEAR(at.back(), start + kFrameMs, 0.01);
}

TEST_F(TimersTest, AHandleKeptPastItsTimerNeverReachesALaterOne) {
    // Finished timers make room for new ones; one still named by a handle must not. The
    // next timer made is the one that would take its place.
    TimerHandle kept = timers.performWithDelay(10, record("kept"));
    frame();
    TimerHandle later = timers.performWithDelay(50, record("later"));
    EXPECT_FALSE(kept.isPending());
    kept.cancel();
    EXPECT_TRUE(later.isPending());
    frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"kept", "later"}));
}

TEST_F(TimersTest, EmptyAndFinishedHandlesCancelSafely) {
    TimerHandle empty;
    safeCancelTimer(empty);
    EXPECT_FALSE(empty);
    TimerHandle done = timers.performWithDelay(10, record("done"));
    frame();
    EXPECT_FALSE(done.isPending());
    safeCancelTimer(done);
    EXPECT_FALSE(done);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(TimersTest, CancelAllStopsEveryPendingTimer) {
    TimerHandle held = timers.performWithDelay(10, record("a"));
    timers.performWithDelay(20, record("b"), 0);
    timers.cancelAll();
    frames(3);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(held.isPending());
    EXPECT_EQ(timers.pendingCount(), 0u);
}

TEST_F(TimersTest, AGuardedTimerEndsSilentlyOnceItsObjectIsRemoved) {
    auto rect = display::newRect(0, 0, 10, 10);
    TimerHandle handle = timers.performWithDelay(kFrameMs, record("tick"), 0, rect);
    frame();
    rect->removeSelf();
    frames(3);
    EXPECT_EQ(log, std::vector<std::string>{"tick"});
    EXPECT_FALSE(handle.isPending());
    display::resetStage();
}

}  // namespace
}  // namespace osk
