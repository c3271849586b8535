#include "platform/net/httpclient.h"

#include <vector>

#include "platform/net/curlapi.h"
#include "platform/runtime/eventlog.h"

namespace osk {

namespace {

// Where libcurl's callbacks put an answer, up to the cap.
struct AnswerSink {
    HttpResponse* response = nullptr;
    std::size_t maxBytes = 0;
    std::size_t headerBytes = 0;
    bool tooLarge = false;

    // Whether `more` bytes still fit beside `held`; past the cap the transfer stops.
    bool fits(std::size_t held, std::size_t more) {
        if (more <= maxBytes && held <= maxBytes - more) return true;
        tooLarge = true;
        return false;
    }
};

}  // namespace

struct HttpClient::Transfer {
    CURL* handle = nullptr;
    curl_slist* headerList = nullptr;
    HttpRequest request;
    HttpCallback onDone;
    HttpResponse response;
    AnswerSink sink{&response};
    char error[CURL_ERROR_SIZE] = {};

    // A transfer holds a handle or a list only once libcurl is loaded.
    ~Transfer() {
        if (headerList) curlApi()->slist_free_all(headerList);
        if (handle) curlApi()->easy_cleanup(handle);
    }
};

namespace {

// Returning fewer bytes than were given ends the transfer with a write error.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto& sink = *static_cast<AnswerSink*>(user);
    if (!sink.fits(sink.response->body.size(), size * count)) return 0;
    sink.response->body.append(data, size * count);
    return size * count;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto& sink = *static_cast<AnswerSink*>(user);
    if (!sink.fits(sink.headerBytes, size * count)) return 0;
    sink.headerBytes += size * count;
    auto& response = *sink.response;
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
        response.headers.clear();  // a new answer (after "100 Continue"): its headers only
    } else if (const auto colon = line.find(':'); colon != std::string::npos) {
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(" \t"));
        response.headers.emplace_back(line.substr(0, colon), value);
    }
    return size * count;
}

}  // namespace

std::string urlWithoutQuery(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

bool isWebAddress(const std::string& url) { return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0; }

std::string percentEncode(const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0f];
        }
    }
    return out;
}

// libcurl and the multi handle come with the first request.
HttpClient::HttpClient(HttpOptions options) : options_(std::move(options)) {}

HttpClient::~HttpClient() {
    if (!multi_) return;
    const CurlApi& curl = *curlApi();
    for (auto& [handle, transfer] : transfers_) curl.multi_remove_handle(multi_, handle);
    transfers_.clear();
    curl.multi_cleanup(multi_);
}

void HttpClient::send(HttpRequest request, HttpCallback onDone) {
    emitEvent("http", request.method + " " + urlWithoutQuery(request.url));

    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->onDone = std::move(onDone);
    transfer->sink.maxBytes = options_.maxAnswerBytes;
    const CurlApi* api = curlApi();
    if (api && !multi_) multi_ = api->multi_init();
    CURL* handle = api && multi_ ? api->easy_init() : nullptr;
    if (!handle) {
        fail("the HTTP client could not start a transfer", std::move(transfer->onDone));
        return;
    }
    transfer->handle = handle;
    const HttpRequest& r = transfer->request;
    const CurlApi& curl = *api;

    curl.easy_setopt(handle, CURLOPT_URL, r.url.c_str());
    curl.easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(handle, CURLOPT_TIMEOUT_MS, options_.timeoutMs);
    curl.easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, options_.timeoutMs);
    curl.easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options_.caBundle.empty()) curl.easy_setopt(handle, CURLOPT_CAINFO, options_.caBundle.c_str());
    curl.easy_setopt(handle, CURLOPT_ERRORBUFFER, transfer->error);
    curl.easy_setopt(handle, CURLOPT_WRITEFUNCTION, onBody);
    curl.easy_setopt(handle, CURLOPT_WRITEDATA, &transfer->sink);
    curl.easy_setopt(handle, CURLOPT_HEADERFUNCTION, onHeader);
    curl.easy_setopt(handle, CURLOPT_HEADERDATA, &transfer->sink);

    if (r.method == "GET") {
        curl.easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    } else {
        // A request that changes something is sent once. libcurl sends a request again,
        // unasked, on a new connection when a kept-alive one dies before any answer
        // byte: the service could then act twice. A connection of its own, closed after
        // it, leaves nothing to resend on.
        curl.easy_setopt(handle, CURLOPT_FRESH_CONNECT, 1L);
        curl.easy_setopt(handle, CURLOPT_FORBID_REUSE, 1L);
        if (r.method != "POST") curl.easy_setopt(handle, CURLOPT_CUSTOMREQUEST, r.method.c_str());
        curl.easy_setopt(handle, CURLOPT_POST, 1L);
        curl.easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        curl.easy_setopt(handle, CURLOPT_POSTFIELDS, r.body.data());  // the transfer keeps the body alive
    }

    for (const auto& [name, value] : r.headers) {
        transfer->headerList = curl.slist_append(transfer->headerList, (name + ": " + value).c_str());
    }
    // No "Expect: 100-continue" round trip: it only delays the body.
    transfer->headerList = curl.slist_append(transfer->headerList, "Expect:");
    curl.easy_setopt(handle, CURLOPT_HTTPHEADER, transfer->headerList);

    if (curl.multi_add_handle(multi_, handle) != CURLM_OK) {
        fail("the HTTP client could not start a transfer", std::move(transfer->onDone));
        return;
    }
    transfers_.emplace(handle, std::move(transfer));
}

void HttpClient::fail(std::string reason, HttpCallback onDone) {
    HttpResponse response;
    response.isError = true;
    response.body = std::move(reason);
    failures_.emplace_back(std::move(response), std::move(onDone));
}

void HttpClient::poll() {
    if (transfers_.empty() && failures_.empty()) return;
    auto failures = std::move(failures_);
    failures_.clear();

    std::vector<std::unique_ptr<Transfer>> done;
    const CurlApi* curl = multi_ ? curlApi() : nullptr;  // no multi handle, no transfer
    int running = 0;
    if (!transfers_.empty()) curl->multi_perform(multi_, &running);
    int queued = 0;
    while (CURLMsg* message = curl ? curl->multi_info_read(multi_, &queued) : nullptr) {
        if (message->msg != CURLMSG_DONE) continue;
        // The message is gone once its handle leaves the multi handle: read it first.
        const CURLcode result = message->data.result;
        auto found = transfers_.find(message->easy_handle);
        if (found == transfers_.end()) continue;
        std::unique_ptr<Transfer> transfer = std::move(found->second);
        transfers_.erase(found);
        curl->multi_remove_handle(multi_, transfer->handle);

        HttpResponse& response = transfer->response;
        curl->easy_getinfo(transfer->handle, CURLINFO_RESPONSE_CODE, &response.status);
        if (transfer->sink.tooLarge || result != CURLE_OK) {
            // What arrived of an answer that did not complete is no answer.
            response.isError = true;
            response.headers.clear();
            response.body = transfer->sink.tooLarge
                                ? "the answer is larger than " + std::to_string(transfer->sink.maxBytes) + " bytes"
                                : transfer->error[0] ? transfer->error : curl->easy_strerror(result);
        }
        done.push_back(std::move(transfer));
    }
    // Answers go out after the bookkeeping, so a callback may start new requests.
    for (auto& [response, onDone] : failures) {
        if (onDone) onDone(response);
    }
    for (auto& transfer : done) {
        if (transfer->onDone) transfer->onDone(transfer->response);
    }
}

}  // namespace osk
