// Page 2: a penguin rises into view and dreams; the dream shows only through
// the dream bubble, a hole cut into the page-two canvas.
#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/shared/page_area.h"
#include "game/story/o_story.h"
#include "game/story/story_pages.h"

namespace game {

void story_page2_setup(o_story& s) {
    s.ensure_story2_surface();
    // The rising penguin comes with the page's actors.
}

void story_page2_step(o_story&) {}

void story_page2_draw(o_story& s, engine::Canvas& c) {
    engine::World& w = s.world();
    // Until the page is composed on its canvas (the dream first, then the
    // canvas with the bubble-shaped hole over it), the plain picture.
    c.draw_sprite(w.sprite("bck_story2"), 0, x_value(w), kPageTop);
}

}  // namespace game
