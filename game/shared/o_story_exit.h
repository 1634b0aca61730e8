#pragma once
#include "game/shared/press_button.h"

namespace game {

// The exit button in the top-right corner of the story's page or the trophies
// screen's panel: it grows in from nothing in 15 frames, takes a press at once
// (also while it is still growing), and a completed tap, or the back key while
// it exists, runs the close routine.
class o_story_exit : public PressButton {
    ZN_ENTITY(o_story_exit, PressButton)
public:
    static constexpr double kGrow = 1.0 / 15;
    static constexpr double kPressScale = 1.1;
    static constexpr int kDepth = -300;

    void on_create() override;
    void on_step() override;
    void on_draw(engine::Canvas&) override {}
    bool draws_in_screen_pass() const override { return true; }
    void on_draw_screen(engine::Canvas& c) override { draw_self(c); }
    void on_back() override;

protected:
    double rest_scale() const override { return 1; }
    double pressed_scale() const override { return kPressScale; }
    // The close routine plays the one click.
    void tap() override;
    void act() override {}
};

// The close routine of the story and the trophies screen: removes both page
// arrows, every part of an overlay (the story's actors, the trophies screen's
// tap areas) and the overlays themselves, plays the click once, and removes
// the exit button.
void close_overlay(engine::World& w);

}  // namespace game
