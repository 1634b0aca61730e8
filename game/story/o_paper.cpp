#include "game/story/o_paper.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/shared/layout.h"
#include "game/shared/page_area.h"

namespace game {

void o_paper::on_create() {
    set_sprite("s_story1_paper");
    image_speed = 0;
    image_angle = kLow;
    rotate = -1;
}

void o_paper::on_step() {
    // Each angle a whole number of turns from the bottom, the same on the way
    // up as on the way down: a sum of steps would drift by a rounding error,
    // and the paper would never be turned twice to quite the same angle.
    const double turns = std::round((image_angle - kLow) / kTurn) + (rotate == -1 ? 1 : -1);
    image_angle = kLow + turns * kTurn;
    // At a bound it stops there and turns back.
    if (image_angle >= kHigh - kEpsilon) {
        image_angle = kHigh;
        rotate = 1;
    } else if (image_angle <= kLow + kEpsilon) {
        image_angle = kLow;
        rotate = -1;
    }
}

void o_paper::on_draw_screen(engine::Canvas& c) {
    engine::World& w = world();
    draw_self(c);
    c.draw_sprite(w.sprite("s_story1_penguin"), 0, x_value(w) + kPenguinX, kPenguinY);
}

}  // namespace game
