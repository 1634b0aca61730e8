// Page 1: a penguin reading, with its swaying paper, and an eye that blinks.
#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/shared/page_area.h"
#include "game/story/o_eye.h"
#include "game/story/o_paper.h"
#include "game/story/o_story.h"
#include "game/story/story_pages.h"

namespace game {

void story_page1_setup(o_story& s) {
    engine::World& w = s.world();
    const double left = x_value(w);
    w.create<o_eye>(left + o_eye::kX, o_eye::kY);
    w.create<o_paper>(left + o_paper::kX, o_paper::kY);
}

void story_page1_step(o_story&) {}

void story_page1_draw(o_story& s, engine::Canvas& c) {
    engine::World& w = s.world();
    c.draw_sprite(w.sprite("bck_story1"), 0, x_value(w), kPageTop);
}

}  // namespace game
