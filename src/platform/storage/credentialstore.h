// Protected storage for a few named secrets (the microblog tokens): the desktop's
// Secret Service (secretservicestore.h, in the desktop library), or memory for tests
// and the runner. Never a file.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace osk {

class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    virtual std::optional<std::string> get(const std::string& name) = 0;
    // false when the value could not be kept.
    virtual bool set(const std::string& name, const std::string& value) = 0;
    // Removing a missing entry succeeds.
    virtual bool remove(const std::string& name) = 0;
};

// Values that live as long as the store.
class MemoryCredentialStore : public CredentialStore {
public:
    std::optional<std::string> get(const std::string& name) override;
    bool set(const std::string& name, const std::string& value) override;
    bool remove(const std::string& name) override;

private:
    std::map<std::string, std::string> values_;
};

}  // namespace osk
