// The desktop's web view, a WebKitGTK window. Part of the desktop library, which only
// the window's program links.
#pragma once

#include <memory>

#include "platform/services/webpopup.h"

namespace osk {

// Falls back to saying once on stderr that no view can open when GTK cannot start.
std::unique_ptr<WebPopup> makeWebKitPopup();

}  // namespace osk
