#pragma once

#include <chrono>

namespace brickyard {

// Where the frame loop takes its frame time from.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the previous call (the first call gives 0).
    virtual double Tick() = 0;
};

// Real time, for the window.
class WallClock final : public Clock {
public:
    double Tick() override {
        const auto now = std::chrono::steady_clock::now();
        const double delta = started_ ? std::chrono::duration<double>(now - last_).count() : 0.0;
        started_ = true;
        last_ = now;
        return delta;
    }

private:
    bool started_ = false;
    std::chrono::steady_clock::time_point last_;
};

// A fixed step, for tests and the headless driver.
class FixedStepClock final : public Clock {
public:
    explicit FixedStepClock(double step = 1.0 / 60.0) : step_(step) {}
    double Tick() override { return step_; }
    double Step() const { return step_; }

private:
    double step_;
};

}  // namespace brickyard
