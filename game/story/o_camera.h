#pragma once
#include "game/story/o_story_parent.h"

namespace game {

// The dream's camera: it slides in from the left in 15 frames; once at rest it
// brings the balloons, the first pair of flowers and the background flashes,
// flashes every 110 frames (small, dark, large: 8 frames each) and throws a
// new pair of flowers every 180 frames. The driver draws it.
class o_camera : public o_story_parent {
    ZN_ENTITY(o_camera, o_story_parent)
public:
    int step_count = 0;  // frames since it came to rest

    static constexpr auto kFields = engine::field_table(engine::field("step_count", &o_camera::step_count));

    static constexpr double kSlideFrames = 15;
    static constexpr int kFlashEvery = 110, kFlowersEvery = 180;
    // The timer that brings the large half of a camera flash.
    static constexpr int kFlashTimer = 0;
    static constexpr int kFlashGap = 8;

    // Where it comes to rest: where it was created (xstart).
    bool at_rest() const;

    void on_create() override;
    void on_step() override;
    void on_timer(int i) override;
    void on_draw_screen(engine::Canvas&) override {}
};

}  // namespace game
