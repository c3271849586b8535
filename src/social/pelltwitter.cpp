/*
 * Signs a user in to the microblog service and then posts and follows with the user's token.
 * authorise fetches a request token, onRequestToken shows the service's page in a popup,
 * onPopupUrl waits there for the callback address, and onAccessToken keeps and saves the tokens
 * that come back. Outcomes reach the listener as named events. The pending callbacks of these
 * requests each hold a shared pointer to the client, so it outlives its last owner until they are
 * released.
 */
#include "social/pelltwitter.h"

#include "platform/storage/jsonread.h"
#include "platform/storage/storage.h"

namespace osk::social {
namespace {

// The first non-empty run of characters other than "&" that follows marker.
std::optional<std::string> valueAfter(const std::string& text, const std::string& marker) {
    // An empty value does not end the search: in "oauth_token=&x=1&oauth_token=ab" the first match
    // is skipped and "ab" returned. The "=" in the marker keeps "oauth_token=" from matching
    // inside "oauth_token_secret=".
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
        const std::size_t start = at + marker.size();
        const std::size_t end = std::min(text.find('&', start), text.size());
        if (end > start) return text.substr(start, end - start);
    }
    return std::nullopt;
}

std::optional<std::string> entry(const std::map<std::string, std::string>& table, const std::string& key) {
    const auto found = table.find(key);
    if (found == table.end()) return std::nullopt;
    return found->second;
}

// A member of another type counts as absent, so get is not called on a value it would throw for.
std::optional<std::string> stringMember(const nlohmann::json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

std::optional<nlohmann::json> decoded(const std::string& response) {
    if (response.empty()) return std::nullopt;
    return parseJson(response);
}

// An answer that came back with an error status did not do what was asked.
bool succeeded(bool isError, long status) { return !isError && status < 400; }

}  // namespace

std::shared_ptr<PellTwitter> PellTwitter::create(TwitterPlatform platform, std::string consumerKey,
                                                 std::string consumerSecret, TwitterListener listener,
                                                 std::optional<std::string> callbackUrl) {
    // The request methods call shared_from_this, which works only on an object already owned by a
    // shared_ptr. Loading follows at once, so the caller receives a client that has its stored
    // tokens.
    auto client = std::make_shared<PellTwitter>(Passkey{}, std::move(platform), std::move(consumerKey),
                                                std::move(consumerSecret), std::move(listener), std::move(callbackUrl));
    client->load();
    return client;
}

// The initialisers read platform_, not the parameter, which has been moved from. Members are
// initialised in the order of their declaration, so platform_ has to be declared before signer_
// and the URLs.
PellTwitter::PellTwitter(Passkey, TwitterPlatform platform, std::string consumerKey, std::string consumerSecret,
                         TwitterListener listener, std::optional<std::string> callbackUrl)
    : platform_(std::move(platform)),
      signer_(platform_.oauth),
      consumerKey_(std::move(consumerKey)),
      consumerSecret_(std::move(consumerSecret)),
      listener_(std::move(listener)),
      url_(callbackUrl.value_or(platform_.defaultCallbackUrl)),
      requestTokenURL_("https://" + platform_.apiHost + "/oauth/request_token"),
      authorizeURL_("https://" + platform_.apiHost + "/oauth/authorize"),
      accessTokenURL_("https://" + platform_.apiHost + "/oauth/access_token") {}

std::string PellTwitter::statusUpdateURL() const {
    return "https://" + platform_.apiHost + "/" + apiVersion_ + "/statuses/update.json";
}

std::string PellTwitter::statusUpdateWithMediaURL() const {
    return "https://" + platform_.uploadHost + "/1/statuses/update_with_media.json";
}

// Over HTTPS like every other request: it carries the user's token.
std::string PellTwitter::followURL() const {
    return "https://" + platform_.apiHost + "/" + apiVersion_ + "/friendships/create.json";
}

void PellTwitter::report(TwitterEvent event) const {
    if (listener_) listener_(event);
}

// Reads the tokens from the credentials, then lets a token file in the documents directory
// override them. Such a file is taken over once: its tokens move into the credentials and the file
// is removed.
void PellTwitter::load() {
    accessToken_ = platform_.credentials->get("accessToken");
    accessTokenSecret_ = platform_.credentials->get("accessTokenSecret");

    const Documents documents(platform_.oauth.documents);
    std::string problem;
    const std::optional<nlohmann::json> tokens = jsonObjectOf(documents.load(kTokenFile), problem);
    if (!tokens) return;  // missing, or left where it is
    // Both tokens are replaced, even where the file lacks one: the unset value then makes save
    // remove the stored entry, so tokens of two sources are not mixed.
    accessToken_ = stringMember(*tokens, "accessToken");
    accessTokenSecret_ = stringMember(*tokens, "accessTokenSecret");
    // Saving comes before the removal, so that a stop between the two leaves the file in place for
    // the next load to repeat the move.
    save();
    documents.remove(kTokenFile);
}

void PellTwitter::save() {
    // An unset value deletes its entry; merely skipping it would leave an old secret beside a new
    // token.
    const auto keep = [this](const char* name, const std::optional<std::string>& value) {
        if (value) platform_.credentials->set(name, *value);
        else platform_.credentials->remove(name);
    };
    keep("accessToken", accessToken_);
    keep("accessTokenSecret", accessTokenSecret_);
}

// Forgets the user on this device; no request goes to the service. The token file has to go too,
// or the next load would bring its tokens back.
void PellTwitter::deauthorise() {
    accessToken_.reset();
    accessTokenSecret_.reset();
    userID_.reset();
    screenName_.reset();
    platform_.credentials->remove("accessToken");
    platform_.credentials->remove("accessTokenSecret");
    Documents(platform_.oauth.documents).remove(kTokenFile);
    report({"deauthorised", std::nullopt});
}

void PellTwitter::authorise() {
    if (isAuthorised()) {
        // Here the listener runs before authorise returns, whereas the path below reports from a
        // later step.
        report({"authorised", std::nullopt});
        return;
    }
    signer_.getRequestToken(consumerKey_, url_, requestTokenURL_, consumerSecret_,
                            [self = shared_from_this()](bool, const std::string& response, long) {
                                self->onRequestToken(response);
                            });
}

void PellTwitter::onRequestToken(const std::string& response) {
    const std::optional<std::string> token = valueAfter(response, "oauth_token=");
    if (!token) {
        report({"failed", std::nullopt});
        return;
    }
    // The request token's secret is needed again to sign the access token request. It travels in
    // the popup's closure rather than in a member, so each authorisation keeps its own.
    const std::string secret = valueAfter(response, "oauth_token_secret=").value_or("");
    platform_.popup->show(authorizeURL_ + "?oauth_token=" + *token, platform_.screen,
                          [self = shared_from_this(), secret](const std::string& address) {
                              return self->onPopupUrl(address, secret);
                          });
}

bool PellTwitter::onPopupUrl(const std::string& address, const std::string& requestTokenSecret) {
    // Only an address that begins with the callback URL ends the authorisation: a
    // page of the service that merely mentions it in its query is loaded.
    const bool isCallback = !url_.empty() && address.rfind(url_, 0) == 0;
    // True lets the popup go on to the address. The returns of false below mark the end of the
    // popup's part, after a failure or once the access token has been asked for.
    if (!isCallback) return true;
    if (address.find("oauth_token") == std::string::npos) {
        report({"failed", std::nullopt});
        return false;
    }
    const std::size_t question = address.find('?');
    // A query "oauth_token=a&oauth_verifier=b" becomes a table of two entries. One that is missing
    // arrives in getAccessToken as unset and is left out of the request.
    const std::string query = question == std::string::npos ? "" : address.substr(question + 1);
    const auto q = responseToTable(query, "=", "&");
    signer_.getAccessToken(entry(q, "oauth_token"), entry(q, "oauth_verifier"),
                           requestTokenSecret, consumerKey_, consumerSecret_, accessTokenURL_,
                           [self = shared_from_this()](bool, const std::string& response, long) {
                               self->onAccessToken(response);
                           });
    return false;
}

// Takes over all four values before checking the token, so an answer without one also clears what
// the client held in memory. The stored credentials are then left alone, since save is reached on
// success alone.
void PellTwitter::onAccessToken(const std::string& response) {
    const auto t = responseToTable(response, "=", "&");
    accessToken_ = entry(t, "oauth_token");
    accessTokenSecret_ = entry(t, "oauth_token_secret");
    userID_ = entry(t, "user_id");
    screenName_ = entry(t, "screen_name");
    if (!accessToken_) {
        report({"failed", std::nullopt});
        return;
    }
    report({"authorised", std::nullopt});
    // The user id and screen name are not saved, so a client that starts from stored tokens does
    // not get them from load.
    save();
}

// Sends the status as an ordinary signed form or, with an image, as a multipart upload to another
// host. The image is the name of a file directly in the documents directory. Authorisation is not
// checked here: without a token the request goes out without oauth_token.
void PellTwitter::post(const std::string& status, const std::optional<std::string>& image) {
    const RequestParameters parameters = {{"status", status}};
    auto onAnswer = [self = shared_from_this()](bool isError, const std::string& response, long code) {
        self->onPostResponse(isError, response, code);
    };
    if (image) {
        signer_.makeRequestWithMedia(statusUpdateWithMediaURL(), parameters, *image, consumerKey_, accessToken_,
                                     consumerSecret_, accessTokenSecret_, "POST", std::move(onAnswer));
    } else {
        signer_.makeRequest(statusUpdateURL(), parameters, consumerKey_, accessToken_, consumerSecret_,
                            accessTokenSecret_, "POST", std::move(onAnswer));
    }
}

void PellTwitter::onPostResponse(bool isError, const std::string& response, long status) {
    // The decoded answer goes along with success and failure alike, unlike a follow, which passes
    // it on for a failure alone.
    report({succeeded(isError, status) ? "posted" : "failed", decoded(response)});
}

void PellTwitter::follow(const std::string& screenName) {
    signer_.makeRequest(followURL(), {{"screen_name", screenName}, {"follow", "true"}}, consumerKey_, accessToken_,
                        consumerSecret_, accessTokenSecret_, "POST",
                        [self = shared_from_this()](bool isError, const std::string& response, long status) {
                            self->onFollowResponse(isError, response, status);
                        });
}

void PellTwitter::onFollowResponse(bool isError, const std::string& response, long status) {
    if (succeeded(isError, status)) report({"followed", std::nullopt});
    else report({"failed", decoded(response)});
}

void PellTwitter::showPopup(const std::string& message, const std::string& link,
                            const std::optional<std::string>& image, const std::optional<std::filesystem::path>& baseDir,
                            ShareListener listener) {
    ShareOptions options{message, link, std::nullopt};
    // The base directory matters only for an image; without one given, the image is looked for in
    // the documents directory.
    if (image) options.image = ShareImage{*image, baseDir.value_or(platform_.oauth.documents)};
    // The outcome goes to the listener of this call, not to listener_, and the closure does not
    // hold the client.
    platform_.share->show("twitter", options, [listener = std::move(listener)](const nlohmann::json& event) {
        if (listener) listener(event);
    });
}

// Cuts text into pairs, d1 between key and value and d2 between pairs: "a=1&b=2" with "=" and "&"
// gives a to 1 and b to 2. A repeated key keeps its last value, and a rest without d1 is dropped.
std::map<std::string, std::string> PellTwitter::responseToTable(std::string text, const std::string& d1,
                                                                const std::string& d2) {
    std::map<std::string, std::string> table;
    // An empty d1 would be found at 0 again and again, and the loop would not end.
    if (d1.empty() || d2.empty()) return table;
    for (std::size_t at = text.find(d1); at != std::string::npos; at = text.find(d1)) {
        const std::string key = text.substr(0, at);
        text = text.substr(at + d1.size());
        std::string value;
        if (const std::size_t end = text.find(d2); end == std::string::npos) {
            value = text;
        } else {
            value = text.substr(0, end);
            text = text.substr(end + d2.size());
        }
        table[key] = value;
    }
    return table;
}

// Returns the pieces that follow each d; what stands before the first one is dropped. "x,a,b" with
// "," gives "a" and "b", and a trailing d adds an empty last item.
std::vector<std::string> PellTwitter::responseToTable(std::string text, const std::string& d) {
    std::vector<std::string> items;
    if (d.empty()) return items;
    for (std::size_t at = text.find(d); at != std::string::npos; at = text.find(d)) {
        text = text.substr(at + d.size());
        if (const std::size_t next = text.find(d); next == std::string::npos) {
            items.push_back(text);
        } else {
            items.push_back(text.substr(0, next));
            // The text keeps its leading d, which the next round finds at 0 and cuts off. Removing
            // it here would lose the following item.
            text = text.substr(next);
        }
    }
    return items;
}

}  // namespace osk::social
