/*
 * Plays the OAuth token endpoints and the posting endpoints of a microblog service on the loopback
 * HTTPS server. Each handler records the request with the verdict on its signature, then sends a
 * prepared answer. A bad signature does not change that answer, so a test has to look at the
 * recorded requests. Handlers run on server threads, and mutex_ guards the records and the
 * replaceable answers.
 */
#include "support/microblogservice.h"

namespace osk::test {

MicroblogService::MicroblogService() {
    requestTokenBody_ = std::string("oauth_token=") + kRequestToken + "&oauth_token_secret=" + kRequestSecret +
                        "&oauth_callback_confirmed=true";
    auto& s = server_.server();
    s.Post("/oauth/request_token", [this](const httplib::Request& request, httplib::Response& response) {
        record(request, "", false);
        std::lock_guard lock(mutex_);
        // record() locks mutex_ itself, so the handler takes the lock only after that call has
        // returned.
        response.set_content(requestTokenBody_, "text/plain");
    });
    s.Post("/oauth/access_token", [this](const httplib::Request& request, httplib::Response& response) {
        // Each step is signed with the secret handed out before it: the request secret here, the
        // access secret for updates.
        record(request, kRequestSecret, false);
        response.set_content(std::string("oauth_token=") + kAccessToken + "&oauth_token_secret=" + kAccessSecret +
                                 "&user_id=42&screen_name=pell",
                             "text/plain");
    });
    const auto update = [this](bool multipart) {
        return [this, multipart](const httplib::Request& request, httplib::Response& response) {
            record(request, kAccessSecret, multipart);
            std::lock_guard lock(mutex_);
            response.status = updateStatus_;
            response.set_content(updateBody_, "application/json");
        };
    };
    s.Post("/1.1/statuses/update.json", update(false));
    s.Post("/1/statuses/update_with_media.json", update(true));
    s.Post("/1.1/friendships/create.json", update(false));
    // Comes last, so the routes are registered before the first request can arrive.
    server_.start();
}

void MicroblogService::record(const httplib::Request& request, const std::string& tokenSecret, bool multipart) {
    // A multipart body is not part of an OAuth signature, so those parameters come from the header
    // alone; otherwise the request's own parameters are checked.
    Request seen{request.path, multipart ? parseAuthorizationHeader(request.get_header_value("Authorization"))
                                         : request.params,
                 false, request.files};
    // The signed URL is built from host(), not from the loopback address that was really called.
    seen.signatureValid =
        verifyOAuthSignature("POST", "https://" + host() + request.path, seen.params, kConsumerSecret, tokenSecret);
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(seen));
}

void MicroblogService::answerUpdatesWith(int status, std::string body) {
    std::lock_guard lock(mutex_);
    updateStatus_ = status;
    updateBody_ = std::move(body);
}

void MicroblogService::answerRequestTokenWith(std::string body) {
    std::lock_guard lock(mutex_);
    requestTokenBody_ = std::move(body);
}

// Returns a copy, which stays valid while handlers go on recording.
std::vector<MicroblogService::Request> MicroblogService::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t MicroblogService::count(const std::string& path) const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const Request& r : requests_) n += r.path == path;
    return n;
}

}  // namespace osk::test
