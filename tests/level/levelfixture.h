// A level scene in the headless runner: real Box2D on the virtual clock, scripted
// touches, and the state and event lines to check.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "app/headless/runner.h"
#include "level/bestscores.h"
#include "level/levelscene.h"
#include "levels/levels.h"
#include "levels/levelscenes.h"
#include "platform/engine.h"
#include "support/script.h"

namespace osk::level::testing {

// The first round's projectile is ready at 4000 ms: 2000 ms settling, 1000 ms pan, 1000 ms slide.
constexpr double kReadyMs = 4100;
constexpr Point kLaunchPoint{150, 195};

using osk::test::contains;
using osk::test::tapLines;
using osk::test::touchLine;

// Pick the projectile up and release it pulled back `pull` units at `degrees` above
// the horizontal (the shot flies up and to the right for positive angles).
inline std::string shotScript(double pull, double degrees) {
    const double a = degrees * std::numbers::pi / 180;
    const double rx = kLaunchPoint.x - pull * std::cos(a), ry = kLaunchPoint.y + pull * std::sin(a);
    return touchLine("began", kLaunchPoint.x, kLaunchPoint.y) + touchLine("moved", rx, ry) +
           touchLine("ended", rx, ry);
}

// A shot that leaves the world at once, to the left, touching nothing.
inline std::string shotOutLeft() { return shotScript(100, 180); }

// Whether the projectile waits at the launch point for the player, by the scene's state.
inline bool readyToAim(const nlohmann::json& state) {
    return state["gameActive"].get<bool>() && !state["projectile"]["isHit"].get<bool>() &&
           !state["projectile"]["inAir"].get<bool>();
}

inline long count(const std::vector<std::string>& lines, const std::string& line) {
    return std::count(lines.begin(), lines.end(), line);
}

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearPerLevelBestScores();
        documents_ = std::filesystem::temp_directory_path() /
                     ("oskamir-level-test-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(documents_);
        std::filesystem::create_directories(documents_);
        settings_ = documents_.parent_path() / (documents_.filename().string() + "-settings.json");
        std::ofstream(settings_) << R"({"socialAppId": "test-social-app", "adAppId": "test-ad-app",
                                       "storePageLink": "https://store.example/oskamir"})";
    }

    void TearDown() override {
        runner_.reset();
        std::filesystem::remove_all(documents_);
        std::filesystem::remove(settings_);
        clearPerLevelBestScores();
    }

    // Starts level 1, or a scene made with the given options under the name "level1".
    void open(std::optional<LevelSceneOptions> options = std::nullopt, std::uint32_t seed = 1,
              std::pair<int, int> screen = {480, 320}) {
        headless::RunnerOptions runnerOptions;
        runnerOptions.screenWidth = screen.first;
        runnerOptions.screenHeight = screen.second;
        runnerOptions.documents = documents_;
        runnerOptions.settings = settings_;
        runnerOptions.scene = "level1";
        runnerOptions.seed = seed;
        if (options) {
            runnerOptions.registerScenes = [options] {
                scenes().registerScene("level1", [options] { return std::make_unique<LevelScene>(*options); });
            };
        }
        runner_.reset();  // one engine at a time
        runner_ = std::make_unique<headless::Runner>(runnerOptions);
    }

    void openReady(std::optional<LevelSceneOptions> options = std::nullopt, std::uint32_t seed = 1) {
        open(std::move(options), seed);
        waitUntilReady();
    }

    // Steps until the projectile is ready at the launch point.
    void waitUntilReady() {
        for (int frame = 0; frame < 300 && !readyToAim(); ++frame) run("wait 1");
        ASSERT_TRUE(readyToAim());
    }
    bool readyToAim() const { return testing::readyToAim(state()); }

    std::vector<std::string> run(const std::string& script) { return test::runScript(*runner_, script); }
    std::vector<std::string> wait(double ms) { return run("wait " + std::to_string(ms)); }
    std::vector<std::string> tap(double x = 300, double y = 100) {
        return run(tapLines(x, y));
    }

    // Steps frame by frame until the line shows, at most `limitMs`; gives the time taken,
    // or nothing when the line did not show.
    std::optional<double> waitFor(const std::string& line, double limitMs = 5000) {
        const double start = now();
        while (now() - start < limitMs) {
            if (contains(run("wait 1"), line)) return now() - start;
        }
        return std::nullopt;
    }
    // When the idle bob turns at y 190 and 200, in ms from now on.
    std::vector<double> bobTurns(std::size_t turns) {
        std::vector<double> times;
        const double start = now();
        double lastY = -1;
        for (int frame = 0; frame < 600 && times.size() < turns; ++frame) {
            run("wait 1");
            const double y = state()["projectile"]["y"];
            if ((y == 190 || y == 200) && y != lastY) {
                times.push_back(now() - start);
                lastY = y;
            }
        }
        return times;
    }
    // Whether each turn comes in the first frame at or after its due time, the due times
    // following each other by the given steps: each step counts from when the one before
    // was due, not from the frame that showed it.
    static bool onSchedule(const std::vector<double>& turns, const std::vector<double>& steps) {
        if (turns.size() != steps.size()) return false;
        double due = 0;
        for (std::size_t i = 0; i < turns.size(); ++i) {
            due += steps[i];
            if (turns[i] < due - 1e-6 || turns[i] >= due + kFrameMs - 1e-6) return false;
        }
        return true;
    }
    double now() const { return runner_->engine().runtime().nowMs(); }
    // The frame that shows what is due at dueMs: the first at or after it.
    static double frameFor(double dueMs) { return std::ceil(dueMs / kFrameMs - 1e-6) * kFrameMs; }

    nlohmann::json state() const { return runner_->state(); }
    LevelScene& scene() { return dynamic_cast<LevelScene&>(*runner_->engine().scenes().current()); }

    // Breaks the monsters still standing, as a collision of the given force would.
    void breakMonsters(double force = 2, int howMany = 99) {
        const auto monsters = scene().levelState().monsters;
        for (const auto& monster : monsters) {
            if (howMany-- <= 0) break;
            if (!monster->isRemoved()) scene().onMonsterPostCollision(*monster, force);
        }
    }

    void writeDocument(const std::string& name, const std::string& content) {
        std::ofstream(documents_ / name, std::ios::binary) << content;
    }
    std::optional<std::string> readDocument(const std::string& name) const {
        std::ifstream in(documents_ / name, std::ios::binary);
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path documents_, settings_;
    std::unique_ptr<headless::Runner> runner_;
};

// Level 1 with some fields changed.
inline LevelSceneOptions levelOneWith(const std::function<void(LevelDefinition&)>& change) {
    LevelSceneOptions options = levels::levelSceneOptions(1);
    change(options.definition);
    return options;
}

}  // namespace osk::level::testing
