// The HTTP client's options from the settings, apart so that the client itself needs no settings.
#include <cstdlib>

#include "platform/net/httpclient.h"
#include "platform/storage/settings.h"

namespace osk {

HttpOptions HttpOptions::fromSettings(const Settings& settings) {
    HttpOptions options;
    if (auto timeout = settings.get("httpTimeoutMs")) {
        const long ms = std::strtol(timeout->c_str(), nullptr, 10);
        if (ms > 0) options.timeoutMs = ms;
    }
    if (auto bundle = settings.get("caBundle")) options.caBundle = *bundle;
    return options;
}

}  // namespace osk
