// A multipart/form-data body builder: extra request headers, file parts and fields,
// then the body and the headers that go with it (its content type and boundary).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace osk {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

class Multipart {
public:
    // A fresh random boundary for every builder, so no content can collide with it.
    Multipart();
    explicit Multipart(std::string boundary);

    // A request header of the whole request (for example "Authorization").
    void addHeader(std::string name, std::string value);
    void addFile(const std::string& name, std::string content, const std::string& contentType,
                 const std::string& fileName);
    void addField(const std::string& name, std::string value);

    const std::string& boundary() const { return boundary_; }
    // Every part, then the closing delimiter.
    std::string body() const;
    // The added headers in order, then "Content-Type: multipart/form-data; boundary=...".
    HttpHeaders headers() const;

private:
    std::string boundary_;
    HttpHeaders headers_;
    std::vector<std::string> parts_;  // each with its part headers, without delimiters
};

}  // namespace osk
