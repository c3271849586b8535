#include "platform/net/crypto.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace osk {

std::string hmacSha1(std::string_view data, std::string_view key) {
    unsigned char out[EVP_MAX_MD_SIZE];
    size_t outLength = 0;
    // EVP_Q_mac wants a non-null key pointer even for an empty key.
    static const unsigned char emptyKey = 0;
    const void* keyBytes = key.empty() ? &emptyKey : static_cast<const void*>(key.data());
    if (!EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA1", nullptr, keyBytes, key.size(),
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
    for (unsigned char byte : bytes) {
        hex += digits[byte >> 4];
        hex += digits[byte & 0x0f];
    }
    return hex;
}

std::string base64(std::string_view bytes) {
    // Four output characters for every started group of three, plus the terminator.
    std::vector<unsigned char> out(4 * ((bytes.size() + 2) / 3) + 1);
    const int length = EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<int>(bytes.size()));
    return std::string(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(length));
}

std::string secureRandomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1) {
        throw std::runtime_error("the secure random generator failed");
    }
    return bytes;
}

double secureRandomFraction() {
    const std::string bytes = secureRandomBytes(8);
    std::uint64_t value = 0;
    for (unsigned char byte : bytes) value = (value << 8) | byte;
    // The top 53 bits fill a double's mantissa exactly: uniform over [0, 1).
    return static_cast<double>(value >> 11) * 0x1.0p-53;
}

}  // namespace osk
