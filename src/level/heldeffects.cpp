#include "level/heldeffects.h"

namespace osk::level {

TimerHandle HeldEffects::hold(TimerHandle timer) {
    forgetFinished();
    timers_.push_back(timer);
    return timer;
}

TransitionHandle HeldEffects::hold(TransitionHandle transition) {
    forgetFinished();
    transitions_.push_back(transition);
    return transition;
}

void HeldEffects::cancelAll() {
    // Moved out first: a cancel drops the callback and its captures, and those must not
    // find a list half walked.
    auto timers = std::move(timers_);
    auto transitions = std::move(transitions_);
    for (auto& timer : timers) timer.cancel();
    for (auto& transition : transitions) transition.cancel();
}

void HeldEffects::forgetFinished() {
    std::erase_if(timers_, [](const TimerHandle& t) { return !t.isPending(); });
    std::erase_if(transitions_, [](const TransitionHandle& t) { return !t.isRunning(); });
}

}  // namespace osk::level
