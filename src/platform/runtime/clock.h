// The logic clock the timers and animations share: the frame's time, and the moment that
// timers and animations made now count from.
#pragma once

namespace osk {

class Clock {
public:
    double nowMs() const { return nowMs_; }
    void setNowMs(double ms) { nowMs_ = startMs_ = ms; }

    // The frame's time, or within a timer's or an animation's callback the moment that
    // callback was due: what it starts keeps to the schedule however late the frame that
    // ran it came.
    double startMs() const { return startMs_; }

    // For the length of a callback that was due at dueMs.
    class Due {
    public:
        Due(Clock& clock, double dueMs) : clock_(clock), saved_(clock.startMs_) { clock.startMs_ = dueMs; }
        ~Due() { clock_.startMs_ = saved_; }
        Due(const Due&) = delete;
        Due& operator=(const Due&) = delete;

    private:
        Clock& clock_;
        double saved_;
    };

private:
    double nowMs_ = 0;
    double startMs_ = 0;
};

}  // namespace osk
