/*
 * Loads libcrypto at run time and builds signing, encoding and random helpers on its functions.
 * cryptoApi() opens the library once and keeps the result, a failure included; api() turns a null
 * table into an exception for the helpers. A live CryptoLibraryForTesting redirects both to its
 * own table through two atomics. toHex() needs no library.
 */
#include "platform/net/crypto.h"

#include "platform/runtime/sharedlibrary.h"

#include <atomic>
#include <cstdint>
#include <iostream>
#include <stdexcept>
#include <vector>

namespace osk {

namespace {

// Set while a CryptoLibraryForTesting lives; its table, null for a missing library.
std::atomic<bool> testing{false};
std::atomic<const CryptoApi*> testingApi{nullptr};

const CryptoApi& api() {
    const CryptoApi* api = cryptoApi();
    if (!api) throw std::runtime_error("libcrypto cannot be loaded");
    return *api;
}

}  // namespace

std::optional<CryptoApi> openCryptoApi(const char* soname) {
    std::string error;
    void* library = openSharedLibrary(soname, error);
    if (!library) {
        std::cerr << "oskamir: libcrypto cannot be loaded (" << error << "); no request can be signed\n";
        return std::nullopt;
    }
    CryptoApi api;
    std::string missing;
    bindSymbol(library, "EVP_Q_mac", api.q_mac, missing);
    bindSymbol(library, "EVP_EncodeBlock", api.encode_block, missing);
    bindSymbol(library, "RAND_bytes", api.rand_bytes, missing);
    if (!missing.empty()) {
        std::cerr << "oskamir: libcrypto lacks " << missing << "; no request can be signed\n";
        return std::nullopt;
    }
    return api;
}

const CryptoApi* cryptoApi() {
    // A separate flag is needed because a null test table is a valid state, a missing library, and
    // must not fall back to the real one.
    if (testing.load(std::memory_order_acquire)) return testingApi.load(std::memory_order_acquire);
    // The major version the headers describe.
    static const std::optional<CryptoApi> api = openCryptoApi("libcrypto.so.3");
    return api ? &*api : nullptr;
}

CryptoLibraryForTesting::CryptoLibraryForTesting(const char* soname) : api_(openCryptoApi(soname)) {
    // The table goes in before the flag, so a reader that sees the flag set also sees the table.
    testingApi.store(api_ ? &*api_ : nullptr, std::memory_order_release);
    testing.store(true, std::memory_order_release);
}

CryptoLibraryForTesting::~CryptoLibraryForTesting() {
    // The flag drops first, so later calls return to the regular library; the pointer is cleared
    // before its target, api_, is destroyed.
    testing.store(false, std::memory_order_release);
    testingApi.store(nullptr, std::memory_order_release);
}

std::string hmacSha1(std::string_view data, std::string_view key) {
    const CryptoApi& crypto = api();
    unsigned char out[EVP_MAX_MD_SIZE];
    size_t outLength = 0;
    // EVP_Q_mac wants a non-null key pointer even for an empty key.
    static const unsigned char emptyKey = 0;
    const void* keyBytes = key.empty() ? &emptyKey : static_cast<const void*>(key.data());
    // Gives null on failure; on success outLength holds the real digest size, 20 of the larger
    // buffer's bytes.
    if (!crypto.q_mac(nullptr, "HMAC", nullptr, "SHA1", nullptr, keyBytes, key.size(),
                      reinterpret_cast<const unsigned char*>(data.data()), data.size(), out, sizeof out,
                      &outLength)) {
        throw std::runtime_error("HMAC-SHA1 failed");
    }
    return std::string(reinterpret_cast<const char*>(out), outLength);
}

std::string hmacSha1Hex(std::string_view data, std::string_view key) { return toHex(hmacSha1(data, key)); }

std::string toHex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    // Unsigned, or bytes from 0x80 up could give a negative index. 0xa7 becomes "a7".
    for (unsigned char byte : bytes) {
        hex += digits[byte >> 4];
        hex += digits[byte & 0x0f];
    }
    return hex;
}

std::string base64(std::string_view bytes) {
    const CryptoApi& crypto = api();
    // Four output characters for every started group of three, plus the terminator.
    std::vector<unsigned char> out(4 * ((bytes.size() + 2) / 3) + 1);
    // The returned length leaves out the terminator: 4 bytes need a 9-byte buffer and give 8
    // characters.
    const int length = crypto.encode_block(out.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                           static_cast<int>(bytes.size()));
    return std::string(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(length));
}

std::string secureRandomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    // With no bytes asked for, libcrypto is not needed.
    if (count == 0) return bytes;
    // RAND_bytes reports failure as 0 or -1, so only 1 counts as success.
    if (api().rand_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1) {
        throw std::runtime_error("the secure random generator failed");
    }
    return bytes;
}

double secureRandomFraction() {
    const std::string bytes = secureRandomBytes(8);
    std::uint64_t value = 0;
    // The first byte ends up highest. Eight 0xff bytes give 2^53 - 1 after the shift below, so the
    // result is 1 - 2^-53, still under 1.
    for (unsigned char byte : bytes) value = (value << 8) | byte;
    // The top 53 bits fill a double's mantissa exactly: uniform over [0, 1).
    return static_cast<double>(value >> 11) * 0x1.0p-53;
}

}  // namespace osk
