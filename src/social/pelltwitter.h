// The microblog client: authorises one user through the service's three OAuth steps
// (request token, authorisation page in the web popup, access token), keeps the
// user's tokens in protected credential storage, posts status updates, follows
// accounts and opens the share dialog. It reports to one listener.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/sharedialog.h"
#include "platform/services/webpopup.h"
#include "platform/storage/credentialstore.h"
#include "social/oauth.h"

namespace osk::social {

// One report: "authorised", "deauthorised", "failed", "posted" or "followed"; with
// "posted" and "failed" from post() and follow(), the answer decoded as JSON, if it decodes.
struct TwitterEvent {
    std::string phase;
    std::optional<nlohmann::json> response;
};
using TwitterListener = std::function<void(const TwitterEvent&)>;

// What the client stands on; fromEngine() gathers the running game's.
struct TwitterPlatform {
    OAuthPlatform oauth;  // its documents directory is the client's too
    CredentialStore* credentials = nullptr;
    WebPopup* popup = nullptr;
    ShareDialog* share = nullptr;
    std::string apiHost;     // host[:port]
    std::string uploadHost;  // host[:port]
    std::string defaultCallbackUrl;
    ViewRect screen;  // the whole screen, in content units

    // From the settings `apiHost`, `uploadHost`, `callbackUrl` and `nonceKey`. Nothing
    // (and a line on stderr, once) when a host or the callback address is missing.
    static std::optional<TwitterPlatform> fromEngine();
};

class PellTwitter : public std::enable_shared_from_this<PellTwitter> {
    struct Passkey {};

public:
    // The token file an earlier run may have left in the documents directory.
    static constexpr const char* kTokenFile = "twitter.dat";

    // The client's `new`: sets the fields, then load(). Without a callback URL the
    // platform's default one is used.
    static std::shared_ptr<PellTwitter> create(TwitterPlatform platform, std::string consumerKey,
                                               std::string consumerSecret, TwitterListener listener = nullptr,
                                               std::optional<std::string> callbackUrl = std::nullopt);
    PellTwitter(Passkey, TwitterPlatform platform, std::string consumerKey, std::string consumerSecret,
                TwitterListener listener, std::optional<std::string> callbackUrl);

    void load();
    void save();
    bool isAuthorised() const { return accessToken_.has_value(); }
    void authorise();
    void deauthorise();
    void destroy() { deauthorise(); }
    // image: a file name in the documents directory.
    void post(const std::string& status, const std::optional<std::string>& image = std::nullopt);
    void follow(const std::string& screenName);
    void showPopup(const std::string& message, const std::string& link,
                   const std::optional<std::string>& image = std::nullopt,
                   const std::optional<std::filesystem::path>& baseDir = std::nullopt,
                   ShareListener listener = nullptr);

    // Pairs split at d1 (between key and value) and d2 (between pairs).
    static std::map<std::string, std::string> responseToTable(std::string text, const std::string& d1,
                                                              const std::string& d2);
    // The pieces after the first d: the text before it is never an item.
    static std::vector<std::string> responseToTable(std::string text, const std::string& d);

    const std::string& url() const { return url_; }
    const std::string& requestTokenURL() const { return requestTokenURL_; }
    const std::string& authorizeURL() const { return authorizeURL_; }
    const std::string& accessTokenURL() const { return accessTokenURL_; }
    const std::optional<std::string>& accessToken() const { return accessToken_; }
    const std::optional<std::string>& accessTokenSecret() const { return accessTokenSecret_; }
    const std::optional<std::string>& userID() const { return userID_; }
    const std::optional<std::string>& screenName() const { return screenName_; }
    std::string statusUpdateURL() const;
    std::string statusUpdateWithMediaURL() const;
    std::string followURL() const;

private:
    void report(TwitterEvent event) const;
    void onRequestToken(const std::string& response);
    bool onPopupUrl(const std::string& address, const std::string& requestTokenSecret);
    void onAccessToken(const std::string& response);
    void onPostResponse(bool isError, const std::string& response, long status);
    void onFollowResponse(bool isError, const std::string& response, long status);

    TwitterPlatform platform_;
    oAuth signer_;
    std::string consumerKey_;
    std::string consumerSecret_;
    TwitterListener listener_;
    std::string url_;
    std::string requestTokenURL_;
    std::string authorizeURL_;
    std::string accessTokenURL_;
    std::optional<std::string> accessToken_;
    std::optional<std::string> accessTokenSecret_;
    std::optional<std::string> userID_;
    std::optional<std::string> screenName_;
    std::string apiVersion_ = "1.1";  // as written into the paths of status update and follow
};

}  // namespace osk::social
