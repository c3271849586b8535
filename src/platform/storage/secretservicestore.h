// The desktop's credential store: the Secret Service through libsecret. Part of the
// desktop library, which only the window's program links.
#pragma once

#include <string>

#include "platform/storage/credentialstore.h"

namespace osk {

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

}  // namespace osk
