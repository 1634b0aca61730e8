/*
 * Draws the penguin, then its thought bubbles at fixed canvas spots. story_page2_draw calls it
 * only when its inputs have changed, and the canvas keeps the picture in between.
 */
#include "game/story/sc_draw_penguin2.h"

#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/story/o_penguin2.h"

namespace game {

void sc_draw_penguin2(engine::Canvas& c, const o_penguin2& p) {
    engine::World& w = p.world();
    c.draw_sprite_ext(*p.sprite, 0, p.x, p.y, p.image_xscale, p.image_yscale, p.image_angle, engine::kWhite,
                      p.image_alpha);
    if (!p.arrived()) return;
    if (p.bubbles >= 1)
        c.draw_sprite(w.sprite("s_story2_bubble1"), 0, o_penguin2::kBubble1X, o_penguin2::kBubble1Y);
    // The count is cumulative: at 2 both bubbles are drawn.
    if (p.bubbles >= 2)
        c.draw_sprite(w.sprite("s_story2_bubble2"), 0, o_penguin2::kBubble2X, o_penguin2::kBubble2Y);
}

}  // namespace game
