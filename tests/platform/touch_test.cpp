// Touch dispatch through the display tree and the push-button on top of it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/display/display.h"
#include "platform/runtime/runtime.h"
#include "platform/widgets/button.h"

namespace osk {
namespace {

// Fixture whose tests compare one shared log. The squares' handlers and the listener below write
// to it in the order they are called, so one vector comparison checks who heard the touch, in what
// order, and that nobody else did.
struct Touch : ::testing::Test {
    Runtime runtime;
    std::vector<std::string> log;

    Touch() {
        // Listeners come after the objects: a listener entry in the log means that no object took
        // that event.
        runtime.addTouchListener([this](const TouchEvent& e) { log.push_back("listener " + e.phase); });
    }
    // The stage outlives the fixture, and handlers left on it would still point here. This body
    // runs before log and runtime are destroyed.
    ~Touch() override { display::resetStage(); }

    // A 100 x 100 square at (left, top) whose handler logs and answers `consume`.
    std::shared_ptr<Rect> square(const std::string& name, double left, double top, bool consume, Group* parent = nullptr) {
        auto rect = display::newRect(left, top, 100, 100, parent);
        rect->setTouchHandler([this, name, consume](const TouchEvent& e) {
            // Logged before answering, so an object that declines the touch still shows up as
            // offered.
            log.push_back(name + " " + e.phase);
            return consume;
        });
        return rect;
    }
    void tap(double x, double y) {
        runtime.dispatchTouch("began", x, y);
        runtime.dispatchTouch("ended", x, y);
    }
};

TEST_F(Touch, TheTopmostObjectIsOfferedFirstAndAConsumedTouchGoesNoFurther) {
    square("below", 0, 0, true);
    square("above", 50, 50, false);
    // The point lies in both squares, 0 to 100 and 50 to 150, and the one made later is on top.
    runtime.dispatchTouch("began", 75, 75);
    EXPECT_EQ(log, (std::vector<std::string>{"above began", "below began"}));
    log.clear();
    runtime.dispatchTouch("began", 125, 125);  // only "above" lies there, and lets it through
    EXPECT_EQ(log, (std::vector<std::string>{"above began", "listener began"}));
}

TEST_F(Touch, AHandlerMayDispatchATouchOfItsOwn) {
    // The inner touch is offered on its own; the outer one then goes on down its own list.
    square("below", 0, 0, true);
    square("other", 200, 0, true);
    auto above = square("above", 50, 50, false);
    above->setTouchHandler([this](const TouchEvent& e) {
        log.push_back("above " + e.phase);
        // The point lies in other alone, so this nested call does not come back to this handler.
        if (e.phase == "began") runtime.dispatchTouch("began", 250, 50, 1);
        return false;
    });
    runtime.dispatchTouch("began", 75, 75);
    // The entry of other stands between the two, so the inner dispatch finished without disturbing
    // the outer one.
    EXPECT_EQ(log, (std::vector<std::string>{"above began", "other began", "below began"}));
}

TEST_F(Touch, ObjectsWithoutAHandlerAndHiddenObjectsLetTouchesThrough) {
    square("below", 0, 0, true);
    display::newImageRect("cover.png", 400, 400);  // above, no handler
    auto hidden = square("hidden", 0, 0, true);
    hidden->isVisible = false;
    auto group = display::newGroup();
    square("inGroup", 0, 0, true, group.get());
    // The square in the group is itself visible; hiding the parent has to be enough.
    group->isVisible = false;
    runtime.dispatchTouch("began", 50, 50);
    EXPECT_EQ(log, std::vector<std::string>{"below began"});
}

TEST_F(Touch, TheObjectThatTookTheBeganKeepsTheTouchUntilItEnds) {
    square("a", 0, 0, true);
    square("b", 200, 0, true);
    std::vector<double> starts;
    // Called for the last touch alone, since a and b consume the others. The second entry stays
    // 400 although the move is at 410: xStart is where the touch began.
    runtime.addTouchListener([&](const TouchEvent& e) { starts.push_back(e.xStart); });
    runtime.dispatchTouch("began", 50, 50);
    runtime.dispatchTouch("moved", 250, 50);  // over "b" now
    runtime.dispatchTouch("ended", 250, 50);
    runtime.dispatchTouch("began", 250, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"a began", "a moved", "a ended", "b began"}));

    log.clear();
    runtime.dispatchTouch("began", 400, 400);  // on nothing
    runtime.dispatchTouch("moved", 410, 400);
    EXPECT_EQ(log, (std::vector<std::string>{"listener began", "listener moved"}));
    EXPECT_EQ(starts, (std::vector<double>{400, 400}));
}

TEST_F(Touch, AHandlerMayRemoveItsOwnObject) {
    auto rect = display::newRect(0, 0, 100, 100);
    // A shared_ptr captured in the object's own handler would form a cycle and keep the object
    // alive, hence raw. After removeSelf the stage no longer holds the object, so dispatch needs a
    // reference of its own while the handler runs.
    rect->setTouchHandler([&, raw = rect.get()](const TouchEvent& e) {
        log.push_back("self " + e.phase);
        raw->removeSelf();
        return true;
    });
    rect.reset();  // the stage held the last reference
    runtime.dispatchTouch("began", 50, 50);
    runtime.dispatchTouch("ended", 50, 50);
    // The rest of the touch reaches no other object, only the listeners.
    EXPECT_EQ(log, (std::vector<std::string>{"self began", "listener ended"}));
    EXPECT_EQ(display::stage()->numChildren(), 0u);
}

struct ButtonTouch : Touch {
    std::shared_ptr<Button> button(const std::string& id, double x, double y) {
        ButtonOptions options;
        options.defaultImage = "btn.png";
        options.defaultWidth = options.defaultHeight = 60;
        options.overImage = "btn-over.png";
        options.overWidth = options.overHeight = 60;
        options.id = id;
        options.onEvent = [this](const ButtonEvent& e) { log.push_back(e.id + " " + e.phase); };
        auto b = newButton(options);
        b->x = x;
        b->y = y;
        return b;
    }
    // Both children are checked, so showing the two images at once does not count as pressed.
    bool showsPressedImage(const Button& b) {
        return b.child(1)->isVisible && !b.child(0)->isVisible;
    }
};

TEST_F(ButtonTouch, PressesOnBeganReleasesInsideAndShowsThePressedImageMeanwhile) {
    square("below", 0, 0, true);
    auto b = button("PlayButton", 50, 50);
    runtime.dispatchTouch("began", 50, 50);
    EXPECT_TRUE(b->isPressed());
    EXPECT_TRUE(showsPressedImage(*b));
    // A different point from the press, but still inside, so it counts as a release.
    runtime.dispatchTouch("ended", 55, 55);
    EXPECT_FALSE(showsPressedImage(*b));
    EXPECT_EQ(log, (std::vector<std::string>{"PlayButton press", "PlayButton release"}));
}

TEST_F(ButtonTouch, ATouchThatEndsOutsideReleasesNothingAndNothingBeneathHearsIt) {
    auto b = button("MenuButton", 50, 50);
    runtime.dispatchTouch("began", 50, 50);
    // Leaving the button takes the pressed image away, but the touch still belongs to the button,
    // which is why no listener entry follows.
    runtime.dispatchTouch("moved", 300, 300);
    EXPECT_FALSE(showsPressedImage(*b));
    runtime.dispatchTouch("ended", 300, 300);
    EXPECT_EQ(log, std::vector<std::string>{"MenuButton press"});
    EXPECT_FALSE(b->isPressed());
}

TEST_F(ButtonTouch, ATouchThatBeganElsewhereAndEndsOverTheButtonIsNotTheButtons) {
    auto b = button("PauseButton", 250, 250);
    runtime.dispatchTouch("began", 50, 50);  // a swipe, or an aim, begun away from the button
    runtime.dispatchTouch("moved", 250, 250);
    runtime.dispatchTouch("ended", 250, 250);
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(log, (std::vector<std::string>{"listener began", "listener moved", "listener ended"}));
}

TEST_F(ButtonTouch, AHiddenButtonTakesNoTouch) {
    auto b = button("NextButton", 50, 50);
    b->isVisible = false;
    tap(50, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"listener began", "listener ended"}));
}

TEST_F(ButtonTouch, AButtonThatRemovesItselfOnReleaseIsGoneAndNothingBreaks) {
    ButtonOptions options;
    options.defaultImage = "quit.png";
    options.defaultWidth = options.defaultHeight = 60;
    options.id = "QuitButton";
    // A weak pointer lets the handler reach its button without keeping it alive. It is filled once
    // newButton has returned, before the first tap needs it.
    std::weak_ptr<Button> weak;
    options.onEvent = [&](const ButtonEvent& e) {
        log.push_back(e.id + " " + e.phase);
        if (e.phase == "release") display::remove(weak.lock());
    };
    auto b = newButton(options);
    weak = b;
    // From here the stage keeps the button alive, so the removal during the release lets it go.
    b.reset();
    tap(0, 0);
    tap(0, 0);  // nothing is there any more
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(log, (std::vector<std::string>{"QuitButton press", "QuitButton release", "listener began",
                                             "listener ended"}));
}

TEST_F(Touch, ListenersMayRemoveThemselvesWhileTheyAreCalled) {
    int calls = 0;
    // The id is known only after addFrameListener returns, so the callback captures the variable
    // by reference and reads it when the first frame runs.
    ListenerId id = 0;
    id = runtime.addFrameListener([&](const FrameEvent&) {
        ++calls;
        runtime.removeListener(id);
    });
    runtime.stepFrame();
    runtime.stepFrame();
    EXPECT_EQ(calls, 1);
    runtime.removeListener(id);  // once more: nothing
    runtime.removeListener(12345);
}

TEST_F(Touch, ListenersAddedDuringAnEventWaitForTheNextAndRemovedOnesAreSkipped) {
    std::vector<std::string> heard;
    ListenerId second = 0;
    // Without the flag the first listener would add another one in each frame.
    bool changed = false;
    runtime.addFrameListener([&](const FrameEvent& e) {
        heard.push_back("first " + std::to_string(e.frame));
        if (changed) return;
        changed = true;
        // The listener behind second is later in the list and has not been called yet in this
        // frame, so it must be skipped although the event is already under way.
        runtime.removeListener(second);
        runtime.addFrameListener(
            [&](const FrameEvent& later) { heard.push_back("added " + std::to_string(later.frame)); });
    });
    second = runtime.addFrameListener([&](const FrameEvent&) { heard.push_back("second"); });
    runtime.addFrameListener([&](const FrameEvent& e) { heard.push_back("third " + std::to_string(e.frame)); });
    runtime.stepFrame();
    runtime.stepFrame();
    EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "third 1", "first 2", "third 2", "added 2"}));
}

}  // namespace
}  // namespace osk
