#pragma once
#include "game/shared/o_tutorial_parent.h"

namespace game {

// The hand of the tutorial's left window: it taps (shrinks at once) whenever
// the creature there starts a rise, and grows back to full size, with a faint
// full-size ghost of itself while it is smaller. Its scale is its own on both
// axes; it shows at the panel's content opacity.
class o_hand_tap : public o_tutorial_parent {
    ZN_ENTITY(o_hand_tap, o_tutorial_parent)
public:
    static constexpr double kX = 330;      // standard layout
    static constexpr double kAbove = 30;   // above the scene's middle
    static constexpr double kTapScale = 0.8;
    static constexpr double kGrow = 0.01;  // 20 frames back to full size
    static constexpr double kGhostAlpha = 0.25;
    // In front of the panel.
    static constexpr int kDepth = -3001;

    void tap();

    void on_create() override;
    void on_step() override;
    void on_draw(engine::Canvas&) override {}
    bool draws_in_screen_pass() const override { return true; }
    void on_draw_screen(engine::Canvas& c) override;
};

}  // namespace game
