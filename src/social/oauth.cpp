/*
 * Builds, signs and sends OAuth requests. Each request method fills a new parameter set, has
 * signOrFail run oAuthSign over it and hands the signed string to one of the raw senders. A
 * failure before sending takes the HTTP client's fail path, so it reaches the callback through
 * onNetworkResponse just as an answer does. The token secret travels inside the set as far as
 * oAuthSign, which takes it out before anything is encoded.
 */
#include "social/oauth.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <stdexcept>

#include "platform/net/crypto.h"
#include "platform/runtime/eventlog.h"
#include "platform/storage/storage.h"

namespace osk::social {
namespace {

const std::string kFormContentType = "application/x-www-form-urlencoded";

std::int64_t wallClockSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The nonce key only mixes fresh randomness; without the setting a random key of
// this run serves as well, so signing goes on.
const std::string& fallbackNonceKey() {
    // The static is initialised once, so the warning appears once and the key stays the same for
    // the run. If drawing the random bytes throws, the static stays uninitialised and the next
    // call tries again.
    static const std::string key = [] {
        std::cerr << "oskamir: the setting nonceKey is missing; nonces use a random key of this run\n";
        return toHex(secureRandomBytes(16));
    }();
    return key;
}

// The bytes of a plain regular file directly in the documents directory. A name with
// a directory part ("../x", "/etc/x", "a/b"), a link or a special file (a FIFO would
// block, a device never end) is refused: the upload must not carry any other file.
std::optional<std::string> readMediaFile(const std::filesystem::path& documents, const std::string& name) {
    // The explicit length 2 makes the NUL part of the searched set; a plain C string would end
    // before it.
    if (name.empty() || name == "." || name == ".." || name.find_first_of(std::string("/\0", 2)) != std::string::npos)
        return std::nullopt;
    FileRead file = readRegularFile(documents / name, kDocumentReadLimit, false);
    if (file.outcome != FileRead::Outcome::read) return std::nullopt;
    return std::move(file.content);
}

}  // namespace

oAuth::oAuth(OAuthPlatform platform) : platform_(std::move(platform)) {
    // A clock given by the caller is kept. Filling in an empty one here lets get_nonce and
    // get_timestamp call it unchecked.
    if (!platform_.nowSeconds) platform_.nowSeconds = wallClockSeconds;
}

std::string oAuth::encode_parameter(const std::string& text) { return percentEncode(text); }

std::string oAuth::sha1(const std::string& data, const std::string& key, bool raw) {
    return raw ? hmacSha1(data, key) : hmacSha1Hex(data, key);
}

std::string oAuth::oAuthSign(const std::string& url, const std::string& method, ParameterSet& set,
                             const std::string& consumerSecret) {
    std::string tokenSecret;
    // The token secret is half of the signing key, not a request parameter. It has to leave the
    // set before the encoding loop, or it would be sent in clear text with the rest.
    if (auto found = set.find("oauth_token_secret"); found != set.end()) {
        tokenSecret = found->second;
        set.erase(found);
    }

    struct EncodedParameter {
        std::string key, val;
    };
    std::vector<EncodedParameter> encoded;
    encoded.reserve(set.size());
    for (const auto& [name, value] : set) encoded.push_back({encode_parameter(name), encode_parameter(value)});
    // OAuth orders the parameters by their encoded form, which can differ from the map's order of
    // raw names: an escaped character starts with "%", which sorts before letters and digits.
    // Sorting therefore has to follow the encoding.
    std::sort(encoded.begin(), encoded.end(), [](const EncodedParameter& a, const EncodedParameter& b) {
        return a.key != b.key ? a.key < b.key : a.val < b.val;
    });

    std::string parameters;
    for (const EncodedParameter& p : encoded) {
        if (!parameters.empty()) parameters += '&';
        parameters += p.key + "=" + p.val;
    }

    // The parameters are encoded a second time here, so that their own "&" and "=" cannot be taken
    // for the separators of the three parts. A space in a value is "%20" in parameters and "%2520"
    // in the base string.
    const std::string baseString = method + "&" + encode_parameter(url) + "&" + encode_parameter(parameters);
    // The "&" stays even without a token secret: the consumer secret "abc" alone gives the key
    // "abc&".
    const std::string signingKey = encode_parameter(consumerSecret) + "&" + encode_parameter(tokenSecret);
    const std::string signature = base64(sha1(baseString, signingKey, true));

    // The signature is added after the base string was made, since it cannot cover itself. It is
    // encoded because base64 text may contain "+", "/" and "=". For GET, url must not have a query
    // yet, as "?" is put after it.
    std::string signedString = parameters + "&oauth_signature=" + encode_parameter(signature);
    return method == "GET" ? url + "?" + signedString : signedString;
}

// Splits the signed string at "&" and quotes each value: "a=1&b=2" becomes OAuth a="1", b="2". The
// values stay percent-encoded, so they hold no separator or quote that would upset the split or
// the header.
std::string oAuth::authorizationHeader(const std::string& signedString) {
    std::string header = "OAuth ";
    std::size_t start = 0;
    bool first = true;
    while (start <= signedString.size()) {
        // Past the last "&" find returns npos, which min turns into the string's size; start then
        // becomes size + 1 and ends the loop.
        const std::size_t end = std::min(signedString.find('&', start), signedString.size());
        const std::string pair = signedString.substr(start, end - start);
        if (!pair.empty()) {
            const std::size_t equals = pair.find('=');
            const std::string name = pair.substr(0, equals);
            const std::string value = equals == std::string::npos ? "" : pair.substr(equals + 1);
            if (!first) header += ", ";
            header += name + "=\"" + value + "\"";
            first = false;
        }
        start = end + 1;
    }
    return header;
}

// Hashes a random fraction, the word "random" and the current second under the nonce key. The 40
// hexadecimal digits, not the raw bytes, are then base64 encoded, which gives 56 characters.
// Throws when the randomness or the HMAC fails, so it has to run inside signOrFail.
std::string oAuth::get_nonce() {
    const std::string& key = platform_.nonceKey ? *platform_.nonceKey : fallbackNonceKey();
    char fraction[32];
    // Fixed notation: plain decimal text, never an exponent.
    std::snprintf(fraction, sizeof fraction, "%.17f", secureRandomFraction());
    const std::string text = fraction + std::string("random") + std::to_string(platform_.nowSeconds());
    return base64(sha1(text, key, false));
}

std::string oAuth::get_timestamp() { return std::to_string(platform_.nowSeconds() + 1); }

// The timestamp and nonce are drawn anew on each call. A set belongs to one request, since a
// service may refuse a nonce it has already seen.
ParameterSet oAuth::baseSet(const std::string& consumerKey) {
    return {
        {"oauth_consumer_key", consumerKey},
        {"oauth_timestamp", get_timestamp()},
        {"oauth_version", "1.0"},
        {"oauth_nonce", get_nonce()},
        {"oauth_signature_method", "HMAC-SHA1"},
    };
}

ParameterSet oAuth::userSet(const std::string& consumerKey, const std::optional<std::string>& accessToken,
                            const std::optional<std::string>& accessTokenSecret) {
    ParameterSet set = baseSet(consumerKey);
    if (accessToken) set["oauth_token"] = *accessToken;
    if (accessTokenSecret) set["oauth_token_secret"] = *accessTokenSecret;
    return set;
}

void oAuth::getRequestToken(const std::string& consumerKey, const std::string& callbackUrl,
                            const std::string& requestTokenUrl, const std::string& consumerSecret,
                            OAuthCallback callback) {
    // The set is built inside the lambda because get_nonce can throw as well as oAuthSign. When
    // signing fails, callback has been moved away, and the empty body keeps it from being used
    // again.
    const auto body = signOrFail(callback, [&] {
        ParameterSet set = baseSet(consumerKey);
        set["oauth_callback"] = callbackUrl;
        return oAuthSign(requestTokenUrl, "POST", set, consumerSecret);
    });
    if (body) rawPostRequest(requestTokenUrl, *body, std::move(callback));
}

void oAuth::getAccessToken(const std::optional<std::string>& token, const std::optional<std::string>& verifier,
                           const std::string& tokenSecret, const std::string& consumerKey,
                           const std::string& consumerSecret, const std::string& accessTokenUrl,
                           OAuthCallback callback) {
    const auto body = signOrFail(callback, [&] {
        ParameterSet set = baseSet(consumerKey);
        if (token) set["oauth_token"] = *token;
        // Put into the set just to reach oAuthSign, which moves it into the signing key; it is not
        // sent.
        set["oauth_token_secret"] = tokenSecret;
        if (verifier) set["oauth_verifier"] = *verifier;
        return oAuthSign(accessTokenUrl, "POST", set, consumerSecret);
    });
    if (body) rawPostRequest(accessTokenUrl, *body, std::move(callback));
}

void oAuth::makeRequest(const std::string& url, const RequestParameters& parameters, const std::string& consumerKey,
                        const std::optional<std::string>& accessToken, const std::string& consumerSecret,
                        const std::optional<std::string>& accessTokenSecret, const std::string& method,
                        OAuthCallback callback) {
    const auto signedString = signOrFail(callback, [&] {
        ParameterSet set = userSet(consumerKey, accessToken, accessTokenSecret);
        // Assignment lets the last of several equal keys win, and a parameter named like an OAuth
        // entry replaces that entry.
        for (const RequestParameter& p : parameters) set[p.key] = p.value;
        return oAuthSign(url, method, set, consumerSecret);
    });
    if (!signedString) return;
    // oAuthSign puts the URL in front for exactly "GET", and any method but "POST" ends in the GET
    // branch, so method has to be one of these two, in capitals.
    if (method == "POST") {
        rawPostRequest(url, *signedString, std::move(callback));
    } else {
        rawGetRequest(*signedString, std::move(callback));
    }
}

void oAuth::makeRequestWithMedia(const std::string& url, const RequestParameters& parameters,
                                 const std::string& fileName, const std::string& consumerKey,
                                 const std::optional<std::string>& accessToken, const std::string& consumerSecret,
                                 const std::optional<std::string>& accessTokenSecret, const std::string& method,
                                 OAuthCallback callback) {
    // OAuth 1.0a signs body parameters of a form-urlencoded body, not of a multipart one, so the
    // extra parameters stay out of the set. The request goes out as a POST, so method has to be
    // "POST" for the signature to match.
    const auto signedString = signOrFail(callback, [&] {
        ParameterSet set = userSet(consumerKey, accessToken, accessTokenSecret);
        return oAuthSign(url, method, set, consumerSecret);
    });
    if (signedString) rawPostRequestMultipart(url, *signedString, parameters, fileName, std::move(callback));
}

// Runs sign and returns its result. Takes callback by reference so that it is consumed on failure
// alone; on success the caller still has it to pass on.
std::optional<std::string> oAuth::signOrFail(OAuthCallback& callback, const std::function<std::string()>& sign) {
    try {
        return sign();
    } catch (const std::runtime_error& error) {
        // No libcrypto or no secure randomness: the request fails like one that cannot
        // start, and nothing unsigned goes out.
        fail(std::string("the request cannot be signed: ") + error.what(), std::move(callback));
        return std::nullopt;
    }
}

void oAuth::fail(std::string reason, OAuthCallback callback) {
    platform_.http->fail(std::move(reason), [callback = std::move(callback)](const HttpResponse& response) {
        onNetworkResponse(response, callback);
    });
}

// The lambda captures the callback and not this, and onNetworkResponse is static, so the answer
// can arrive after the signer is gone.
void oAuth::send(HttpRequest request, OAuthCallback callback) {
    platform_.http->send(std::move(request), [callback = std::move(callback)](const HttpResponse& response) {
        onNetworkResponse(response, callback);
    });
}

void oAuth::rawPostRequest(const std::string& url, const std::string& body, OAuthCallback callback) {
    send({"POST", url, {{"Content-Type", kFormContentType}}, body}, std::move(callback));
}

void oAuth::rawGetRequest(const std::string& url, OAuthCallback callback) {
    send({"GET", url, {{"Content-Type", kFormContentType}}, ""}, std::move(callback));
}

void oAuth::rawPostRequestMultipart(const std::string& url, const std::string& signedString,
                                    const RequestParameters& parameters, const std::string& fileName,
                                    OAuthCallback callback) {
    // Without the file there is nothing to post: the request fails rather than going
    // out without its image.
    const std::optional<std::string> content = readMediaFile(platform_.documents, fileName);
    if (!content) {
        fail("the media file " + fileName + " cannot be read", std::move(callback));
        return;
    }

    // The boundary is random: without the secure generator there is no form to post.
    std::optional<Multipart> made;
    // The optional lets the form be constructed inside the try and still live after it.
    try {
        made.emplace();
    } catch (const std::runtime_error& error) {
        fail(std::string("the request cannot be made: ") + error.what(), std::move(callback));
        return;
    }
    Multipart& form = *made;
    // The OAuth entries travel in a header because the body is multipart. The header, file and
    // fields all have to be added before headers() and body() are read below.
    form.addHeader("Authorization", authorizationHeader(signedString));
    form.addFile("media_data[]", *content, "application/octet-stream", "./" + fileName);
    for (const RequestParameter& p : parameters) form.addField(p.key, p.value);
    send({"POST", url, form.headers(), form.body()}, std::move(callback));
}

void oAuth::onNetworkResponse(const HttpResponse& response, const OAuthCallback& callback) {
    // Prints requests marked isError; any other answer is passed on unprinted, so the callback has
    // to look at the status itself.
    if (response.isError) print("Network error! " + std::to_string(response.status) + " " + response.body);
    if (callback) callback(response.isError, response.body, response.status);
}

}  // namespace osk::social
