#pragma once
#include "engine/core/entity.h"

namespace game {

// The buttons under the game-over panel: retry, main menu and the revive offer.
// A press on one enlarges it; lifting the finger on it while it is enlarged
// acts; lifting it anywhere puts the size back. The engine hands the release to
// the button under the finger before it hands it to everyone, so the button
// still sees its pressed size.
class o_gameover_buttons : public engine::Entity {
    ZN_ENTITY(o_gameover_buttons, engine::Entity)
public:
    static constexpr double kRestScale = 0.95;
    static constexpr double kPressedScale = 1.05;
    static constexpr double kFadeIn = 0.03;
    // In front of the panel in the screen pass.
    static constexpr int kDepth = -2100;

    void on_create() override;
    void on_step() override;
    void on_press(const engine::Touch&) override;
    void on_release(const engine::Touch&) override;
    void on_release_anywhere(const engine::Touch&) override;
    void on_draw(engine::Canvas&) override {}
    bool draws_in_screen_pass() const override { return true; }
    void on_draw_screen(engine::Canvas& c) override;

protected:
    bool pressed() const;
    // Whether a press may enlarge the button now (beyond the transition rule).
    virtual bool takes_press() const { return true; }
    virtual void act() = 0;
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
