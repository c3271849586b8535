#include "platform/runtime/runtime.h"

#include <algorithm>

#include "platform/display/display.h"

namespace osk {

namespace {

// Objects that may take a touch at (x, y), topmost first: a group's children lie above
// the group itself. Hidden objects and everything inside hidden groups are left out.
void collectTouchable(const DisplayObjectPtr& object, double x, double y, std::vector<std::weak_ptr<DisplayObject>>& out) {
    if (!object->isVisible) return;
    if (const auto* group = dynamic_cast<const Group*>(object.get())) {
        const auto& children = group->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) collectTouchable(*it, x, y, out);
    }
    if (object->touchHandler() && object->containsStagePoint(x, y)) out.push_back(object);
}

}  // namespace

Runtime::Runtime() = default;

void Runtime::advanceClock() {
    // Counted from the frame number, not summed, so that 30 frames are exactly 1000 ms.
    ++frame_;
    clock_.setNowMs(static_cast<double>(frame_) * 1000.0 / kFramesPerSecond);
}

void Runtime::runFrameListeners() { notify(frameListeners_, FrameEvent{clock_.nowMs(), frame_}); }

void Runtime::stepFrame() {
    advanceClock();
    runFrameListeners();
    display::releaseRemoved();
}

template <class Event>
void Runtime::notify(Listeners<Event>& listeners, const Event& event) {
    // Listeners added meanwhile wait for the next event (ids only grow, so they lie above
    // `last`); removed ones are skipped, as the walk looks each next one up afresh.
    const ListenerId last = nextId_ - 1;
    for (auto it = listeners.begin(); it != listeners.end() && it->first <= last;) {
        const ListenerId id = it->first;
        const auto listener = it->second;  // survives its own removal
        (*listener)(event);
        it = listeners.upper_bound(id);
    }
}

template <class Event>
ListenerId Runtime::add(Listeners<Event>& listeners, std::function<void(const Event&)> listener) {
    const ListenerId id = nextId_++;
    listeners[id] = std::make_shared<std::function<void(const Event&)>>(std::move(listener));
    return id;
}

ListenerId Runtime::addFrameListener(std::function<void(const FrameEvent&)> listener) {
    return add(frameListeners_, std::move(listener));
}

ListenerId Runtime::addTouchListener(std::function<void(const TouchEvent&)> listener) {
    return add(touchListeners_, std::move(listener));
}

ListenerId Runtime::addSystemListener(std::function<void(const SystemEvent&)> listener) {
    return add(systemListeners_, std::move(listener));
}

void Runtime::removeListener(ListenerId id) {
    frameListeners_.erase(id);
    touchListeners_.erase(id);
    systemListeners_.erase(id);
}

bool Runtime::offerTouch(const std::shared_ptr<DisplayObject>& object, TouchEvent event, bool focused) {
    // An object hidden while it holds a touch still hears how that touch ends.
    if (!object || object->isRemoved() || (!focused && !object->isVisibleOnStage())) return false;
    const TouchHandler handler = object->touchHandler();  // the handler may remove its object
    if (!handler) return false;
    event.target = object.get();
    return handler(event);
}

void Runtime::dispatchTouch(const std::string& phase, double x, double y, int id) {
    if (phase == "began") touches_[id] = TouchState{x, y, {}, false};
    const auto found = touches_.find(id);
    const TouchState state = found != touches_.end() ? found->second : TouchState{x, y, {}, false};
    if (phase == "ended" || phase == "cancelled") touches_.erase(id);

    TouchEvent event;
    event.phase = phase;
    event.x = x;
    event.y = y;
    event.xStart = state.xStart;
    event.yStart = state.yStart;
    event.id = id;

    bool consumed = false;
    if (state.focused) {
        // The touch belongs to the object that took its "began"; if that object went
        // away, the rest of the touch reaches no other object.
        consumed = offerTouch(state.focus.lock(), event, true);
    } else {
        // The list's storage is reused from touch to touch; a touch dispatched from inside a
        // handler starts a list of its own.
        auto candidates = std::move(candidates_);
        candidates.clear();
        collectTouchable(display::stage(), x, y, candidates);
        for (const auto& candidate : candidates) {
            const auto object = candidate.lock();
            if (!offerTouch(object, event, false)) continue;
            consumed = true;
            if (phase == "began") {
                const auto it = touches_.find(id);
                if (it != touches_.end()) {
                    it->second.focus = object;
                    it->second.focused = true;
                }
            }
            break;
        }
        candidates.clear();
        candidates_ = std::move(candidates);
    }
    if (!consumed) notify(touchListeners_, event);
    display::releaseRemoved();
}

void Runtime::dispatchSystem(const std::string& type) { notify(systemListeners_, SystemEvent{type}); }

int Runtime::random(int low, int high) {
    if (low > high) std::swap(low, high);
    return std::uniform_int_distribution<int>(low, high)(rng_);
}

}  // namespace osk
