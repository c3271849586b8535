// Settings of the build: identifiers of the services, hosts and keys. Public values
// have built-in defaults; the rest come from the settings file. A missing setting is
// reported once by the feature that needs it, which then stays off.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace osk {

class Settings {
public:
    // $XDG_CONFIG_HOME/oskamir/settings.json, or ~/.config/oskamir/settings.json.
    static std::filesystem::path defaultPath();
    // The file's settings over the built-in ones. A missing file gives the built-in settings;
    // so does any other that cannot be read as a JSON object, saying so once on stderr.
    static Settings load(const std::filesystem::path& file);
    static Settings defaults();

    std::optional<std::string> get(const std::string& name) const;
    void set(const std::string& name, std::string value);

private:
    static constexpr std::size_t kSettingsReadLimit = std::size_t{1} << 20;
    nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace osk
