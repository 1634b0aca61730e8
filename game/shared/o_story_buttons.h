#pragma once
#include "game/shared/press_button.h"

namespace game {

class PagedOverlay;

// A page arrow of the story or the trophies screen (image `s_main_arrow`):
// the backward arrow at horizontal scale 1, the forward arrow mirrored at -1.
// It slides in from beyond its edge in 20 frames (the backward arrow hidden,
// the forward arrow shown), takes a press only at rest, and a completed tap
// steps the page of the overlay up, if there is a page that way. Each frame
// it shows itself while there is a page its way; only its own tap hides it,
// on reaching the first (backward) or the last (forward) page. A hidden arrow
// still takes touches, but a tap on it finds nothing to do.
class o_story_buttons : public PressButton {
    ZN_ENTITY(o_story_buttons, PressButton)
public:
    double start_x = 0;   // the resting x, where it was created
    double distance = 0;  // the length of the entrance

    static constexpr auto kFields = engine::field_table(
        engine::field("start_x", &o_story_buttons::start_x),
        engine::field("distance", &o_story_buttons::distance));

    static constexpr int kEntranceFrames = 20;
    static constexpr double kPressScale = 1.1;
    // Over the overlay and everything on its page.
    static constexpr int kDepth = -300;

    void on_create() override;
    void on_step() override;
    void on_draw(engine::Canvas&) override {}
    bool draws_in_screen_pass() const override { return true; }
    void on_draw_screen(engine::Canvas& c) override { draw_self(c); }

    bool forward() const { return image_xscale < 0; }
    bool at_rest() const { return x == start_x; }

protected:
    double rest_scale() const override { return 1; }
    double pressed_scale() const override { return kPressScale; }
    bool takes_press() const override { return at_rest() && !pressed(); }
    // The overlay's turn makes its own sounds; a tap with no page that way is silent.
    void tap() override;
    void act() override {}

private:
    // Whether there is a page in this arrow's direction.
    bool page_that_way(const PagedOverlay& o) const;
};

}  // namespace game
