/*
 * Fades the game-over buttons in, draws them in the screen pass, and gives two of them a scene
 * change as their action. A derived on_create runs the base one first, then picks its picture;
 * without a picture nothing is drawn.
 */
#include "game/endrun/o_gameover_buttons.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/shared/o_transition_out.h"
#include "game/endrun/o_trophy_mask_gameover.h"
#include "game/shared/layout.h"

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
        // Thirty-four steps of 0.03 would add up to 1.02, so the last is cut to exactly 1, which
        // also ends the fade.
        if (image_alpha >= 1 - kEpsilon) image_alpha = 1;
    }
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
    // With its tap area gone, the trophy's tip can't be toggled during the transition.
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
