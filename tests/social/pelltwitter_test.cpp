// The microblog client against the loopback service: authorisation through the
// recording web popup, stored tokens and the token file, posts and follows.
#include "social/pelltwitter.h"

#include <fstream>

#include <gtest/gtest.h>

#include "platform/runtime/eventlog.h"
#include "support/microblogservice.h"

namespace osk::social {
namespace {

using test::MicroblogService;
namespace fs = std::filesystem;

// The address that ends the authorisation: once the popup goes to it, the client closes the popup
// and reads the token from its query.
const std::string kCallback = "https://game.example/done";

// "<absent>" keeps a parameter that was not sent apart from one sent with an empty value, a
// difference the access token test depends on.
std::string value(const test::Params& params, const std::string& name) {
    const auto found = params.find(name);
    return found == params.end() ? "<absent>" : found->second;
}

// The client under test talks to service_ through http_, keeps its tokens in store_ and shows
// pages in popup_; the test plays the user by calling popup_.navigate. Outcomes arrive as
// TwitterEvents in events_. Clients made within one test share the store and the folder, so a
// later one finds what an earlier one left.
class PellTwitterTest : public testing::Test {
protected:
    // The sink drops the log lines: these tests judge by TwitterEvents and by what the service
    // received.
    void SetUp() override { setEventSink([](const std::string&, const std::string&) {}); }
    void TearDown() override {
        setEventSink(nullptr);
        fs::remove_all(documents_);
    }

    // The pointers lead to members of this fixture, so a client must not be used after it. Each
    // call gives a fresh copy that a test may change, as the one with an unreachable host does.
    TwitterPlatform platform() {
        TwitterPlatform p;
        p.oauth = {&http_, std::string("nonce-key"), documents_, {}};
        p.credentials = &store_;
        p.popup = &popup_;
        p.share = &share_;
        // Both hosts are the same loopback service, so the tests tell a plain post from an upload
        // by the path alone.
        p.apiHost = service_.host();
        p.uploadHost = service_.host();
        p.defaultCallbackUrl = kCallback;
        p.screen = {0, 0, 480, 320};
        return p;
    }
    std::shared_ptr<PellTwitter> makeClient() {
        return PellTwitter::create(platform(), MicroblogService::kConsumerKey, MicroblogService::kConsumerSecret,
                                   [this](const TwitterEvent& event) { events_.push_back(event); });
    }
    void waitUntil(const std::function<bool()>& done) {
        ASSERT_TRUE(test::pollUntil([this] { http_.poll(); }, done));
    }
    // The number is the total since events_ was last cleared, not the count of new ones: a second
    // step in the same test waits for 2.
    void waitForEvents(std::size_t n) {
        waitUntil([&] { return events_.size() >= n; });
    }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the next client looks for it.
    void writeTokenFile(const std::string& text) { std::ofstream(documents_ / PellTwitter::kTokenFile) << text; }
    // To be called before makeClient when the test needs a client that is authorised from the
    // start.
    void storeAccessTokens() {
        store_.set("accessToken", MicroblogService::kAccessToken);
        store_.set("accessTokenSecret", MicroblogService::kAccessSecret);
    }

    MicroblogService service_;
    HttpClient http_{{5000, test::testCertificates().caFile.string()}};
    MemoryCredentialStore store_;
    RecordingWebPopup popup_;
    RecordingShareDialog share_;
    fs::path documents_ = test::makeTempDirectory("oskamir-microblog");
    std::vector<TwitterEvent> events_;
};

TEST_F(PellTwitterTest, AuthorisesThroughRequestTokenPopupAndAccessToken) {
    auto client = makeClient();
    EXPECT_FALSE(client->isAuthorised());
    client->authorise();
    // authorise only starts the flow: nothing is reported until the user has come back from the
    // popup and the access token has been fetched.
    EXPECT_TRUE(events_.empty());
    // The popup opens once the service has answered with a request token, which needs the client
    // polled.
    waitUntil([&] { return popup_.isOpen(); });

    const auto requestToken = service_.requests().at(0);
    EXPECT_EQ(requestToken.path, "/oauth/request_token");
    EXPECT_TRUE(requestToken.signatureValid);  // under the consumer secret and "&" alone
    EXPECT_EQ(value(requestToken.params, "oauth_callback"), kCallback);
    // The page address carries the token the service has just given out, so the user approves this
    // very request.
    EXPECT_EQ(popup_.currentUrl(), client->authorizeURL() + "?oauth_token=" + MicroblogService::kRequestToken);
    EXPECT_EQ(popup_.rect().width, 480);

    // The service's own pages load, even one that names the callback in its query.
    EXPECT_TRUE(popup_.navigate("https://" + service_.host() + "/oauth/authorize?oauth_token=x&back=" + kCallback));
    EXPECT_TRUE(popup_.isOpen());

    client = nullptr;  // the flow keeps the client alive by itself
    // Reaching the callback closes the popup at once, before any further answer; the verifier in
    // the query then goes into the access token request.
    popup_.navigate(kCallback + "?oauth_token=" + MicroblogService::kRequestToken +
                    "&oauth_verifier=" + MicroblogService::kVerifier);
    EXPECT_FALSE(popup_.isOpen());
    waitForEvents(1);

    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(events_[0].phase, "authorised");
    // The event is reported before the tokens are stored, as the next test shows, but both happen
    // within one poll, so they are there by the time the wait returns.
    EXPECT_EQ(store_.get("accessToken"), MicroblogService::kAccessToken);
    EXPECT_EQ(store_.get("accessTokenSecret"), MicroblogService::kAccessSecret);
    const auto accessToken = service_.requests().at(1);
    EXPECT_EQ(accessToken.path, "/oauth/access_token");
    EXPECT_TRUE(accessToken.signatureValid);  // under the request token's secret
    EXPECT_EQ(value(accessToken.params, "oauth_token"), MicroblogService::kRequestToken);
    EXPECT_EQ(value(accessToken.params, "oauth_verifier"), MicroblogService::kVerifier);
}

TEST_F(PellTwitterTest, AuthorisedIsReportedBeforeTheTokensAreStored) {
    // Starts as a text the store does not hold, so an empty result below proves that the listener
    // ran and found no token, not that it was never called.
    std::optional<std::string> storedAtReport = "unset";
    auto client = PellTwitter::create(platform(), MicroblogService::kConsumerKey, MicroblogService::kConsumerSecret,
                                      [&](const TwitterEvent& event) {
                                          events_.push_back(event);
                                          // The store is read from inside the listener. After the
                                          // wait it would be too late, since the tokens are
                                          // written as soon as the listener returns.
                                          if (event.phase == "authorised") storedAtReport = store_.get("accessToken");
                                      });
    client->authorise();
    waitUntil([&] { return popup_.isOpen(); });
    popup_.navigate(kCallback + "?oauth_token=t&oauth_verifier=v");
    waitForEvents(1);
    EXPECT_EQ(events_[0].phase, "authorised");
    EXPECT_EQ(storedAtReport, std::nullopt);
    // The user's id and name come from the service's answer to the access token request.
    EXPECT_EQ(client->userID(), "42");
    EXPECT_EQ(client->screenName(), "pell");
    EXPECT_TRUE(client->isAuthorised());
}

TEST_F(PellTwitterTest, AccessTokenRequestSendsOnlyTheValuesTheCallbackAddressHolds) {
    struct Case {
        std::string query;
        std::string token, verifier;  // as the service saw them
    };
    // A value that is present but empty is sent as empty, while a missing one is left out. The
    // last query merely mentions the text "oauth_token" without giving it a value: the request
    // still goes out, with neither parameter, whereas "?denied=yes" in the next test ends the flow
    // without one.
    const Case cases[] = {
        {"?oauth_token=t1&oauth_verifier=v1", "t1", "v1"},
        {"?oauth_token=t2", "t2", "<absent>"},
        {"?oauth_token=t3&oauth_verifier=", "t3", ""},
        {"?note=oauth_token", "<absent>", "<absent>"},
    };
    auto client = makeClient();
    for (const Case& c : cases) {
        // The round before may have left stored tokens, with which authorise would succeed at once
        // and open no popup. This call reports an event of its own, so events_ is cleared after it
        // and not before.
        client->deauthorise();
        events_.clear();
        // The service counts over the whole test, so each round waits for the number to grow
        // beyond this one.
        const std::size_t before = service_.count("/oauth/access_token");
        client->authorise();
        waitUntil([&] { return popup_.isOpen(); });
        popup_.navigate(kCallback + c.query);
        waitUntil([&] { return service_.count("/oauth/access_token") > before; });
        // The request has been counted, but its answer may still be on the way. Without this wait
        // it could arrive in the next round and be taken for that round's event.
        waitForEvents(1);

        const auto request = service_.requests().back();
        EXPECT_EQ(request.path, "/oauth/access_token") << c.query;
        EXPECT_TRUE(request.signatureValid) << c.query;
        EXPECT_EQ(value(request.params, "oauth_token"), c.token) << c.query;
        EXPECT_EQ(value(request.params, "oauth_verifier"), c.verifier) << c.query;
    }
}

TEST_F(PellTwitterTest, AuthorisationFailures) {
    auto client = makeClient();
    client->authorise();
    waitUntil([&] { return popup_.isOpen(); });
    // No request follows in this case, so the failure is reported during the call itself and is
    // checked without waiting.
    popup_.navigate(kCallback + "?denied=yes");  // back at the callback without a token
    EXPECT_FALSE(popup_.isOpen());
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(events_[0].phase, "failed");

    // No token, and a token in an answer too large to be one: both end the authorisation.
    const std::string tooLarge = std::string("oauth_token=t&oauth_token_secret=") +
                                 std::string(HttpOptions{}.maxAnswerBytes, 's');
    // The second answer has the form of a valid one and is refused for its size alone: the text
    // before the filler is 33 characters, so the whole exceeds maxAnswerBytes by that much.
    for (const std::string& answer : {std::string("Invalid consumer"), tooLarge}) {
        events_.clear();
        service_.answerRequestTokenWith(answer);
        client->authorise();
        waitForEvents(1);
        // The message shows just the first 40 characters, since the large answer would flood the
        // output.
        EXPECT_EQ(events_[0].phase, "failed") << answer.substr(0, 40);
        EXPECT_FALSE(popup_.isOpen()) << answer.substr(0, 40);
        EXPECT_FALSE(client->isAuthorised());
    }
}

TEST_F(PellTwitterTest, StoredTokensAuthoriseAtOnceWithoutARequest) {
    storeAccessTokens();
    auto client = makeClient();
    EXPECT_TRUE(client->isAuthorised());
    client->authorise();
    // The event is there without polling, because the stored tokens are enough and nothing is
    // asked of the service.
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(events_[0].phase, "authorised");
    EXPECT_EQ(http_.pending(), 0u);
    EXPECT_TRUE(service_.requests().empty());
    EXPECT_EQ(client->userID(), std::nullopt);  // lives only as long as the client that authorised
}

TEST_F(PellTwitterTest, TokenFileIsTakenIntoStorageAndRemoved) {
    // Valid JSON with both tokens in it, but with arrays nested 100000 deep. If the depth did not
    // stop it, "ft" and "fs" would replace the stored tokens and the test would notice.
    const std::string deep =
        R"({"accessToken":"ft","accessTokenSecret":"fs","x":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    struct Case {
        const char* file;
        std::optional<std::string> token, secret;
        bool fileStays;
    };
    // A usable file replaces the stored pair as a whole: in the second row the token it lacks is
    // cleared, not kept from the store. A file that is no JSON object, or is nested too deeply,
    // changes nothing and stays on disk.
    const Case cases[] = {
        {R"({"accessToken":"ft","accessTokenSecret":"fs","other":1})", "ft", "fs", false},
        {R"({"accessTokenSecret":"fs"})", std::nullopt, "fs", false},
        {"not json {", "stored", "stored-secret", true},
        {"[1,2]", "stored", "stored-secret", true},
        {deep.c_str(), "stored", "stored-secret", true},  // would cost a stack frame a level at every copy
    };
    for (const Case& c : cases) {
        // Each row starts from the same stored pair, which the row before may have replaced.
        store_ = MemoryCredentialStore();
        store_.set("accessToken", "stored");
        store_.set("accessTokenSecret", "stored-secret");
        writeTokenFile(c.file);
        auto client = makeClient();
        EXPECT_EQ(client->isAuthorised(), c.token.has_value()) << c.file;
        EXPECT_EQ(store_.get("accessToken"), c.token) << c.file;
        EXPECT_EQ(store_.get("accessTokenSecret"), c.secret) << c.file;
        EXPECT_EQ(fs::exists(documents_ / PellTwitter::kTokenFile), c.fileStays) << c.file;
        // When the file has been removed, this client can have the token from the store alone, so
        // the values were really saved and not just held by the first client.
        EXPECT_EQ(makeClient()->accessToken(), c.token) << "the next client, " << c.file;
        // Clears the file for the next row. Where the client has already taken it away this does
        // nothing, as removing a missing path is no error.
        fs::remove(documents_ / PellTwitter::kTokenFile);
    }
}

TEST_F(PellTwitterTest, DeauthoriseForgetsTheUserEverywhere) {
    auto fresh = makeClient();
    // The event is reported even when nobody was authorised, so a caller can rely on hearing it.
    fresh->deauthorise();
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(events_[0].phase, "deauthorised");

    storeAccessTokens();
    auto client = makeClient();
    // Written after the client was made, so the client has not read it. If it were left behind,
    // the next client would take "again" from it and the user would be back.
    writeTokenFile(R"({"accessToken":"again"})");
    // destroy does the work of deauthorise too: the event, the client's own state, the store and
    // the token file.
    client->destroy();
    EXPECT_EQ(events_.back().phase, "deauthorised");
    EXPECT_FALSE(client->isAuthorised());
    EXPECT_EQ(store_.get("accessToken"), std::nullopt);
    EXPECT_EQ(store_.get("accessTokenSecret"), std::nullopt);
    EXPECT_FALSE(fs::exists(documents_ / PellTwitter::kTokenFile));
}

TEST_F(PellTwitterTest, PostsWithAndWithoutImageOnTheirPaths) {
    storeAccessTokens();
    std::ofstream(documents_ / "result.png", std::ios::binary) << "png-bytes";
    auto client = makeClient();
    EXPECT_EQ(client->statusUpdateURL(), "https://" + service_.host() + "/1.1/statuses/update.json");
    EXPECT_EQ(client->statusUpdateWithMediaURL(), "https://" + service_.host() + "/1/statuses/update_with_media.json");

    client->post("Щойно здобув 12000 очків");
    // The second post waits for the first to finish, which fixes the order in which the service
    // lists the two requests.
    waitForEvents(1);
    client->post("with a picture", "result.png");
    waitForEvents(2);

    EXPECT_EQ(events_[0].phase, "posted");
    // The listener gets the answer already parsed as JSON, not as text.
    EXPECT_EQ(events_[0].response, nlohmann::json({{"id", 7}}));
    EXPECT_EQ(events_[1].phase, "posted");
    const auto requests = service_.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/1.1/statuses/update.json");
    EXPECT_TRUE(requests[0].signatureValid);
    EXPECT_EQ(value(requests[0].params, "status"), "Щойно здобув 12000 очків");
    EXPECT_EQ(value(requests[0].params, "oauth_token"), MicroblogService::kAccessToken);
    EXPECT_EQ(requests[1].path, "/1/statuses/update_with_media.json");
    EXPECT_TRUE(requests[1].signatureValid);
    // In the multipart request the status is a part of the body, so it is found among the files
    // and not in params, where the plain post has it.
    EXPECT_EQ(requests[1].files.find("status")->second.content, "with a picture");
    EXPECT_EQ(requests[1].files.find("media_data[]")->second.content, "png-bytes");
}

TEST_F(PellTwitterTest, AnUpdateThatFailsOrIsRefusedReportsFailed) {
    storeAccessTokens();
    auto client = makeClient();
    // Here the status decides: a 403 is a complete answer for the signer, with no network error,
    // but the client reports it as failed and still hands on the parsed body with the service's
    // reason.
    service_.answerUpdatesWith(403, R"({"errors":[{"code":187}]})");
    client->post("twice");
    waitForEvents(1);
    EXPECT_EQ(events_[0].phase, "failed");
    EXPECT_EQ(events_[0].response, nlohmann::json::parse(R"({"errors":[{"code":187}]})"));

    service_.answerUpdatesWith(200, "not json");
    client->post("fine");
    waitForEvents(2);
    EXPECT_EQ(events_[1].phase, "posted");
    // A body that is not JSON does not spoil a success: the event is still "posted", only without
    // a response.
    EXPECT_EQ(events_[1].response, std::nullopt);

    TwitterPlatform nowhere = platform();
    test::MisbehavingServer closing(test::MisbehavingServer::Mode::closeAtOnce);
    // The host is given without a scheme, so just the port is taken from the server's address:
    // what follows the last ":" in it.
    nowhere.apiHost = "127.0.0.1:" + closing.baseUrl().substr(closing.baseUrl().rfind(':') + 1);
    // This client reports into the same events_, so its failure is the third entry. No answer came
    // back, so its event has no response either.
    auto lost = PellTwitter::create(nowhere, "k", "s", [this](const TwitterEvent& e) { events_.push_back(e); });
    lost->post("lost");
    waitForEvents(3);
    EXPECT_EQ(events_[2].phase, "failed");
    EXPECT_EQ(events_[2].response, std::nullopt);
}

TEST_F(PellTwitterTest, FollowGoesOverHttpsAndReportsItsOutcome) {
    storeAccessTokens();
    auto client = makeClient();
    EXPECT_EQ(client->followURL().rfind("https://", 0), 0u);
    client->follow("oskamir_game");
    waitForEvents(1);
    EXPECT_EQ(events_[0].phase, "followed");
    const auto request = service_.requests().at(0);
    EXPECT_EQ(request.path, "/1.1/friendships/create.json");
    EXPECT_TRUE(request.signatureValid);
    EXPECT_EQ(value(request.params, "screen_name"), "oskamir_game");
    // The client adds this parameter itself; the caller gives just the name.
    EXPECT_EQ(value(request.params, "follow"), "true");

    // The same switch that sets the answer to posts also covers follow requests.
    service_.answerUpdatesWith(404, R"({"error":"no such user"})");
    client->follow("nobody");
    waitForEvents(2);
    EXPECT_EQ(events_[1].phase, "failed");
}

TEST_F(PellTwitterTest, ShareDialogGetsTheOptionsAndItsOwnListener) {
    auto client = makeClient();
    std::vector<nlohmann::json> heard;
    // The listener given here belongs to this one call. The second call passes none, so heard
    // stays at 1, and the client's own listener hears of neither.
    client->showPopup("msg", "https://game.example", std::nullopt, std::nullopt,
                      [&](const nlohmann::json& e) { heard.push_back(e); });
    client->showPopup("pic", "https://game.example", "shot.png");
    ASSERT_EQ(share_.calls().size(), 2u);
    // Comparing the whole object also proves that "image" is left out when no picture is given,
    // not sent as null.
    EXPECT_EQ(share_.calls()[0], nlohmann::json({{"message", "msg"}, {"url", "https://game.example"}}));
    EXPECT_EQ(share_.calls()[1]["image"]["filename"], "shot.png");
    // The dialog gets the file name and the folder separately, the folder being the same one that
    // uploads read from.
    EXPECT_EQ(share_.calls()[1]["image"]["baseDir"], documents_.string());
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_TRUE(events_.empty());
}

// There are two overloads: with a separator inside pairs and one between them the result is a map,
// with a single separator it is a list of pieces.
TEST(PellTwitterSplitting, PairsAndPieces) {
    using Table = std::map<std::string, std::string>;
    EXPECT_EQ(PellTwitter::responseToTable("no pairs here", "=", "&"), Table{});
    EXPECT_EQ(PellTwitter::responseToTable("", "=", "&"), Table{});
    EXPECT_EQ(PellTwitter::responseToTable("oauth_token=a&oauth_token_secret=b&user_id=7", "=", "&"),
              (Table{{"oauth_token", "a"}, {"oauth_token_secret", "b"}, {"user_id", "7"}}));
    // For a repeated name the last value wins.
    EXPECT_EQ(PellTwitter::responseToTable("k=1&k=2", "=", "&"), (Table{{"k", "2"}}));
    // Each "=" starts an entry, whose value runs to the next "&" or the end. The first gives a =
    // "b=c"; the second, inside that value, gives b = "c" as well.
    EXPECT_EQ(PellTwitter::responseToTable("a=b=c", "=", "&"), (Table{{"a", "b=c"}, {"b", "c"}}));

    using List = std::vector<std::string>;
    // Only what follows a separator counts as a piece: "one" has none before it and is dropped, a
    // text without separators gives an empty list, and ",a" gives just "a".
    EXPECT_EQ(PellTwitter::responseToTable("one,two,three", ","), (List{"two", "three"}));
    EXPECT_EQ(PellTwitter::responseToTable("none", ","), List{});
    EXPECT_EQ(PellTwitter::responseToTable(",a", ","), List{"a"});
}

}  // namespace
}  // namespace osk::social
