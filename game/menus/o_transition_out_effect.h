#pragma once
#include "game/shared/title_overlay.h"

namespace game {

// The play curtain: a black sweep from the right edge across the title in 20
// frames. Closed, it hands the chosen creature on (its flying sprite, the
// frame the carousel showed), lets go of the title's textures, hides the bank
// display and goes to the loading scene.
class o_transition_out_effect : public TitleOverlay {
    ZN_ENTITY(o_transition_out_effect, TitleOverlay)
public:
    static constexpr int kSweepFrames = 20;

    Cover covers() const override { return Cover::Nothing; }
    void on_create() override;
    void on_step() override;
    void on_draw(engine::Canvas&) override {}
    bool draws_in_screen_pass() const override { return true; }
    void on_draw_screen(engine::Canvas& c) override;

private:
    void closed();
};

}  // namespace game
