// The few cryptographic primitives the network layer needs: HMAC-SHA1, hexadecimal,
// Base64 and a cryptographically secure random source (OpenSSL 3).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace osk {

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

}  // namespace osk
