/*
 * Slides the image up while uncovering it from the top row down, then creates the camera one step
 * after arriving. on_step keeps y and penguin_y in balance and draw_rows turns the pair into a
 * partial sprite.
 */
#include "game/story/o_penguin_dream.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/shared/layout.h"
#include "game/shared/page_area.h"
#include "game/story/o_camera.h"

namespace game {

void o_penguin_dream::on_create() {
    set_sprite("s_story2_penguin_dream");
    image_speed = 0;
    y += sprite->height;
    penguin_y = 0;
}

void o_penguin_dream::on_step() {
    const double h = sprite->height;
    if (y > ystart) {
        y = std::max(ystart, y - h / kRiseFrames);
        // Rows gain what y loses, so y + penguin_y stays at ystart + h: with h = 150, five steps
        // give y = ystart + 100 and 50 rows.
        penguin_y = std::min(h, penguin_y + h / kRiseFrames);
        if (near(y, ystart)) {
            y = ystart;
            penguin_y = h;
        }
        return;
    }
    engine::World& w = world();
    if (!w.find<o_camera>()) w.create<o_camera>(x_value(w) + kCameraX, kCameraY);
}

void o_penguin_dream::draw_rows(engine::Canvas& c) const {
    if (penguin_y <= 0) return;
    c.draw_sprite_part(*sprite, 0, 0, 0, sprite->width, penguin_y, x - sprite->width / 2.0, y);
}

}  // namespace game
