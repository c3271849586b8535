// The few cryptographic primitives the network layer needs: HMAC-SHA1, hexadecimal,
// Base64 and a cryptographically secure random source (OpenSSL 3). libcrypto is opened
// with the first primitive that needs it rather than linked: only signing in and
// sharing use it, and every other run would map it at its start for nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace osk {

struct CryptoApi {
    decltype(&::EVP_Q_mac) q_mac;
    decltype(&::EVP_EncodeBlock) encode_block;
    decltype(&::RAND_bytes) rand_bytes;
};

// The library of this soname opened, or nothing, said on stderr, when it cannot be
// opened or lacks a function. It stays loaded for the rest of the run.
std::optional<CryptoApi> openCryptoApi(const char* soname);
// libcrypto's major version 3, opened on the first call; null when it cannot be.
const CryptoApi* cryptoApi();

// Every primitive but toHex throws std::runtime_error when libcrypto cannot be opened,
// so that no caller goes on with an unsigned request or predictable bytes.

// HMAC-SHA1 of data under key: the 20 raw bytes.
std::string hmacSha1(std::string_view data, std::string_view key);
// The same as 40 lower-case hexadecimal digits.
std::string hmacSha1Hex(std::string_view data, std::string_view key);

std::string toHex(std::string_view bytes);

// Standard Base64 with "=" padding and no line breaks.
std::string base64(std::string_view bytes);

// count bytes from the operating system's secure generator. Throws std::runtime_error
// when it cannot deliver, so no caller ever proceeds with predictable bytes.
std::string secureRandomBytes(std::size_t count);
// A uniform fraction in [0, 1) with 53 random bits, from the secure generator.
double secureRandomFraction();

// For tests: while one lives, the primitives use the library of this soname, opened by
// the constructor, instead of libcrypto.so.3; a name that does not exist stands for a
// missing library. One at a time, made and ended on one thread.
class CryptoLibraryForTesting {
public:
    explicit CryptoLibraryForTesting(const char* soname);
    ~CryptoLibraryForTesting();
    CryptoLibraryForTesting(const CryptoLibraryForTesting&) = delete;
    CryptoLibraryForTesting& operator=(const CryptoLibraryForTesting&) = delete;

private:
    std::optional<CryptoApi> api_;
};

}  // namespace osk
