/*
 * Presses the hand on tap(), lets each step grow it back to full size, and draws it at the panel's
 * fade, or fully opaque when there is no panel.
 */
#include "game/tutorial/o_hand_tap.h"

#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/shared/layout.h"
#include "game/tutorial/o_tutorial.h"

namespace game {

void o_hand_tap::on_create() {
    set_sprite("s_hand_tap");
    image_speed = 0;
    depth = kDepth;
    tap();
}

void o_hand_tap::tap() { image_xscale = image_yscale = kTapScale; }

void o_hand_tap::on_step() {
    if (image_xscale < 1 - kEpsilon) {
        image_xscale += kGrow;
        // Starting at 0.8, the twentieth step comes within rounding of 1 and is set to exactly 1.
        if (image_xscale >= 1 - kEpsilon) image_xscale = 1;
        image_yscale = image_xscale;
    }
}

void o_hand_tap::on_draw_screen(engine::Canvas& c) {
    const o_tutorial* t = world().find<o_tutorial>();
    const double a = t ? t->content_alpha() : 1;
    if (image_xscale < 1 - kEpsilon) c.draw_sprite_ext(*sprite, 0, x, y, 1, 1, 0, engine::kWhite, a * kGhostAlpha);
    c.draw_sprite_ext(*sprite, 0, x, y, image_xscale, image_yscale, 0, engine::kWhite, a);
}

}  // namespace game
