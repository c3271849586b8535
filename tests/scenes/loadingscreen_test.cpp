// Start-up and the loading screens: one second of "loading.png", then the target scene.
#include "app/game.h"
#include "platform/engine.h"
#include "support/gamesession.h"

namespace {

using osk::test::GameSession;

class LoadingScreenTest : public GameSession {};

TEST_F(LoadingScreenTest, StartUpShowsTheMenusLoadingScreenForOneSecond) {
    startGame();
    run("wait 34");
    EXPECT_TRUE(osk::display::statusBarHidden());
    const auto root = osk::app::rootGroup();
    ASSERT_TRUE(root);
    EXPECT_EQ(osk::display::stage()->child(0), root);
    EXPECT_EQ(root->child(0), osk::scenes().view());

    EXPECT_EQ(state()["scene"], "loadmainmenu");
    EXPECT_EQ(countImages("loading.png"), 1);
    run("wait 900");  // 29 frames
    EXPECT_EQ(state()["scene"], "loadmainmenu");

    // Its clean() runs after its own timer fired: the image goes, nothing else happens.
    const auto lines = run("wait 100");  // the 30th frame is at 1000 ms
    EXPECT_EQ(state()["scene"], "mainmenu");
    EXPECT_EQ(countImages("loading.png"), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "scene mainmenu"), 1);
    EXPECT_TRUE(contains(lines, "music theme.wav"));
}

TEST_F(LoadingScreenTest, LaysOutAgainstTheContentAreaOfTheScreenAsItIsWhenEntered) {
    startGame("loadmainmenu", 1920, 1080);
    run("wait 34");
    EXPECT_NEAR(osk::display::contentWidth(), 568.89, 0.005);
    const auto loading = runner_->tree()["children"].back();
    EXPECT_EQ(loading["file"], "loading.png");
    EXPECT_NEAR(loading["x"].get<double>(), 284.44, 0.005);
    EXPECT_EQ(loading["y"], 160);

    // The window turns 4:3 while the loading screen shows: the menu gets the new area.
    osk::display::setPixelSize(1024, 768);
    run("wait 1000");
    ASSERT_EQ(state()["scene"], "mainmenu");
    EXPECT_NEAR(osk::display::contentWidth(), 480, 1e-9);
    EXPECT_NEAR(osk::display::contentHeight(), 360, 1e-9);
}

}  // namespace

namespace {

using osk::test::touchLine;

TEST_F(LoadingScreenTest, RestartOfLevelSevenShowsItsOwnLoadingScreenThenBuildsItAnew) {
    startGame("level7");
    run("wait 4100");  // the first round's projectile is ready
    for (int shot = 0; shot < 4; ++shot) {
        // Picked up and pulled right: it flies out of the world to the left and the shot ends at once.
        run(touchLine("began", 150, 195) + touchLine("moved", 250, 195) + touchLine("ended", 250, 195) +
            "wait 2500");
    }
    ASSERT_EQ(state()["scene"], "level7");
    ASSERT_TRUE(contains(runner_->lines(), "sound youlose.wav"));

    // After a loss the Restart button stands at x 338.
    auto lines = run(touchLine("began", 338, 186) + touchLine("ended", 338, 186) + "wait 34");
    EXPECT_TRUE(contains(lines, "scene loadlevel7"));
    EXPECT_EQ(countImages("loading.png"), 1);
    lines = run("wait 900");
    EXPECT_FALSE(contains(lines, "scene level7"));
    lines = run("wait 200");
    EXPECT_TRUE(contains(lines, "scene level7"));
    EXPECT_EQ(countImages("loading.png"), 0);
}

}  // namespace
