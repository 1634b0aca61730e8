/*
 * Shared life of the two head drops, whose subclasses supply turn().
 */
#include "game/story/o_sweat_top.h"

#include <algorithm>

#include "game/shared/layout.h"
#include "game/story/o_sweat.h"

namespace game {

void o_sweat_top::on_create() {
    set_sprite("s_story4_sweat");
    image_speed = 0;
    depth = o_sweat::kFrontDepth;
}

void o_sweat_top::on_step() {
    const double scale = std::max(0.0, image_xscale - kShrink);
    // Unlike a fast o_sweat, a drop at scale 0 is kept until on_path_end.
    image_xscale = image_yscale = near(scale, 0) ? 0 : scale;
    image_angle += turn();
}

}  // namespace game
