/*
 * Slides a menu button from an off-screen point to the place where it was created, and refuses
 * presses until it arrives. Creation records the resting place, so enter_from must come after it;
 * a button never sent through enter_from has distance 0 and is at rest at once.
 */
#include "game/shared/o_parent_tween.h"

#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "game/shared/gameover_panel.h"
#include "game/shared/layout.h"
#include "game/shared/title_overlay.h"

namespace game {

void o_parent_tween::on_create() {
    start_x = x;
    start_y = y;
    image_speed = 0;
    image_index = 0;
    alpha = 0;
}

void o_parent_tween::enter_from(double from_x, double from_y) {
    x = from_x;
    y = from_y;
    distance = std::hypot(x - start_x, y - start_y);
}

void o_parent_tween::on_step() {
    const double step = distance / kEntranceFrames;
    // Within kEpsilon of the goal, x is set to start_x itself. at_rest() compares with ==, so a
    // leftover rounding error would keep the button from taking presses.
    if (x < start_x) x = x + step >= start_x - kEpsilon ? start_x : x + step;
    else if (x > start_x) x = x - step <= start_x + kEpsilon ? start_x : x - step;
    // The entrance only ever rises.
    if (y > start_y) y = y - step <= start_y + kEpsilon ? start_y : y - step;
}

void o_parent_tween::on_draw(engine::Canvas& c) {
    if (!world().exists<GameOverPanel>()) draw_self(c);
}

bool o_parent_tween::at_rest() const { return x == start_x; }

bool o_parent_tween::takes_press() const { return !title_inert(world()) && at_rest(); }

}  // namespace game
