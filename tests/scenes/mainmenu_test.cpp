// The main menu and its two overlays, driven through the runner by touches on the
// virtual clock.
#include "support/gamesession.h"

namespace {

using osk::test::GameSession;

// Content points of the menu at content width 480 (the Play button has slid in by 300 ms).
constexpr double kPlayX = 378, kPlayY = 300;  // below the level grid
constexpr double kInfoX = 50, kInfoY = 205;
constexpr double kCloseX = 30, kCloseY = 260;
struct Point {
    double x, y;
};
Point levelButton(int n) { return {120.0 + 84 * ((n - 1) % 4), 100.0 + 54 * ((n - 1) / 4)}; }

class MainMenuTest : public GameSession {
protected:
    // Keeps scores from an earlier run in the store before the menu starts.
    void storeScores(std::initializer_list<std::pair<int, int>> scores) {
        osk::KeyValueStore store(documents_, "levelscore112");
        for (const auto& [level, score] : scores) store.set("levelscore" + std::to_string(level), score);
        ASSERT_TRUE(store.save());
    }
    void enterMenu() {
        startGame("mainmenu");
        run("wait 400");
        ASSERT_EQ(state()["scene"], "mainmenu");
    }
    std::vector<std::string> openLevelSelect() {
        auto lines = tap(kPlayX, kPlayY);
        EXPECT_TRUE(state()["levelSelectOpen"]);
        return lines;
    }
};

TEST_F(MainMenuTest, EntryPlaysTheThemeOnceAndSyncsTheStore) {
    storeScores({{1, 60000}});
    osk::level::setPerLevelBestScore(2, 0);
    startGame("mainmenu");
    run("wait 2000");
    const auto& lines = runner_->lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "music theme.wav"), 1);
    const auto s = state();
    EXPECT_EQ(s["syncedScores"][0], 60000);
    EXPECT_EQ(s["syncedScores"][1], 0);
    EXPECT_TRUE(s["syncedScores"][2].is_null());
    EXPECT_EQ(s["locked"][1], false);  // level 2 by level 1's 60000
    EXPECT_EQ(s["locked"][2], true);   // level 3: level 2 has 0
    EXPECT_GE(s["ghostY"].get<double>(), 190);
    EXPECT_LE(s["ghostY"].get<double>(), 200);
    EXPECT_EQ(osk::KeyValueStore(documents_, "levelscore112").get("levelscore2"), nlohmann::json(0));
}

TEST_F(MainMenuTest, InfoAndPlayDoNothingWhileTheOtherOverlayIsOpen) {
    enterMenu();
    openLevelSelect();
    auto lines = tap(kInfoX, kInfoY);
    EXPECT_FALSE(state()["infoPanelOpen"]);
    lines = tap(kPlayX, kPlayY);  // the Play button lies beneath the shade
    EXPECT_FALSE(contains(lines, "sound tapsound.wav"));
    EXPECT_TRUE(state()["levelSelectOpen"]);

    run("wait 250");
    tap(kCloseX, kCloseY);
    ASSERT_FALSE(state()["levelSelectOpen"]);

    lines = tap(kInfoX, kInfoY);
    EXPECT_TRUE(state()["infoPanelOpen"]);
    EXPECT_FALSE(contains(lines, "sound tapsound.wav"));  // opening the panel is silent
    tap(kPlayX, kPlayY);
    tap(kInfoX, kInfoY);
    EXPECT_FALSE(state()["levelSelectOpen"]);
    EXPECT_TRUE(state()["infoPanelOpen"]);
}

TEST_F(MainMenuTest, InfoPanelCloseButtonIsHiddenForItsFirst201ms) {
    enterMenu();
    tap(kInfoX, kInfoY);
    ASSERT_TRUE(state()["infoPanelOpen"]);
    EXPECT_FALSE(state()["playActive"]);

    run("wait 200");
    EXPECT_FALSE(state()["closeShown"]);
    auto lines = tap(kCloseX, kCloseY);
    EXPECT_TRUE(state()["infoPanelOpen"]);
    EXPECT_FALSE(contains(lines, "sound tapsound.wav"));

    run("wait 34");
    EXPECT_TRUE(state()["closeShown"]);
    lines = tap(kCloseX, kCloseY);
    EXPECT_FALSE(state()["infoPanelOpen"]);
    EXPECT_TRUE(state()["playActive"]);
    EXPECT_TRUE(contains(lines, "sound tapsound.wav"));
    EXPECT_EQ(countImages("info.png"), 0);

    openLevelSelect();  // idle again: Play works
}

TEST_F(MainMenuTest, LevelSelectShowsLocksAndLockMessages) {
    storeScores({{1, 0}, {3, 149999}, {9, 50000}});
    enterMenu();
    const auto opening = openLevelSelect();
    EXPECT_TRUE(contains(opening, "sound tapsound.wav"));

    auto s = state();
    EXPECT_EQ(s["levelButtonsShown"][0], false);
    EXPECT_EQ(s["levelButtonsShown"][1], false);
    EXPECT_EQ(s["levelButtonsShown"][2], true);
    EXPECT_EQ(s["closeShown"], false);
    EXPECT_EQ(s["messageLine"], "");
    // A hidden button takes no touch.
    tap(levelButton(1).x, levelButton(1).y);
    EXPECT_EQ(state()["scene"], "mainmenu");

    run("wait 234");
    s = state();
    EXPECT_EQ(s["levelButtonsShown"][0], true);
    EXPECT_EQ(s["closeShown"], true);
    const bool lockShown[] = {false, true, true, true, true, true, true, true, true, false,
                              true,  true, true, true, true, true};
    for (int n = 1; n <= 16; ++n) EXPECT_EQ(s["lockIconsShown"][n - 1], lockShown[n - 1]) << "level " << n;

    // The message shows as the touch begins, and again at its release.
    run("touch began " + std::to_string(levelButton(4).x) + " " + std::to_string(levelButton(4).y));
    EXPECT_EQ(state()["messageLine"], "Щоб відкрити рівень треба 150000 балів, а є 149999");
    run("touch ended " + std::to_string(levelButton(4).x) + " " + std::to_string(levelButton(4).y));
    EXPECT_EQ(state()["messageLine"], "Щоб відкрити рівень треба 150000 балів, а є 149999");

    // Level 1 has not ended in this run: its stored 0 gives way to no score at all.
    tap(levelButton(2).x, levelButton(2).y);
    EXPECT_EQ(state()["messageLine"], "Щоб відкрити рівень треба 50000 балів");

    // Button 16 lies over the Play button; the touch goes to it alone.
    const auto lines = tap(levelButton(16).x, levelButton(16).y);
    EXPECT_EQ(state()["messageLine"], "Щоб відкрити рівень треба 100000 балів");
    EXPECT_FALSE(contains(lines, "sound tapsound.wav"));

    // Closing and reopening builds the overlay anew.
    tap(kCloseX, kCloseY);
    EXPECT_EQ(countImages("zamok.png"), 0);
    openLevelSelect();
    EXPECT_EQ(state()["messageLine"], "");
    EXPECT_EQ(countImages("zamok.png"), 15);
}

TEST_F(MainMenuTest, AnOpenLevelLeavesAtOnceAndTheShowTimersStayQuiet) {
    storeScores({{2, 50000}});
    enterMenu();
    openLevelSelect();
    const auto lines = tap(levelButton(3).x, levelButton(3).y);
    EXPECT_TRUE(contains(lines, "sound tapsound.wav"));
    // Buttons 1 and 2, Close and the shade's fade were all still pending.
    run("wait 400");
    EXPECT_EQ(state()["scene"], "loadlevel3");
    EXPECT_EQ(countImages("level1btn.png"), 0);
}

TEST_F(MainMenuTest, LevelOneOpensWhateverTheScores) {
    enterMenu();
    openLevelSelect();
    run("wait 234");
    tap(levelButton(1).x, levelButton(1).y);
    run("wait 34");
    EXPECT_EQ(state()["scene"], "loadlevel1");
}

}  // namespace
