/*
 * Imitates a web view without loading anything: show() opens it and passes its address through
 * navigate(), where the listener accepts it as currentUrl_ or refuses it, which closes the view.
 */
#include "platform/services/webpopup.h"

#include "platform/net/httpclient.h"
#include "platform/runtime/eventlog.h"

namespace osk {

void RecordingWebPopup::show(const std::string& url, const ViewRect& rect, UrlRequestListener listener) {
    open_ = true;
    rect_ = rect;
    listener_ = std::move(listener);
    emitEvent("web", "show " + urlWithoutQuery(url));
    navigate(url);
}

void RecordingWebPopup::close() {
    if (!open_) return;
    open_ = false;
    listener_ = nullptr;
    currentUrl_.clear();
    emitEvent("web", "close");
}

// The result tells whether a view was open, not whether the address was accepted: a refused one
// also returns true.
bool RecordingWebPopup::navigate(const std::string& url) {
    if (!open_) return false;
    // A copy: the listener may open the view anew while it runs.
    const UrlRequestListener listener = listener_;
    if (!listener || listener(url)) {
        currentUrl_ = url;
        emitEvent("web", "load " + urlWithoutQuery(url));
    } else {
        emitEvent("web", "stop " + urlWithoutQuery(url));
        close();
    }
    return true;
}

}  // namespace osk
