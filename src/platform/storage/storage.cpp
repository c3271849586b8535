#include "platform/storage/storage.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace osk {

namespace fs = std::filesystem;

namespace {

fs::path homeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return fs::current_path();
}

bool writeAll(int fd, const std::string& content) {
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

fs::path xdgBaseDirectory(const char* variable, const fs::path& fallback) {
    const char* value = std::getenv(variable);
    if (value && *value && fs::path(value).is_absolute()) return value;
    return homeDirectory() / fallback;
}

fs::path defaultDocumentsDirectory() { return xdgBaseDirectory("XDG_DATA_HOME", ".local/share") / "oskamir"; }

Documents::Documents(fs::path directory) : directory_(std::move(directory)) {}

fs::path Documents::pathFor(const std::string& name) const { return directory_ / name; }

std::optional<std::string> Documents::read(const std::string& name) const {
    std::ifstream in(pathFor(name), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return content.str();
}

bool Documents::write(const std::string& name, const std::string& content) const {
    const fs::path target = pathFor(name);
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    // The temporary file lies beside the target so that the rename stays on one file system.
    // Built by appending: GCC 12 reports a false -Wrestrict on "." + string in optimised builds.
    std::string leaf = ".";
    leaf += target.filename().string();
    leaf += ".XXXXXX";
    std::string temp = (target.parent_path() / leaf).string();
    const int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    const bool written = writeAll(fd, content) && fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool Documents::exists(const std::string& name) const {
    std::error_code ec;
    return fs::is_regular_file(pathFor(name), ec);
}

bool Documents::remove(const std::string& name) const {
    std::error_code ec;
    return fs::remove(pathFor(name), ec);
}

KeyValueStore::KeyValueStore(const Documents& documents, std::string name)
    : documents_(documents), name_(std::move(name)) {
    const auto content = documents_.read(name_ + ".json");
    if (!content) return;
    auto parsed = nlohmann::json::parse(*content, nullptr, false);
    if (parsed.is_object()) {
        values_ = std::move(parsed);
    } else {
        std::cerr << "oskamir: " << documents_.pathFor(name_ + ".json").string()
                  << " is damaged; starting with an empty store, the file stays until the next save\n";
    }
}

std::optional<nlohmann::json> KeyValueStore::get(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return *it;
}

void KeyValueStore::set(const std::string& key, nlohmann::json value) { values_[key] = std::move(value); }

bool KeyValueStore::save() {
    // A value that is not valid UTF-8 is written with replacement characters, not lost with the rest.
    const std::string text = values_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    return documents_.write(name_ + ".json", text + "\n");
}

}  // namespace osk
