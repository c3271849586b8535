/*
 * Turns calls for alerts, advertisements and posts into text lines, kept in calls_ and sent to the
 * event log. Alerts queue in open_: show() appends one and answer() settles the front one, whose
 * answer line goes to calls_ only. A flag gates the ad and social clients: init() or login() with
 * a non-empty identifier sets it, and until then showFullScreen() and postToFeed() return without
 * a record. An accepted post ends in sent(), which the desktop form overrides to open the browser.
 */
#include "platform/services/services.h"

#include <iostream>

#include <SDL.h>

#include "platform/net/httpclient.h"
#include "platform/runtime/eventlog.h"

namespace osk {

namespace {

std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? separator : "") + parts[i];
    return out;
}

// The search resumes after the inserted text, so a replacement that contains what cannot loop: "a"
// to "aa" turns "ba" into "baa" and stops. what must not be empty.
void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

}  // namespace

// ---- Alerts ----

void RecordingAlertService::show(const std::string& title, const std::string& message,
                                 std::vector<std::string> buttons, std::function<void(const AlertAnswer&)> onAnswer) {
    std::vector<std::string> parts{title, message};
    parts.insert(parts.end(), buttons.begin(), buttons.end());
    const std::string line = joined(parts, " | ");
    calls_.push_back("alert " + line);
    emitEvent("alert", line);
    open_.push_back({title, std::move(buttons), std::move(onAnswer)});
}

void RecordingAlertService::answer(int index) {
    if (open_.empty()) return;
    // Buttons count from 1: with two of them, 1 and 2 pass, while 0 and 3 leave the alert in
    // front.
    if (index < 1 || index > int(open_.front().buttons.size())) {
        std::cerr << "oskamir: the alert \"" << open_.front().title << "\" has no button " << index << "\n";
        return;
    }
    // Closed before the answer runs, so that the answer may open another alert.
    Alert alert = std::move(open_.front());
    open_.pop_front();
    calls_.push_back("answer " + std::to_string(index));
    if (alert.onAnswer) alert.onAnswer({true, index});
}

// The static string keeps the returned reference valid when nothing is open; a reference to a
// title lasts only until its alert is answered.
const std::string& RecordingAlertService::openTitle() const {
    static const std::string none;
    return open_.empty() ? none : open_.front().title;
}

// ---- Advertising ----

void RecordingAdService::init(const std::string& platform, const std::string& appId) {
    // An empty identifier leaves started_ as it was, so an earlier successful init() stays in
    // force.
    if (appId.empty()) {
        if (!warned_) std::cerr << "oskamir: no advertising application identifier is set; advertisements are off\n";
        warned_ = true;
        return;
    }
    started_ = true;
    const std::string line = "init " + platform + " " + appId;
    calls_.push_back("ad " + line);
    emitEvent("ad", line);
}

void RecordingAdService::showFullScreen() {
    if (!started_) return;
    calls_.push_back("ad show fullscreen");
    emitEvent("ad", "show fullscreen");
}

// ---- Social network ----

void RecordingSocialService::login(const std::string& appId, const std::vector<std::string>& permissions) {
    if (appId.empty()) {
        if (!warned_) std::cerr << "oskamir: no social-network application identifier is set; sharing is off\n";
        warned_ = true;
        return;
    }
    loggedIn_ = true;
    const std::string line = "login " + appId + " " + joined(permissions, ",");
    calls_.push_back("social " + line);
    emitEvent("social", line);
}

void RecordingSocialService::postToFeed(const std::string& message, const std::string& link) {
    if (!loggedIn_) return;
    const std::string line = "post " + message + " | " + link;
    calls_.push_back("social " + line);
    emitEvent("social", line);
    sent(message, link);
}

DesktopSocialService::DesktopSocialService(std::string sharePage) : sharePage_(std::move(sharePage)) {
    // A trial call with empty texts tests the address; clearing the page makes sent() return
    // early.
    if (!sharePage_.empty() && shareUrl(sharePage_, "", "").empty()) {
        std::cerr << "oskamir: the share page is not an http(s) address; posts are only recorded\n";
        sharePage_.clear();
    }
}

std::string DesktopSocialService::shareUrl(const std::string& sharePage, const std::string& message,
                                           const std::string& link) {
    if (!isWebAddress(sharePage)) return "";
    std::string url = sharePage;
    // Encoding turns braces into %7B and %7D, so a message containing "{link}" is not filled in by
    // the next pass.
    replaceAll(url, "{message}", percentEncode(message));
    replaceAll(url, "{link}", percentEncode(link));
    return url;
}

void DesktopSocialService::sent(const std::string& message, const std::string& link) {
    if (sharePage_.empty()) return;
    const std::string url = shareUrl(sharePage_, message, link);
    if (SDL_OpenURL(url.c_str()) != 0)
        std::cerr << "oskamir: could not open the share page: " << SDL_GetError() << "\n";
}

}  // namespace osk
