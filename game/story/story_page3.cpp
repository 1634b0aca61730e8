// Page 3: the earth among twinkling stars and sparkles; chains of bubbles grow
// into medals.
#include <cmath>

#include "engine/core/particles.h"
#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/shared/global.h"
#include "game/shared/page_area.h"
#include "game/story/o_bubble.h"
#include "game/story/o_star.h"
#include "game/story/o_story.h"
#include "game/story/sc_sparkle_stars.h"
#include "game/story/story_pages.h"

namespace game {
namespace {

// The earth, in story coordinates.
constexpr double kEarthX = 408, kEarthY = 384;

}  // namespace

void story_page3_setup(o_story& s) {
    engine::World& w = s.world();
    s.release_story2_surface();
    // The first chain now, each timer one more.
    sc_start_bubble_chain(w, 0);
    for (int t = o_story::kFirstChainTimer; t <= o_story::kLastChainTimer; ++t)
        s.timers.arm(t, o_story::kChainTimerFrames[static_cast<std::size_t>(t - o_story::kFirstChainTimer)]);
    for (std::size_t f = 0; f < o_star::kStars.size(); ++f) {
        const o_star::Place& p = o_star::kStars[f];
        sc_create_star(w, p.x, p.y, static_cast<int>(f), p.opacity);
    }
}

void story_page3_step(o_story& s) {
    s.step_count += 1;
    if (std::fmod(s.step_count, o_story::kSparkleEvery) == 0) sc_sparkle_stars(s);
}

void story_page3_timer(o_story& s, int timer) {
    // Timer 2 starts the second chain, timer 5 the fifth.
    sc_start_bubble_chain(s.world(), timer - o_story::kFirstChainTimer + 1);
}

void story_page3_draw(o_story& s, engine::Canvas& c) {
    engine::World& w = s.world();
    const double left = x_value(w);
    c.draw_sprite(w.sprite("bck_story3"), 0, left, kPageTop);
    // The sparkles, which age on every page but show only here.
    if (const engine::ParticleSystem* sparkles = global(w).star_particles) sparkles->draw(c);
    sc_draw_stars(w, c);
    c.set_blend(engine::Blend::Add);
    for (const o_star* star : w.all<o_star>()) star->draw_self(c);
    c.set_blend(engine::Blend::Normal);
    c.draw_sprite(w.sprite("s_story3_earth"), 0, left + kEarthX, kEarthY);
}

}  // namespace game
