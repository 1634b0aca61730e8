#include "game/story/sc_sparkle_stars.h"

#include "engine/core/particles.h"
#include "engine/core/world.h"
#include "game/shared/global.h"
#include "game/shared/page_area.h"
#include "game/story/o_story.h"

namespace game {
namespace {

// Whether a solid entity's outline covers the spot, where the driver (which
// has no outline of its own) would stand.
bool taken(engine::World& w, double x, double y) {
    for (engine::Entity* e : w.entities())
        if (e->solid && e->contains(x, y)) return true;
    return false;
}

}  // namespace

void sc_check_star_place(o_story& s, int x1, int x2, int y1, int y2) {
    engine::World& w = s.world();
    const double left = x_value(w);
    // A strip covered whole by solid things must not hang the frame: after
    // that many draws the last spot serves.
    for (int n = 0; n < kSparkleDraws; ++n) {
        s.star_x = left + w.random().irange(x1, x2);
        s.star_y = w.random().irange(y1, y2);
        if (!taken(w, s.star_x, s.star_y)) return;
    }
}

void sc_sparkle_stars(o_story& s) {
    engine::World& w = s.world();
    Global& g = global(w);
    if (!g.star_particles) return;
    for (const SparkleStrip& strip : kSparkleStrips) {
        sc_check_star_place(s, strip.x1, strip.x2, strip.y1, strip.y2);
        g.star_particles->emit(g.stars, s.star_x, s.star_y, 1, w.random());
    }
}

}  // namespace game
