/*
 * Grows the bubble by a tenth a frame, then turns to the dreaming penguin from the frame after
 * full size.
 */
#include "game/story/o_bubble2.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/shared/layout.h"
#include "game/shared/page_area.h"
#include "game/story/o_penguin_dream.h"

namespace game {

void o_bubble2::on_create() {
    set_sprite("s_story2_bubble");
    image_speed = 0;
    image_xscale = image_yscale = 0;
}

void o_bubble2::on_step() {
    if (image_xscale < 1) {
        double s = std::min(1.0, image_xscale + kGrow);
        if (near(s, 1)) s = 1;
        image_xscale = image_yscale = s;
        return;
    }
    engine::World& w = world();
    // Runs on every frame from here on; the search keeps a second penguin from being made.
    if (!w.find<o_penguin_dream>()) w.create<o_penguin_dream>(x_value(w) + kPenguinX, kPenguinY);
}

}  // namespace game
