// Test support: a real HTTPS server on 127.0.0.1 with a certificate authority made
// at test time, servers that misbehave, and an OAuth signature check written apart
// from the game's signer.
#pragma once

// TLS support comes with the library's pkg-config flags (CPPHTTPLIB_OPENSSL_SUPPORT).
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace osk::test {

// A throwaway CA and a certificate for 127.0.0.1 that it signed; made once a process.
struct TestCertificates {
    std::filesystem::path caFile, certFile, keyFile;
};
const TestCertificates& testCertificates();

// An HTTPS server on a free port of 127.0.0.1. Register handlers on server(), then start().
class LoopbackHttpsServer {
public:
    LoopbackHttpsServer();
    ~LoopbackHttpsServer();
    httplib::Server& server() { return *server_; }
    void start();
    std::string baseUrl() const { return "https://127.0.0.1:" + std::to_string(port_); }
    int port() const { return port_; }

private:
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
};

// A TCP listener on 127.0.0.1 that either drops every connection at once or takes
// connections and never says a word.
class MisbehavingServer {
public:
    enum class Mode { closeAtOnce, neverAnswer };
    explicit MisbehavingServer(Mode mode);
    ~MisbehavingServer();
    std::string baseUrl() const { return "https://127.0.0.1:" + std::to_string(port_); }

private:
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// A plain-HTTP listener on 127.0.0.1 that answers every GET "200 ok" and keeps the
// connection open for the next request, but reads any other request in full and then
// drops its connection without a word, as a service dying mid-request would. It
// counts the requests that reached it, by method.
class DroppingServer {
public:
    DroppingServer();
    ~DroppingServer();
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int received(const std::string& method) const;
    int connections() const;

private:
    void serve();

    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, int> received_;
    int connections_ = 0;
    std::thread thread_;
};

using Params = std::multimap<std::string, std::string>;

// The pairs of an "Authorization: OAuth ..." header, decoded.
Params parseAuthorizationHeader(const std::string& header);

// Checks params' oauth_signature against the request as a service would recompute it.
bool verifyOAuthSignature(const std::string& method, const std::string& url, const Params& params,
                          const std::string& consumerSecret, const std::string& tokenSecret);

// A new empty directory of this process under /tmp.
std::filesystem::path makeTempDirectory(const std::string& prefix);

// Calls poll until done() or the bound passes; returns done().
bool pollUntil(const std::function<void()>& poll, const std::function<bool()>& done,
               std::chrono::milliseconds bound = std::chrono::seconds(20));

}  // namespace osk::test
