// Files in the application's documents directory, and the key-value store.
// Writes replace a file atomically (a temporary file, then a rename), so a crash
// never leaves half a file behind.
#pragma once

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

class Documents {
public:
    explicit Documents(std::filesystem::path directory);
    const std::filesystem::path& directory() const { return directory_; }
    std::filesystem::path pathFor(const std::string& name) const;

    // The whole content, or nothing when the file cannot be opened.
    std::optional<std::string> read(const std::string& name) const;
    // Replaces the whole content; false when it could not be written (nothing changes then).
    bool write(const std::string& name, const std::string& content) const;
    bool exists(const std::string& name) const;
    bool remove(const std::string& name) const;

private:
    std::filesystem::path directory_;
};

// A store opened by name, kept as "<name>.json" in the documents directory. A damaged
// file reads as empty and is left alone until the next save replaces it.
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
};

}  // namespace osk
