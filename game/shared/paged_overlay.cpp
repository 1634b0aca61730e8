#include "game/shared/paged_overlay.h"

#include "engine/core/world.h"
#include "engine/gfx/canvas.h"

namespace game {

void PagedOverlay::draw_cover(engine::Canvas& c) const {
    const engine::World& w = world();
    c.set_blend(engine::Blend::Normal);
    c.set_alpha(kCoverAlpha);
    c.set_color(engine::kBlack);
    c.fill_rect(0, 0, w.scene_width(), w.scene_height());
    c.set_alpha(1);
}

}  // namespace game
