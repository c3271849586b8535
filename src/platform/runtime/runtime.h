// The application runtime: the fixed logic clock, the frame, touch and system
// listeners, touch dispatch to display objects, and the application's own facts.
//
// Everything runs on one thread. One logic frame is 1/30 s: timers fire, animations
// advance, the physics world takes one step, bodies move their objects, then the frame
// listeners run; queued scene switches are applied after that.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/runtime/clock.h"
#include "platform/runtime/events.h"

namespace osk {

constexpr int kFramesPerSecond = 30;
constexpr double kFrameMs = 1000.0 / kFramesPerSecond;
// Frame times are not exact in binary: what is due at 100 ms happens in the frame at 100 ms,
// and 1000 ms are exactly 30 frames.
constexpr double kClockSlackMs = 1e-6;

using ListenerId = std::uint64_t;

class Runtime {
public:
    Runtime();

    double nowMs() const { return clock_.nowMs(); }
    // The clock the engine's timers and animations run on.
    Clock& clock() { return clock_; }

    // Advances the clock by one logic frame and runs its frame listeners. The engine calls
    // the two parts in turn with its timers, animations and physics in between.
    void stepFrame();
    void advanceClock();
    void runFrameListeners();

    ListenerId addFrameListener(std::function<void(const FrameEvent&)> listener);
    ListenerId addTouchListener(std::function<void(const TouchEvent&)> listener);
    ListenerId addSystemListener(std::function<void(const SystemEvent&)> listener);
    // Removing an unknown or removed listener does nothing; a listener may remove itself.
    void removeListener(ListenerId id);

    // Touch input in content coordinates. The topmost visible object with a handler
    // under the point is offered the touch first; an object whose handler consumed a
    // "began" keeps the touch (its focus) until "ended" or "cancelled". What nobody
    // consumes reaches the touch listeners.
    void dispatchTouch(const std::string& phase, double x, double y, int id = 0);
    void dispatchSystem(const std::string& type);

    // Whether the game runs on a phone or tablet: false on the desktop and in the runner.
    bool isDevice() const { return isDevice_; }
    void setIsDevice(bool device) { isDevice_ = device; }
    // Ends the application after the current frame.
    void exitApplication() { exitRequested_ = true; }
    bool exitRequested() const { return exitRequested_; }

    // Uniform whole number in [low, high] from the runtime's generator (seeded by the runner).
    int random(int low, int high);
    void seed(std::uint32_t value) { rng_.seed(value); }

private:
    struct TouchState {
        double xStart = 0, yStart = 0;
        std::weak_ptr<DisplayObject> focus;
        bool focused = false;  // stays set when the focused object goes away
    };

    Clock clock_;
    long frame_ = 0;
    bool isDevice_ = false;
    bool exitRequested_ = false;
    ListenerId nextId_ = 1;
    template <class Event>
    using Listeners = std::map<ListenerId, std::shared_ptr<std::function<void(const Event&)>>>;
    template <class Event>
    ListenerId add(Listeners<Event>& listeners, std::function<void(const Event&)> listener);
    template <class Event>
    void notify(Listeners<Event>& listeners, const Event& event);
    bool offerTouch(const std::shared_ptr<DisplayObject>& object, TouchEvent event, bool focused);

    Listeners<FrameEvent> frameListeners_;
    Listeners<TouchEvent> touchListeners_;
    Listeners<SystemEvent> systemListeners_;
    std::map<int, TouchState> touches_;
    std::vector<std::weak_ptr<DisplayObject>> candidates_;  // kept for its storage
    std::mt19937 rng_{5489u};
};

}  // namespace osk
