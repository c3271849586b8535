#include "platform/runtime/timers.h"

#include <algorithm>

#include "platform/display/displayobject.h"
#include "platform/runtime/runtime.h"

namespace osk {

namespace detail {
struct TimerRecord {
    unsigned long serial = 0;
    double dueMs = 0;
    double intervalMs = 0;
    int remaining = 0;  // 0: endless
    std::function<void()> fn;
    std::weak_ptr<DisplayObject> guard;
    bool guarded = false;
    bool finished = false;  // ran out or cancelled
    bool running = false;

    void finish() {
        finished = true;
        if (!running) fn = nullptr;  // drops captures; a running callback keeps itself until it returns
    }
};
}  // namespace detail

void TimerHandle::cancel() {
    if (record_) record_->finish();
}

bool TimerHandle::isPending() const { return record_ && !record_->finished; }

Timers::Timers(Clock& clock) : clock_(clock) {
    records_.reserve(detail::RecordPool<detail::TimerRecord>::kLimit);
}

TimerHandle Timers::performWithDelay(double delayMs, std::function<void()> fn, int iterations,
                                     const std::shared_ptr<DisplayObject>& guard) {
    const auto record = pool_.take();
    record->serial = nextSerial_++;
    record->intervalMs = std::max(0.0, delayMs);
    record->dueMs = clock_.startMs() + record->intervalMs;
    record->remaining = std::max(0, iterations);
    record->fn = std::move(fn);
    record->guard = guard;
    record->guarded = static_cast<bool>(guard);
    if (!record->fn) record->finished = true;
    records_.push_back(record);
    return TimerHandle(record);
}

void Timers::update() {
    const double nowMs = clock_.nowMs();
    // What is due now, in due order; timers made by these callbacks wait for the next frame.
    // The list's storage is reused; an update from inside a callback would start a list of its own.
    auto due = std::move(due_);
    due.clear();
    for (const auto& r : records_)
        if (!r->finished && r->dueMs <= nowMs + kClockSlackMs) due.push_back(r);
    // Serials are unique, so this order is total and a plain sort keeps ties in creation order.
    std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return a->dueMs != b->dueMs ? a->dueMs < b->dueMs : a->serial < b->serial;
    });

    for (const auto& r : due) {
        if (r->finished) continue;  // cancelled by an earlier callback of this frame
        if (r->guarded) {
            const auto guard = r->guard.lock();
            if (!guard || guard->isRemoved()) {
                r->finish();
                continue;
            }
        }
        const bool last = r->remaining == 1;
        if (r->remaining > 1) --r->remaining;
        const double dueMs = r->dueMs;
        r->dueMs += r->intervalMs;
        if (last) r->finished = true;
        r->running = true;
        {
            const Clock::Due at(clock_, dueMs);
            r->fn();
        }
        r->running = false;
        if (r->finished) r->fn = nullptr;
    }
    due.clear();
    due_ = std::move(due);

    pool_.dropFinished(records_);
}

void Timers::cancelAll() {
    // Handles held elsewhere see the cancel; the records themselves go now.
    const auto records = std::move(records_);
    records_.clear();
    for (const auto& r : records) r->finish();
}

std::size_t Timers::pendingCount() const {
    return static_cast<std::size_t>(std::count_if(records_.begin(), records_.end(), [](const auto& r) { return !r->finished; }));
}

void safeCancelTimer(TimerHandle& handle) {
    handle.cancel();
    handle = TimerHandle();
}

}  // namespace osk
