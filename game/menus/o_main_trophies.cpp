/*
 * Starts the button kOffSide past the scene's right edge and, when tapped, creates the trophies
 * screen at the button's own position.
 */
#include "game/menus/o_main_trophies.h"

#include "engine/core/world.h"
#include "game/menus/o_trophies.h"

namespace game {

void o_main_trophies::on_create() {
    o_parent_tween::on_create();
    set_sprite("s_main_trophies");
    enter_from(world().scene_width() + kOffSide, y);
}

void o_main_trophies::act() { world().create<o_trophies>(x, y); }

}  // namespace game
