// The microblog client's platform gathered from the running engine and its settings.
#include <iostream>

#include "platform/engine.h"
#include "social/pelltwitter.h"

namespace osk::social {

std::optional<TwitterPlatform> TwitterPlatform::fromEngine() {
    const Settings& s = settings();
    const auto apiHost = s.get("apiHost");
    const auto uploadHost = s.get("uploadHost");
    const auto callbackUrl = s.get("callbackUrl");
    if (!apiHost || !uploadHost || !callbackUrl) {
        static bool said = false;
        if (!said) {
            std::cerr << "oskamir: the settings apiHost, uploadHost and callbackUrl are needed for the microblog; "
                         "it stays off\n";
        }
        said = true;
        return std::nullopt;
    }
    TwitterPlatform platform;
    platform.oauth = {&engine().http(), s.get("nonceKey"), documents().directory(), {}};
    platform.credentials = &engine().credentials();
    platform.popup = &engine().webPopup();
    platform.share = &engine().shareDialog();
    platform.apiHost = *apiHost;
    platform.uploadHost = *uploadHost;
    platform.defaultCallbackUrl = *callbackUrl;
    // The content area follows the screen's aspect ratio, so the screen's origin is
    // the content origin and the viewable size the content size.
    platform.screen = {0, 0, display::contentWidth(), display::contentHeight()};
    return platform;
}

}  // namespace osk::social
