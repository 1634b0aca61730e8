#pragma once
#include "game/story/o_story_parent.h"

namespace game {

// Page 1's eye: it opens (plays forward at 1/6 image a frame), closes again
// (from image 1 backward), then is gone for 120 frames before the next blink.
// It steps its own images, so that a play ends on the frame its images say.
class o_eye : public o_story_parent {
    ZN_ENTITY(o_eye, o_story_parent)
public:
    int reverse = -1;  // -1 playing forward, 1 playing backward

    static constexpr auto kFields = engine::field_table(engine::field("reverse", &o_eye::reverse));

    // Where page 1 places it, in story coordinates.
    static constexpr double kX = 259.5, kY = 336;
    static constexpr double kSpeed = 1.0 / 6;
    static constexpr int kGapFrames = 120;
    static constexpr int kGapTimer = 0;
    // The image the backward play starts from.
    static constexpr double kBackFrom = 1;

    void on_create() override;
    void on_step() override;
    void on_timer(int i) override;
};

}  // namespace game
