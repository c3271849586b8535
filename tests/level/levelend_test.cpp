// The level's end on level 1: the result overlay, the win bonus, the best score, the
// buttons, the share post and the advertisement; then pause and the system events.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "levelfixture.h"

namespace osk::level::testing {
namespace {

// Touch points in content units, mirrored about x = 240: the pause button at the right, the button
// back to the menu at the left.
constexpr Point kPauseButton{442, 288}, kPauseMenuButton{38, 288};

// The helpers that win each open the level themselves, so a test that wins twice resets runner_ in
// between. Breaking the monsters does not by itself show the result here: either a tap ends the
// level early, or the last shot runs out. A failed ASSERT inside a helper returns from that helper
// alone, and the test body goes on.
class LevelEndTest : public LevelTest {
protected:
    // Shots that leave the world, each followed by the next round's set-up.
    void spendShots(int shots) {
        for (int shot = 0; shot < shots; ++shot) {
            run(shotOutLeft());
            // Waits for the sound of the new round before the pause for its set-up, so the next
            // shot is not fired while the old one is still in play.
            ASSERT_TRUE(waitFor("sound newround.wav", 1000).has_value());
            wait(1100);
        }
    }

    // Won with 3 shots left: one shot spent, both monsters broken (10000 each), a tap.
    void winWithThreeShotsLeft() {
        openReady();
        spendShots(1);
        breakMonsters(2);
        // The tap ends the level with shots unspent, which is what earns the bonus. Level 1 gives
        // four shots, so one spent leaves three.
        tap();
        ASSERT_EQ(state()["result"], "yes");
    }

    // Won with the last shot: both monsters break while it flies out of the world.
    void winWithTheLastShot() {
        openReady();
        // Three shots here and one below use up all four. No tap follows: the level ends once the
        // last shot is out.
        spendShots(3);
        run(shotOutLeft());
        breakMonsters(2);
        wait(1000);
        ASSERT_EQ(state()["result"], "yes");
    }

    // A press and a release at the same point, which is what a button takes as a click. The lines
    // returned are those of this run alone, so a test can tell what this one press caused.
    std::vector<std::string> release(Point at) { return run(touchLine("began", at.x, at.y) + touchLine("ended", at.x, at.y)); }
};

TEST_F(LevelEndTest, AWinAddsTwentyThousandAShotLeftAndShowsTheOverlay) {
    winWithThreeShotsLeft();
    auto st = state();
    // 20000 for the two monsters and 60000 for the three shots left make 80000, the figure that
    // the file, the per-level table and the texts below must all agree on.
    EXPECT_EQ(st["score"], 20000 + 3 * 20000);
    EXPECT_FALSE(st["gameActive"].get<bool>());
    EXPECT_FALSE(st["physicsRunning"].get<bool>());
    EXPECT_FALSE(st["pauseButton"]["shown"].get<bool>());
    EXPECT_EQ(st["bestScore"], 80000);
    // The file holds plain digits, while the text on the screen groups them with a comma.
    EXPECT_EQ(readDocument("level1.data"), "80000");
    EXPECT_EQ(perLevelBestScore(1), 80000);
    EXPECT_EQ(st["perLevelBestScores"]["score1"], 80000);
    EXPECT_EQ(st["bestScoreText"], "Найкращий результат для цього рівня: 80,000");
    EXPECT_FALSE(st["lowScoreNotice"].get<bool>());
    EXPECT_TRUE(contains(runner_->lines(), "sound youwin.wav"));

    const LevelState& s = scene().levelState();
    // The overlay from back to front. The six must stand in the HUD group as one unbroken run in
    // this order: the shade is looked up first and the rest compared from there, so an object
    // slipped in between fails the test.
    const std::vector<DisplayObjectPtr> overlay = {s.resultShade, s.facebookButton, s.resultImage,
                                                   s.menuButton, s.restartButton, s.nextButton};
    const auto& hud = s.hudGroup->children();
    auto firstOverlay = std::find(hud.begin(), hud.end(), overlay.front());
    ASSERT_NE(firstOverlay, hud.end());
    EXPECT_TRUE(std::equal(overlay.begin(), overlay.end(), firstOverlay));
    EXPECT_EQ(s.resultImage->file(), "youwin.png");
    // The three buttons stand 72 units apart. A loss has two, at 266 and 338, with the same
    // spacing, so the places to press depend on the result.
    EXPECT_EQ(s.menuButton->center().x, 227);
    EXPECT_EQ(s.restartButton->center().x, 299);
    EXPECT_EQ(s.nextButton->center().x, 371);
    EXPECT_TRUE(st["nextButton"]["shown"].get<bool>());
    EXPECT_TRUE(st["facebookButton"]["active"].get<bool>());

    // The score line shows 1000 ms later, above the overlay; the fades have run by then.
    EXPECT_FALSE(s.scoreText->isVisible);
    // Ten milliseconds beyond the delay, so that the check does not fall on the very frame of the
    // reveal.
    wait(1010);
    EXPECT_TRUE(s.scoreText->isVisible);
    EXPECT_EQ(s.scoreText->text(), "Очки: 80,000");
    EXPECT_EQ(s.hudGroup->children().back(), s.bestScoreText);
    EXPECT_NEAR(s.scoreText->center().y, 30, 1e-9);
    EXPECT_NEAR(s.resultShade->alpha, 0.65, 1e-9);
    EXPECT_NEAR(s.facebookButton->center().y, 255, 1e-9);
    EXPECT_EQ(s.menuButton->alpha, 1);
}

TEST_F(LevelEndTest, AWinWithTheLastShotAddsNoBonus) {
    winWithTheLastShot();
    const auto st = state();
    EXPECT_EQ(st["score"], 20000);
    EXPECT_EQ(st["shotsLeft"], 0);
    EXPECT_TRUE(st["lowScoreNotice"].get<bool>());  // 20000 is short of level 1's 50000
}

TEST_F(LevelEndTest, AScoreEqualToTheBestWritesNoFile) {
    writeDocument("level1.data", "080000");  // reads as 80000; a rewrite would drop the zero
    winWithThreeShotsLeft();
    // The win reaches exactly the 80000 that was read. Saving on "greater than or equal" would
    // rewrite the file and fail the next check.
    EXPECT_EQ(state()["score"], 80000);
    EXPECT_EQ(readDocument("level1.data"), "080000");
    EXPECT_EQ(perLevelBestScore(1), 80000);
}

TEST_F(LevelEndTest, ADamagedBestScoreFileCountsAsZeroAndIsKeptAsideByTheSaveThatReplacesIt) {
    namespace fs = std::filesystem;
    // One way for the file to be damaged. The check in kept runs twice: on the file itself after
    // the level has read it, and on the copy set aside by the save.
    struct Case {
        const char* kind;
        std::function<void(const fs::path&)> make;
        // What the kept copy must be: the same bytes, or the same kind of file.
        std::function<bool(const fs::path&)> kept;
    };
    // Builds a case from file bytes. The content is captured by value because the functions
    // outlive the caller's loop variable. The kind stays null here and must be set before the
    // trace below makes a string of it.
    const auto holding = [](std::string content) {
        return Case{nullptr, [content](const fs::path& p) { std::ofstream(p, std::ios::binary) << content; },
                    [content](const fs::path& p) {
                        std::ifstream in(p, std::ios::binary);
                        return std::string(std::istreambuf_iterator<char>(in), {}) == content;
                    }};
    };
    std::vector<Case> cases;
    // Digits spoiled by a leading byte order mark, a trailing zero byte, a plus sign, a comma, or
    // sheer length. The first literal is split because a hex escape would swallow the digits after
    // it; the second gives its length, 7, because the string would otherwise end before the zero
    // byte.
    for (const std::string& content : {std::string("\xEF\xBB\xBF" "150000"), std::string("150000\0", 7),
                                       std::string("+150000"), std::string("150,000"), std::string(70000, '9')}) {
        cases.push_back(holding(content));
        cases.back().kind = "content";
    }
    cases.push_back({"directory", [](const fs::path& p) { fs::create_directory(p); },
                     [](const fs::path& p) { return fs::is_directory(p); }});
    // Opening a pipe that has no writer blocks a plain read, so a loader that opens whatever it
    // finds would hang here. The check looks at the entry itself, without opening it.
    cases.push_back({"pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
                     [](const fs::path& p) { return fs::is_fifo(fs::symlink_status(p)); }});
    // The device yields bytes without end, so reading to the end of the file would not finish.
    // What must be kept is the link itself, hence the comparison of its target.
    cases.push_back({"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
                     [](const fs::path& p) { return fs::read_symlink(p) == "/dev/zero"; }});

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(i));
        // The previous runner goes before its documents are deleted, and the damaged file is in
        // place before the next one opens the level and reads it.
        runner_.reset();
        fs::remove_all(documents_);
        fs::create_directories(documents_);
        c.make(documents_ / "level1.data");
        ::testing::internal::CaptureStderr();
        openReady();
        EXPECT_EQ(state()["bestScore"], 0);
        EXPECT_TRUE(c.kept(documents_ / "level1.data"));  // reading changes nothing
        // The same win as winWithThreeShotsLeft, spelled out because the checks above need the
        // level open but not yet won.
        spendShots(1);
        breakMonsters(2);
        tap();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(readDocument("level1.data"), "80000");
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(documents_)) {
            if (entry.path().filename().string().starts_with("level1.data.damaged-")) kept.push_back(entry.path());
        }
        // Exactly one copy: none would mean the damaged file was overwritten, two that it was set
        // aside twice. It also guards the uses of kept[0] below.
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_TRUE(c.kept(kept[0]));
        EXPECT_NE(err.find("kept as " + kept[0].filename().string()), std::string::npos) << err;
    }
}

TEST_F(LevelEndTest, ALostVisitThatBeatsTheBestSavesIt) {
    writeDocument("level1.data", "9999");
    openReady();
    // One monster is left standing, so the visit is lost, yet its 10000 beats the stored 9999 by a
    // single point.
    breakMonsters(2, 1);
    spendShots(3);
    run(shotOutLeft());
    wait(1000);
    const auto st = state();
    EXPECT_EQ(st["result"], "no");
    EXPECT_TRUE(contains(runner_->lines(), "sound youlose.wav"));
    EXPECT_EQ(readDocument("level1.data"), "10000");
    EXPECT_EQ(perLevelBestScore(1), 10000);
    EXPECT_TRUE(st["scoreText"].is_null());  // no score line after a loss
    EXPECT_FALSE(st["nextButton"]["shown"].get<bool>());
    EXPECT_FALSE(st["facebookButton"]["shown"].get<bool>());
    EXPECT_FALSE(st["facebookButton"]["active"].get<bool>());
    const LevelState& s = scene().levelState();
    EXPECT_EQ(s.resultImage->file(), "youlose.png");
    EXPECT_EQ(s.menuButton->center().x, 266);
    EXPECT_EQ(s.restartButton->center().x, 338);
}

// The win itself scores 20000 in both cases, below the threshold of 50000, so it is the stored
// best that decides: 50000 leads on and 49999 does not.
TEST_F(LevelEndTest, NextLeadsOnOnlyFromThePassThreshold) {
    struct Case {
        std::string best;
        bool leadsOn;
    };
    for (const auto& c : std::vector<Case>{{"50000", true}, {"49999", false}}) {
        writeDocument("level1.data", c.best);
        winWithTheLastShot();
        EXPECT_EQ(state()["lowScoreNotice"].get<bool>(), !c.leadsOn) << c.best;
        wait(600);
        const auto lines = release({371, 186});
        // Below the threshold the press at the button's place is ignored altogether, without even
        // the tap sound.
        EXPECT_EQ(contains(lines, "sound tapsound.wav"), c.leadsOn) << c.best;
        wait(100);
        EXPECT_EQ(state()["scene"], c.leadsOn ? "loadlevel2" : "level1") << c.best;
        runner_.reset();
    }
}

TEST_F(LevelEndTest, MenuAndRestartLeaveThroughTheLoadingScreens) {
    for (const auto& [button, target] : std::vector<std::pair<Point, std::string>>{
             {{227, 186}, "loadmainmenu"}, {{299, 186}, "loadlevel1"}}) {
        winWithThreeShotsLeft();
        wait(600);
        const auto lines = release(button);
        EXPECT_TRUE(contains(lines, "sound tapsound.wav"));
        wait(100);
        EXPECT_EQ(state()["scene"], target);
        runner_.reset();
    }
}

TEST_F(LevelEndTest, ATapThatEndsTheLevelDuringTheVanishDelayStopsTheShot) {
    openReady();
    // Pressed and let go at the same point, without a drag.
    run(touchLine("began", 150, 195) + touchLine("ended", 150, 195));
    ASSERT_TRUE(waitFor("sound impact.wav").has_value());
    breakMonsters(2);
    tap();
    ASSERT_EQ(state()["result"], "yes");
    const double y = state()["projectile"]["y"];
    // Long enough for the vanishing to have happened had its timer survived the end of the level.
    // The exact comparison of y below shows that the projectile has stopped moving too.
    const auto lines = wait(3000);
    const auto st = state();
    EXPECT_FALSE(contains(lines, "sound ghostpoof.wav"));
    EXPECT_TRUE(st["projectile"]["visible"].get<bool>());
    EXPECT_EQ(st["projectile"]["y"], y);
    EXPECT_FALSE(st["tapPrompt"].get<bool>());
    EXPECT_FALSE(st["awaitingTap"].get<bool>());
    EXPECT_EQ(count(runner_->lines(), "sound youwin.wav"), 1);
    // One shot was used, so three earn the bonus; with the monsters and the 500 scored besides,
    // the total is 80500.
    EXPECT_EQ(st["score"], 500 + 20000 + 3 * 20000);
}

TEST_F(LevelEndTest, TheShareButtonPostsTheScoreInPlainDigits) {
    winWithThreeShotsLeft();
    wait(600);
    const std::string message = "Щойно пройшов 1 рівень! Здобув 80000 очків на користь революції, граючи у Oskamir!";
    // The second press must repeat the whole sequence, so the button stays usable after a post.
    for (int press = 0; press < 2; ++press) {
        const auto lines = release({240, 255});
        std::vector<std::string> social;
        for (const auto& line : lines)
            if (line.rfind("social ", 0) == 0) social.push_back(line);
        EXPECT_EQ(social, (std::vector<std::string>{"social login test-social-app publish_actions",
                                                     "social post " + message + " | https://store.example/oskamir",
                                                     "social login test-social-app publish_actions"}));
        EXPECT_EQ(lines.back(), "print");  // the second log-in gives nothing
        EXPECT_TRUE(contains(lines, "sound tapsound.wav"));
    }
}

TEST_F(LevelEndTest, TheAdvertisementDrawFollowsTheLevelsChance) {
    for (int chance : {0, 2, 3}) {
        std::set<int> draws;
        for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
            Runtime reference;
            reference.seed(seed);
            // The first draw of a generator with the same seed foretells the level's. A random
            // call added to the level ahead of this draw would shift the numbers and fail here.
            // With chance 0 nothing is drawn, and the expected 0 matches none of the numbers
            // looked for below.
            const int expected = chance > 0 ? reference.random(1, chance) : 0;
            draws.insert(expected);

            // Resets the best score, since the win of the previous pass saved its own in the same
            // folder.
            writeDocument("level1.data", "0");
            openReady(levelOneWith([chance](LevelDefinition& d) { d.adChance = chance; }), seed);
            breakMonsters(2);
            const auto lines = tap();
            std::vector<std::string> ads;
            for (const auto& line : lines)
                if (line.rfind("ad ", 0) == 0 || line == "ad") ads.push_back(line);
            std::vector<std::string> expectedAds;
            // Any chance above 0 starts the ad service, but a draw of 1 is needed to show
            // something: with chance 3, a draw of 2 gives the first line without the second.
            if (chance > 0) expectedAds.push_back("ad init android test-ad-app");
            if (expected == 1) expectedAds.push_back("ad show fullscreen");
            EXPECT_EQ(ads, expectedAds) << chance << " " << seed;
            for (int n = 1; n <= 3; ++n)
                EXPECT_EQ(contains(lines, "print " + std::to_string(n)), n == expected) << chance << " " << seed;
            runner_.reset();
        }
        if (chance > 0) {
            // Guards the test itself: with seeds that drew no 1, or nothing else, one of the two
            // outcomes would go untested.
            EXPECT_TRUE(draws.count(1) && draws.size() > 1) << "these seeded runs should draw both a 1 and another";
        }
    }
}

TEST_F(LevelEndTest, PauseFreezesTheBobAndResumeBobsInSteadySteps) {
    openReady();
    wait(420);  // past the rise, moving down
    auto lines = release(kPauseButton);
    EXPECT_TRUE(contains(lines, "sound tapsound.wav"));
    auto st = state();
    EXPECT_TRUE(st["paused"].get<bool>());
    EXPECT_FALSE(st["gameActive"].get<bool>());
    EXPECT_FALSE(st["physicsRunning"].get<bool>());
    EXPECT_TRUE(st["pauseMenuButton"]["shown"].get<bool>());
    EXPECT_TRUE(st["pauseMenuButton"]["active"].get<bool>());
    const LevelState& s = scene().levelState();
    // The pause button is last in the group, above the shade, because it is also the button that
    // resumes the game.
    EXPECT_EQ(s.hudGroup->children().back(), s.pauseButton);
    const double y = st["projectile"]["y"];
    EXPECT_GT(y, 190);
    EXPECT_LT(y, 200);

    run(touchLine("began", 150, 195) + touchLine("ended", 60, 250));  // no aim while paused
    // Longer than one 375 ms leg of the bob, so a bob still running would show up as a changed y.
    wait(500);
    EXPECT_EQ(state()["projectile"]["y"], y);
    EXPECT_FALSE(state()["projectile"]["isReady"].get<bool>());

    release(kPauseButton);
    st = state();
    EXPECT_FALSE(st["paused"].get<bool>());
    EXPECT_TRUE(st["gameActive"].get<bool>());
    EXPECT_TRUE(st["physicsRunning"].get<bool>());
    EXPECT_FALSE(st["pauseMenuButton"]["shown"].get<bool>());
    // Four legs of equal length: a leg cut short by the pause and not made good, or a second bob
    // started beside the first, would break the rhythm.
    const auto turns = bobTurns(4);
    EXPECT_TRUE(onSchedule(turns, {375, 375, 375, 375})) << ::testing::PrintToString(turns);
}

TEST_F(LevelEndTest, TheQuitAlertLeavesOnlyOnItsFirstButton) {
    openReady();
    release(kPauseButton);
    auto lines = release(kPauseMenuButton);
    EXPECT_TRUE(contains(lines, "sound tapsound.wav"));
    EXPECT_TRUE(contains(lines, "alert Ти впевнений? | Твій поточний бій припиниться. | Так | Скасувати"));
    run("alert 2");
    // Gives a wrongly started scene change time to appear before the checks that nothing has
    // changed.
    wait(100);
    auto st = state();
    EXPECT_EQ(st["scene"], "level1");
    EXPECT_TRUE(st["paused"].get<bool>());
    EXPECT_TRUE(st["pauseMenuButton"]["shown"].get<bool>());

    release(kPauseMenuButton);
    run("alert 1");
    wait(100);
    EXPECT_EQ(state()["scene"], "loadmainmenu");
}

TEST_F(LevelEndTest, SuspensionPausesOnlyAWaitingProjectileAndOnlyOnce) {
    openReady();
    const LevelState& s = scene().levelState();
    const auto hudBefore = s.hudGroup->numChildren();
    auto lines = run("system applicationSuspend");
    EXPECT_FALSE(contains(lines, "sound tapsound.wav"));
    EXPECT_TRUE(state()["paused"].get<bool>());
    // A second suspension must not stack another shade, and coming back to the application does
    // not resume the game; the player does that with the button.
    run("system applicationSuspend\nsystem applicationResume\nwait 500");
    EXPECT_EQ(s.hudGroup->numChildren(), hudBefore + 1);  // one shade
    EXPECT_TRUE(state()["paused"].get<bool>());
    release(kPauseButton);
    // Resuming takes the shade away again, so pausing repeatedly does not fill the HUD group.
    EXPECT_EQ(s.hudGroup->numChildren(), hudBefore);

    // In flight the pause button is hidden: a suspension makes no pause.
    run(shotScript(100, 30) + "wait 300");
    run("system applicationSuspend");
    EXPECT_FALSE(state()["paused"].get<bool>());

    run("system applicationExit");  // not a device: nothing
    EXPECT_FALSE(runner_->finished());
}

TEST_F(LevelEndTest, APressWithoutAReleaseOnThePauseButtonDoesNothing) {
    openReady();
    // The finger slides off the button before it lifts, which cancels the press.
    auto lines = run(touchLine("began", kPauseButton.x, kPauseButton.y) + touchLine("ended", 300, 100));
    EXPECT_FALSE(contains(lines, "sound tapsound.wav"));
    EXPECT_FALSE(state()["paused"].get<bool>());
    // With the finger still down nothing has happened yet: the button acts on the release.
    lines = run(touchLine("began", kPauseButton.x, kPauseButton.y));
    EXPECT_FALSE(state()["paused"].get<bool>());
}

}  // namespace
}  // namespace osk::level::testing
