// The asynchronous HTTP client: requests start at once and never block; poll() runs
// the transfers once a frame and delivers each answer to its callback on the calling
// (main) thread. TLS peers and host names are always verified. A request other than a
// GET goes out at most once: on a connection of its own, never resent on a new one.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/multipart.h"

namespace osk {

class Settings;

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    HttpHeaders headers;
    std::string body;
};

struct HttpResponse {
    // The request did not complete: no connection, a dropped connection, a TLS
    // failure or the time-out. Any answer from the server, 500 included, is no error.
    bool isError = false;
    long status = 0;   // the HTTP status; 0 without an answer
    std::string body;  // the answer's body; with isError, the reason of the failure
    HttpHeaders headers;
};

using HttpCallback = std::function<void(const HttpResponse&)>;

struct HttpOptions {
    long timeoutMs = 30000;  // the whole request, connection included
    std::string caBundle;    // a PEM file of trusted authorities; empty: the system's
    // The most an answer may bring, its body and its headers each: far above any answer
    // of the services the game talks to. A larger answer fails the request.
    std::size_t maxAnswerBytes = 4 * 1024 * 1024;

    // From the settings `httpTimeoutMs` and `caBundle`; defaults where they are missing.
    static HttpOptions fromSettings(const Settings& settings);
};

class HttpClient {
public:
    explicit HttpClient(HttpOptions options = {});
    // Drops every outstanding request; their callbacks never run.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts the request; the answer arrives through onDone from a later poll().
    void send(HttpRequest request, HttpCallback onDone);
    // A request that cannot even start (for example its body could not be made): its
    // failure is delivered like any other answer, from the next poll().
    void fail(std::string reason, HttpCallback onDone);
    // Moves every transfer on as far as it can go without waiting, then delivers the
    // answers that are complete. A callback may send new requests.
    void poll();
    std::size_t pending() const { return transfers_.size() + failures_.size(); }

private:
    struct Transfer;

    HttpOptions options_;
    void* multi_ = nullptr;  // CURLM*
    std::map<void*, std::unique_ptr<Transfer>> transfers_;  // by CURL* handle
    std::vector<std::pair<HttpResponse, HttpCallback>> failures_;
};

// The address without its query and fragment: what an event line may show, since
// a query can carry tokens.
std::string urlWithoutQuery(const std::string& url);

// RFC 3986 percent-encoding, byte by byte: letters, digits and "-._~" stay, every
// other byte becomes "%" and two upper-case hexadecimal digits (a blank "%20").
std::string percentEncode(const std::string& text);

// Whether the address is a web page (http or https): pages from settings are opened in
// the browser, which would open any other scheme as well.
bool isWebAddress(const std::string& url);

}  // namespace osk
