/*
 * Keeps credentials by name in memory; set() replaces an earlier value.
 */
#include "platform/storage/credentialstore.h"

namespace osk {

std::optional<std::string> MemoryCredentialStore::get(const std::string& name) {
    const auto found = values_.find(name);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

bool MemoryCredentialStore::set(const std::string& name, const std::string& value) {
    values_[name] = value;
    return true;
}

// Removing an unknown name also returns true, so the result does not show whether it existed.
bool MemoryCredentialStore::remove(const std::string& name) {
    values_.erase(name);
    return true;
}

}  // namespace osk
