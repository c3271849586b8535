// Each level is won within four shots: the winning sequence that oskamir-winsearch found
// for it, replayed through the runner on the real scene.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "level/bestscores.h"
#include "levels/levels.h"
#include "platform/headless/runner.h"

namespace osk::levels {
namespace {

struct WinningSequence {
    int level;
    bool reachesPassThreshold;  // whether the winning score is also enough to pass
};

std::string scriptFor(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.txt", level);
    std::ifstream file(std::filesystem::path(__FILE__).parent_path() / "wins" / name);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class WinningShots : public ::testing::TestWithParam<WinningSequence> {
protected:
    void SetUp() override { level::clearPerLevelBestScores(); }
    void TearDown() override { level::clearPerLevelBestScores(); }
};

TEST_P(WinningShots, ReplayWinsTheLevel) {
    const auto [n, passes] = GetParam();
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
    EXPECT_EQ(state["score"].get<int>() >= definition(n).passThreshold, passes)
        << "score " << state["score"];
}

INSTANTIATE_TEST_SUITE_P(Levels, WinningShots,
                         ::testing::Values(WinningSequence{1, true}, WinningSequence{2, true},
                                           WinningSequence{3, true}, WinningSequence{4, true},
                                           WinningSequence{5, true}, WinningSequence{6, true},
                                           WinningSequence{7, true}, WinningSequence{8, true},
                                           WinningSequence{9, true}, WinningSequence{10, true},
                                           WinningSequence{11, true}, WinningSequence{12, true},
                                           WinningSequence{13, true}, WinningSequence{14, false},
                                           WinningSequence{15, true}, WinningSequence{16, true}),
                         [](const auto& info) { return "level" + std::to_string(info.param.level); });

}  // namespace
}  // namespace osk::levels
