#include "platform/storage/storage.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <random>

#include "platform/storage/jsonread.h"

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

// Names of the temporary files of a write: "." + the file's name + "." + six letters or
// digits, as earlier versions made them with mkstemp.
constexpr std::size_t kTempSuffixLength = 6;
constexpr char kTempAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string tempPrefix(const fs::path& target) {
    // Built by appending: GCC 12 reports a false -Wrestrict on "." + string in optimised builds.
    std::string prefix = ".";
    prefix += target.filename().string();
    prefix += ".";
    return prefix;
}

bool isTempName(const std::string& name, const std::string& prefix) {
    if (name.size() != prefix.size() + kTempSuffixLength || name.compare(0, prefix.size(), prefix) != 0) return false;
    return name.find_first_not_of(kTempAlphabet, prefix.size()) == std::string::npos;
}

std::string randomSuffix() {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kTempAlphabet - 2);
    std::string suffix(kTempSuffixLength, ' ');
    for (char& c : suffix) c = kTempAlphabet[pick(generator)];
    return suffix;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A write holds an exclusive lock on its temporary file until the rename, and the lock
// dies with the process; a temporary file of ours that nobody holds is left over from a
// write that was killed.
void removeStaleTemporaries(const fs::path& directory, const std::string& prefix) {
    DIR* dir = opendir(directory.c_str());
    if (!dir) return;
    const int dirFd = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (!isTempName(name, prefix)) continue;
        struct stat opened {}, named {};
        // Nothing but a regular file is ever opened (a device might act on the open).
        if (fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode)) continue;
        const int fd = openat(dirFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == geteuid() &&
            flock(fd, LOCK_EX | LOCK_NB) == 0 && fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            sameFile(opened, named)) {
            unlinkat(dirFd, name.c_str(), 0);
        }
        ::close(fd);
    }
    closedir(dir);
}

// A new temporary file beside target, locked, with mode 0666 less the umask.
int createTemporary(const fs::path& target, const std::string& prefix, std::string& path) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = (target.parent_path() / (prefix + randomSuffix())).string();
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        int locked;
        while ((locked = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        // Where the file system takes no locks the write goes on without: no clean-up
        // removes an unlocked file then.
        if (locked != 0) return fd;
        // A clean-up of another process may have opened the file before the lock was
        // taken and removed it since; then start again under a new name.
        struct stat opened {}, named {};
        if (fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && sameFile(opened, named)) return fd;
        ::close(fd);
    }
    return -1;
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc {};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

}  // namespace

FileRead readRegularFile(const fs::path& file, std::size_t limit, bool followLinks) {
    FileRead result;
    const auto damaged = [&result](std::string problem) {
        result.outcome = FileRead::Outcome::damaged;
        result.problem = std::move(problem);
        result.content.clear();
        return result;
    };
    const auto failed = [&damaged](int error) {
        return damaged(std::string("cannot be read (") + std::strerror(error) + ")");
    };
    const auto notRegular = [&damaged](mode_t mode) {
        return damaged(S_ISDIR(mode) ? "is a directory" : S_ISFIFO(mode) ? "is a pipe" : "is not a regular file");
    };
    const auto tooLarge = [&damaged, limit] { return damaged("is larger than " + std::to_string(limit) + " bytes"); };

    // Looked at before it is opened, so that no device is ever opened; checked again on
    // what was opened, in case the name changed in between.
    struct stat info {};
    if ((followLinks ? ::stat(file.c_str(), &info) : ::lstat(file.c_str(), &info)) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return result;
        return failed(errno);
    }
    if (!S_ISREG(info.st_mode)) return notRegular(info.st_mode);
    if (static_cast<unsigned long long>(info.st_size) > limit) return tooLarge();

    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW));
    if (fd < 0) return errno == ENOENT ? result : failed(errno);
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = errno;
        ::close(fd);
        return S_ISREG(info.st_mode) ? failed(error) : notRegular(info.st_mode);
    }
    // Read to one byte past the limit: a file may have grown since its size was taken.
    std::string content(std::min<std::size_t>(static_cast<std::size_t>(info.st_size), limit) + 1, '\0');
    std::size_t used = 0;
    while (true) {
        if (used == content.size()) {
            if (content.size() > limit) break;
            content.resize(std::min(content.size() * 2, limit + 1));
        }
        const ssize_t n = ::read(fd, content.data() + used, content.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            return failed(error);
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (used > limit) return tooLarge();
    content.resize(used);
    result.outcome = FileRead::Outcome::read;
    result.content = std::move(content);
    return result;
}

fs::path xdgBaseDirectory(const char* variable, const fs::path& fallback) {
    const char* value = std::getenv(variable);
    if (value && *value && fs::path(value).is_absolute()) return value;
    return homeDirectory() / fallback;
}

fs::path defaultDocumentsDirectory() { return xdgBaseDirectory("XDG_DATA_HOME", ".local/share") / "oskamir"; }

Documents::Documents(fs::path directory) : directory_(std::move(directory)) {}

fs::path Documents::pathFor(const std::string& name) const { return directory_ / name; }

FileRead Documents::load(const std::string& name, std::size_t limit) const {
    return readRegularFile(pathFor(name), limit);
}

std::optional<std::string> Documents::read(const std::string& name, std::size_t limit) const {
    FileRead file = load(name, limit);
    if (file.outcome != FileRead::Outcome::read) return std::nullopt;
    return std::move(file.content);
}

bool Documents::write(const std::string& name, const std::string& content) const {
    const fs::path target = pathFor(name);
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    // The temporary file lies beside the target so that the rename stays on one file system.
    const std::string prefix = tempPrefix(target);
    removeStaleTemporaries(target.parent_path(), prefix);
    std::string temp;
    const int fd = createTemporary(target, prefix, temp);
    if (fd < 0) return false;
    // Renamed while still open, so that its lock covers it until it has its final name.
    const bool written = writeAll(fd, content) && fsync(fd) == 0;
    const bool renamed = written && std::rename(temp.c_str(), target.c_str()) == 0;
    if (!renamed) ::unlink(temp.c_str());
    const bool closed = ::close(fd) == 0;
    return renamed && closed;
}

bool Documents::keepDamaged(const std::string& name) const {
    const fs::path file = pathFor(name);
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) return errno == ENOENT || errno == ENOTDIR;
    const std::string base = file.filename().string() + ".damaged-" + utcStamp();
    for (int n = 1; n <= 100; ++n) {
        const fs::path kept = file.parent_path() / (n == 1 ? base : base + "-" + std::to_string(n));
        // A second name for the same file keeps the old one in place until the write's
        // rename replaces it; where links are not allowed (or for a directory) it moves aside.
        bool done = ::link(file.c_str(), kept.c_str()) == 0;
        if (!done && errno == EEXIST) continue;
        if (!done) {
            done = ::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, kept.c_str(), RENAME_NOREPLACE) == 0;
            if (!done && errno == EEXIST) continue;
        }
        if (!done) {
            const int error = errno;
            std::cerr << "oskamir: " << file.string() << " is damaged and cannot be kept ("
                      << std::strerror(error) << "); it is not replaced\n";
            return false;
        }
        std::cerr << "oskamir: " << file.string() << " is damaged; kept as " << kept.filename().string()
                  << " before it is replaced\n";
        return true;
    }
    return false;
}

bool Documents::replace(const std::string& name, const std::string& content, bool& damaged) const {
    if (damaged) {
        if (!keepDamaged(name)) return false;
        damaged = false;
    }
    return write(name, content);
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
    const FileRead file = documents_.load(name_ + ".json", kStoreReadLimit);
    if (file.outcome == FileRead::Outcome::missing) return;
    std::string problem;
    if (std::optional<nlohmann::json> object = jsonObjectOf(file, problem)) {
        values_ = std::move(*object);
        return;
    }
    damaged_ = true;
    std::cerr << "oskamir: " << documents_.pathFor(name_ + ".json").string() << " " << problem
              << "; starting with an empty store, the file stays until the next save\n";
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
    // What the damaged file held is kept once, by the first save that replaces it.
    return documents_.replace(name_ + ".json", text + "\n", damaged_);
}

}  // namespace osk
