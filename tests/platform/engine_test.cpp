// One engine frame on the virtual clock: the order of its parts and of scene switches.
#include "platform/engine.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/widgets/button.h"

namespace osk {
namespace {

struct EngineTest : ::testing::Test {
    // Scenes hold a reference to this log and the event sink writes to it too, so scene lines and
    // engine events share one order.
    std::vector<std::string> log;

    // A scene that logs its life and puts a button on its group that switches scenes.
    class SwitchingScene : public Scene {
    public:
        SwitchingScene(std::string name, std::string next, std::vector<std::string>& log)
            : name_(std::move(name)), next_(std::move(next)), log_(log) {}
        GroupPtr create() override {
            log_.push_back("create " + name_);
            auto group = display::newGroup();
            ButtonOptions options;
            options.defaultImage = "go.png";
            options.defaultWidth = options.defaultHeight = 100;
            options.id = "GoButton";
            options.onEvent = [this](const ButtonEvent& e) {
                if (e.phase != "release") return;
                log_.push_back("release in " + name_);
                // Only asks for the switch; the current scene stays until a frame applies it.
                scenes().gotoScene(next_);
            };
            auto button = newButton(options, group.get());
            button->x = button->y = 50;
            // A count of 0 repeats the timer until it is cancelled, and a delay of one frame makes
            // it tick once a frame.
            timer_ = timers().performWithDelay(kFrameMs, [this] { log_.push_back("timer of " + name_); }, 0);
            return group;
        }
        void clean() override {
            log_.push_back("clean " + name_);
            // The timer's callback captures this scene, so it must end here or it would go on
            // logging after the switch.
            timer_.cancel();
        }

    private:
        std::string name_, next_;
        std::vector<std::string>& log_;
        TimerHandle timer_;
    };

    std::unique_ptr<Engine> engine;

    EngineTest() {
        EngineOptions options;
        options.documents = "/nonexistent/oskamir-test";
        engine = std::make_unique<Engine>(options);
        setEventSink([this](const std::string& kind, const std::string& text) { log.push_back(kind + " " + text); });
        auto& scenes = engine->scenes();
        // The two scenes name each other as next, so a tap in either one leads to the other.
        scenes.registerScene("menu", [this] { return std::make_unique<SwitchingScene>("menu", "level1", log); });
        scenes.registerScene("level1", [this] { return std::make_unique<SwitchingScene>("level1", "menu", log); });
    }
    ~EngineTest() override {
        // The engine goes first, while the sink and the log can still take what the leaving scene
        // writes. The sink is cleared next because its lambda captures this fixture.
        engine.reset();
        setEventSink(nullptr);
    }
};

TEST_F(EngineTest, AFrameRunsTimersThenAnimationsThenFrameListenersThenSceneSwitches) {
    auto rect = display::newRect(0, 0, 10, 10);
    rect->alpha = 0;
    engine->timers().performWithDelay(1, [&] { log.push_back("timer alpha " + std::to_string(rect->alpha)); });
    // The animation lasts exactly one frame. The timer, which runs before it, still sees alpha 0,
    // and the frame listener, which runs after it, already sees 1.
    engine->transitions().to(rect, {.alpha = 1, .time = kFrameMs});
    engine->runtime().addFrameListener([&](const FrameEvent& e) {
        log.push_back("frame " + std::to_string(e.frame) + " alpha " + std::to_string(rect->alpha));
        // Requested inside the listener, yet the scene is created only after the listeners are
        // done.
        if (e.frame == 1) scenes().gotoScene("menu");
    });
    engine->stepFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"timer alpha 0.000000", "frame 1 alpha 1.000000", "scene menu",
                                             "create menu"}));
    EXPECT_DOUBLE_EQ(engine->runtime().nowMs(), kFrameMs);
}

TEST_F(EngineTest, ASwitchFromAButtonIsAppliedAfterTheFrameAndTheOldSceneCleansUpFirst) {
    engine->scenes().gotoScene("menu");
    engine->stepFrame();
    log.clear();

    // Touches are handled at once, outside a frame, so "release in menu" is logged before the step
    // begins.
    engine->runtime().dispatchTouch("began", 50, 50);
    engine->runtime().dispatchTouch("ended", 50, 50);
    EXPECT_EQ(engine->scenes().currentName(), "menu");  // still there until the frame ends
    engine->stepFrame();
    EXPECT_EQ(engine->scenes().currentName(), "level1");
    // The old scene still gets its timer tick in the frame that replaces it, since timers run
    // before the switch. The new scene's timer is created too late to tick in that frame.
    EXPECT_EQ(log, (std::vector<std::string>{"release in menu", "timer of menu", "clean menu", "scene level1",
                                             "create level1"}));
    log.clear();
    engine->advance(1000);
    // Had the menu's timer survived, there would be two lines a frame, 60 in all.
    EXPECT_EQ(log.size(), 30u);  // the old scene's timer is gone; the new one ticks every frame
    EXPECT_EQ(log.back(), "timer of level1");
}

TEST_F(EngineTest, ShuttingDownLeavesTheSceneAndEmptiesTheStage) {
    engine->scenes().gotoScene("level1");
    engine->stepFrame();
    // Destroying the engine must run the current scene's clean().
    engine.reset();
    EXPECT_EQ(log.back(), "clean level1");
    EXPECT_FALSE(hasEngine());
    EXPECT_EQ(display::stage()->numChildren(), 0u);

    EngineOptions options;
    options.documents = "/nonexistent/oskamir-test";
    engine = std::make_unique<Engine>(options);  // a fresh one may start now
    EXPECT_TRUE(hasEngine());
    // The qualified name is needed because the fixture's member engine hides the function.
    EXPECT_EQ(&osk::engine(), engine.get());
}

}  // namespace
}  // namespace osk
