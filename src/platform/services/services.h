// Outside services: the native alert, the full-screen advertising client and the
// social-network client. Each records every call it receives and reports it to the
// event log; the desktop forms do what a desktop can.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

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

}  // namespace osk
