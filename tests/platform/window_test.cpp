// The window loop on SDL's dummy display: mouse input becomes touches in content
// units through the letterbox, focus and closing become system events, and an open
// dialog takes the clicks. Events are queued before the loop runs; the close ends it.
#include "platform/window/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/window/alertdialog.h"

namespace osk {
namespace {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // 1000 x 640 pixels around a 480 x 320 content area: scale 2, bars of 20 pixels.
        window_ = Window::open(WindowOptions{"test", 1000, 640});
        ASSERT_NE(window_, nullptr);
        EngineOptions options;
        options.documents = std::filesystem::temp_directory_path();
        engine_ = std::make_unique<Engine>(options);
        runtime().addTouchListener([this](const TouchEvent& e) {
            touches_.push_back(e.phase + " " + std::to_string(std::lround(e.x)) + " " + std::to_string(std::lround(e.y)));
        });
        runtime().addSystemListener([this](const SystemEvent& e) { system_.push_back(e.type); });
    }
    void TearDown() override {
        engine_.reset();
        window_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    static void push(SDL_Event event) { SDL_PushEvent(&event); }
    static void mouse(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x, event.motion.y = y;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x, event.button.y = y;
        }
        push(event);
    }
    static void windowEvent(SDL_WindowEventID id) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = id;
        push(event);
    }
    static void quit() {
        SDL_Event event{};
        event.type = SDL_QUIT;
        push(event);
    }

    std::unique_ptr<Window> window_;
    std::unique_ptr<Engine> engine_;
    std::vector<std::string> touches_, system_;
};

TEST_F(WindowTest, MouseIsTouchInContentUnitsAndFocusAndCloseAreSystemEvents) {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    mouse(SDL_MOUSEMOTION, 100, 100);  // no button held: no touch
    mouse(SDL_MOUSEBUTTONDOWN, 520, 320);
    mouse(SDL_MOUSEMOTION, 120, 40);
    mouse(SDL_MOUSEBUTTONUP, 980, 600);
    mouse(SDL_MOUSEBUTTONDOWN, 20, 0);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);  // cancels the touch held
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);  // already away: nothing more
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    quit();
    window_->run(*engine_, nullptr);

    ASSERT_GE(touches_.size(), 4u);
    EXPECT_EQ(touches_[0], "began 250 160");
    EXPECT_EQ(touches_[1], "moved 50 20");
    EXPECT_EQ(touches_[2], "ended 480 300");
    EXPECT_EQ(touches_[3], "began 0 0");
    EXPECT_EQ(touches_.back().rfind("cancelled", 0), 0u);
    EXPECT_EQ(system_, (std::vector<std::string>{"applicationSuspend", "applicationResume", "applicationExit"}));
}

// Nothing black comes first: the window is off screen while the game sets up and shows
// with the first frame, which the loop draws before any logic frame runs.
TEST_F(WindowTest, OpensHiddenAndShowsWithItsFirstFrame) {
    EXPECT_FALSE(window_->isShown());
    std::vector<bool> shownAtFrame;
    runtime().addFrameListener([&](const FrameEvent&) {
        shownAtFrame.push_back(window_->isShown());
        if (shownAtFrame.size() == 2) quit();
    });
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    window_->run(*engine_, nullptr);
    EXPECT_EQ(shownAtFrame, (std::vector<bool>{true, true}));
}

TEST_F(WindowTest, AnOpenDialogTakesTheClicksAndAnswers) {
    WindowAlert dialog;
    int answered = 0;
    dialog.show("Title", "Message", {"One"}, [&](const AlertAnswer& answer) { answered = answer.index; });
    // The only button spans the dialog's width at its bottom; find its centre.
    Point centre{};
    for (const auto& child : dialog.overlay()->children()) {
        if (child->height() == 34) centre = child->center();
    }
    const int px = static_cast<int>(20 + centre.x * 2), py = static_cast<int>(centre.y * 2);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    mouse(SDL_MOUSEBUTTONDOWN, px, py);
    mouse(SDL_MOUSEBUTTONUP, px, py);
    mouse(SDL_MOUSEBUTTONDOWN, px, py);  // closed now: the game has this one
    quit();
    window_->run(*engine_, &dialog);
    EXPECT_EQ(answered, 1);
    EXPECT_FALSE(dialog.isOpen());
    ASSERT_EQ(touches_.size(), 1u);
    EXPECT_EQ(touches_[0].rfind("began", 0), 0u);
}

}  // namespace
}  // namespace osk
