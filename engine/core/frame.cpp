/*
 * Runs one frame in a fixed order; the recorder must see the log and world before clear() and
 * end_frame().
 */
#include "engine/core/frame.h"

#include "engine/audio/audio.h"
#include "engine/core/world.h"

namespace engine {

void run_frame(World& world, const FrameRun& run) {
    world.step();
    if (run.draw) world.draw();
    if (run.record) run.record(world, world.log());
    world.log().clear();
    world.end_frame();
    if (run.audio_ms > 0) world.audio().advance(run.audio_ms);
}

}  // namespace engine
