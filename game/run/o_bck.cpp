#include "game/run/o_bck.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/run/o_controller.h"
#include "game/shared/layout.h"

namespace game {

void draw_layer(engine::Canvas& c, const engine::SpriteInfo& image, double offset, double y, double height,
                double scene_width) {
    // A window that starts part way into a pixel of the image is drawn from that
    // whole pixel, the fraction left of the scene's edge, so that the edge
    // column is never left empty.
    const double from = std::floor(-offset + kEpsilon);
    const double lead = std::max(0.0, -offset - from);
    c.draw_sprite_part(image, 0, from, 0, scene_width + lead, height, -lead, y);
    // The window runs past the image's right end: its start follows seamlessly.
    if (offset <= -image.width + scene_width + kEpsilon)
        c.draw_sprite_part(image, 0, 0, 0, scene_width, height, image.width + offset, y);
}

void o_bck::on_create() { depth = kDepth; }

void o_bck::on_draw(engine::Canvas& c) {
    const o_controller* ctrl = world().find<o_controller>();
    if (!ctrl || !ctrl->background3 || !ctrl->background2) return;
    const double width = world().scene_width();
    c.set_blend(engine::Blend::Normal);
    c.set_alpha(1);
    draw_layer(c, *ctrl->background3, ctrl->bck_x3, ctrl->bck_y3, kFarLayerHeight, width);
    draw_layer(c, *ctrl->background2, ctrl->bck_x2, ctrl->bck_y2, kMiddleLayerHeight, width);
}

}  // namespace game
