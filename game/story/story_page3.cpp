// Page 3: the earth among twinkling stars and sparkles; chains of bubbles grow
// into medals.
#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/shared/page_area.h"
#include "game/story/o_story.h"
#include "game/story/story_pages.h"

namespace game {

void story_page3_setup(o_story& s) {
    s.release_story2_surface();
    // Each timer starts one more bubble chain; the first chain and the six
    // stars come with the page's effects.
    for (int t = o_story::kFirstChainTimer; t <= o_story::kLastChainTimer; ++t)
        s.timers.arm(t, o_story::kChainTimerFrames[static_cast<std::size_t>(t - o_story::kFirstChainTimer)]);
}

void story_page3_step(o_story& s) {
    s.step_count += 1;
    // Every kSparkleEvery frames the sparkles come with the page's effects.
}

void story_page3_timer(o_story&, int) {}

void story_page3_draw(o_story& s, engine::Canvas& c) {
    engine::World& w = s.world();
    c.draw_sprite(w.sprite("bck_story3"), 0, x_value(w), kPageTop);
    // Then the sparkles, the stars and the earth.
}

}  // namespace game
