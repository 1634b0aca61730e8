/*
 * Moves, shrinks and spins the sweat drops. start_sweat_path puts a drop on its path; each step
 * then checks the penguin's image for depth before it scales and turns the drop.
 */
#include "game/story/o_sweat.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/shared/layout.h"
#include "game/shared/page_area.h"
#include "game/story/o_story4_penguin.h"

namespace game {

void start_sweat_path(engine::Entity& drop, const char* path, double speed) {
    const engine::PathInfo& p = drop.world().path(path);
    if (!p.points.empty()) {
        drop.x = p.points.front().x;
        drop.y = p.points.front().y;
    }
    drop.start_path(p, speed, true);
}

void o_sweat::on_create() {
    set_sprite("s_story4_sweat");
    image_speed = 0;
    depth = kBehindDepth;
    watch_penguin();
}

void o_sweat::watch_penguin() {
    // A drop that has come to the front stays there, whatever image the penguin shows later.
    if (in_front()) return;
    const o_story4_penguin* p = world().find<o_story4_penguin>();
    if (p && p->frame() == kFrontFromImage) to_front();
}

void o_sweat::on_step() {
    watch_penguin();
    const double scale = std::max(0.0, image_xscale - (shrink == 1 ? kFastShrink : kSlowShrink));
    // Repeated subtraction of 0.05 can leave a tiny remainder after 20 steps from 1; snapping it
    // to 0 lets the test below remove the drop on time.
    image_xscale = image_yscale = near(scale, 0) ? 0 : scale;
    if (shrink == 1 && image_xscale <= 0) {
        remove();
        return;
    }
    image_angle += x >= x_value(world()) + kMiddleX ? -kTurn : kTurn;
}

}  // namespace game
