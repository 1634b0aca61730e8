/*
 * Moves one penguin through phases chosen from its own state at each step. While y lies below the
 * bottom edge it only climbs; after that the stretch and the thought count advance side by side.
 * The third thought creates the o_bubble2, and the search for an existing one keeps later steps
 * from adding more.
 */
#include "game/story/o_penguin2.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/shared/layout.h"
#include "game/shared/page_area.h"
#include "game/story/o_bubble2.h"

namespace game {

void o_penguin2::create(engine::World& w) {
    w.create<o_penguin2>(0, w.scene_height() + w.sprite("s_story2_penguin").height);
}

double o_penguin2::bottom() const { return world().sprite("bck_story2").height; }

bool o_penguin2::arrived() const { return y <= bottom(); }

void o_penguin2::on_create() {
    set_sprite("s_story2_penguin");
    image_speed = 0;
    // Needs y already placed: the rise is measured once, so each step covers an equal fifteenth of
    // it.
    distance = y - bottom();
    tween = 1;
    bubbles = 0;
    step_count = 0;
}

void o_penguin2::on_step() {
    const double h = bottom();
    if (y > h) {
        y = std::max(h, y - distance / kRiseFrames);
        if (near(y, h)) y = h;
        return;
    }
    // Stretch up, then settle back to its own height.
    if (tween == 1) {
        // The scale goes 1.04, 1.08, 1.12, which passes the 1.1 bound and flips tween; six steps
        // of 0.02 then bring it back to 1.
        image_yscale += kStretch;
        if (image_yscale >= kStretchTop - kEpsilon) tween = -1;
    } else if (image_yscale > 1) {
        image_yscale = std::max(1.0, image_yscale - kSettle);
        if (near(image_yscale, 1)) image_yscale = 1;
    }
    if (bubbles < kThoughts) {
        ++step_count;
        if (step_count % kThoughtEvery == 0) ++bubbles;
    }
    engine::World& w = world();
    if (bubbles == kThoughts && !w.find<o_bubble2>()) w.create<o_bubble2>(x_value(w) + kDreamX, kDreamY);
}

}  // namespace game
