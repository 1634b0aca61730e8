/*
 * Moves a balloon in two phases: create notes the resting y and drops the balloon to from_y, then
 * on_step climbs back in equal steps, sets stop and drifts from there. The image's name alone
 * picks the row of kKinds that gives the speed and the way it is drawn.
 */
#include "game/story/o_balloon.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/shared/layout.h"
#include "game/shared/page_area.h"

namespace game {

o_balloon& o_balloon::create(engine::World& w, const Kind& k) {
    o_balloon& b = w.create<o_balloon>(x_value(w) + k.x, k.y);
    b.set_sprite(std::string(k.image));
    b.image_speed = 0;
    b.start_y = b.y;
    b.y = k.from_y;
    b.distance = b.y - b.start_y;
    return b;
}

const o_balloon::Kind& o_balloon::kind() const {
    for (const Kind& k : kKinds)
        if (sprite && sprite->name == k.image) return k;
    return kKinds.front();
}

void o_balloon::on_step() {
    if (stop == 0) {
        const Kind& k = kind();
        const double h = sprite->height;
        if (k.rows == Rows::All) balloon_y = h;
        if (k.rows == Rows::Unroll) balloon_y = std::min(h, balloon_y + h / kUnrollFrames);
        if (near(balloon_y, h)) balloon_y = h;
        y -= distance / k.rise_frames;
        // The red climbs 450 - 122 = 328 pixels at 328 / 15 a frame; the tolerance ends the rise
        // on time when the rounded steps stop just short.
        if (y <= start_y + kEpsilon) {
            y = start_y;
            stop = 1;
        }
        return;
    }
    y += fly_top == -1 ? kDrift : -kDrift;
    ++step_count;
    if (step_count % kDriftTurn == 0) fly_top = -fly_top;
}

void o_balloon::draw_balloon(engine::Canvas& c) const {
    if (kind().rows == Rows::Whole) {
        draw_self(c);
        return;
    }
    if (balloon_y <= 0) return;
    c.draw_sprite_part(*sprite, 0, 0, 0, sprite->width, balloon_y, x - sprite->width / 2.0, y);
}

}  // namespace game
