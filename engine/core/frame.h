#pragma once
#include <functional>

#include "engine/core/fixed_step.h"

namespace engine {

class World;
struct FrameLog;

// What differs between the places that run a frame (the program's window and
// headless loops, the tests, the benchmarks); the frame itself is the same.
struct FrameRun {
    // The world pass and the screen pass. A window draws once for a batch of steps.
    bool draw = true;
    // How far the music's clock moves after the frame; 0 where the caller's own
    // clock moves it (a window's real time).
    double audio_ms = FixedStep::kStepMs;
    // Sees the finished frame after its drawing and before its removals and scene
    // change: the pictures, the trace, a test's record of what it did.
    std::function<void(World&, const FrameLog&)> record;
};

// One frame: the step, the drawing, the record, the log cleared for the next
// frame, the end of frame (removals, a scene change), the music's clock. Input
// for the frame is handed to the world before.
void run_frame(World& world, const FrameRun& run);

}  // namespace engine
