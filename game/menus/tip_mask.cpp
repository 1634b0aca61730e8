/*
 * Runs the tips of the trophies screen's first page. A press flips the open state and restarts the
 * bob, steps move the bob while the tip is open, and the derived class turns it into a position
 * when drawing. A trophy's area also needs show_trophy, as its on_create picks no trophy.
 */
#include "game/menus/tip_mask.h"

#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/menus/o_trophies.h"
#include "game/shared/counts.h"
#include "game/shared/layout.h"
#include "game/shared/sc_draw_tip.h"
#include "game/shared/sc_sound.h"

namespace game {

void TipMask::on_step() {
    if (!open()) return;
    // At 0.25 a step, the bob takes 16 steps from 0 to 4 and 16 back.
    tri_y += kBob * tri_up;
    if (tri_y >= kBobHeight - kEpsilon) {
        tri_y = kBobHeight;
        tri_up = -1;
    } else if (tri_y <= kEpsilon) {
        tri_y = 0;
        tri_up = 1;
    }
}

void TipMask::on_press(const engine::Touch&) {
    engine::World& w = world();
    for (TipMask* other : w.all<TipMask>())
        if (other != this) other->close();
    // This area was left out of the closing above, so a second press on it closes its own tip.
    clicked = -clicked;
    if (open()) {
        tri_y = 0;
        tri_up = 1;
    }
    sc_sound(w, kSoundClick, 0);
}

void TipMask::on_draw_screen(engine::Canvas& c) {
    if (!open()) return;
    c.set_alpha(1);
    c.set_font(world().font("f_main"));
    draw_tip(c);
}

void o_trophy_mask::on_create() {
    set_sprite("s_trophies_enabled");
    image_speed = 0;
    depth = kDepth;
}

void o_trophy_mask::show_trophy(int k) {
    image = k;
    image_index = k;
    // Trophy 0 reads 10 points and trophy 9 reads 100.
    points = count_text((k + 1) * kPointsPerTrophy);
    pos = k < o_trophies::kColumns ? 1 : 0;
    tri_x = kShift[k];
}

void o_trophy_mask::draw_tip(engine::Canvas& c) const {
    const double half = sprite_height() / 2;
    // The bob is added above the trophy and subtracted below it, so both tips move toward the
    // trophy.
    if (pos == 1) sc_draw_tip(c, "earn ", points, " points", x, y - half - kTipGap + tri_y, kTipAbove, tri_x);
    else sc_draw_tip(c, "earn ", points, " points", x, y + half + kTipGap - tri_y, kTipBelow, tri_x);
}

void o_chicken_mask::on_create() {
    set_sprite("s_main_angry_chicken");
    image_speed = 0;
    depth = kDepth;
    image_xscale = image_yscale = o_trophies::kChickenScale;
}

void o_chicken_mask::draw_tip(engine::Canvas& c) const {
    sc_draw_tip(c, "collect ", "all", " the trophies", x, y - kTipGap + tri_y, kTipAbove, kTipCentred);
}

}  // namespace game
