// The game in the in-process runner, with a documents directory of the test's own that
// may be filled before the first scene starts, and no best scores left from other tests.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "level/bestscores.h"
#include "app/headless/runner.h"
#include "platform/storage/storage.h"
#include "support/script.h"

namespace osk::test {

class GameSession : public ::testing::Test {
protected:
    GameSession()
        : documentsDir_(std::filesystem::temp_directory_path() /
                        ("oskamir-" + std::to_string(::getpid()) + "-" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          documents_(documentsDir_) {}

    void SetUp() override {
        level::clearPerLevelBestScores();
        std::filesystem::remove_all(documentsDir_);
        std::filesystem::create_directories(documentsDir_);
    }
    void TearDown() override {
        runner_.reset();
        level::clearPerLevelBestScores();
        std::filesystem::remove_all(documentsDir_);
    }

    // Starts the game: in `scene`, or through the start-up sequence when it is empty.
    headless::Runner& startGame(const std::string& scene = "", int screenWidth = 480, int screenHeight = 320) {
        headless::RunnerOptions options;
        options.documents = documentsDir_;
        options.scene = scene;
        options.screenWidth = screenWidth;
        options.screenHeight = screenHeight;
        runner_ = std::make_unique<headless::Runner>(options);
        return *runner_;
    }

    std::vector<std::string> run(const std::string& script) { return runScript(*runner_, script); }
    // A whole touch, begun and ended at one content point.
    std::vector<std::string> tap(double x, double y) {
        return run(tapLines(x, y));
    }
    nlohmann::json state() const { return runner_->state(); }

    static bool contains(const std::vector<std::string>& lines, const std::string& line) {
        return osk::test::contains(lines, line);
    }
    // Display objects anywhere on the stage that show the given image file.
    int countImages(const std::string& file) const { return countImages(runner_->tree(), file); }
    static int countImages(const nlohmann::json& node, const std::string& file) {
        int count = node.value("file", "") == file ? 1 : 0;
        if (node.contains("children"))
            for (const auto& child : node["children"]) count += countImages(child, file);
        return count;
    }

    std::filesystem::path documentsDir_;
    Documents documents_;
    std::unique_ptr<headless::Runner> runner_;
};

}  // namespace osk::test
