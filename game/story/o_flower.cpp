/*
 * Throws a flower at constant speeds: create notes the top and drops the flower to from_y, on_step
 * lifts it in 15 equal steps, then lowers it by distance / 35 a frame until it passes gone_y.
 */
#include "game/story/o_flower.h"

#include <string_view>

#include "engine/core/world.h"
#include "game/shared/layout.h"
#include "game/shared/page_area.h"

namespace game {

o_flower& o_flower::create(engine::World& w, const Kind& k) {
    o_flower& f = w.create<o_flower>(x_value(w) + k.x, k.y);
    f.set_sprite(k.image);
    f.image_speed = 0;
    f.start_y = f.y;
    f.y = k.from_y;
    f.distance = f.y - f.start_y;
    return f;
}

bool o_flower::red() const { return sprite && sprite->name == std::string_view(kRed.image); }

void o_flower::on_step() {
    const Kind& k = red() ? kRed : kPurple;
    if (stop == 0) {
        y -= distance / kRiseFrames;
        image_angle += k.rise_turn;
        if (y <= start_y + kEpsilon) {
            y = start_y;
            stop = 1;
        }
        return;
    }
    if (red()) {
        image_angle += kRedFallTurn;
    } else {
        // The purple's distance is 660 - 309 = 351, so it turns by -3 until y reaches 309 + 117 =
        // 426, then by 1.
        image_angle += y < start_y + distance / 3 ? kPurpleFirstTurn : kPurpleThenTurn;
    }
    if (y >= k.gone_y) {
        remove();
        return;
    }
    y += distance / kFallFrames;
}

}  // namespace game
