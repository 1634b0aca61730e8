/*
 * Toggles the trophy's tip on a press and moves its offset while it is open.
 */
#include "game/endrun/o_trophy_mask_gameover.h"

#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "game/shared/layout.h"
#include "game/shared/sc_sound.h"

namespace game {

void o_trophy_mask_gameover::on_create() {
    set_sprite("s_trophies_enabled");
    image_speed = 0;
}

void o_trophy_mask_gameover::on_step() {
    if (!open()) return;
    tri_y += kBob * tri_up;
    // At 0.25 a frame the offset takes 16 frames to reach 4 and 16 to return to 0, turning at both
    // ends.
    if (tri_y >= kBobHeight - kEpsilon || tri_y <= kEpsilon) tri_up = -tri_up;
}

void o_trophy_mask_gameover::on_press(const engine::Touch&) {
    // Flipping the sign toggles the tip only while clicked stays at 1 or -1.
    clicked = -clicked;
    if (open()) {
        tri_y = 0;
        tri_up = 1;
    }
    sc_sound(world(), kSoundClick, 0);
}

}  // namespace game
