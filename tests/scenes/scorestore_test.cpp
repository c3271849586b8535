// syncScores: a best score of this run always wins and is saved; the rest come from the store.
#include "scenes/scorestore.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using osk::frontend::syncScores;

// Best scores set in memory and a store file on disk go into syncScores, and the tests check both
// the array it returns and the store as opened afresh. Level n sits at index n - 1 of that array.
// The best scores outlive a test, so they are cleared before and after each one.
class ScoreStoreTest : public ::testing::Test {
protected:
    // The process id and the test's name keep directories apart when several tests run at the same
    // time.
    ScoreStoreTest()
        : dir_(fs::temp_directory_path() /
               ("oskamir-scorestore-" + std::to_string(::getpid()) + "-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))),
          documents_(dir_) {}

    void SetUp() override {
        osk::level::clearPerLevelBestScores();
        // An earlier process with the same id may have left files here, and FirstRun needs an
        // empty directory.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        osk::level::clearPerLevelBestScores();
        fs::remove_all(dir_);
    }
    // A store as a later run opens it.
    osk::KeyValueStore reopened() const { return osk::KeyValueStore(documents_, osk::frontend::kScoreStoreName); }

    // Declared before documents_, which is built from it: members are initialised in declaration
    // order.
    fs::path dir_;
    osk::Documents documents_;
};

TEST_F(ScoreStoreTest, FirstRunLeavesEveryScoreUnsetAndWritesNothing) {
    osk::KeyValueStore store(documents_, osk::frontend::kScoreStoreName);
    const auto synced = syncScores(store);
    for (const auto& score : synced) EXPECT_FALSE(score.has_value());
    // Stricter than looking for missing keys: not even an empty store file may appear.
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(ScoreStoreTest, ABestScoreOfZeroIsSyncedAndSaved) {
    osk::level::setPerLevelBestScore(5, 0);
    osk::KeyValueStore store(documents_, osk::frontend::kScoreStoreName);
    const auto synced = syncScores(store);
    EXPECT_EQ(synced[4], 0);
    EXPECT_EQ(reopened().get("levelscore5"), nlohmann::json(0));
    EXPECT_FALSE(reopened().get("levelscore4").has_value());
}

TEST_F(ScoreStoreTest, ABestScoreBelowTheStoredOneOverwritesItWhileOtherLevelsKeepTheirs) {
    {
        // The scope ends this store before the one under test is opened, so the scores can reach
        // it only through the file.
        auto earlier = reopened();
        earlier.set("levelscore3", 90000);
        earlier.set("levelscore7", 1234);
        earlier.set("levelscore16", 70000);
        earlier.set("levelscore9", "damaged");
        ASSERT_TRUE(earlier.save());
    }
    // Level 3 goes down from 90000 and level 16 up from 70000, so taking the larger of the two
    // scores would fail here.
    osk::level::setPerLevelBestScore(3, 40000);
    osk::level::setPerLevelBestScore(16, 80000);
    auto store = reopened();
    const auto synced = syncScores(store);
    EXPECT_EQ(synced[2], 40000);
    EXPECT_EQ(synced[6], 1234);
    EXPECT_EQ(synced[15], 80000);
    EXPECT_FALSE(synced[8].has_value());  // not a number of points: as good as none
    EXPECT_FALSE(synced[0].has_value());
    EXPECT_EQ(reopened().get("levelscore3"), nlohmann::json(40000));
    EXPECT_EQ(reopened().get("levelscore7"), nlohmann::json(1234));
    EXPECT_EQ(reopened().get("levelscore16"), nlohmann::json(80000));
}

TEST_F(ScoreStoreTest, AStoredNumberOutsideTheRangeOfAScoreIsNoValue) {
    // As the store file holds them; the first two wrapped to negative scores when read as signed.
    struct Case {
        const char* stored;
        std::optional<int> synced;
    };
    // 2147483647 is the largest int and is kept; one more is no value. 1e3 equals 1000 but JSON
    // reads it as a floating-point number, which does not count as a score.
    const Case cases[] = {
        {"18446744073709551615", std::nullopt}, {"9223372036854775808", std::nullopt},
        {"9223372036854775807", std::nullopt},  {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},          {"1e3", std::nullopt},
        {"2147483647", 2147483647},             {"150000", 150000},
        {"0", 0},
    };
    std::string file = "{";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        file += i ? ", \"" : "\"";
        // The number goes in as raw text, so the parser meets it exactly as written in the table.
        file += osk::frontend::scoreKey(static_cast<int>(i) + 1) + "\": " + cases[i].stored;
    }
    file += "}";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // reopened() reads it.
    std::ofstream(dir_ / "levelscore112.json") << file;
    auto store = reopened();
    const auto synced = syncScores(store);
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(synced[i], cases[i].synced) << cases[i].stored;
}

}  // namespace
