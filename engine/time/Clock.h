// Where a frame's real delta comes from. The real clock measures the wall clock and paces the
// loop to the target frame rate; the fixed-step clock reports the same step every frame, so a
// test or a headless run is deterministic: frame n starts at n * step.
#pragma once

#include <chrono>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the previous call (the first call returns the length of one frame).
    virtual double Advance() = 0;
};

class FixedStepClock final : public Clock {
public:
    explicit FixedStepClock(double step = 1.0 / 60.0) : step_(step) {}
    double Advance() override { return step_; }
    double Step() const { return step_; }

private:
    double step_;
};

class RealClock final : public Clock {
public:
    RealClock();
    // Sleeps until one frame of the target frame rate has passed since the previous call,
    // then returns the measured time since it.
    double Advance() override;

private:
    std::chrono::steady_clock::time_point last_;
    bool first_ = true;
};

}  // namespace engine
