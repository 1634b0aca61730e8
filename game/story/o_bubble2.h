#pragma once
#include "game/story/o_story_parent.h"

namespace game {

// Page 2's dream bubble: it grows from nothing to full size in 10 frames, and
// then the dreaming penguin comes up inside it. The driver draws it and cuts
// its shape out of the page-two canvas at its scale, so the dream shows only
// through it; it draws nothing by itself.
class o_bubble2 : public o_story_parent {
    ZN_ENTITY(o_bubble2, o_story_parent)
public:
    static constexpr double kGrow = 0.1;
    // Where the dreaming penguin comes to rest, in story coordinates.
    static constexpr double kPenguinX = 491, kPenguinY = 235;

    double scale() const { return image_xscale; }

    void on_create() override;
    void on_step() override;
    void on_draw_screen(engine::Canvas&) override {}
};

}  // namespace game
