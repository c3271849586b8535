// The scene "level1 - копия" in the headless runner, sharing through the loopback
// microblog service: authorisation at every level end, posts only while authorised.
#include "social/level1variant.h"

#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

#include "app/headless/runner.h"
#include "level/bestscores.h"
#include "level/levelfixture.h"
#include "platform/engine.h"
#include "support/microblogservice.h"

namespace osk::social {
namespace {

using test::MicroblogService;
namespace fs = std::filesystem;

// The settings and the "web" line that completes the authorisation share this address, so that the
// popup's visit is recognised as the callback.
const std::string kCallback = "https://game.example/done";
constexpr Point kShareButton{240, 255}, kRestartButton{299, 186};

using level::testing::shotOutLeft;
using level::testing::tapLines;

// Matches the start of a line, so "http " finds a request of any method and "web show" a popup
// with any address.
bool contains(const std::vector<std::string>& lines, const std::string& prefix) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

// Each test opens the scene in a headless runner whose settings point at the local service, plays
// to a win or a loss, and then checks the runner's output lines against the requests the service
// received. Game time moves only through run(), while the network answers in real time, so
// whatever depends on an answer is awaited with runUntil().
class Level1VariantTest : public ::testing::Test {
protected:
    // The variant keeps its best score apart from the per-level ones, so both have to be cleared.
    void SetUp() override { level::clearPerLevelBestScores(), clearLevel1VariantBestScore(); }
    void TearDown() override {
        // The runner goes first, since its documents and settings lie in the directory removed
        // next.
        runner_.reset();
        fs::remove_all(dir_);
        level::clearPerLevelBestScores(), clearLevel1VariantBestScore();
    }

    // Writes the settings, starts the runner and steps it until the first shot can be aimed.
    // Without the consumer pair the two keys are absent from the file, not empty.
    void open(bool withConsumer = true) {
        nlohmann::json settings = {{"apiHost", service_.host()},
                                   {"uploadHost", service_.host()},
                                   {"callbackUrl", kCallback},
                                   {"caBundle", test::testCertificates().caFile.string()},
                                   {"nonceKey", "abcdef"},
                                   {"adAppId", "test-ad-app"},
                                   {"socialAppId", "test-social-app"}};
        if (withConsumer) {
            settings["microblogConsumerKey"] = MicroblogService::kConsumerKey;
            settings["microblogConsumerSecret"] = MicroblogService::kConsumerSecret;
        }
        // The temporary stream is closed by the end of the statement, before the runner is given
        // the file.
        std::ofstream(dir_ / "settings.json") << settings.dump();
        fs::create_directories(dir_ / "documents");
        headless::RunnerOptions options;
        options.documents = dir_ / "documents";
        options.settings = dir_ / "settings.json";
        options.scene = kLevel1VariantScene;
        runner_ = std::make_unique<headless::Runner>(options);
        // Stops at the first state that is ready; the assertion below tells that from running out
        // of the 300 steps.
        for (int frame = 0; frame < 300 && !level::testing::readyToAim(runner_->state()); ++frame) run("wait 1");
        ASSERT_TRUE(level::testing::readyToAim(runner_->state()));
    }
    std::vector<std::string> run(const std::string& script) { return test::runScript(*runner_, script); }
    // Frames until done() holds; the network answers in real time, so the bound is real time too.
    bool runUntil(const std::function<bool()>& done) {
        return test::pollUntil([this] { run("wait 1"); }, done);
    }
    // The cast throws std::bad_cast when the current scene is not a level, so call this only while
    // one is showing.
    level::LevelScene& scene() { return dynamic_cast<level::LevelScene&>(*runner_->engine().scenes().current()); }

    // A shot out of the world to the left, and the next round's set-up.
    void spendShot() {
        run(shotOutLeft());
        // Running out of steps is no failure here, so the last shot of a lost level can be spent
        // the same way.
        for (int frame = 0; frame < 60; ++frame) {
            if (contains(run("wait 1"), "sound newround.wav")) break;
        }
        run("wait 1100");
    }
    // One shot is really fired; the monsters are then finished by calling their collision handler
    // directly, so the win does not hang on aim or physics. A failed assertion here leaves only
    // win(), not the test that called it.
    void win() {
        spendShot();
        for (const auto& monster : scene().levelState().monsters) {
            if (!monster->isRemoved()) scene().onMonsterPostCollision(*monster, 2);
        }
        run(tapLines(300, 100));
        ASSERT_EQ(runner_->state()["result"], "yes");
    }
    std::vector<std::string> pressShare() { return run(tapLines(kShareButton.x, kShareButton.y)); }
    // Counted by the service, so a post shows up only once its request has arrived.
    std::size_t posts() const { return service_.count("/1.1/statuses/update.json"); }
    CredentialStore& credentials() { return runner_->engine().credentials(); }

    // Declared before runner_ and so destroyed after it: the service outlives its client.
    MicroblogService service_;
    fs::path dir_ = test::makeTempDirectory("oskamir-variant");
    std::unique_ptr<headless::Runner> runner_;
};

TEST_F(Level1VariantTest, AuthorisesAtTheEndAndPostsTheScoreOnlyOnceAuthorised) {
    open();
    win();
    // Nothing has been pressed yet: the end of the level alone sends this request.
    EXPECT_TRUE(contains(runner_->lines(), "http POST https://" + service_.host() + "/oauth/request_token"));
    // Pressed before the authorisation completes: the tap sounds, nothing is posted.
    run("wait 600");
    EXPECT_TRUE(contains(pressShare(), "sound tapsound.wav"));

    ASSERT_TRUE(runUntil([&] { return runner_->engine().webPopup().isOpen(); }));
    EXPECT_TRUE(contains(runner_->lines(), "web show https://" + service_.host() + "/oauth/authorize"));
    // Stands in for the player's consent: the popup reaches the callback with the service's
    // request token. It closes at once, but the access token needs another network answer, hence
    // the wait below.
    run("web " + kCallback + "?oauth_token=" + MicroblogService::kRequestToken + "&oauth_verifier=v");
    EXPECT_FALSE(runner_->engine().webPopup().isOpen());
    ASSERT_TRUE(runUntil([&] { return credentials().get("accessToken").has_value(); }));
    // The early press was dropped, not kept for later: authorisation completes and still nothing
    // is posted.
    EXPECT_EQ(posts(), 0u);

    const int score = runner_->state()["score"];
    // Waiting for each post before the next press shows that one press makes one post, and leaves
    // a status update as the last request for the checks below.
    for (std::size_t press = 1; press <= 2; ++press) {
        pressShare();
        ASSERT_TRUE(runUntil([&] { return posts() == press; }));
    }
    const auto requests = service_.requests();
    const auto& update = requests.back();
    EXPECT_TRUE(update.signatureValid);
    EXPECT_EQ(update.params.find("status")->second,
              "Щойно здобув " + std::to_string(score) + " очків, граючи у Oskamir!");
    EXPECT_EQ(update.params.count("media_data[]"), 0u);
    EXPECT_FALSE(contains(runner_->lines(), "social "));
}

TEST_F(Level1VariantTest, WithAStoredTokenNoPopupShowsAndEveryPressPosts) {
    open();
    // Set between open() and win(): the store belongs to the running engine, and the end of the
    // level is where authorisation would start.
    credentials().set("accessToken", MicroblogService::kAccessToken);
    credentials().set("accessTokenSecret", MicroblogService::kAccessSecret);
    win();
    run("wait 600");
    // Two presses with no wait between them, and both must arrive.
    pressShare();
    pressShare();
    ASSERT_TRUE(runUntil([&] { return posts() == 2; }));
    EXPECT_FALSE(contains(runner_->lines(), "web show"));
    EXPECT_EQ(service_.count("/oauth/request_token"), 0u);
}

TEST_F(Level1VariantTest, ALossStillStartsTheAuthorisation) {
    open();
    for (int shot = 0; shot < 4; ++shot) spendShot();
    ASSERT_EQ(runner_->state()["result"], "no");
    ASSERT_TRUE(runUntil([&] { return runner_->engine().webPopup().isOpen(); }));
    // The authorisation runs although a loss offers no button to share with.
    EXPECT_FALSE(scene().levelState().facebookButton->isVisible);
}

TEST_F(Level1VariantTest, RestartLeadsToTheRegularLevelOneAndTheBestScoreStaysApart) {
    open();
    win();
    const int score = runner_->state()["score"];
    run("wait 600");
    run(tapLines(kRestartButton.x, kRestartButton.y));
    run("wait 100");
    EXPECT_EQ(runner_->state()["scene"], "loadlevel1");
    ASSERT_TRUE(runUntil([&] { return runner_->state()["scene"] == "level1"; }));
    EXPECT_EQ(runner_->state()["bestScore"], score);  // the same best-score file as level 1's
    EXPECT_EQ(level1VariantBestScore(), score);
    // Level 1 shows the score from the shared file, yet its own best score of this run stays
    // unset.
    EXPECT_EQ(level::perLevelBestScore(1), std::nullopt);
}

TEST_F(Level1VariantTest, WithoutConsumerSettingsTheShareSaysSoAndPostsNothing) {
    ::testing::internal::CaptureStderr();
    // Capture is already on, so a message written at start-up or at the level's end would count as
    // well as one from the press.
    open(false);
    win();
    run("wait 600");
    pressShare();
    run("wait 300");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("microblogConsumerKey"), std::string::npos) << said;
    EXPECT_FALSE(contains(runner_->lines(), "http "));
    // Checked on both sides: the runner reported no request and the service received none.
    EXPECT_TRUE(service_.requests().empty());
}

}  // namespace
}  // namespace osk::social
