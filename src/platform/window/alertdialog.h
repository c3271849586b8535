// The desktop's alert: a modal dialog drawn in the game's own frame, over everything,
// with a title, a message and a row of buttons. While it is open it takes every touch;
// the answer is delivered on the main thread when a button is clicked. Alerts asked
// for while one is open wait their turn.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/displayobject.h"
#include "platform/services/services.h"

namespace osk {

class WindowAlert : public AlertService {
public:
    void show(const std::string& title, const std::string& message, std::vector<std::string> buttons,
              std::function<void(const AlertAnswer&)> onAnswer) override;
    bool isOpen() const override { return overlay_ != nullptr; }
    void answer(int index) override;

    // A touch in content coordinates; true when the dialog took it (always while open).
    bool handleTouch(const std::string& phase, double x, double y);
    // What to draw over the stage, or null when no dialog is open.
    const GroupPtr& overlay() const { return overlay_; }

private:
    struct Request {
        std::string title, message;
        std::vector<std::string> buttons;
        std::function<void(const AlertAnswer&)> onAnswer;
    };
    struct ButtonBox {
        double left, top, width, height;
        std::shared_ptr<Rect> face;
        bool contains(double x, double y) const {
            return x >= left && x <= left + width && y >= top && y <= top + height;
        }
    };

    void open(Request request);
    void build();
    int buttonAt(double x, double y) const;
    void highlight(int index);

    Request current_;
    std::deque<Request> waiting_;
    GroupPtr overlay_;
    std::vector<ButtonBox> boxes_;
    int pressed_ = 0;  // 1-based; 0 when no button is held
};

// Breaks text into lines no wider than maxWidth in the given font (words stay whole
// unless a single word is wider than a line).
std::vector<std::string> wrapText(const std::string& text, const std::string& font, double size, double maxWidth);

}  // namespace osk
