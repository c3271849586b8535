#include "platform/storage/settings.h"

#include <iostream>

#include "platform/storage/jsonread.h"
#include "platform/storage/storage.h"

namespace osk {

namespace fs = std::filesystem;

fs::path Settings::defaultPath() {
    return xdgBaseDirectory("XDG_CONFIG_HOME", ".config") / "oskamir" / "settings.json";
}

Settings Settings::defaults() {
    // Only public values may be built in; keys and secrets come from the settings file.
    return Settings();
}

Settings Settings::load(const fs::path& file) {
    Settings settings = defaults();
    const FileRead read = readRegularFile(file, kSettingsReadLimit);
    if (read.outcome == FileRead::Outcome::missing) return settings;
    std::string problem;
    if (std::optional<nlohmann::json> object = jsonObjectOf(read, problem)) {
        for (auto& [name, value] : object->items()) settings.values_[name] = std::move(value);
        return settings;
    }
    std::cerr << "oskamir: the settings file " << file.string() << " " << problem << "; using the built-in settings\n";
    return settings;
}

std::optional<std::string> Settings::get(const std::string& name) const {
    const auto it = values_.find(name);
    if (it == values_.end() || it->is_null()) return std::nullopt;
    // An empty value is as good as none: the feature that needs it stays off.
    std::string value = it->is_string() ? it->get<std::string>() : it->dump();
    if (value.empty()) return std::nullopt;
    return value;
}

void Settings::set(const std::string& name, std::string value) { values_[name] = std::move(value); }

}  // namespace osk
