// Outside services: the native alert, the full-screen advertising client and the
// social-network client. Each records every call it receives and reports it to the
// event log; the desktop forms do what a desktop can.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/recentlog.h"

namespace osk {

struct AlertAnswer {
    bool clicked = false;
    int index = 0;  // 1-based button index
};

// Shows a modal dialog; the answer arrives later on the main thread, and nothing blocks
// a frame while it is open.
class AlertService {
public:
    virtual ~AlertService() = default;
    virtual void show(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                      std::function<void(const AlertAnswer&)> onAnswer) = 0;
    virtual bool isOpen() const = 0;
    // Answers the open alert (the runner's `alert INDEX`, and the window's own dialog).
    virtual void answer(int index) = 0;
};

class AdService {
public:
    virtual ~AdService() = default;
    // Starts the client with the application identifier for a platform ("android").
    virtual void init(const std::string& platform, const std::string& appId) = 0;
    virtual void showFullScreen() = 0;
};

class SocialService {
public:
    virtual ~SocialService() = default;
    // Logs in with the application identifier and the permissions; answers are not read.
    virtual void login(const std::string& appId, const std::vector<std::string>& permissions) = 0;
    // Posts a message with a link to the user's feed.
    virtual void postToFeed(const std::string& message, const std::string& link) = 0;
};

// ---- Recording forms: the runner, the tests and the desktop where it has nothing better.
// Each keeps the recent lines it reported to the event log ("alert ...", "ad ...",
// "social ..."): the last RecentLog::kDefaultLimit at least, never all of a long run.

// Alerts wait, one after another, for answer(); a second alert opens when the first is
// answered. An answer with no such button is ignored and the alert stays open.
class RecordingAlertService : public AlertService {
public:
    void show(const std::string& title, const std::string& message, std::vector<std::string> buttons,
              std::function<void(const AlertAnswer&)> onAnswer) override;
    bool isOpen() const override { return !open_.empty(); }
    void answer(int index) override;
    const std::vector<std::string>& calls() const { return calls_.entries(); }
    const std::string& openTitle() const;  // empty when none is open

private:
    struct Alert {
        std::string title;
        std::vector<std::string> buttons;
        std::function<void(const AlertAnswer&)> onAnswer;
    };
    std::deque<Alert> open_;
    RecentLog<std::string> calls_;
};

// With an empty application identifier the client stays off: it says so once on stderr
// and ignores every call.
class RecordingAdService : public AdService {
public:
    void init(const std::string& platform, const std::string& appId) override;
    void showFullScreen() override;
    bool isStarted() const { return started_; }
    const std::vector<std::string>& calls() const { return calls_.entries(); }

private:
    bool started_ = false;
    bool warned_ = false;
    RecentLog<std::string> calls_;
};

// Until a log-in with an identifier, posts are not sent.
class RecordingSocialService : public SocialService {
public:
    void login(const std::string& appId, const std::vector<std::string>& permissions) override;
    void postToFeed(const std::string& message, const std::string& link) override;
    const std::vector<std::string>& calls() const { return calls_.entries(); }

protected:
    // Called for each post that is sent.
    virtual void sent(const std::string&, const std::string&) {}

private:
    bool loggedIn_ = false;
    bool warned_ = false;
    RecentLog<std::string> calls_;
};

// The desktop's social network: records like the above and opens the network's share
// page in the browser. The page is an http(s) address in which "{message}" and "{link}"
// stand for the post's text and link; without one, posts are only recorded.
class DesktopSocialService : public RecordingSocialService {
public:
    explicit DesktopSocialService(std::string sharePage);
    // The address that a post opens: the page with both values percent-encoded (all but
    // RFC 3986's unreserved characters); empty when the page is not an http(s) address.
    static std::string shareUrl(const std::string& sharePage, const std::string& message, const std::string& link);

protected:
    void sent(const std::string& message, const std::string& link) override;

private:
    std::string sharePage_;
};

// There is no advertising network on the desktop: its client records.
using DesktopAdService = RecordingAdService;

}  // namespace osk
