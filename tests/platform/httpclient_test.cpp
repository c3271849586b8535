// The HTTP client against loopback servers of the test's own: a request that changes
// something reaches the server once even when its connection dies, and an answer
// larger than the cap fails the request.
#include "platform/net/httpclient.h"

#include <gtest/gtest.h>

#include "support/loopbackhttps.h"

namespace osk {
namespace {

// Drives an HttpClient through whole request and answer exchanges and checks what the caller gets
// back against what the server saw. A request goes out through one helper that keeps polling the
// client until the callback has stored the answer, so each exchange ends before the next begins.
// The first test counts connections and arrivals on a server that drops updates; the second serves
// answers just at and beyond the size cap.
HttpResponse sendAndWait(HttpClient& client, HttpRequest request) {
    HttpResponse seen;
    bool done = false;
    client.send(std::move(request), [&](const HttpResponse& response) { seen = response, done = true; });
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value;
    // without an answer the caller gets a default HttpResponse.
    EXPECT_TRUE(test::pollUntil([&] { client.poll(); }, [&] { return done; })) << "no answer";
    return seen;
}

TEST(HttpClient, ARequestThatChangesSomethingIsNotResentWhenItsConnectionDies) {
    // A new server and client for each method, so the counts start afresh and no connection
    // carries over.
    for (const char* method : {"POST", "PUT", "DELETE"}) {
        test::DroppingServer server;
        HttpClient client({5000, ""});
        // Two GETs leave a kept-alive connection that a later request could reuse.
        for (int i = 0; i < 2; ++i) {
            const HttpResponse get = sendAndWait(client, {"GET", server.baseUrl() + "/home", {}, ""});
            EXPECT_FALSE(get.isError) << get.body;
            EXPECT_EQ(get.body, "ok");
        }
        // Proves that the connection is really reused. If each GET opened its own, the update
        // might not meet a kept-alive connection and the test would prove nothing.
        EXPECT_EQ(server.connections(), 1) << "GETs share their connection";

        const HttpResponse update =
            sendAndWait(client, {method, server.baseUrl() + "/update", {{"Content-Type", "text/plain"}}, "status=hi"});
        EXPECT_TRUE(update.isError) << method;
        EXPECT_EQ(update.status, 0) << method;
        EXPECT_EQ(server.received(method), 1) << method << " reached the server more than once";
    }
}

TEST(HttpClient, AnAnswerBeyondTheCapFailsTheRequest) {
    // Taken from the default options, so the sizes below follow the cap when it changes.
    const std::size_t cap = HttpOptions{}.maxAnswerBytes;
    ASSERT_GE(cap, 1024u * 1024u);  // far above any answer of the services
    ASSERT_LE(cap, 16u * 1024u * 1024u);

    test::LoopbackHttpsServer server;
    auto& s = server.server();
    const auto body = [](std::size_t size) {
        return [size](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(size, 'a'), "text/plain");
        };
    };
    s.Get("/at-cap", body(cap));
    s.Get("/over-cap", body(cap + 1));
    // No length announced: the cap holds while the answer streams in.
    s.Get("/streamed-over-cap", [cap](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("text/plain", [cap](std::size_t offset, httplib::DataSink& sink) {
            const std::string piece(64 * 1024, 'b');
            // The offset is what has been sent so far. With a cap of 1 MiB, offset 1048576 is not
            // yet beyond it, so a 17th piece goes out before the end.
            if (offset > cap) {
                sink.done();
            } else {
                sink.write(piece.data(), piece.size());
            }
            return true;
        });
    });
    s.Get("/headers-over-cap", [cap](const httplib::Request&, httplib::Response& response) {
        const std::string value(64 * 1024, 'h');
        // For a cap of 1 MiB this sets 17 headers of 64 KiB, and the small body leaves only the
        // headers to fail the request.
        for (std::size_t i = 0; i * value.size() <= cap; ++i) response.set_header("X-Filler-" + std::to_string(i), value);
        response.set_content("small", "text/plain");
    });
    server.start();

    struct Case {
        const char* path;
        bool fails;
    };
    const Case cases[] = {
        {"/at-cap", false},
        {"/over-cap", true},
        {"/streamed-over-cap", true},
        {"/headers-over-cap", true},
    };
    HttpClient client({5000, test::testCertificates().caFile.string()});
    for (const Case& c : cases) {
        const HttpResponse response = sendAndWait(client, {"GET", server.baseUrl() + c.path, {}, ""});
        EXPECT_EQ(response.isError, c.fails) << c.path;
        if (c.fails) {
            // The cap is at least 1 MiB, so a cut-off answer passed on as the body would show
            // here.
            EXPECT_LT(response.body.size(), 1024u) << c.path << ": the reason, not the answer";
            EXPECT_TRUE(response.headers.empty()) << c.path;
        } else {
            EXPECT_EQ(response.body.size(), cap) << c.path;
        }
    }
}

}  // namespace
}  // namespace osk
