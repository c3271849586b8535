// Files in the application's documents directory, and the key-value store.
// Writes replace a file atomically (a temporary file, then a rename), so a crash
// never leaves half a file behind; the temporary files of a write that was killed
// are removed by the next write of that file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace osk {

// The XDG base directory named by the environment variable, or `fallback` below the
// home directory; an empty or relative value is ignored, as the XDG rules say.
std::filesystem::path xdgBaseDirectory(const char* variable, const std::filesystem::path& fallback);

// $XDG_DATA_HOME/oskamir, or ~/.local/share/oskamir.
std::filesystem::path defaultDocumentsDirectory();

// What reading a file found. A file that is there but is no file of ours (a directory, a
// pipe, a device, larger than the limit, or unreadable) is damaged.
struct FileRead {
    enum class Outcome { read, missing, damaged };
    Outcome outcome = Outcome::missing;
    std::string content;  // the whole content, when read
    std::string problem;  // why it is damaged, as a console line ends ("is a directory")
};

// Files of ours are far smaller; a read never takes more.
inline constexpr std::size_t kDocumentReadLimit = std::size_t{32} << 20;

// Opens regular files only, without ever waiting on a pipe or device, and reads at most
// limit bytes; a larger file is damaged. Without followLinks, a link is not a regular file.
FileRead readRegularFile(const std::filesystem::path& file, std::size_t limit, bool followLinks = true);

class Documents {
public:
    explicit Documents(std::filesystem::path directory);
    const std::filesystem::path& directory() const { return directory_; }
    std::filesystem::path pathFor(const std::string& name) const;

    FileRead load(const std::string& name, std::size_t limit = kDocumentReadLimit) const;
    // The whole content, or nothing when the file is missing or damaged.
    std::optional<std::string> read(const std::string& name, std::size_t limit = kDocumentReadLimit) const;
    // Replaces the whole content; false when it could not be written (nothing changes then).
    // The file is made with mode 0666 less the umask.
    bool write(const std::string& name, const std::string& content) const;
    // Before a write replaces a file that did not read cleanly: keeps what is there as
    // "<name>.damaged-<UTC date and time>" beside it, never over an earlier copy, and says so
    // on stderr. False only when something is there and could not be kept.
    bool keepDamaged(const std::string& name) const;
    // A write that first keeps a file which did not read cleanly (`damaged`) aside, and
    // clears the flag once it is kept; a file that cannot be kept is not replaced.
    bool replace(const std::string& name, const std::string& content, bool& damaged) const;
    bool exists(const std::string& name) const;
    bool remove(const std::string& name) const;

private:
    std::filesystem::path directory_;
};

// A store opened by name, kept as "<name>.json" in the documents directory. A damaged
// file reads as empty and is left alone until the next save, which first keeps it
// aside (Documents::keepDamaged).
class KeyValueStore {
public:
    KeyValueStore(const Documents& documents, std::string name);
    std::optional<nlohmann::json> get(const std::string& key) const;
    void set(const std::string& key, nlohmann::json value);
    // false when the file could not be written; the values stay in memory.
    bool save();

private:
    const Documents& documents_;
    std::string name_;
    nlohmann::json values_ = nlohmann::json::object();
    bool damaged_ = false;  // the file holds something the store could not read
};

// A store is a few hundred bytes.
inline constexpr std::size_t kStoreReadLimit = std::size_t{1} << 20;

}  // namespace osk
