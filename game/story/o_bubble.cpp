/*
 * Plays out a chain of bubbles without storing a link: when a bubble's timer fires, it looks up
 * its own x in kChains and creates the next bubble or the medal. Growth runs in on_step apart from
 * that timer, so a first bubble reaches its size while still at alpha 0.
 */
#include "game/story/o_bubble.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/shared/layout.h"
#include "game/shared/page_area.h"
#include "game/story/o_medal.h"

namespace game {

void o_bubble::on_create() {
    set_sprite("s_story3_bubble");
    image_speed = 0;
    image_xscale = image_yscale = 0;
}

void o_bubble::on_step() {
    if (image_xscale >= scale) return;
    double s = image_xscale + scale / kGrowFrames;
    if (s >= scale - kEpsilon) s = scale;
    image_xscale = image_yscale = s;
}

void o_bubble::on_timer(int i) {
    if (i != kNextTimer) return;
    if (image_alpha == kFirstAlpha) image_alpha = kShownAlpha;
    engine::World& w = world();
    const double at = x - x_value(w);
    for (const Chain& c : kChains)
        for (std::size_t link = 0; link < c.bubbles.size(); ++link) {
            // No two spots in the table may share an x, and a bubble must not move sideways. For
            // example, 383 is link 1 of the first chain, so it makes the bubble at 361 with scale
            // 1.
            if (!near(at, c.bubbles[link].x)) continue;
            if (link + 1 < c.bubbles.size())
                sc_create_bubble(w, c.bubbles[link + 1].x, c.bubbles[link + 1].y, kScales[link + 1], kShownAlpha,
                                 kNextDelay);
            else
                sc_create_medal_dream(w, c.medal_at.x, c.medal_at.y, c.medal);
            return;
        }
}

o_bubble& sc_create_bubble(engine::World& w, double x, double y, double scale, double opacity, int delay) {
    o_bubble& b = w.create<o_bubble>(x_value(w) + x, y);
    b.scale = scale;
    b.image_alpha = opacity;
    b.timers.arm(o_bubble::kNextTimer, delay + o_bubble::kDelayExtra);
    return b;
}

void sc_start_bubble_chain(engine::World& w, int chain) {
    const o_bubble::Chain& c = o_bubble::kChains[static_cast<std::size_t>(chain)];
    sc_create_bubble(w, c.bubbles[0].x, c.bubbles[0].y, o_bubble::kScales[0], o_bubble::kFirstAlpha, c.first_delay);
}

}  // namespace game
