// Level play on level 1: the opening, rounds, aiming and launching, the camera, swipes,
// contacts and scoring, the end of each shot, the best-score file and the clean-up.
#include "levelfixture.h"

namespace osk::level::testing {
namespace {

TEST_F(LevelTest, OpensOnTheStructureScreenStackedInOrderAndSettles) {
    open();
    const LevelState& s = scene().levelState();
    auto st = state();
    EXPECT_EQ(st["camera"], -480);
    EXPECT_FALSE(st["gameActive"].get<bool>());
    EXPECT_FALSE(st["projectile"]["visible"].get<bool>());
    EXPECT_EQ(st["projectile"]["bodyType"], "static");
    EXPECT_EQ(st["monstersLeft"], 2);
    EXPECT_EQ(s.structureGroup->numChildren(), 14u);

    const std::vector<DisplayObjectPtr> stacking = {
        s.background1, s.background2, s.decorations[0], s.decorations[1], s.decorations[2], s.decorations[3],
        s.foregrounds[0], s.foregrounds[1], s.aimRing, s.aimArrow, s.trailGroup, s.launchGlow,
        s.structureGroup, s.ground1, s.ground2, s.projectile.sprite, s.projectilePoof, s.monsterPoof};
    EXPECT_EQ(s.worldGroup->children(), stacking);
    EXPECT_EQ(s.hudGroup->parent(), display::stage().get());
    EXPECT_EQ(display::stage()->children().back(), s.hudGroup);
    EXPECT_EQ(s.hudGroup->numChildren(), 2u + 4u + 2u + 2u);  // bars, icons, score and prompt, buttons

    // Nothing answers a touch while the structures settle.
    run(touchLine("began", 150, 195) + touchLine("ended", 60, 250));
    wait(1900);
    st = state();
    EXPECT_EQ(st["camera"], -480);
    EXPECT_FALSE(st["projectile"]["isReady"].get<bool>());
    EXPECT_EQ(st["monstersLeft"], 2);  // both stand the settling

    const auto lines = wait(kReadyMs - 1900);
    EXPECT_TRUE(contains(lines, "sound newround.wav"));
    st = state();
    EXPECT_EQ(st["camera"], 0);
    EXPECT_TRUE(st["gameActive"].get<bool>());
    EXPECT_EQ(st["projectile"]["x"], 150);
    EXPECT_LT(st["projectile"]["y"].get<double>(), 253);
    EXPECT_TRUE(st["pauseButton"]["shown"].get<bool>());
    EXPECT_EQ(st["monstersLeft"], 2);
    EXPECT_EQ(st["score"], 0);
}

TEST_F(LevelTest, StepsThatTimersAndAnimationsStartLastTheirFullLength) {
    // The settling timer starts the 1000 ms pan back, whose end starts the 1000 ms slide-in.
    open();
    double readyAt = 0;
    for (int frame = 0; frame < 200 && readyAt == 0; ++frame) {
        run("wait 1");
        if (readyToAim()) readyAt = now();
    }
    EXPECT_NEAR(readyAt, 4000, 1e-6);

    // Straight into the structure: the vanish timer starts the ghost's 100 ms fade-in and
    // the 500 ms pan to the structure screen, both from where they stand in that frame.
    run(shotScript(100, 30));
    ASSERT_TRUE(waitFor("sound ghostpoof.wav").has_value());
    const double vanishedAt = now();
    const auto& poof = scene().levelState().projectilePoof;
    EXPECT_EQ(poof->alpha, 0);
    ASSERT_GT(state()["camera"].get<double>(), -470);
    double fadedIn = 0, panned = 0;
    for (int frame = 0; frame < 30 && (fadedIn == 0 || panned == 0); ++frame) {
        run("wait 1");
        if (fadedIn == 0 && poof->alpha >= 1 - 1e-9) fadedIn = now() - vanishedAt;
        if (panned == 0 && state()["camera"].get<double>() <= -480 + 1e-9) panned = now() - vanishedAt;
    }
    EXPECT_NEAR(fadedIn, 100, 1e-6);
    EXPECT_NEAR(panned, 500, 1e-6);
}

TEST_F(LevelTest, TheHudFollowsTheContentArea) {
    struct Case {
        std::pair<int, int> screen;
        double width, height;
    };
    for (const auto& c : std::vector<Case>{{{1136, 640}, 568, 320}, {{1024, 768}, 480, 360}}) {
        open(std::nullopt, 1, c.screen);
        ASSERT_EQ(display::contentWidth(), c.width);
        ASSERT_EQ(display::contentHeight(), c.height);
        const LevelState& s = scene().levelState();
        EXPECT_EQ(s.pauseButton->center().x, c.width - 38);
        EXPECT_NEAR(s.scoreText->center().x + s.scoreText->contentWidth() / 2, c.width - 38, 1e-9);
        EXPECT_EQ(s.tapPrompt->center().x, c.width / 2);
        // The lower letterbox bar covers whatever lies below the play area.
        const auto& lowerBar = *s.hudGroup->child(1);
        EXPECT_EQ(lowerBar.center().y - lowerBar.height() / 2, 320);
        EXPECT_GE(lowerBar.center().y + lowerBar.height() / 2, c.height);
    }
}

TEST_F(LevelTest, IdleBobRisesThenMovesInTheLevelsSteps) {
    openReady();
    const auto turns = bobTurns(4);
    EXPECT_TRUE(onSchedule(turns, {375, 175, 175, 175})) << ::testing::PrintToString(turns);
}

TEST_F(LevelTest, AimFollowsTheFingerAndTheReleaseLaunchesAfterTheShrink) {
    openReady();
    // A touch on the box's edge is no pick-up.
    run(touchLine("began", 115, 195) + touchLine("ended", 115, 195));
    EXPECT_FALSE(state()["projectile"]["isReady"].get<bool>());

    run(touchLine("began", 116, 161));
    auto st = state();
    EXPECT_TRUE(st["projectile"]["isReady"].get<bool>());
    EXPECT_EQ(st["projectile"]["y"], 195);
    EXPECT_TRUE(st["aimRing"]["visible"].get<bool>());

    run(touchLine("moved", 100, 195));
    st = state();
    EXPECT_DOUBLE_EQ(st["aimRing"]["scale"].get<double>(), -1);
    EXPECT_EQ(st["projectile"]["rotation"], 450);

    auto lines = run(touchLine("ended", 100, 195));
    EXPECT_TRUE(contains(lines, "sound blastoff.wav"));
    st = state();
    EXPECT_FALSE(st["pauseButton"]["shown"].get<bool>());
    EXPECT_FALSE(st["projectile"]["inAir"].get<bool>());

    lines = wait(200);
    EXPECT_TRUE(contains(lines, "sound wee.wav"));
    st = state();
    EXPECT_TRUE(st["projectile"]["inAir"].get<bool>());
    EXPECT_FALSE(st["projectile"]["isReady"].get<bool>());
    EXPECT_EQ(st["projectile"]["frame"], 2);
    EXPECT_EQ(st["projectile"]["bodyType"], "dynamic");
    EXPECT_FALSE(st["aimRing"]["visible"].get<bool>());
    EXPECT_GT(st["projectile"]["x"].get<double>(), 150);  // pushed away from the finger
}

TEST_F(LevelTest, APickUpDuringTheShrinkKeepsTheFirstReleaseAndLaunchesOnce) {
    openReady();
    run(touchLine("began", 150, 195) + touchLine("ended", 100, 195));  // a push straight right
    wait(60);
    run(touchLine("began", 150, 195) + touchLine("ended", 150, 300));  // would push straight up
    EXPECT_TRUE(state()["projectile"]["isReady"].get<bool>());
    wait(400);
    const auto st = state();
    EXPECT_TRUE(st["projectile"]["inAir"].get<bool>());
    EXPECT_EQ(count(runner_->lines(), "sound wee.wav"), 1);
    EXPECT_GT(st["projectile"]["x"].get<double>(), 200);
    EXPECT_GT(st["projectile"]["y"].get<double>(), 195);  // falling, never thrown upwards
}

TEST_F(LevelTest, TrailLaysAtMostFiftyDotsAndTheCameraFollowsTheFlight) {
    openReady();
    run(shotScript(120, 75));  // a high lob: a long flight
    double leftmostCamera = 0;
    for (int i = 0; i < 120 && !state()["projectile"]["isHit"].get<bool>(); ++i) {
        wait(1);
        const auto st = state();
        const double x = st["projectile"]["x"], camera = st["camera"];
        if (x > 240 && x < 720) {
            EXPECT_DOUBLE_EQ(camera, 240 - x);
        }
        leftmostCamera = std::min(leftmostCamera, camera);
        EXPECT_LE(st["trailDots"].get<int>(), 50);
        if (st["projectile"]["inAir"].get<bool>()) {
            EXPECT_GE(st["projectile"]["rotation"].get<double>(), -45);
            EXPECT_LE(st["projectile"]["rotation"].get<double>(), 30);
        }
    }
    EXPECT_EQ(state()["trailDots"], 50);
    EXPECT_LT(leftmostCamera, 0);
    wait(3000);
    EXPECT_EQ(state()["trailDots"], 50);  // the dots stay until the next launch

    // The next shot lays its own from the first, at the flight's points, sizes alternating.
    tap();
    waitUntilReady();
    run(shotScript(120, 75) + "wait 600");
    const auto& trail = *scene().levelState().trailGroup;
    ASSERT_GE(trail.numChildren(), 5u);
    EXPECT_LE(trail.numChildren(), 9u);
    for (std::size_t i = 0; i < trail.numChildren(); ++i) {
        const auto& dot = dynamic_cast<const Circle&>(*trail.child(i));
        EXPECT_LT(dot.x, 240) << i;  // this flight's start, not the last one's far points
        if (i > 0) {
            EXPECT_NE(dot.radius(), dynamic_cast<const Circle&>(*trail.child(i - 1)).radius()) << i;
        }
        EXPECT_FALSE(dot.isRemoved());
    }
}

TEST_F(LevelTest, TrailDotsKeepTheirStepsFromWhenTheLaunchWasDue) {
    openReady();
    const double releasedAt = now();
    run(shotScript(120, 75));  // a high lob: all fifty dots before it lands
    // The launch is due when the 175 ms shrink ends, between frames; the dots 100 ms after
    // it, then every 50 ms, each shown by the first frame at or after its due time.
    const double launchDue = releasedAt + 175;
    std::vector<double> shownAt;
    for (int frame = 0; frame < 120 && shownAt.size() < 50; ++frame) {
        run("wait 1");
        const auto dots = state()["trailDots"].get<std::size_t>();
        while (shownAt.size() < dots) shownAt.push_back(now());
    }
    ASSERT_EQ(shownAt.size(), 50u);
    for (std::size_t i = 0; i < shownAt.size(); ++i)
        EXPECT_NEAR(shownAt[i], frameFor(launchDue + 100 + 50.0 * i), 1e-6) << "dot " << i + 1;
}

TEST_F(LevelTest, DragsAndSwipesPanTheWorld) {
    openReady();
    // On the launch screen a drag from x 180 or less moves nothing.
    run(touchLine("began", 180, 100) + touchLine("moved", 60, 100));
    EXPECT_EQ(state()["camera"], 0);
    run(touchLine("ended", 60, 100));
    EXPECT_EQ(state()["camera"], 0);

    run(touchLine("began", 300, 100) + touchLine("moved", 250, 100));
    EXPECT_EQ(state()["camera"], -50);
    auto lines = run(touchLine("ended", 201, 100));  // 99 units: springs back
    EXPECT_TRUE(contains(lines, "print Swiped left!"));
    EXPECT_FALSE(state()["panAllowed"].get<bool>());
    wait(110);
    EXPECT_EQ(state()["camera"], 0);
    EXPECT_TRUE(state()["panAllowed"].get<bool>());

    run(touchLine("began", 300, 100) + touchLine("ended", 200, 100));  // 100 units: over
    wait(710);
    EXPECT_EQ(state()["camera"], -480);
    EXPECT_EQ(state()["screenSide"], "right");
    EXPECT_FALSE(state()["panAllowed"].get<bool>());
    wait(210);
    EXPECT_TRUE(state()["panAllowed"].get<bool>());

    // No aiming on the structure screen.
    run(touchLine("began", 150, 195));
    EXPECT_FALSE(state()["projectile"]["isReady"].get<bool>());
    run(touchLine("moved", 250, 195));  // every drag moves the world here
    EXPECT_EQ(state()["camera"], -380);
    lines = run(touchLine("ended", 250, 195));
    EXPECT_TRUE(contains(lines, "print Swiped right!"));
    wait(710);
    EXPECT_EQ(state()["camera"], 0);
    EXPECT_EQ(state()["screenSide"], "left");
}

TEST_F(LevelTest, FirstContactEndsTheShotAfterADelayByWhatItStruck) {
    struct Case {
        std::string shot;
        double vanishMs;
    };
    const std::vector<Case> cases = {
        {touchLine("began", 150, 195) + touchLine("ended", 150, 195), 1700},  // no pull: drops onto the ground
        {shotScript(100, 30), 500},                                          // straight into the structure
    };
    for (const auto& c : cases) {
        openReady();
        run(c.shot);
        ASSERT_TRUE(waitFor("sound impact.wav").has_value());
        auto st = state();
        EXPECT_EQ(st["score"], 500);
        EXPECT_EQ(st["shotsLeft"], 3);
        EXPECT_EQ(st["shotIcons"], nlohmann::json({1, 1, 1, 0.3}));
        EXPECT_EQ(st["scoreText"], "500");
        const auto vanish = waitFor("sound ghostpoof.wav");
        ASSERT_TRUE(vanish.has_value());
        EXPECT_NEAR(*vanish, c.vanishMs, 40);
        EXPECT_FALSE(state()["projectile"]["visible"].get<bool>());
        // Later contacts and the wait score nothing more.
        wait(700);
        st = state();
        EXPECT_GE(st["score"].get<long long>() % 5000, 500);  // any monster broken adds 5000 x force
        EXPECT_TRUE(st["awaitingTap"].get<bool>());
        EXPECT_EQ(st["camera"], -480);
    }
}

TEST_F(LevelTest, TheVanishDelayFollowsTheKindOfTheFirstThingStruck) {
    const std::vector<std::pair<std::string, double>> kinds = {
        {"wood", 500}, {"stone", 500}, {"tomb", 500}, {"monster", 500}, {"ground", 1700}, {"vorbin", 1700}};
    for (const auto& [kind, delay] : kinds) {
        openReady();
        // A contact while the projectile waits at the launch point is no shot.
        auto struck = display::newRect(0, 0, 10, 10);
        struck->myName = kind;
        scene().onProjectileCollision({.phase = "began", .self = nullptr, .other = struck});
        EXPECT_EQ(state()["shotsLeft"], 4) << kind;
        EXPECT_EQ(state()["score"], 0) << kind;

        run(shotScript(100, 30) + "wait 220");
        ASSERT_TRUE(state()["projectile"]["inAir"].get<bool>());
        ASSERT_FALSE(state()["projectile"]["isHit"].get<bool>());
        scene().onProjectileCollision({.phase = "began", .self = nullptr, .other = struck});
        EXPECT_EQ(state()["shotsLeft"], 3) << kind;
        EXPECT_EQ(state()["score"], 500) << kind;
        const auto vanish = waitFor("sound ghostpoof.wav");
        ASSERT_TRUE(vanish.has_value()) << kind;
        EXPECT_GE(*vanish, delay) << kind;
        EXPECT_LE(*vanish, delay + kFrameMs + 1e-6) << kind;
        struck->removeSelf();
    }
}

TEST_F(LevelTest, MonsterBreaksOnlyAboveOnePointFiveAndOnce) {
    open();
    auto& monster = *scene().levelState().monsters.front();
    scene().onMonsterPostCollision(monster, 1.5);
    EXPECT_EQ(state()["monstersLeft"], 2);
    EXPECT_EQ(state()["score"], 0);

    auto lines = runner_->run("");
    scene().onMonsterPostCollision(monster, 1.5001);
    scene().onMonsterPostCollision(monster, 3);  // a second report in the same step
    lines = runner_->lines();
    EXPECT_EQ(count(lines, "print Monster destroyed! Force: 1.5001"), 1);
    EXPECT_EQ(count(lines, "sound monsterpoof.wav"), 1);
    auto st = state();
    EXPECT_EQ(st["score"], 7501);
    EXPECT_EQ(st["scoreText"], "7,501");
    EXPECT_EQ(st["monstersLeft"], 1);
    EXPECT_EQ(st["monsters"].size(), 1u);
    EXPECT_TRUE(scene().levelState().monsterPoof->isVisible);
}

TEST_F(LevelTest, ASecondBreakMovesThePuffAndFadesItInAgain) {
    open();
    const auto monsters = scene().levelState().monsters;
    const auto& puff = scene().levelState().monsterPoof;
    scene().onMonsterPostCollision(*monsters[0], 2);
    wait(200);  // fading out
    ASSERT_LT(puff->alpha, 1);
    const Point second{monsters[1]->x, monsters[1]->y};
    scene().onMonsterPostCollision(*monsters[1], 2);
    EXPECT_EQ(puff->alpha, 0);
    EXPECT_EQ(puff->x, second.x);
    EXPECT_EQ(puff->y, second.y);
    wait(60);
    EXPECT_EQ(puff->alpha, 1);
    wait(600);
    EXPECT_EQ(puff->alpha, 0);
}

TEST_F(LevelTest, AShotThatLeavesTheWorldEndsWithoutPuffOrTap) {
    openReady();
    run(shotOutLeft());
    auto lines = wait(600);  // 175 ms shrink, then 150 units at about 500 a second
    auto st = state();
    EXPECT_EQ(st["shotsLeft"], 3);
    EXPECT_EQ(st["score"], 0);
    EXPECT_FALSE(st["projectile"]["visible"].get<bool>());
    EXPECT_FALSE(st["awaitingTap"].get<bool>());
    EXPECT_FALSE(contains(lines, "sound ghostpoof.wav"));
    EXPECT_FALSE(contains(lines, "sound impact.wav"));
    // The next round follows 300 ms later without a tap.
    ASSERT_TRUE(waitFor("sound newround.wav", 300).has_value());
    wait(1100);
    EXPECT_TRUE(state()["projectile"]["visible"].get<bool>());
    EXPECT_FALSE(state()["tapPrompt"].get<bool>());
}

TEST_F(LevelTest, TheFourthShotEndsTheLevelWithTheResultWhenItEnded) {
    openReady();
    for (int shot = 1; shot <= 3; ++shot) {
        run(shotOutLeft());
        ASSERT_TRUE(waitFor("sound newround.wav", 1000).has_value()) << shot;
        wait(1100);
    }
    EXPECT_EQ(state()["shotIcons"], nlohmann::json({1, 0.3, 0.3, 0.3}));
    run(shotOutLeft());
    wait(600);  // the shot has left; the level ends 300 ms after that
    ASSERT_EQ(state()["shotsLeft"], 0);
    ASSERT_TRUE(state()["result"].is_null());
    breakMonsters();  // too late to turn the result
    wait(400);
    const auto st = state();
    EXPECT_EQ(st["result"], "no");
    EXPECT_FALSE(st["gameActive"].get<bool>());
    EXPECT_FALSE(st["physicsRunning"].get<bool>());
    EXPECT_EQ(st["shotIcons"], nlohmann::json({0.3, 0.3, 0.3, 0.3}));
}

TEST_F(LevelTest, ATapWhileAwaitingItStartsTheNextRound) {
    openReady();
    run(touchLine("began", 150, 195) + touchLine("ended", 150, 195));
    ASSERT_TRUE(waitFor("sound ghostpoof.wav").has_value());
    // A tap before the wait ends does nothing of a round.
    tap();
    wait(299);
    EXPECT_TRUE(state()["awaitingTap"].get<bool>());
    EXPECT_FALSE(state()["tapPrompt"].get<bool>());
    wait(351);  // the prompt first shows one blink period in
    EXPECT_TRUE(state()["tapPrompt"].get<bool>());
    wait(350);
    EXPECT_FALSE(state()["tapPrompt"].get<bool>());
    wait(350);

    tap();
    auto st = state();
    EXPECT_FALSE(st["awaitingTap"].get<bool>());
    EXPECT_FALSE(st["tapPrompt"].get<bool>());
    EXPECT_TRUE(st["result"].is_null());
    ASSERT_TRUE(waitFor("sound newround.wav", 1100).has_value());  // after the pan back
    wait(1100);
    st = state();
    EXPECT_TRUE(st["gameActive"].get<bool>());
    EXPECT_FALSE(st["projectile"]["isHit"].get<bool>());
    EXPECT_FALSE(st["tapPrompt"].get<bool>());
}

TEST_F(LevelTest, BestScoreFileIsReadOnceAndCreatedWhenMissing) {
    const std::vector<std::pair<std::optional<std::string>, long long>> cases = {
        {std::nullopt, 0}, {"12345", 12345}, {"150000\n", 150000}, {"", 0}, {"12x", 0}, {"-5", 0},
        {"99999999999999999999999", 0}, {"\xEF\xBB\xBF" "150000", 0}, {std::string("150000\0", 7), 0},
        {"+150000", 0}, {"150,000", 0},
    };
    for (const auto& [content, best] : cases) {
        std::filesystem::remove(documents_ / "level1.data");
        if (content) writeDocument("level1.data", *content);
        open();
        EXPECT_EQ(state()["bestScore"], best) << content.value_or("(missing)");
        EXPECT_EQ(readDocument("level1.data"), content.value_or("0"));
        runner_.reset();
    }
}

TEST_F(LevelTest, LeavingAtAnyMomentLeavesNothingActingOrShown) {
    const std::vector<std::pair<std::string, std::string>> moments = {
        {"settling", "wait 1000"},
        {"pan", "wait 2500"},
        {"slide-in", "wait 3500"},
        {"shrink", "wait 4100\n" + shotScript(100, 30) + "wait 100"},
        {"flight", "wait 4100\n" + shotScript(120, 75) + "wait 700"},
        {"vanish delay", "wait 4100\n" + touchLine("began", 150, 195) + touchLine("ended", 150, 195) + "wait 1200"},
        {"swipe", "wait 4100\n" + touchLine("began", 300, 100) + touchLine("ended", 150, 100) + "wait 300"},
        {"result fades", "wait 4100\n" + shotScript(100, 37.5) + "wait 2000\n" + touchLine("began", 300, 100) + "wait 100"},
        {"paused", "wait 4100\n" + touchLine("began", 442, 288) + touchLine("ended", 442, 288) + "wait 100"},
    };
    for (const auto& [name, script] : moments) {
        open();
        run(script);
        if (name == "result fades") {
            ASSERT_EQ(state()["result"], "yes");
        }
        if (name == "paused") {
            ASSERT_TRUE(state()["paused"].get<bool>());
        }
        Engine& engine = runner_->engine();
        engine.scenes().leaveCurrent();
        EXPECT_EQ(engine.timers().pendingCount(), 0u) << name;
        EXPECT_EQ(engine.transitions().runningCount(), 0u) << name;
        EXPECT_EQ(engine.physics().bodyCount(), 0u) << name;
        EXPECT_FALSE(engine.physics().isRunning()) << name;
        for (const auto& child : display::stage()->children()) {
            const auto* group = dynamic_cast<const Group*>(child.get());
            EXPECT_TRUE((group && group->numChildren() == 0) || child == engine.scenes().view()) << name;
        }
        EXPECT_EQ(engine.scenes().view()->numChildren(), 0u) << name;
        EXPECT_TRUE(run("wait 3000\n" + touchLine("began", 150, 195)).empty()) << name;
        runner_.reset();
    }
}

}  // namespace
}  // namespace osk::level::testing

namespace osk::level::testing {
namespace {

// The feel of the physics: the world's scale and step, the launch force and gravity
// together put a pull of about 80 to 110 units on the structures.
TEST_F(LevelTest, APullOfAboutAHundredReachesTheStructures) {
    struct Case {
        double pull, degrees;
    };
    for (const auto& c : std::vector<Case>{{80, 30}, {80, 45}, {90, 37.5}, {100, 30}, {100, 45}, {110, 30}}) {
        openReady();
        run(shotScript(c.pull, c.degrees));
        for (int frame = 0; frame < 150 && !state()["projectile"]["isHit"].get<bool>(); ++frame) wait(1);
        const auto st = state();
        EXPECT_EQ(st["score"].get<long long>() % 5000, 500) << c.pull << " at " << c.degrees;  // a contact, not the world's edge
        EXPECT_GE(st["projectile"]["x"].get<double>(), 500) << c.pull << " at " << c.degrees;
        EXPECT_LE(st["projectile"]["x"].get<double>(), 940) << c.pull << " at " << c.degrees;
    }
}

// A regression of the whole road: one shot that breaks both monsters, and the tap that wins.
TEST_F(LevelTest, LevelOneIsWonByOneWellAimedShot) {
    openReady();
    run(shotScript(100, 37.5));
    wait(2000);
    auto st = state();
    EXPECT_EQ(st["monstersLeft"], 0);
    EXPECT_EQ(st["shotsLeft"], 3);
    EXPECT_EQ(count(runner_->lines(), "sound monsterpoof.wav"), 2);
    tap();
    st = state();
    EXPECT_EQ(st["result"], "yes");
    EXPECT_GE(st["score"].get<long long>(), 500 + 2 * 7501 + 3 * 20000);
}

}  // namespace
}  // namespace osk::level::testing
