/*
 * Lays black at 0.9 opacity over the scene, setting normal blending first so that no earlier mode
 * alters it.
 */
#include "game/shared/paged_overlay.h"

#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/shared/cover_scene.h"

namespace game {

void PagedOverlay::draw_cover(engine::Canvas& c) const {
    const engine::World& w = world();
    c.set_blend(engine::Blend::Normal);
    cover_scene(c, w, engine::kBlack, kCoverAlpha);
}

}  // namespace game
