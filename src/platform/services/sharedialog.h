// The native share dialog of a service ("twitter"): a message, a link and an optional
// image. The desktop form opens the service's web share page in the browser; the
// runner's records the call as an event line.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/runtime/recentlog.h"

namespace osk {

struct ShareImage {
    std::string filename;
    std::filesystem::path baseDir;
};

struct ShareOptions {
    std::string message;
    std::string url;
    std::optional<ShareImage> image;
};

// The dialog's events, for example {"action": "opened"} or {"action": "failed"}.
using ShareListener = std::function<void(const nlohmann::json& event)>;

class ShareDialog {
public:
    virtual ~ShareDialog() = default;
    virtual void show(const std::string& service, const ShareOptions& options, ShareListener listener) = 0;
};

// Records "share SERVICE {json of the options}" and reports {"action": "opened"}; keeps
// the recent calls' options.
class RecordingShareDialog : public ShareDialog {
public:
    void show(const std::string& service, const ShareOptions& options, ShareListener listener) override;
    const std::vector<nlohmann::json>& calls() const { return calls_.entries(); }

private:
    RecentLog<nlohmann::json> calls_;
};

// Opens sharePage with the message and link as its query "text" and "url" (a web
// page takes no image). Without a share page it says so once and reports "failed".
class BrowserShareDialog : public ShareDialog {
public:
    explicit BrowserShareDialog(std::optional<std::string> sharePage);
    void show(const std::string& service, const ShareOptions& options, ShareListener listener) override;
    // The address that show() opens.
    std::string pageFor(const ShareOptions& options) const;

private:
    std::optional<std::string> sharePage_;
};

// The runner's form when headless, else the browser's with the setting `microblogSharePage`.
std::unique_ptr<ShareDialog> makeShareDialog(bool headless, std::optional<std::string> sharePage);

}  // namespace osk
