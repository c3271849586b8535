// Every timer and animation a scene starts, held until it has run out, so that leaving
// the scene can stop whatever still runs.
#pragma once

#include <vector>

#include "platform/runtime/timers.h"
#include "platform/runtime/transitions.h"

namespace osk::level {

class HeldEffects {
public:
    // Holds the timer or animation and hands it back, for the caller to keep by name too.
    TimerHandle hold(TimerHandle timer);
    TransitionHandle hold(TransitionHandle transition);
    void cancelAll();

private:
    void forgetFinished();
    std::vector<TimerHandle> timers_;
    std::vector<TransitionHandle> transitions_;
};

}  // namespace osk::level
