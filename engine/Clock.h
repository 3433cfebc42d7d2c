#pragma once
// The engine's monotonic time source. The frame loop and the real-time waits read it; nothing in
// the engine reads the wall clock. Tests drive a ManualClock so that they never sleep.
#include <chrono>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the clock was made; never goes back.
    virtual double Seconds() const = 0;
    // Waits until Seconds() reaches the given value (used to keep a target frame rate).
    virtual void SleepUntil(double seconds) = 0;
};

// The process's steady clock.
class SteadyClock : public Clock {
public:
    SteadyClock();
    double Seconds() const override;
    void SleepUntil(double seconds) override;

private:
    std::chrono::steady_clock::time_point m_start;
};

// Time that moves only when told to; SleepUntil jumps to the requested moment at once.
class ManualClock : public Clock {
public:
    double Seconds() const override { return m_now; }
    void SleepUntil(double seconds) override {
        if (seconds > m_now) m_now = seconds;
    }
    // Negative or zero steps are ignored: the clock is monotonic.
    void Advance(double seconds) {
        if (seconds > 0) m_now += seconds;
    }

private:
    double m_now = 0;
};

}  // namespace engine
