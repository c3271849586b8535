#include "platform/widgets/button.h"

#include "platform/display/display.h"
#include "platform/runtime/events.h"

namespace osk {

Button::Button(ButtonOptions options) : options_(std::move(options)) {
    normal_ = display::newImageRect(options_.defaultImage, options_.defaultWidth, options_.defaultHeight, this);
    if (!options_.overImage.empty()) {
        over_ = display::newImageRect(options_.overImage, options_.overWidth, options_.overHeight, this);
        over_->isVisible = false;
    }
    setTouchHandler([this](const TouchEvent& event) { return onTouch(event); });
}

void Button::showPressed(bool pressed) {
    if (!over_) return;
    normal_->isVisible = !pressed;
    over_->isVisible = pressed;
}

bool Button::onTouch(const TouchEvent& event) {
    // The runtime holds this button for the whole call, so the handler may remove it.
    auto notify = [this](const char* phase) {
        if (options_.onEvent) {
            const auto onEvent = options_.onEvent;
            onEvent(ButtonEvent{phase, options_.id, this});
        }
    };
    // A touch that began elsewhere and only passes over the button is not the button's:
    // it goes on to whoever lies beneath (a swipe or an aim released over it).
    if (event.phase != "began" && !pressed_) return false;
    if (event.phase == "began") {
        pressed_ = true;
        showPressed(true);
        notify("press");
    } else if (event.phase == "moved") {
        if (pressed_) showPressed(containsStagePoint(event.x, event.y));
    } else if (event.phase == "ended") {
        const bool wasPressed = pressed_;
        const bool inside = containsStagePoint(event.x, event.y);
        pressed_ = false;
        showPressed(false);
        if (wasPressed && inside) notify("release");
    } else {
        pressed_ = false;
        showPressed(false);
    }
    return true;
}

std::shared_ptr<Button> newButton(ButtonOptions options, Group* parent) {
    auto button = std::make_shared<Button>(std::move(options));
    (parent ? parent : display::stage().get())->insert(button);
    return button;
}

}  // namespace osk
