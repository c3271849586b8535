// OAuth 1.0a (RFC 5849, HMAC-SHA1) for the microblog API: builds each request kind's
// parameter set, signs it and sends it through the HTTP client as a form POST, a GET
// with the signed query, or a multipart POST with one file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/httpclient.h"

namespace osk::social {

// One extra parameter of an API call.
struct RequestParameter {
    std::string key;
    std::string value;
};
using RequestParameters = std::vector<RequestParameter>;

// Parameter name to value; an absent name is neither signed nor sent.
using ParameterSet = std::map<std::string, std::string>;

// The outcome of a request: isError when it did not complete, then the body of the
// answer (or the reason of the failure) and the HTTP status (0 without an answer).
using OAuthCallback = std::function<void(bool isError, const std::string& response, long status)>;

// What the signer stands on. The clock is the wall clock by default: the service
// compares timestamps with its own.
struct OAuthPlatform {
    HttpClient* http = nullptr;
    std::optional<std::string> nonceKey;  // the `nonceKey` setting
    std::filesystem::path documents;      // where media files are read from
    std::function<std::int64_t()> nowSeconds;
};

// Holds nothing but its platform: every request builds its own parameter set.
class oAuth {
public:
    explicit oAuth(OAuthPlatform platform);

    void getRequestToken(const std::string& consumerKey, const std::string& callbackUrl,
                         const std::string& requestTokenUrl, const std::string& consumerSecret,
                         OAuthCallback callback);
    // An unset token or verifier is left out of the request.
    void getAccessToken(const std::optional<std::string>& token, const std::optional<std::string>& verifier,
                        const std::string& tokenSecret, const std::string& consumerKey,
                        const std::string& consumerSecret, const std::string& accessTokenUrl,
                        OAuthCallback callback);
    // An unset token leaves `oauth_token` out; an unset secret leaves the key's second half empty.
    void makeRequest(const std::string& url, const RequestParameters& parameters, const std::string& consumerKey,
                     const std::optional<std::string>& accessToken, const std::string& consumerSecret,
                     const std::optional<std::string>& accessTokenSecret, const std::string& method,
                     OAuthCallback callback);
    // Signs the OAuth entries only; the parameters travel unsigned as form fields. The
    // file is a plain regular file directly in the documents directory; any other name
    // fails like a file that cannot be read.
    void makeRequestWithMedia(const std::string& url, const RequestParameters& parameters,
                              const std::string& fileName, const std::string& consumerKey,
                              const std::optional<std::string>& accessToken, const std::string& consumerSecret,
                              const std::optional<std::string>& accessTokenSecret, const std::string& method,
                              OAuthCallback callback);

    // The signed string (for "GET": the URL, "?" and it). Takes `oauth_token_secret` out of set.
    static std::string oAuthSign(const std::string& url, const std::string& method, ParameterSet& set,
                                 const std::string& consumerSecret);
    static std::string encode_parameter(const std::string& text);
    // HMAC-SHA1: the 20 raw bytes when raw, else 40 hexadecimal digits.
    static std::string sha1(const std::string& data, const std::string& key, bool raw);
    // "OAuth name="value", ..." from a signed string, in its order.
    static std::string authorizationHeader(const std::string& signedString);

    std::string get_nonce();
    std::string get_timestamp();

    void rawPostRequest(const std::string& url, const std::string& body, OAuthCallback callback);
    void rawGetRequest(const std::string& url, OAuthCallback callback);
    void rawPostRequestMultipart(const std::string& url, const std::string& signedString,
                                 const RequestParameters& parameters, const std::string& fileName,
                                 OAuthCallback callback);

    static void onNetworkResponse(const HttpResponse& response, const OAuthCallback& callback);

private:
    ParameterSet baseSet(const std::string& consumerKey);
    // The base set with the user's token and secret, where there are any.
    ParameterSet userSet(const std::string& consumerKey, const std::optional<std::string>& accessToken,
                         const std::optional<std::string>& accessTokenSecret);
    void send(HttpRequest request, OAuthCallback callback);
    // What sign returns, or nothing once the failure of the signing went to callback.
    std::optional<std::string> signOrFail(OAuthCallback& callback, const std::function<std::string()>& sign);
    // Delivers the failure through the HTTP client, as that of a request that cannot start.
    void fail(std::string reason, OAuthCallback callback);

    OAuthPlatform platform_;
};

}  // namespace osk::social
