/*
 * Brings a carousel arrow in from its own side of the scene, skips its drawing while the carousel
 * is covered, and hands its action to sc_arrow_press.
 */
#include "game/menus/o_main_arrow.h"

#include "engine/core/world.h"
#include "game/menus/sc_arrow_press.h"
#include "game/shared/title_overlay.h"

namespace game {

void o_main_arrow::on_create() {
    o_parent_tween::on_create();
    set_sprite("s_main_arrow");
    engine::World& w = world();
    // An arrow exactly on the centre counts as a left one.
    const bool right = x > w.scene_width() / 2.0;
    if (right) image_xscale = -1;
    enter_from(right ? w.scene_width() + kOffSide : -kOffSide, y);
}

void o_main_arrow::on_draw(engine::Canvas& c) {
    if (!title_covered(world(), TitleOverlay::Cover::Carousel)) draw_self(c);
}

void o_main_arrow::act() { sc_arrow_press(world(), *this); }

}  // namespace game
