#include "support/loopbackhttps.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <curl/curl.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace osk::test {
namespace {

// A non-zero status is thrown with the command text, so certificate setup stops at the first step
// that fails.
void run(const std::string& command) {
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) throw std::runtime_error("failed: " + command);
}

// Leaves only letters, digits and "-._~" bare, which is the encoding OAuth 1.0 signs: "a b&c"
// becomes "a%20b%26c".
std::string escape(const std::string& text) {
    char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    std::string out = escaped;
    curl_free(escaped);
    return out;
}

// The length comes from curl, so a decoded zero byte does not cut the text short. A "+" stays a
// plus and does not become a space.
std::string unescape(const std::string& text) {
    int length = 0;
    char* raw = curl_easy_unescape(nullptr, text.data(), static_cast<int>(text.size()), &length);
    std::string out(raw, static_cast<std::size_t>(length));
    curl_free(raw);
    return out;
}

int listenOnLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0) {
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    // Port 0 let the kernel choose, so the real number has to be read back from the bound socket.
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

// The static is initialised once even when several threads call at the same time. If a step
// throws, it stays uninitialised and the next call starts over in a new directory.
const TestCertificates& testCertificates() {
    static const TestCertificates certificates = [] {
        // mkdtemp writes the final name over the X's, so this must be a writable array.
        char pattern[] = "/tmp/oskamir-tls-XXXXXX";
        const std::filesystem::path dir = ::mkdtemp(pattern);
        TestCertificates c{dir / "ca.pem", dir / "server.pem", dir / "server.key"};
        const std::string d = dir.string();
        // -nodes leaves the key unencrypted; otherwise openssl would ask for a passphrase.
        run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=oskamir-test-ca -keyout " + d +
            "/ca.key -out " + c.caFile.string());
        run("openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj /CN=127.0.0.1 -keyout " + c.keyFile.string() + " -out " + d +
            "/server.csr");
        run("printf 'subjectAltName=IP:127.0.0.1\\nbasicConstraints=CA:FALSE\\n' > " + d + "/ext.cnf");
        run("openssl x509 -req -days 2 -in " + d + "/server.csr -CA " + c.caFile.string() + " -CAkey " + d +
            "/ca.key -CAcreateserial -extfile " + d + "/ext.cnf -out " + c.certFile.string());
        return c;
    }();
    return certificates;
}

LoopbackHttpsServer::LoopbackHttpsServer() {
    const TestCertificates& c = testCertificates();
    server_ = std::make_unique<httplib::SSLServer>(c.certFile.c_str(), c.keyFile.c_str());
    if (!server_->is_valid()) throw std::runtime_error("the test server cannot load its certificate");
}

// Binding comes before the thread starts, so port_ is set before anything is served and baseUrl()
// is usable once this returns.
void LoopbackHttpsServer::start() {
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() only reaches a server that is already listening.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackHttpsServer::~LoopbackHttpsServer() {
    server_->stop();
    // Not joinable when start() was never called.
    if (thread_.joinable()) thread_.join();
}

MisbehavingServer::MisbehavingServer(Mode mode) {
    listener_ = listenOnLoopback(port_);
    // Never accepting leaves the connection waiting in the backlog: no byte ever comes.
    if (mode == Mode::closeAtOnce) {
        thread_ = std::thread([fd = listener_] {
            for (;;) {
                const int connection = ::accept(fd, nullptr, nullptr);
                if (connection < 0) return;  // the listener was shut down
                ::close(connection);
            }
        });
    }
}

MisbehavingServer::~MisbehavingServer() {
    ::shutdown(listener_, SHUT_RDWR);
    // The shutdown makes the blocked accept() fail, which ends the loop. Closing waits for the
    // join, so the descriptor number cannot be reused while the thread still holds it. In
    // neverAnswer mode there is no thread to join.
    if (thread_.joinable()) thread_.join();
    ::close(listener_);
}

DroppingServer::DroppingServer() {
    listener_ = listenOnLoopback(port_);
    if (::pipe(wake_) != 0) throw std::runtime_error("cannot make a pipe");
    thread_ = std::thread([this] { serve(); });
}

// One byte in the pipe wakes poll() in serve(), which has no timeout and could otherwise sleep
// forever.
DroppingServer::~DroppingServer() {
    const char stop = 0;
    (void)!::write(wake_[1], &stop, 1);
    if (thread_.joinable()) thread_.join();
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

int DroppingServer::received(const std::string& method) const {
    std::lock_guard lock(mutex_);
    const auto found = received_.find(method);
    return found == received_.end() ? 0 : found->second;
}

// A connection reused for several requests counts once, and one refused over the limit is not
// counted.
int DroppingServer::connections() const {
    std::lock_guard lock(mutex_);
    return connections_;
}

// Only this thread touches the open connections; the mutex covers just the counters that tests
// read meanwhile.
void DroppingServer::serve() {
    struct Connection {
        int fd;
        std::string pending;  // bytes of requests not yet complete
    };
    std::vector<Connection> open;
    constexpr std::size_t kMostConnections = 16;  // a test makes a handful
    for (;;) {
        // Rebuilt on each pass: slot 0 is the wake pipe, slot 1 the listener, and open[i] sits in
        // slot i + 2.
        std::vector<pollfd> watched{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        for (const Connection& c : open) watched.push_back({c.fd, POLLIN, 0});
        if (::poll(watched.data(), watched.size(), -1) < 0) continue;
        if (watched[0].revents) break;
        if (watched[1].revents & POLLIN) {
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd >= 0 && open.size() >= kMostConnections) {
                ::close(fd);
            } else if (fd >= 0) {
                open.push_back({fd, {}});
                std::lock_guard lock(mutex_);
                ++connections_;
            }
        }
        // Bounded by watched, not open: a connection accepted in this pass has no slot yet and
        // waits for the next one.
        for (std::size_t i = 2; i < watched.size(); ++i) {
            if (!watched[i].revents) continue;
            Connection& c = open[i - 2];
            char buffer[4096];
            const ssize_t n = ::read(c.fd, buffer, sizeof buffer);
            // Zero means the client closed its end, a negative count that the read failed.
            bool drop = n <= 0;
            if (n > 0) c.pending.append(buffer, static_cast<std::size_t>(n));
            // Every complete request in what has arrived: the head, then a body of Content-Length.
            for (std::size_t end; !drop && (end = c.pending.find("\r\n\r\n")) != std::string::npos;) {
                std::string head = c.pending.substr(0, end);
                // Header names match in any case; the method is taken from the unchanged bytes
                // below.
                std::transform(head.begin(), head.end(), head.begin(), [](unsigned char ch) { return std::tolower(ch); });
                std::size_t length = 0;
                if (const auto at = head.find("\r\ncontent-length:"); at != std::string::npos)
                    length = std::strtoul(head.c_str() + at + 17, nullptr, 10);
                // The body is still on its way, so the bytes stay pending. A 60-byte head with
                // Content-Length 5 needs 60 + 4 + 5 = 69 bytes.
                if (c.pending.size() < end + 4 + length) break;
                const std::string method = c.pending.substr(0, c.pending.find(' '));
                c.pending.erase(0, end + 4 + length);
                {
                    std::lock_guard lock(mutex_);
                    ++received_[method];
                }
                if (method == "GET") {
                    const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Type: text/plain\r\n\r\nok";
                    (void)!::write(c.fd, answer.data(), answer.size());
                } else {
                    // Also ends the request loop, so anything sent behind this request is neither
                    // counted nor answered.
                    drop = true;
                }
            }
            if (drop) {
                ::close(c.fd);
                // Only marked here, since erasing inside the loop would shift open against
                // watched.
                c.fd = -1;
            }
        }
        open.erase(std::remove_if(open.begin(), open.end(), [](const Connection& c) { return c.fd < 0; }), open.end());
    }
    for (const Connection& c : open) ::close(c.fd);
}

// OAuth a="1", b="x%20y" gives a = 1 and b = "x y". Another scheme gives no pairs, and a pair cut
// off at the end is dropped while the earlier ones stay.
Params parseAuthorizationHeader(const std::string& header) {
    Params params;
    if (header.rfind("OAuth ", 0) != 0) return params;
    std::size_t at = 6;
    while (at < header.size()) {
        const std::size_t equals = header.find("=\"", at);
        const std::size_t close = header.find('"', equals + 2);
        if (equals == std::string::npos || close == std::string::npos) break;
        params.emplace(unescape(header.substr(at, equals - at)), unescape(header.substr(equals + 2, close - equals - 2)));
        at = close + 1;
        if (header.compare(at, 2, ", ") == 0) at += 2;
    }
    return params;
}

bool verifyOAuthSignature(const std::string& method, const std::string& url, const Params& params,
                          const std::string& consumerSecret, const std::string& tokenSecret) {
    const auto signature = params.find("oauth_signature");
    if (signature == params.end()) return false;
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& [name, value] : params) {
        if (name != "oauth_signature") pairs.emplace_back(escape(name), escape(value));
    }
    // Sorted after encoding, because OAuth orders the encoded names and then the encoded values.
    std::sort(pairs.begin(), pairs.end());
    std::string normalized;
    for (const auto& [name, value] : pairs) normalized += (normalized.empty() ? "" : "&") + name + "=" + value;
    // The pairs are encoded a second time here: a=1&b=x%20y turns into a%3D1%26b%3Dx%2520y.
    const std::string base = method + "&" + escape(url) + "&" + escape(normalized);
    const std::string key = escape(consumerSecret) + "&" + escape(tokenSecret);

    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(base.data()),
         base.size(), digest, &digestLength);
    // A SHA-1 digest of 20 bytes makes 28 base64 characters and a terminator, well within 64.
    unsigned char encoded[64] = {};
    EVP_EncodeBlock(encoded, digest, static_cast<int>(digestLength));
    return signature->second == reinterpret_cast<const char*>(encoded);
}

std::filesystem::path makeTempDirectory(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
    return pattern;
}

// done() is asked before the first poll, and once more at the end so that success in the last poll
// counts. The bound is checked only between polls, so a slow poll can overrun it.
bool pollUntil(const std::function<void()>& poll, const std::function<bool()>& done,
               std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

}  // namespace osk::test
