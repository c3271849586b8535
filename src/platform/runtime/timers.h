// Timers on the runtime's clock. A timer fires in the first frame at or after its due
// time, at most once a frame; a repeating timer's next due time counts from the last.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/runtime/clock.h"
#include "platform/runtime/recordpool.h"

namespace osk {

class DisplayObject;

namespace detail {
struct TimerRecord;
}

// A handle to a timer. An empty handle stands for "no timer"; cancelling it, or a timer
// that fired or was cancelled already, does nothing.
class TimerHandle {
public:
    TimerHandle() = default;
    void cancel();
    bool isPending() const;
    explicit operator bool() const { return static_cast<bool>(record_); }

private:
    friend class Timers;
    explicit TimerHandle(std::shared_ptr<detail::TimerRecord> record) : record_(std::move(record)) {}
    std::shared_ptr<detail::TimerRecord> record_;
};

class Timers {
public:
    explicit Timers(Clock& clock);
    Timers(const Timers&) = delete;
    Timers& operator=(const Timers&) = delete;

    // Calls fn after delayMs, counted from the clock's start time, `iterations` times (0: endlessly) every delayMs. With a
    // guard, the timer ends silently once the guard object has been removed.
    TimerHandle performWithDelay(double delayMs, std::function<void()> fn, int iterations = 1,
                                 const std::shared_ptr<DisplayObject>& guard = nullptr);
    // Fires what is due at the clock's time, in due order (ties in creation order). Each
    // callback runs with the clock's start time at the moment it was due.
    void update();
    void cancelAll();
    std::size_t pendingCount() const;

private:
    Clock& clock_;
    unsigned long nextSerial_ = 0;
    std::vector<std::shared_ptr<detail::TimerRecord>> records_;
    std::vector<std::shared_ptr<detail::TimerRecord>> due_;  // kept from frame to frame for its storage
    detail::RecordPool<detail::TimerRecord> pool_;
};

// Nil-safe cancel; clears the handle.
void safeCancelTimer(TimerHandle& handle);

}  // namespace osk
