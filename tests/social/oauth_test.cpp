// The signer's pure parts, against known answers computed elsewhere: RFC 5849's
// examples and the openssl command line.
#include "social/oauth.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <stdexcept>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/net/crypto.h"
#include "support/eventcapture.h"

namespace osk::social {
namespace {

// Returns what the command wrote to standard output, without the line ends at its close. It is
// read as C strings, so binary output has to be turned into text first. A command that could not
// be started gives an empty string and the exit status is not looked at, so the caller must check
// the result.
std::string runCommand(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    ::pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// The encoder works on bytes, not characters: "Щ" gives two groups, and a lone 0xff, which is not
// valid UTF-8, is still encoded. "%" becomes "%25" even though it might already begin an escape,
// so encoding a text twice changes it twice.
TEST(OAuthEncoding, PercentEncodesEveryByteButTheUnreservedOnes) {
    const std::pair<std::string, std::string> cases[] = {
        {"abc", "abc"},       {"-._~", "-._~"},      {"AZaz09", "AZaz09"}, {" ", "%20"},
        {"*", "%2A"},         {"/", "%2F"},          {"=", "%3D"},         {"+", "%2B"},
        {"Щ", "%D0%A9"},      {"%", "%25"},          {"\xff", "%FF"},      {"a b&c", "a%20b%26c"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(oAuth::encode_parameter(text), expected) << text;
}

TEST(OAuthCrypto, HmacSha1KnownAnswerRawAndHex) {
    const std::string data = "The quick brown fox jumps over the lazy dog";
    // The last argument chooses the form of the 20-byte digest: false gives 40 hex digits, true
    // the raw bytes. Signatures are the base64 of the raw form.
    EXPECT_EQ(oAuth::sha1(data, "key", false), "de7c9b85b8b78aa6bc8a7a36f70a90701c9db4d9");
    EXPECT_EQ(toHex(oAuth::sha1(data, "key", true)), "de7c9b85b8b78aa6bc8a7a36f70a90701c9db4d9");
    EXPECT_EQ(oAuth::sha1("", "", false), "fbdb1d1b18aa6c08324b7d64b71fb76370690e1d");
    // 16 bytes are five groups of three and one byte over, so the result has 24 characters and
    // ends in "==".
    EXPECT_EQ(base64("any carnal pleas"), "YW55IGNhcm5hbCBwbGVhcw==");
}

// The signature is kept as plain base64, before percent-encoding. The token secret has no field of
// its own: it stands in the set among the parameters, which is how oAuthSign receives it.
struct RfcExample {
    std::string method, url;
    ParameterSet set;
    std::string consumerSecret, signature;
};

TEST(OAuthSigning, MatchesTheExamplesOfRfc5849) {
    const RfcExample examples[] = {
        {"POST",
         "https://photos.example.net/initiate",
         {{"oauth_consumer_key", "dpf43f3p2l4k3l03"},
          {"oauth_signature_method", "HMAC-SHA1"},
          {"oauth_timestamp", "137131200"},
          {"oauth_nonce", "wIjqoS"},
          {"oauth_callback", "http://printer.example.com/ready"}},
         "kd94hf93k423kf44",
         "74KNZJeDHnMBp0EMJ9ZHt/XKycU="},
        {"POST",
         "https://photos.example.net/token",
         {{"oauth_consumer_key", "dpf43f3p2l4k3l03"},
          {"oauth_token", "hh8y41x9cueuliin"},
          {"oauth_token_secret", "hdro6908p8h5va26"},
          {"oauth_signature_method", "HMAC-SHA1"},
          {"oauth_timestamp", "137131201"},
          {"oauth_nonce", "walatlh"},
          {"oauth_verifier", "hfdp7dh39dks9884"}},
         "kd94hf93k423kf44",
         "gKgrFCywp7rO0OXSjdot/IHF7IU="},
        {"GET",
         "http://photos.example.net/photos",
         {{"file", "vacation.jpg"},
          {"size", "original"},
          {"oauth_consumer_key", "dpf43f3p2l4k3l03"},
          {"oauth_token", "nnpp935s01sl7vtp"},
          {"oauth_token_secret", "pfsferu6ol9j7j98"},
          {"oauth_signature_method", "HMAC-SHA1"},
          {"oauth_timestamp", "137131202"},
          {"oauth_nonce", "chapoH"}},
         "kd94hf93k423kf44",
         "MdpQcU8iPSUjWoN/UDMsK2sui9I="},
    };
    // Each example is copied because oAuthSign changes the set it is given: it takes the token
    // secret out, as the check on example.set below shows.
    for (RfcExample example : examples) {
        const std::string signedString = oAuth::oAuthSign(example.url, example.method, example.set, example.consumerSecret);
        // The signature is encoded like any other value: "74KNZJeDHnMBp0EMJ9ZHt/XKycU=" has to
        // appear as "74KNZJeDHnMBp0EMJ9ZHt%2FXKycU%3D".
        const std::string tail = "&oauth_signature=" + oAuth::encode_parameter(example.signature);
        // The sizes are unsigned, so with a result shorter than the tail the subtraction below
        // would wrap around and substr would throw.
        ASSERT_GE(signedString.size(), tail.size());
        EXPECT_EQ(signedString.substr(signedString.size() - tail.size()), tail) << example.url;
        EXPECT_EQ(signedString.find("oauth_token_secret"), std::string::npos);
        EXPECT_FALSE(example.set.contains("oauth_token_secret"));
        // For a GET the result is the whole address with its query, ready to be requested; for a
        // POST it is just the pairs. "file" comes first because the pairs are sorted and "f"
        // precedes "o".
        if (example.method == "GET") {
            EXPECT_EQ(signedString.rfind(example.url + "?file=vacation.jpg&", 0), 0u);
        }
    }
}

TEST(OAuthSigning, BaseStringAndKeyAgreeWithOpensslOverCyrillicText) {
    // The entries are given out of order, so the expected string holds only if the signer sorts
    // them. The token secret belongs to the key and is missing from that string.
    ParameterSet set = {
        {"status", "Щ ok*"},
        {"oauth_version", "1.0"},
        {"oauth_timestamp", "1700000001"},
        {"oauth_signature_method", "HMAC-SHA1"},
        {"oauth_nonce", "n"},
        {"oauth_consumer_key", "key"},
        {"oauth_callback", "https://cb.example/done"},
        {"oauth_token_secret", "ts/1"},
    };
    // Sorted by encoded name: oauth_callback first, status after every oauth_ entry.
    const std::string parameters =
        "oauth_callback=https%3A%2F%2Fcb.example%2Fdone&oauth_consumer_key=key&oauth_nonce=n"
        "&oauth_signature_method=HMAC-SHA1&oauth_timestamp=1700000001&oauth_version=1.0&status=%D0%A9%20ok%2A";
    // The method, the address and the parameter string are each encoded and joined by "&". The
    // parameters were encoded once already, so their escapes are encoded again: a space is %20 in
    // the parameters and %2520 here, and "Щ" is %25D0%25A9.
    const std::string base =
        "POST&https%3A%2F%2Fapi.example%2F1.1%2Fstatuses%2Fupdate.json&"
        "oauth_callback%3Dhttps%253A%252F%252Fcb.example%252Fdone%26oauth_consumer_key%3Dkey%26oauth_nonce%3Dn"
        "%26oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%3D1700000001%26oauth_version%3D1.0"
        "%26status%3D%25D0%25A9%2520ok%252A";
    // mkstemp writes the chosen name over the X characters, so this has to be a writable array.
    // The base string reaches openssl through a file, which spares it from shell quoting.
    char file[] = "/tmp/oskamir-base-string-XXXXXX";
    ::close(::mkstemp(file));
    std::ofstream(file, std::ios::binary) << base;
    // The key is both secrets, each percent-encoded, joined by "&": "secret x" and "ts/1" give
    // secret%20x&ts%2F1. The single quotes keep the shell from taking "&" as an operator, and
    // base64 -A writes the digest on one line.
    const std::string expected = runCommand("openssl dgst -sha1 -hmac 'secret%20x&ts%2F1' -binary " +
                                            std::string(file) + " | openssl base64 -A");
    std::remove(file);
    // A SHA-1 digest of 20 bytes gives 28 base64 characters. If openssl is absent or fails, the
    // test stops here and does not go on to report a wrong signature.
    ASSERT_EQ(expected.size(), 28u);

    const std::string signedString =
        oAuth::oAuthSign("https://api.example/1.1/statuses/update.json", "POST", set, "secret x");
    EXPECT_EQ(signedString, parameters + "&oauth_signature=" + oAuth::encode_parameter(expected));
}

TEST(OAuthSigning, WithoutTokenSecretTheKeyEndsInAmpersand) {
    ParameterSet set = {{"oauth_nonce", "x"}};
    const std::string base = "POST&https%3A%2F%2Fa.example%2Fr&oauth_nonce%3Dx";
    // The "&" stays at the end of the key even with nothing after it. The consumer secret "c*s" is
    // encoded first, to "c%2As".
    const std::string signature = base64(oAuth::sha1(base, "c%2As&", true));
    EXPECT_EQ(oAuth::oAuthSign("https://a.example/r", "POST", set, "c*s"),
              "oauth_nonce=x&oauth_signature=" + oAuth::encode_parameter(signature));
}

TEST(OAuthSigning, AuthorizationHeaderQuotesEveryPairInOrder) {
    // The values are already percent-encoded and are put between quotes unchanged: encoding them
    // again would turn %3D into %253D and spoil the signature.
    EXPECT_EQ(oAuth::authorizationHeader("oauth_consumer_key=k&oauth_nonce=a%3D%3D&oauth_signature=s%2B"),
              "OAuth oauth_consumer_key=\"k\", oauth_nonce=\"a%3D%3D\", oauth_signature=\"s%2B\"");
}

TEST(OAuthNonce, IsFreshBase64OfFortyHexDigitsAndTheTimestampIsOneSecondAhead) {
    // The client may be null because nothing is sent here. The clock stands still, so two nonces
    // can differ by their random part alone.
    oAuth signer({nullptr, std::string("abcdef"), {}, [] { return std::int64_t{1700000000}; }});
    const std::string first = signer.get_nonce();
    const std::string second = signer.get_nonce();
    // 40 hex digits make 13 groups of three and one over: 14 * 4 = 56 characters, the last two of
    // them padding.
    EXPECT_EQ(first.size(), 56u);
    EXPECT_EQ(first.substr(54), "==");
    EXPECT_NE(first, second);  // same second, fresh randomness
    // The fixed clock says 1700000000 and the timestamp is that plus one.
    EXPECT_EQ(signer.get_timestamp(), "1700000001");
}


// Without libcrypto nothing can be signed: each kind of request fails the way one that
// cannot start does, through the client and the callback, and none goes out unsigned.
TEST(OAuthWithoutLibcrypto, EveryRequestFailsWithTheReasonAndNoneIsSent) {
    // The library to load in place of libcrypto and the start of the complaint expected on
    // standard error.
    struct Library {
        const char* soname;
        const char* said;
    };
    // Two ways to fail: a library that cannot be loaded at all, and one that loads but does not
    // have the function asked for. Both must end in the same answer to the caller.
    const Library libraries[] = {
        {"libcrypto.so.404", "libcrypto cannot be loaded (libcrypto.so.404"},
        {"libz.so.1", "libcrypto lacks EVP_Q_mac"},  // present, but not libcrypto
    };
    using Send = std::function<void(oAuth&, OAuthCallback)>;
    // Each kind of request has its own path to the signature, so each is tried; Send hides their
    // different arguments from the loop.
    const std::pair<const char*, Send> requests[] = {
        {"request token",
         [](oAuth& s, OAuthCallback done) { s.getRequestToken("k", "cb", "https://a.example/rt", "cs", done); }},
        {"access token",
         [](oAuth& s, OAuthCallback done) {
             s.getAccessToken(std::string("t"), std::string("v"), "ts", "k", "cs", "https://a.example/at", done);
         }},
        {"post",
         [](oAuth& s, OAuthCallback done) {
             s.makeRequest("https://a.example/p", {{"status", "x"}}, "k", std::string("t"), "cs", std::string("ts"),
                           "POST", done);
         }},
        {"get",
         [](oAuth& s, OAuthCallback done) {
             s.makeRequest("https://a.example/g", {}, "k", std::string("t"), "cs", std::string("ts"), "GET", done);
         }},
        {"media",
         [](oAuth& s, OAuthCallback done) {
             // "shot.png" does not exist in the folder the signer gets below, yet the expected
             // answer is still the one about signing: that failure has to be reported ahead of the
             // missing file.
             s.makeRequestWithMedia("https://a.example/m", {}, "shot.png", "k", std::string("t"), "cs",
                                    std::string("ts"), "POST", done);
         }},
    };
    for (const Library& library : libraries) {
        // The capture must begin before the library is replaced, because the complaint is written
        // while the replacement is being constructed.
        testing::internal::CaptureStderr();
        // The replacement lasts as long as this object, so it covers the requests of this round
        // and ends with it.
        CryptoLibraryForTesting missing(library.soname);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("oskamir: " + std::string(library.said)), std::string::npos) << said;
        EXPECT_NE(said.find("no request can be signed"), std::string::npos) << said;
        // The low-level functions throw; the loop below shows that the signer turns this into an
        // ordinary failed request, so no exception reaches its caller.
        EXPECT_THROW(hmacSha1("data", "key"), std::runtime_error);
        EXPECT_THROW(secureRandomBytes(16), std::runtime_error);
        // Hex conversion does not depend on libcrypto and must go on working.
        EXPECT_EQ(toHex("\x01\xab"), "01ab");

        for (const auto& [name, send] : requests) {
            SCOPED_TRACE(std::string(library.soname) + " " + name);
            test::EventCapture events;
            HttpClient client;
            oAuth signer({&client, std::string("abcdef"), "/nonexistent", [] { return std::int64_t{1700000000}; }});
            int calls = 0;
            bool isError = false;
            std::string response;
            send(signer, [&](bool error, const std::string& body, long) {
                ++calls;
                isError = error;
                response = body;
            });
            // One poll is enough, since there is no network to wait for.
            client.poll();
            // A failure reported both at the send and at the poll would make this 2.
            EXPECT_EQ(calls, 1);
            EXPECT_TRUE(isError);
            EXPECT_EQ(response, "the request cannot be signed: libcrypto cannot be loaded");
            for (const std::string& line : events.lines) EXPECT_NE(line.rfind("http ", 0), 0u) << line;
            EXPECT_NE(std::find(events.lines.begin(), events.lines.end(), "print Network error! 0 " + response),
                      events.lines.end());
        }
    }
    // The run's own libcrypto is used again once the stand-in is gone.
    EXPECT_EQ(oAuth::sha1("", "", false), "fbdb1d1b18aa6c08324b7d64b71fb76370690e1d");
}

}  // namespace
}  // namespace osk::social
