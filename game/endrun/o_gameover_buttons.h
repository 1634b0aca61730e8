#pragma once
#include "game/shared/press_button.h"

namespace game {

// The buttons under the game-over panel: retry, main menu and the revive offer.
// They fade in (the revive grows in instead) and rest a little smaller than
// their pictures.
class o_gameover_buttons : public PressButton {
    ZN_ENTITY(o_gameover_buttons, PressButton)
public:
    static constexpr double kRestScale = 0.95;
    static constexpr double kPressedScale = 1.05;
    static constexpr double kFadeIn = 0.03;
    // In front of the panel in the screen pass.
    static constexpr int kDepth = -2100;

    void on_create() override;
    void on_step() override;
    void on_draw(engine::Canvas&) override {}
    bool draws_in_screen_pass() const override { return true; }
    void on_draw_screen(engine::Canvas& c) override;

protected:
    double rest_scale() const override { return kRestScale; }
    double pressed_scale() const override { return kPressedScale; }
};

// Fades to black and starts the world scene again.
class o_retry : public o_gameover_buttons {
    ZN_ENTITY(o_retry, o_gameover_buttons)
public:
    void on_create() override;

protected:
    void act() override;
};

// Fades to black and goes back to the title.
class o_main : public o_gameover_buttons {
    ZN_ENTITY(o_main, o_gameover_buttons)
public:
    void on_create() override;

protected:
    void act() override;
};

}  // namespace game
