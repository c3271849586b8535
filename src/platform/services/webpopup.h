// The embedded web view: opened with an address over a part of the screen, it asks
// its caller about every address it is about to load; the answer false stops that
// load and ends the view. The desktop form is a WebKitGTK window (webkitpopup.h, in the
// desktop library), the runner's a recording that the script feeds with addresses.
#pragma once

#include <functional>
#include <string>

namespace osk {

struct ViewRect {
    double x = 0, y = 0, width = 0, height = 0;  // content units
};

using UrlRequestListener = std::function<bool(const std::string& url)>;

class WebPopup {
public:
    virtual ~WebPopup() = default;
    // Opens the view (or takes over the open one) and loads url, asking listener first.
    virtual void show(const std::string& url, const ViewRect& rect, UrlRequestListener listener) = 0;
    virtual bool isOpen() const = 0;
    // The player leaves the view; the caller is not asked.
    virtual void close() = 0;
    // The view is about to load url, as a click or a redirect would make it; false
    // when no view is open.
    virtual bool navigate(const std::string& url) = 0;
    // Once a frame: lets the view's toolkit run.
    virtual void pump() {}
};

// Records the view's life as event lines ("web show", "web load", "web stop",
// "web close", each with the address without its query, which may hold tokens).
class RecordingWebPopup : public WebPopup {
public:
    void show(const std::string& url, const ViewRect& rect, UrlRequestListener listener) override;
    bool isOpen() const override { return open_; }
    void close() override;
    bool navigate(const std::string& url) override;

    const std::string& currentUrl() const { return currentUrl_; }
    const ViewRect& rect() const { return rect_; }

private:
    bool open_ = false;
    ViewRect rect_;
    std::string currentUrl_;
    UrlRequestListener listener_;
};

}  // namespace osk
