// The signer's three senders against a real HTTPS server on 127.0.0.1 that checks
// each signature itself, and the failures a request can meet on the way.
#include "social/oauth.h"

#include <fstream>
#include <mutex>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/runtime/eventlog.h"
#include "support/loopbackhttps.h"

namespace osk::social {
namespace {

using test::LoopbackHttpsServer;
using test::MisbehavingServer;
using test::Params;
using test::testCertificates;

// A missing name gives "<absent>" and does not throw, so a failed expectation shows what was
// wrong. If a name is repeated, one of its values is returned, so a test that cares about repeats
// has to check count() as well.
std::string valueOf(const Params& params, const std::string& name) {
    const auto found = params.find(name);
    return found == params.end() ? "<absent>" : found->second;
}

// The three arguments of the signer's callback plus a flag that it ran. The status starts at -1,
// so an Answer that was not filled in cannot pass for an HTTP status or for the 0 that a failed
// request prints.
struct Answer {
    bool done = false;
    bool isError = false;
    std::string response;
    long status = -1;
};

// What the server saw of one request, copied out of its thread.
struct Seen {
    // The logger in SetUp fills this struct by position. These five are all strings, so changing
    // their order here and not there would still compile and would swap the values.
    std::string method, target, body, contentType, authorization;
    Params params;
    httplib::MultipartFormDataMap files;
};

// Each test adds its routes to server_, starts it and sends through signer_, which works over
// client_. The request comes back to the test by two ways: the callback fills an Answer while
// waitFor polls the client, and the server's logger appends a Seen. The lines the code logs on the
// way gather in events_.
class OAuthOverHttps : public testing::Test {
protected:
    // Both secrets hold a character that percent-encoding changes ("/" becomes %2F, "*" becomes
    // %2A), so a signing key built from the raw secrets would not verify.
    static constexpr const char* kConsumerSecret = "c-secret/1";
    static constexpr const char* kTokenSecret = "t-secret*2";

    void SetUp() override {
        setEventSink([this](const std::string& kind, const std::string& text) { events_.push_back(kind + " " + text); });
        // The logger runs on a thread of the server while the test reads seen_ on its own, so both
        // sides take mutex_.
        server_.server().set_logger([this](const httplib::Request& request, const httplib::Response&) {
            std::lock_guard lock(mutex_);
            Seen seen{request.method, request.target, request.body, request.get_header_value("Content-Type"),
                      request.get_header_value("Authorization"), request.params, request.files};
            seen_.push_back(std::move(seen));
        });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it has to be taken out before the fixture
        // is destroyed.
        setEventSink(nullptr);
        std::filesystem::remove_all(documents_);
    }

    // The callback keeps a reference to the caller's Answer, which must therefore outlive the
    // request. One assignment sets the flag together with the values, so done means that the rest
    // is filled in.
    OAuthCallback record(Answer& answer) {
        return [&answer](bool isError, const std::string& response, long status) {
            answer = {true, isError, response, status};
        };
    }
    // Nothing arrives unless the client is polled, so the wait itself drives client_. On a
    // time-out the ASSERT leaves just this helper: the test is marked as failed but runs on with
    // the Answer as it was.
    void waitFor(const Answer& answer) {
        ASSERT_TRUE(test::pollUntil([this] { client_.poll(); }, [&] { return answer.done; }));
    }
    // Gives a copy, so the caller can look at it without the lock. With no request logged yet it
    // is an empty Seen, whose empty method tells that nothing reached the server.
    Seen lastSeen() {
        std::lock_guard lock(mutex_);
        return seen_.empty() ? Seen{} : seen_.back();
    }
    // rfind with position 0 is a "starts with" test: the prefix "Network error!" matches the line
    // "print Network error! 0 ..." whatever reason follows.
    bool printed(const std::string& prefix) const {
        for (const std::string& line : events_) {
            if (line.rfind("print " + prefix, 0) == 0) return true;
        }
        return false;
    }

    LoopbackHttpsServer server_;
    // The certificate file names the test's own authority, without which the server's certificate
    // is refused, as the last test shows. The 5000 is the time-out, generous beside the 300 of the
    // client that is meant to run out of time.
    HttpClient client_{{5000, testCertificates().caFile.string()}};
    std::filesystem::path documents_ = test::makeTempDirectory("oskamir-oauth");
    // The signer takes the address of client_ and the path documents_, so it must stay declared
    // after both: members are built in the order they are declared. The empty last member is the
    // place where oauth_test.cpp passes a fixed clock.
    oAuth signer_{{&client_, std::string("abcdef"), documents_, {}}};
    std::vector<std::string> events_;
    std::mutex mutex_;
    std::vector<Seen> seen_;
};

TEST_F(OAuthOverHttps, FormPostIsSignedEncodedAndCarriesNoTokenSecret) {
    server_.server().Post("/1.1/statuses/update.json", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("{\"id\":1}", "application/json");
    });
    server_.start();
    const std::string url = server_.baseUrl() + "/1.1/statuses/update.json";

    Answer answer;
    signer_.makeRequest(url, {{"status", "Щойно здобув 5 очків"}}, "c-key", std::string("a-token"), kConsumerSecret,
                        std::string(kTokenSecret), "POST", record(answer));
    waitFor(answer);

    EXPECT_FALSE(answer.isError);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.response, "{\"id\":1}");
    const Seen seen = lastSeen();
    EXPECT_EQ(seen.contentType, "application/x-www-form-urlencoded");
    // The server's view is what counts: the signature is computed again from the parameters as
    // they arrived and were decoded, so an encoding slip on the way out would show here.
    EXPECT_TRUE(test::verifyOAuthSignature("POST", url, seen.params, kConsumerSecret, kTokenSecret));
    // "Щ" is the UTF-8 bytes D0 A9 and "о" is D0 BE, each byte written as one %XX group.
    EXPECT_NE(seen.body.find("status=%D0%A9%D0%BE"), std::string::npos) << seen.body;
    EXPECT_NE(seen.body.find("%20"), std::string::npos);
    // A form decoder would also accept "+" for a space, but OAuth signs the space as %20, so the
    // body has to use that same spelling.
    EXPECT_EQ(seen.body.find('+'), std::string::npos);
    // The token secret goes into the signing key and must not travel with the request.
    EXPECT_EQ(seen.body.find("oauth_token_secret"), std::string::npos);
    EXPECT_EQ(valueOf(seen.params, "oauth_token"), "a-token");
    // The nonce is the base64 of 40 hex digits: 40 = 13 * 3 + 1, so 14 groups of 4 make 56
    // characters, and the one byte left over gives the "==" at position 54.
    EXPECT_EQ(valueOf(seen.params, "oauth_nonce").substr(54), "==");
    EXPECT_EQ(events_.front(), "http POST " + url);
}

TEST_F(OAuthOverHttps, GetCarriesTheSignedQueryAndACallerParameterReplacesAnOAuthOne) {
    server_.server().Get("/1.1/account.json", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("{}", "application/json");
    });
    server_.start();
    const std::string url = server_.baseUrl() + "/1.1/account.json";

    Answer answer;
    // The caller's oauth_version takes the place of the signer's own entry of that name. The count
    // of 1 below proves that it is not sent twice, and the signature must cover the replaced
    // value.
    signer_.makeRequest(url, {{"oauth_version", "2.0"}, {"screen_name", "a b"}}, "c-key", std::string("a-token"),
                        kConsumerSecret, std::string(kTokenSecret), "GET", record(answer));
    waitFor(answer);

    EXPECT_FALSE(answer.isError);
    const Seen seen = lastSeen();
    EXPECT_EQ(seen.method, "GET");
    EXPECT_TRUE(seen.body.empty());
    // The form content type is sent with a GET too, although the body is empty.
    EXPECT_EQ(seen.contentType, "application/x-www-form-urlencoded");
    EXPECT_TRUE(test::verifyOAuthSignature("GET", url, seen.params, kConsumerSecret, kTokenSecret));
    EXPECT_EQ(seen.params.count("oauth_version"), 1u);
    EXPECT_EQ(valueOf(seen.params, "oauth_version"), "2.0");
    EXPECT_EQ(valueOf(seen.params, "screen_name"), "a b");
    EXPECT_EQ(seen.target.find("oauth_token_secret"), std::string::npos);
    // The signature comes last, after the sorted pairs.
    EXPECT_NE(seen.target.find("screen_name=a%20b&oauth_signature="), std::string::npos) << seen.target;
    // The event line shows no query: it holds the token.
    EXPECT_EQ(events_.front(), "http GET " + url);
}

TEST_F(OAuthOverHttps, MultipartPostSignsOnlyTheOAuthPairsAndSendsFileAndFields) {
    // The explicit length keeps the zero byte; without it the string would end after "PNG". The
    // line break followed by "--" resembles a multipart boundary and 0xff is not valid UTF-8, so
    // the upload must treat the file as plain bytes.
    const std::string image("PNG\0\r\n--bytes\xff", 14);
    std::ofstream(documents_ / "shot.png", std::ios::binary) << image;
    server_.server().Post("/1/statuses/update_with_media.json", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("{\"id\":2}", "application/json");
    });
    server_.start();
    const std::string url = server_.baseUrl() + "/1/statuses/update_with_media.json";

    Answer answer;
    signer_.makeRequestWithMedia(url, {{"status", "Привіт світ"}}, "shot.png", "c-key", std::string("a-token"),
                                 kConsumerSecret, std::string(kTokenSecret), "POST", record(answer));
    waitFor(answer);

    EXPECT_FALSE(answer.isError);
    EXPECT_EQ(answer.response, "{\"id\":2}");
    const Seen seen = lastSeen();
    EXPECT_EQ(seen.contentType.rfind("multipart/form-data; boundary=", 0), 0u);
    // In a multipart request the OAuth pairs travel in the Authorization header, not in the body,
    // so the signature is checked over the pairs of that header.
    const Params oauth = test::parseAuthorizationHeader(seen.authorization);
    // The status text is a part of the multipart body and is not signed. Were it among the signed
    // pairs, the server could not rebuild the base string from the header alone.
    EXPECT_EQ(oauth.count("status"), 0u);
    EXPECT_EQ(oauth.count("oauth_token_secret"), 0u);
    EXPECT_EQ(valueOf(oauth, "oauth_token"), "a-token");
    EXPECT_TRUE(test::verifyOAuthSignature("POST", url, oauth, kConsumerSecret, kTokenSecret));
    // The closing quote must be the last character: the final pair is complete and no separator
    // trails it.
    EXPECT_EQ(seen.authorization.substr(seen.authorization.size() - 1), "\"");
    EXPECT_NE(seen.authorization.find(", oauth_signature=\""), std::string::npos);

    const auto file = seen.files.find("media_data[]");
    ASSERT_NE(file, seen.files.end());
    // The part's file name is the caller's name with "./" before it, not the full path in the
    // documents folder.
    EXPECT_EQ(file->second.filename, "./shot.png");
    EXPECT_EQ(file->second.content_type, "application/octet-stream");
    // Comparing whole strings also covers the length, so a file cut at its zero byte would fail
    // here.
    EXPECT_EQ(file->second.content, image);
    const auto status = seen.files.find("status");
    ASSERT_NE(status, seen.files.end());
    EXPECT_EQ(status->second.content, "Привіт світ");
}

TEST_F(OAuthOverHttps, TokenRequestsAreSignedWithTheRightKeys) {
    server_.server().Post("/oauth/request_token", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("oauth_token=rt&oauth_token_secret=rts&oauth_callback_confirmed=true", "text/plain");
    });
    server_.server().Post("/oauth/access_token", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("oauth_token=at&oauth_token_secret=ats", "text/plain");
    });
    server_.start();
    const std::string requestUrl = server_.baseUrl() + "/oauth/request_token";
    const std::string accessUrl = server_.baseUrl() + "/oauth/access_token";

    Answer request;
    // The request token comes first in the flow, so there is no token or token secret to give yet:
    // the signature rests on the consumer secret alone, and oauth_token must be absent.
    signer_.getRequestToken("c-key", "https://cb.example/done", requestUrl, kConsumerSecret, record(request));
    waitFor(request);
    Seen seen = lastSeen();
    EXPECT_EQ(request.response, "oauth_token=rt&oauth_token_secret=rts&oauth_callback_confirmed=true");
    EXPECT_TRUE(test::verifyOAuthSignature("POST", requestUrl, seen.params, kConsumerSecret, ""));
    EXPECT_EQ(valueOf(seen.params, "oauth_callback"), "https://cb.example/done");
    EXPECT_EQ(seen.params.count("oauth_token"), 0u);

    Answer access;
    // The "rts" given here is the secret that came with the request token. It takes part in the
    // key of this second signature, as the check below proves, while just the token and the
    // verifier are sent.
    signer_.getAccessToken("rt", "v-123", "rts", "c-key", kConsumerSecret, accessUrl, record(access));
    waitFor(access);
    seen = lastSeen();
    EXPECT_EQ(access.response, "oauth_token=at&oauth_token_secret=ats");
    EXPECT_TRUE(test::verifyOAuthSignature("POST", accessUrl, seen.params, kConsumerSecret, "rts"));
    EXPECT_EQ(valueOf(seen.params, "oauth_token"), "rt");
    EXPECT_EQ(valueOf(seen.params, "oauth_verifier"), "v-123");
    EXPECT_EQ(seen.body.find("oauth_token_secret"), std::string::npos);
}

TEST_F(OAuthOverHttps, AnErrorStatusIsAnAnswerNotAFailure) {
    server_.server().Post("/fails", [](const httplib::Request&, httplib::Response& response) {
        response.status = 500;
        response.set_content("oops", "text/plain");
    });
    server_.start();
    Answer answer;
    // The raw senders take no key or secret: the body "a=1" goes out as it is given.
    signer_.rawPostRequest(server_.baseUrl() + "/fails", "a=1", record(answer));
    waitFor(answer);
    // isError tells whether an HTTP answer came back at all. A 500 did come back, so the callback
    // gets the status and the body and has to judge them itself, and no network error is printed.
    EXPECT_FALSE(answer.isError);
    EXPECT_EQ(answer.status, 500);
    EXPECT_EQ(answer.response, "oops");
    EXPECT_FALSE(printed("Network error!"));
}

TEST_F(OAuthOverHttps, RequestsThatDoNotCompleteAreReportedAndPrinted) {
    MisbehavingServer closing(MisbehavingServer::Mode::closeAtOnce);
    MisbehavingServer silent(MisbehavingServer::Mode::neverAnswer);
    // A separate client with a short time-out keeps the wait for the silent server brief, without
    // shortening the time-out of the other cases.
    HttpClient impatient({300, testCertificates().caFile.string()});
    oAuth impatientSigner({&impatient, std::string("abcdef"), documents_, {}});

    // Each case names the client its request was sent on, because the answer comes only when that
    // very client is polled.
    struct Case {
        const char* name;
        std::function<void(OAuthCallback)> send;
        HttpClient* client;
    };
    const Case cases[] = {
        {"closed connection", [&](OAuthCallback cb) { signer_.rawPostRequest(closing.baseUrl() + "/x", "a=1", cb); },
         &client_},
        {"no answer within the time-out",
         [&](OAuthCallback cb) { impatientSigner.rawGetRequest(silent.baseUrl() + "/x?a=1", cb); }, &impatient},
        {"missing media file",
         [&](OAuthCallback cb) {
             signer_.makeRequestWithMedia(closing.baseUrl() + "/m", {}, "absent.png", "k", std::nullopt, "s",
                                          std::nullopt, "POST", cb);
         },
         &client_},
    };
    for (const Case& c : cases) {
        // Lines left by the case before would let printed() succeed without a new message.
        events_.clear();
        Answer answer;
        c.send(record(answer));
        ASSERT_TRUE(test::pollUntil([&] { c.client->poll(); }, [&] { return answer.done; })) << c.name;
        EXPECT_TRUE(answer.isError) << c.name;
        EXPECT_FALSE(answer.response.empty()) << c.name;
        // The 0 stands where the HTTP status would be, since no answer arrived, and the printed
        // reason is the same text the callback got.
        EXPECT_TRUE(printed("Network error! 0 " + answer.response)) << c.name;
    }
}

TEST_F(OAuthOverHttps, OnlyAPlainFileOfTheDocumentsFolderIsUploaded) {
    namespace fs = std::filesystem;
    const fs::path outside = test::makeTempDirectory("oskamir-outside");
    // The file exists and can be read, so a refusal must come from where it lies and not from a
    // failure to open it.
    std::ofstream(outside / "ca.key") << "secret key";
    std::ofstream(documents_ / "shot.png") << "png";
    fs::create_directory(documents_ / "sub");
    // An ordinary file inside the folder, yet refused below: a name may not lead into a subfolder.
    std::ofstream(documents_ / "sub" / "shot.png") << "png";
    // The name "link.png" looks harmless; it is the target outside the folder that makes it wrong,
    // so checking the text of the name would not be enough.
    fs::create_symlink(outside / "ca.key", documents_ / "link.png");
    // Opening a pipe for reading normally blocks until something opens it for writing, so a check
    // that simply opened the file would hang here.
    ASSERT_EQ(::mkfifo((documents_ / "pipe.png").c_str(), 0600), 0);
    server_.server().Post("/m", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("{}", "application/json");
    });
    server_.start();

    const std::string refused[] = {
        "../" + outside.filename().string() + "/ca.key",
        (outside / "ca.key").string(),
        "link.png",
        "pipe.png",
        "sub",
        "sub/shot.png",
        ".",
        "..",
        "",
    };
    for (const std::string& name : refused) {
        events_.clear();
        Answer answer;
        signer_.makeRequestWithMedia(server_.baseUrl() + "/m", {}, name, "k", std::nullopt, "s", std::nullopt, "POST",
                                     record(answer));
        waitFor(answer);
        // Each name fails with the same wording, whether it is a way out of the folder, a
        // directory or empty. The callback still runs, so the caller is not left waiting.
        EXPECT_TRUE(answer.isError) << name;
        EXPECT_EQ(answer.response, "the media file " + name + " cannot be read");
        EXPECT_TRUE(printed("Network error! 0 the media file")) << name;
    }
    // Checked once after the whole loop: an empty Seen means that not one of the refused uploads
    // was sent.
    EXPECT_TRUE(lastSeen().method.empty()) << "a refused name reached the server";

    // The counterpart to the refusals: the same call with a plain file goes through, so it was the
    // names that were refused and not the request as such.
    Answer plain;
    signer_.makeRequestWithMedia(server_.baseUrl() + "/m", {}, "shot.png", "k", std::nullopt, "s", std::nullopt,
                                 "POST", record(plain));
    waitFor(plain);
    EXPECT_FALSE(plain.isError) << plain.response;
    EXPECT_EQ(lastSeen().files.find("media_data[]")->second.content, "png");
    // TearDown removes just documents_, so this second folder has to be cleared here.
    fs::remove_all(outside);
}

TEST_F(OAuthOverHttps, AFailureWithoutCallbackOnlyPrints) {
    MisbehavingServer closing(MisbehavingServer::Mode::closeAtOnce);
    signer_.rawPostRequest(closing.baseUrl() + "/x", "a=1", nullptr);
    // With no callback there is no Answer to watch, so the test waits until the client has no
    // request pending.
    ASSERT_TRUE(test::pollUntil([&] { client_.poll(); }, [&] { return client_.pending() == 0; }));
    EXPECT_TRUE(printed("Network error!"));
}

TEST_F(OAuthOverHttps, CertificatesAndHostNamesAreVerified) {
    // "hi" is the content that must not reach a client that could not verify the server.
    server_.server().Get("/", [](const httplib::Request&, httplib::Response& response) { response.set_content("hi", "text/plain"); });
    server_.start();
    HttpClient systemTrust;  // without the test's authority the certificate is unknown
    // One case fails on the authority, the other on the name: client_ knows the authority, but
    // "localhost" is not the host the certificate was issued for. Either check alone must be
    // enough to stop the request.
    const std::pair<HttpClient*, std::string> cases[] = {
        {&systemTrust, server_.baseUrl() + "/"},
        {&client_, "https://localhost:" + std::to_string(server_.port()) + "/"},  // issued for 127.0.0.1
    };
    for (const auto& [client, url] : cases) {
        HttpResponse seen;
        bool done = false;
        // The client is used directly, without the signer, since the verification is its own work.
        client->send({"GET", url, {}, ""}, [&](const HttpResponse& r) { seen = r, done = true; });
        ASSERT_TRUE(test::pollUntil([&] { client->poll(); }, [&] { return done; })) << url;
        EXPECT_TRUE(seen.isError) << url;
        EXPECT_NE(seen.body, "hi");
    }
}

}  // namespace
}  // namespace osk::social
