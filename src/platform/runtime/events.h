// The events the runtime delivers to the game.
#pragma once

#include <memory>
#include <string>

namespace osk {

class DisplayObject;

// Phases: "began", "moved", "ended", and others the system may send ("cancelled").
// Points are content coordinates; the start point is that of the touch's "began".
struct TouchEvent {
    std::string phase;
    double x = 0, y = 0;
    double xStart = 0, yStart = 0;
    int id = 0;
    DisplayObject* target = nullptr;  // the object whose handler receives it, if any
};

struct FrameEvent {
    double timeMs = 0;  // the runtime's clock at this frame
    long frame = 0;
};

// "applicationStart", "applicationSuspend", "applicationResume", "applicationExit".
struct SystemEvent {
    std::string type;
};

struct CollisionEvent {
    std::string phase;  // "began" or "ended"
    DisplayObject* self = nullptr;
    std::shared_ptr<DisplayObject> other;
};

struct PostCollisionEvent {
    DisplayObject* self = nullptr;
    std::shared_ptr<DisplayObject> other;
    double force = 0;     // the largest normal impulse among the contact's points
    double friction = 0;  // the largest tangent impulse
};

}  // namespace osk
