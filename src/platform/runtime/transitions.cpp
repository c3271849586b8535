#include "platform/runtime/transitions.h"

#include <algorithm>

#include "platform/display/displayobject.h"
#include "platform/runtime/runtime.h"

namespace osk {

namespace detail {
struct TransitionRecord {
    std::weak_ptr<DisplayObject> object;
    Tween tween;
    double startMs = 0;
    bool started = false;
    bool finished = false;
    // Start values, in the order of Tween's properties: x, y, xScale, yScale, alpha, rotation.
    double from[6] = {};
};
}  // namespace detail

namespace {

// Each animated property as a pointer into the tween and one into the object.
struct Property {
    std::optional<double> Tween::*target;
    double DisplayObject::*field;
};
constexpr Property kProperties[] = {
    {&Tween::x, &DisplayObject::x},         {&Tween::y, &DisplayObject::y},
    {&Tween::xScale, &DisplayObject::xScale}, {&Tween::yScale, &DisplayObject::yScale},
    {&Tween::alpha, &DisplayObject::alpha}, {&Tween::rotation, &DisplayObject::rotation},
};

}  // namespace

Transitions::Transitions(Clock& clock) : clock_(clock) {
    records_.reserve(detail::RecordPool<detail::TransitionRecord>::kLimit);
}

void TransitionHandle::cancel() {
    if (record_) record_->finished = true;
}

bool TransitionHandle::isRunning() const { return record_ && !record_->finished; }

TransitionHandle Transitions::to(const std::shared_ptr<DisplayObject>& object, Tween tween) {
    const auto record = pool_.take();
    record->object = object;
    record->startMs = clock_.startMs() + std::max(0.0, tween.delay);
    record->tween = std::move(tween);
    if (!object || object->isRemoved()) record->finished = true;
    else records_.push_back(record);
    return TransitionHandle(record);
}

void Transitions::update() {
    const double nowMs = clock_.nowMs();
    updating_ = true;
    // Animations started by an onComplete here are appended and begin with the next frame;
    // the list is walked by index because such a start may move its storage.
    const std::size_t count = records_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const auto r = records_[i];  // its onComplete may drop the last handle to it
        if (r->finished) continue;
        const auto object = r->object.lock();
        if (!object || object->isRemoved()) {
            r->finished = true;  // silently: no onComplete for a removed object
            continue;
        }
        if (nowMs + kClockSlackMs < r->startMs) continue;
        if (!r->started) {
            r->started = true;
            for (std::size_t p = 0; p < std::size(kProperties); ++p) r->from[p] = (*object).*kProperties[p].field;
        }
        Tween& t = r->tween;
        const double elapsed = std::max(0.0, nowMs - r->startMs);
        const double progress = t.time <= 0 || elapsed + kClockSlackMs >= t.time ? 1.0 : elapsed / t.time;
        const double eased = progress >= 1.0 ? 1.0 : (t.easing ? t.easing(progress) : progress);
        for (std::size_t p = 0; p < std::size(kProperties); ++p) {
            const auto& target = t.*kProperties[p].target;
            if (target) (*object).*kProperties[p].field = r->from[p] + (*target - r->from[p]) * eased;
        }
        if (progress >= 1.0) {
            r->finished = true;
            if (t.onComplete) {
                const auto onComplete = std::move(t.onComplete);  // runs once; moving it spares a copy
                const Clock::Due at(clock_, r->startMs + std::max(0.0, t.time));
                onComplete();
            }
        }
    }
    updating_ = false;
    pool_.dropFinished(records_);
}

void Transitions::cancelAll() {
    for (const auto& r : records_) r->finished = true;
    // From inside an update the list is being walked: it drops the records when it ends.
    if (!updating_) records_.clear();
}

std::size_t Transitions::runningCount() const {
    return static_cast<std::size_t>(std::count_if(records_.begin(), records_.end(), [](const auto& r) { return !r->finished; }));
}

void safeCancelTransition(TransitionHandle& handle) {
    handle.cancel();
    handle = TransitionHandle();
}

}  // namespace osk
