// Each level can be won within four shots, with a score that passes it: the winning
// sequence that oskamir-winsearch found for it, replayed through the runner on the real scene.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "level/bestscores.h"
#include "levels/levels.h"
#include "app/headless/runner.h"

namespace osk::levels {
namespace {

std::string scriptFor(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.txt", level);
    std::ifstream file(std::filesystem::path(__FILE__).parent_path() / "wins" / name);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class WinningShots : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { level::clearPerLevelBestScores(); }
    void TearDown() override { level::clearPerLevelBestScores(); }
};

TEST_P(WinningShots, ReplayWinsTheLevel) {
    const int n = GetParam();
    const std::string script = scriptFor(n);
    ASSERT_FALSE(script.empty()) << "no winning sequence for level " << n;

    headless::RunnerOptions options;
    options.scene = "level" + std::to_string(n);
    headless::Runner runner(options);
    runner.run(script);
    ASSERT_TRUE(runner.errors().empty()) << runner.errors().front();

    const auto state = runner.state();
    EXPECT_EQ(state["result"], "yes");
    EXPECT_EQ(state["monstersLeft"], 0);
    // The winning score is also enough to pass the level.
    EXPECT_GE(state["score"].get<int>(), definition(n).passThreshold);
}

INSTANTIATE_TEST_SUITE_P(Levels, WinningShots, ::testing::Range(1, level::kLevelCount + 1),
                         [](const auto& info) { return "level" + std::to_string(info.param); });

// In these levels no monster starts inside another body, so none may break while the
// structures settle before the first round.
class SettlingLevels : public WinningShots {};

TEST_P(SettlingLevels, NoMonsterBreaksWhileTheStructuresSettle) {
    const int n = GetParam();
    headless::RunnerOptions options;
    options.scene = "level" + std::to_string(n);
    headless::Runner runner(options);
    runner.run("wait 2000");
    EXPECT_EQ(runner.state()["monstersLeft"], definition(n).monsterCount);
}

INSTANTIATE_TEST_SUITE_P(Levels, SettlingLevels, ::testing::Values(1, 2, 11, 12, 14),
                         [](const auto& info) { return "level" + std::to_string(info.param); });

}  // namespace
}  // namespace osk::levels
