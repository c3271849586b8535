/*
 * Keeps secrets through libsecret's blocking calls and changes over to a memory store at the first
 * call that reports an error. get, set and remove share the pattern: test the fallback flag, call
 * the service, turn its GError into text, and fall back if there is any. The change is one-way for
 * the life of the object, so later calls stay in memory and entries already in the service are no
 * longer seen.
 */
#include "platform/storage/secretservicestore.h"

#include <iostream>

#include <libsecret/secret.h>

namespace osk {

namespace {

const SecretSchema* schema() {
    // Static because callers get its address. The attribute names must match those passed in the
    // calls below, and the null name ends the list.
    static const SecretSchema value = {"org.oskamir.Credential",
                                       SECRET_SCHEMA_NONE,
                                       {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                        {"entry", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                        {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                       0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &value;
}

// Takes the error's text and frees it; "" when there was none.
std::string takeError(GError*& error) {
    if (!error) return {};
    // Copied before the free, because the message belongs to the error.
    std::string text = error->message ? error->message : "unknown error";
    g_error_free(error);
    error = nullptr;
    return text;
}

}  // namespace

SecretServiceCredentialStore::SecretServiceCredentialStore(std::string service) : service_(std::move(service)) {}

void SecretServiceCredentialStore::fallBack(const std::string& reason) {
    fallenBack_ = true;
    std::cerr << "oskamir: the Secret Service cannot be used (" << reason
              << "); credentials are kept in memory for this run only\n";
}

std::optional<std::string> SecretServiceCredentialStore::get(const std::string& name) {
    if (fallenBack_) return memory_.get(name);
    GError* error = nullptr;
    gchar* secret = secret_password_lookup_sync(schema(), nullptr, &error, "service", service_.c_str(), "entry",
                                                name.c_str(), nullptr);
    // Tested before the null result: null without an error only means that no entry matches, and
    // must not cause a fallback.
    if (const std::string reason = takeError(error); !reason.empty()) {
        fallBack(reason);
        return memory_.get(name);
    }
    if (!secret) return std::nullopt;
    std::string value = secret;
    secret_password_free(secret);
    return value;
}

bool SecretServiceCredentialStore::set(const std::string& name, const std::string& value) {
    if (fallenBack_) return memory_.set(name, value);
    GError* error = nullptr;
    const std::string label = "Oskamir " + name;
    secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(), nullptr, &error,
                               "service", service_.c_str(), "entry", name.c_str(), nullptr);
    if (const std::string reason = takeError(error); !reason.empty()) {
        fallBack(reason);
        // The value that the service did not take goes to memory, so get still finds it during
        // this run.
        return memory_.set(name, value);
    }
    return true;
}

bool SecretServiceCredentialStore::remove(const std::string& name) {
    memory_.remove(name);
    if (fallenBack_) return true;
    GError* error = nullptr;
    // A clear that matches nothing sets no error, so a missing entry causes no fallback.
    secret_password_clear_sync(schema(), nullptr, &error, "service", service_.c_str(), "entry", name.c_str(),
                               nullptr);
    if (const std::string reason = takeError(error); !reason.empty()) {
        fallBack(reason);
    }
    return true;
}

}  // namespace osk
