// Page 4: the four creatures at work; the ostrich on a moving stair.
#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/shared/page_area.h"
#include "game/story/o_story.h"
#include "game/story/story_pages.h"

namespace game {

// The penguin, the ostrich, the kiwi and the fish come with the page's actors.
void story_page4_setup(o_story&) {}

// The stair and the ostrich move here.
void story_page4_step(o_story&) {}

void story_page4_draw(o_story& s, engine::Canvas& c) {
    engine::World& w = s.world();
    c.draw_sprite(w.sprite("bck_story4"), 0, x_value(w), kPageTop);
    // Then the moving stair.
}

}  // namespace game
