#include "game/endrun/o_gameover_buttons.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/shared/o_transition_out.h"
#include "game/endrun/o_trophy_mask_gameover.h"
#include "game/shared/layout.h"
#include "game/shared/sc_sound.h"

namespace game {

void o_gameover_buttons::on_create() {
    image_speed = 0;
    image_index = 0;
    image_alpha = 0;
    image_xscale = image_yscale = kRestScale;
    depth = kDepth;
}

void o_gameover_buttons::on_step() {
    if (image_alpha < 1) {
        image_alpha += kFadeIn;
        if (image_alpha >= 1 - kEpsilon) image_alpha = 1;
    }
}

bool o_gameover_buttons::pressed() const { return near(image_xscale, kPressedScale); }

void o_gameover_buttons::on_press(const engine::Touch&) {
    if (world().exists<o_transition_out>() || !takes_press()) return;
    image_xscale = image_yscale = kPressedScale;
}

void o_gameover_buttons::on_release(const engine::Touch&) {
    // A press taken before a fade began (the back key can start one while the
    // finger is down) must not start a second fade or revive under it.
    if (!pressed() || world().exists<o_transition_out>()) return;
    sc_sound(world(), kSoundClick, 0);
    act();
}

void o_gameover_buttons::on_release_anywhere(const engine::Touch&) {
    if (image_xscale > kRestScale + kEpsilon) image_xscale = image_yscale = kRestScale;
}

void o_gameover_buttons::on_draw_screen(engine::Canvas& c) {
    if (!sprite) return;
    c.draw_sprite_ext(*sprite, 0, x, y, image_xscale, image_yscale, 0, engine::kWhite, image_alpha);
}

void o_retry::on_create() {
    o_gameover_buttons::on_create();
    set_sprite("s_retry");
}

void o_retry::act() {
    create_transition(world(), "retry");
    world().remove_all<o_trophy_mask_gameover>();
}

void o_main::on_create() {
    o_gameover_buttons::on_create();
    set_sprite("s_main");
}

void o_main::act() {
    create_transition(world(), "main");
    world().remove_all<o_trophy_mask_gameover>();
}

}  // namespace game
