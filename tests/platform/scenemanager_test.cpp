// Scene switching: the order of clean-up and creation, and queued switches.
#include "platform/scene/scenemanager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/display/display.h"
#include "platform/runtime/eventlog.h"

namespace osk {
namespace {

// The event sink and the scenes write to the same log, so the order of the manager's events and
// the scenes' own calls can be compared in one list. Scenes hold a reference to it, so it has to
// outlive them.
struct SceneManagerTest : ::testing::Test {
    std::vector<std::string> log;
    std::unique_ptr<SceneManager> scenes;

    class LoggedScene : public Scene {
    public:
        LoggedScene(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
        GroupPtr create() override {
            log_.push_back("create " + name_);
            group = display::newGroup();
            display::newRect(0, 0, 10, 10, group.get());
            return group;
        }
        void clean() override {
            // The group is still there while the scene cleans up.
            log_.push_back("clean " + name_ + (group->isRemoved() ? " (group gone)" : ""));
        }
        // A second owner of the group beside the manager. It lets clean() and the tests ask
        // whether the group was removed after the stage has let go of it.
        GroupPtr group;

    private:
        std::string name_;
        std::vector<std::string>& log_;
    };

    SceneManagerTest() {
        // Set before the manager is made, so that no event of its can be missed.
        setEventSink([this](const std::string& kind, const std::string& text) { log.push_back(kind + " " + text); });
        scenes = std::make_unique<SceneManager>();
        for (const char* name : {"menu", "level1"})
            scenes->registerScene(name, [this, name] { return std::make_unique<LoggedScene>(name, log); });
    }
    // The order matters. Destroying the manager first lets a scene still write to the log. The
    // sink holds `this`, so it must go before the fixture does. The stage is emptied last, for the
    // next test.
    ~SceneManagerTest() override {
        scenes.reset();
        setEventSink(nullptr);
        display::resetStage();
    }
};

TEST_F(SceneManagerTest, TheOldSceneCleansUpAndLosesItsGroupBeforeTheNewOneIsMade) {
    scenes->gotoScene("menu");
    EXPECT_EQ(scenes->current(), nullptr);  // queued, not applied
    scenes->applyPending();
    ASSERT_EQ(scenes->currentName(), "menu");
    // The pointer is copied now because the switch below ends the scene that holds it. The cast is
    // valid since both registered factories make a LoggedScene.
    const GroupPtr menuGroup = static_cast<LoggedScene*>(scenes->current())->group;
    EXPECT_EQ(menuGroup->parent(), scenes->view().get());

    scenes->gotoScene("level1");
    scenes->applyPending();
    scenes->applyPending();  // nothing queued: nothing happens
    // The new scene is announced after the old one has cleaned up and before create() is called.
    // "clean menu" without its suffix shows that the group was not yet removed at that point.
    EXPECT_EQ(log, (std::vector<std::string>{"scene menu", "create menu", "clean menu", "scene level1",
                                             "create level1"}));
    EXPECT_TRUE(menuGroup->isRemoved());
    EXPECT_EQ(scenes->view()->numChildren(), 1u);
}

TEST_F(SceneManagerTest, AnUnknownSceneIsReportedAndChangesNothing) {
    scenes->gotoScene("menu");
    scenes->applyPending();
    log.clear();
    testing::internal::CaptureStderr();
    // The name is checked as soon as the switch is asked for: the message is caught around this
    // call alone, before applyPending(). Nothing is queued, so the current scene stays.
    scenes->gotoScene("levle2");
    const std::string err = testing::internal::GetCapturedStderr();
    scenes->applyPending();
    EXPECT_NE(err.find("levle2"), std::string::npos);
    EXPECT_EQ(log, std::vector<std::string>{"error unknown scene levle2"});
    EXPECT_EQ(scenes->currentName(), "menu");
}

TEST_F(SceneManagerTest, TheFirstSwitchAskedForInAFrameWins) {
    scenes->gotoScene("menu");
    scenes->gotoScene("level1");  // a second tap in the same frame
    scenes->applyPending();
    EXPECT_EQ(scenes->currentName(), "menu");
    // The second request was dropped, not put off: another round still finds "menu".
    scenes->applyPending();
    EXPECT_EQ(scenes->currentName(), "menu");
}

TEST_F(SceneManagerTest, LeavingTheCurrentSceneCleansItUp) {
    scenes->gotoScene("level1");
    scenes->applyPending();
    // Takes effect at once, unlike gotoScene(), which waits for applyPending().
    scenes->leaveCurrent();
    EXPECT_EQ(log.back(), "clean level1");
    EXPECT_EQ(scenes->current(), nullptr);
    EXPECT_EQ(scenes->view()->numChildren(), 0u);
}

}  // namespace
}  // namespace osk
