/*
 * Builds the body of a form upload in memory: each added part is kept as finished text, and the
 * boundary goes in only when body() and headers() are called, so both must come from the same
 * builder to match.
 */
#include "platform/net/multipart.h"

#include "platform/net/crypto.h"

namespace osk {
namespace {

// Names inside a quoted part header: a quote or a line break would end the header
// early, so they are escaped the way browsers do.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += "%22";
        else if (c == '\r') out += "%0D";
        else if (c == '\n') out += "%0A";
        else out += c;
    }
    return out + "\"";
}

}  // namespace

Multipart::Multipart() : boundary_("----oskamir" + toHex(secureRandomBytes(16))) {}

Multipart::Multipart(std::string boundary) : boundary_(std::move(boundary)) {}

void Multipart::addHeader(std::string name, std::string value) {
    headers_.emplace_back(std::move(name), std::move(value));
}

void Multipart::addFile(const std::string& name, std::string content, const std::string& contentType,
                        const std::string& fileName) {
    // The empty line ends the part's headers; the content follows byte for byte, zero bytes
    // included, since std::string carries its length.
    parts_.push_back("Content-Disposition: form-data; name=" + quoted(name) + "; filename=" + quoted(fileName) +
                     "\r\nContent-Type: " + contentType + "\r\n\r\n" + std::move(content));
}

void Multipart::addField(const std::string& name, std::string value) {
    parts_.push_back("Content-Disposition: form-data; name=" + quoted(name) + "\r\n\r\n" + std::move(value));
}

std::string Multipart::body() const {
    std::string out;
    // The line break after a part belongs to the next delimiter, not to the content. With boundary
    // X, a part is framed as --X, part, --X--.
    for (const std::string& part : parts_) out += "--" + boundary_ + "\r\n" + part + "\r\n";
    out += "--" + boundary_ + "--\r\n";
    return out;
}

HttpHeaders Multipart::headers() const {
    // Works on a copy, so repeated calls never pile up content types.
    HttpHeaders all = headers_;
    all.emplace_back("Content-Type", "multipart/form-data; boundary=" + boundary_);
    return all;
}

}  // namespace osk
