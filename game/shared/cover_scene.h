#pragma once

#include "engine/core/world.h"
#include "engine/gfx/canvas.h"

namespace game {

// The whole scene under one colour at `alpha` (a dim, a fade, a flash), the
// opacity given back after. The blend is the caller's.
inline void cover_scene(engine::Canvas& c, const engine::World& w, engine::Rgb colour, double alpha) {
    c.set_alpha(alpha);
    c.set_color(colour);
    c.fill_rect(0, 0, w.scene_width(), w.scene_height());
    c.set_alpha(1);
}

}  // namespace game
