#pragma once
#include <algorithm>
#include <cmath>

namespace engine {

// Turns the real time between drawings into whole steps of the scene speed.
// Elapsed time accumulates; each due step consumes one step's time. A stall is
// cut short: no more than kMaxSteps run for one drawing, and the time beyond
// them is dropped, so that a lag slows the game down instead of bursting it.
class FixedStep {
public:
    static constexpr double kStepsPerSecond = 60;
    static constexpr double kStepMs = 1000.0 / kStepsPerSecond;
    static constexpr int kMaxSteps = 4;
    static constexpr double kTolerance = 1e-6;

    // Adds the elapsed milliseconds and returns how many steps are due now.
    int advance(double elapsed_ms) {
        if (elapsed_ms < 0) elapsed_ms = 0;
        acc_ += elapsed_ms;
        int steps = 0;
        // The tolerance keeps a display of exactly 60 Hz at one step a drawing
        // despite rounding in the sum.
        while (acc_ + kTolerance >= kStepMs && steps < kMaxSteps) {
            acc_ -= kStepMs;
            ++steps;
        }
        if (acc_ < 0) acc_ = 0;
        if (acc_ + kTolerance >= kStepMs) {
            const double whole = std::floor((acc_ + kTolerance) / kStepMs) * kStepMs;
            dropped_ms_ += whole;
            acc_ = std::max(0.0, acc_ - whole);
        }
        return steps;
    }
    double pending_ms() const { return acc_; }  // time not yet stepped, below one step
    double dropped_ms() const { return dropped_ms_; }

private:
    double acc_ = 0;
    double dropped_ms_ = 0;
};

}  // namespace engine
