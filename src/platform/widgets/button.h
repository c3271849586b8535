// A push-button: a normal and a pressed image, each with its own size, centred on the
// button's origin. The handler is called with "press" when a touch begins on the button
// and "release" when it ends inside it. The button consumes the touches it takes, so
// nothing beneath sees them; a hidden button takes none.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/display/displayobject.h"

namespace osk {

class Button;

struct ButtonEvent {
    std::string phase;  // "press" or "release"
    std::string id;
    Button* target = nullptr;
};

// Use designated initialisers; the empty braces keep them free of missing-initialiser warnings.
struct ButtonOptions {
    std::string defaultImage{};
    double defaultWidth = 0, defaultHeight = 0;
    std::string overImage{};
    double overWidth = 0, overHeight = 0;
    std::string id{};
    std::function<void(const ButtonEvent&)> onEvent{};
};

class Button : public Group {
public:
    explicit Button(ButtonOptions options);
    const std::string& id() const { return options_.id; }
    // Set when made; the control never reads it: callers test and clear it.
    bool isActive = true;
    bool isPressed() const { return pressed_; }
    std::string typeName() const override { return "button"; }

private:
    bool onTouch(const TouchEvent& event);
    void showPressed(bool pressed);
    ButtonOptions options_;
    std::shared_ptr<ImageRect> normal_, over_;
    bool pressed_ = false;
};

std::shared_ptr<Button> newButton(ButtonOptions options, Group* parent = nullptr);

}  // namespace osk
