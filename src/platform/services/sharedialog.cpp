/*
 * Shares a message and link either by recording the options as JSON or by opening a web page, as
 * makeShareDialog() chooses. Both forms answer through the listener before show() returns. In the
 * browser form "opened" means that SDL accepted the address, not that the player posted anything.
 */
#include "platform/services/sharedialog.h"

#include <SDL.h>

#include <iostream>

#include "platform/runtime/eventlog.h"
#include "platform/net/httpclient.h"

namespace osk {

void RecordingShareDialog::show(const std::string& service, const ShareOptions& options, ShareListener listener) {
    nlohmann::json call = {{"message", options.message}, {"url", options.url}};
    // The "image" key exists only when an image was given.
    if (options.image) call["image"] = {{"filename", options.image->filename}, {"baseDir", options.image->baseDir.string()}};
    // Texts come from the game and the network; a stray byte must not end the run.
    emitEvent("share", service + " " + call.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    calls_.push_back(std::move(call));
    if (listener) listener({{"action", "opened"}});
}

BrowserShareDialog::BrowserShareDialog(std::optional<std::string> sharePage) : sharePage_(std::move(sharePage)) {}

std::string BrowserShareDialog::pageFor(const ShareOptions& options) const {
    // value_or() returns a temporary string, which this const reference keeps alive to the end of
    // the function.
    const std::string& page = sharePage_.value_or("");
    // A page ending in "/share" continues with "?text=", one ending in "?a=1" with "&text=".
    const char joiner = page.find('?') == std::string::npos ? '?' : '&';
    return page + joiner + "text=" + percentEncode(options.message) +
           "&url=" + percentEncode(options.url);
}

void BrowserShareDialog::show(const std::string& service, const ShareOptions& options, ShareListener listener) {
    if (!sharePage_ || !isWebAddress(*sharePage_)) {
        // Shared by all instances, so the message appears once per run and names only the first
        // service; the listener still hears "failed" each time.
        static bool said = false;
        if (!said)
            std::cerr << "oskamir: the setting microblogSharePage is missing or not an http(s) address; sharing to "
                      << service << " is off\n";
        said = true;
        if (listener) listener({{"action", "failed"}});
        return;
    }
    const bool opened = SDL_OpenURL(pageFor(options).c_str()) == 0;
    if (listener) listener({{"action", opened ? "opened" : "failed"}});
}

std::unique_ptr<ShareDialog> makeShareDialog(bool headless, std::optional<std::string> sharePage) {
    if (headless) return std::make_unique<RecordingShareDialog>();
    return std::make_unique<BrowserShareDialog>(std::move(sharePage));
}

}  // namespace osk
