#include "game/story/o_paper.h"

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
    image_angle += rotate == -1 ? kTurn : -kTurn;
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
