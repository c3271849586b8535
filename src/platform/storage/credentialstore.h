// Protected storage for a few named secrets (the microblog tokens): the desktop's
// Secret Service through libsecret, or memory for tests and the runner. Never a file.
#pragma once

#include <map>
#include <memory>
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

// Entries of the Secret Service's default collection, told apart by the attributes
// "service" (ours) and "entry" (the name). When the service cannot be reached the
// store says so once on stderr and keeps the values in memory for the run.
class SecretServiceCredentialStore : public CredentialStore {
public:
    explicit SecretServiceCredentialStore(std::string service);
    std::optional<std::string> get(const std::string& name) override;
    bool set(const std::string& name, const std::string& value) override;
    bool remove(const std::string& name) override;
    // false once the store has fallen back to memory.
    bool usesSecretService() const { return !fallenBack_; }

private:
    void fallBack(const std::string& reason);

    std::string service_;
    bool fallenBack_ = false;
    MemoryCredentialStore memory_;
};

// The store of the game: the Secret Service on the desktop, memory in the runner.
std::unique_ptr<CredentialStore> makeCredentialStore(bool headless);

}  // namespace osk
