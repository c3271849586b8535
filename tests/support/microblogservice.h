// Test support: the loopback HTTPS server playing the microblog service. It checks
// every signature with the secrets it handed out and remembers what it was sent.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "support/loopbackhttps.h"

namespace osk::test {

class MicroblogService {
public:
    static constexpr const char* kConsumerKey = "consumer-key-22";
    static constexpr const char* kConsumerSecret = "consumer-secret/40";
    static constexpr const char* kRequestToken = "req-token-1";
    static constexpr const char* kRequestSecret = "req-secret-1";
    static constexpr const char* kAccessToken = "acc-token-1";
    static constexpr const char* kAccessSecret = "acc-secret-1";
    static constexpr const char* kVerifier = "verifier-1";

    struct Request {
        std::string path;
        Params params;             // the form or query pairs, or the Authorization pairs of a multipart POST
        bool signatureValid = false;
        httplib::MultipartFormDataMap files;
    };

    MicroblogService();
    std::string host() const { return "127.0.0.1:" + std::to_string(server_.port()); }

    // The status and body of the next status-update answers (200 and a JSON object by default).
    void answerUpdatesWith(int status, std::string body);
    // The request-token answer's body.
    void answerRequestTokenWith(std::string body);

    std::vector<Request> requests() const;
    std::size_t count(const std::string& path) const;

private:
    void record(const httplib::Request& request, const std::string& tokenSecret, bool multipart);

    LoopbackHttpsServer server_;
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    int updateStatus_ = 200;
    std::string updateBody_ = "{\"id\":7}";
    std::string requestTokenBody_;
};

}  // namespace osk::test
