// Property animations ("transitions") of display objects on the runtime's clock.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/runtime/clock.h"
#include "platform/runtime/easing.h"
#include "platform/runtime/recordpool.h"

namespace osk {

class DisplayObject;

// What to animate and how; unset properties stay as they are. Use designated
// initialisers: {.y = 190, .time = 375, .onComplete = ...}.
struct Tween {
    // The empty braces keep designated initialisers free of missing-initialiser warnings.
    std::optional<double> x{}, y{}, xScale{}, yScale{}, alpha{}, rotation{};
    double time = 500;  // ms
    double delay = 0;   // ms before the animation starts
    Easing easing = easing::linear;
    std::function<void()> onComplete{};
};

namespace detail {
struct TransitionRecord;
}

// An empty handle stands for "no animation"; cancelling a finished, cancelled or empty
// animation does nothing. A cancelled animation leaves the object where it got to.
class TransitionHandle {
public:
    TransitionHandle() = default;
    void cancel();
    bool isRunning() const;
    explicit operator bool() const { return static_cast<bool>(record_); }

private:
    friend class Transitions;
    explicit TransitionHandle(std::shared_ptr<detail::TransitionRecord> record) : record_(std::move(record)) {}
    std::shared_ptr<detail::TransitionRecord> record_;
};

class Transitions {
public:
    explicit Transitions(Clock& clock);
    Transitions(const Transitions&) = delete;
    Transitions& operator=(const Transitions&) = delete;

    // The delay counts from the clock's start time; the start values are taken when the
    // animation starts (after its delay). The animation of an object that is removed ends
    // silently, without its onComplete.
    TransitionHandle to(const std::shared_ptr<DisplayObject>& object, Tween tween);
    // Moves every animation to the clock's time. An onComplete runs with the clock's start
    // time at the moment its animation was due to end.
    void update();
    void cancelAll();
    std::size_t runningCount() const;

private:
    Clock& clock_;
    bool updating_ = false;
    std::vector<std::shared_ptr<detail::TransitionRecord>> records_;
    detail::RecordPool<detail::TransitionRecord> pool_;
};

void safeCancelTransition(TransitionHandle& handle);

}  // namespace osk
