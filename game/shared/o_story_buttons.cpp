/*
 * Runs a page arrow: its slide in from the nearer side edge, its visibility, and the page turns it
 * asks of the overlay. The overlay is looked up afresh each time instead of being kept, since it
 * can disappear while the arrow exists.
 */
#include "game/shared/o_story_buttons.h"

#include <cmath>

#include "engine/core/world.h"
#include "game/shared/layout.h"
#include "game/shared/paged_overlay.h"

namespace game {

void o_story_buttons::on_create() {
    engine::World& w = world();
    set_sprite("s_main_arrow");
    image_speed = 0;
    depth = kDepth;
    start_x = x;
    if (x < w.scene_width() / 2.0) {
        x = -sprite->width;
        image_alpha = 0;
    } else {
        x = w.scene_width() + sprite->width;
        image_alpha = 1;
    }
    // An arrow placed at 100 with a sprite 60 wide starts at -60, so the distance is 160 and each
    // of the 20 steps moves it 8.
    distance = std::abs(x - start_x);
}

bool o_story_buttons::page_that_way(const PagedOverlay& o) const {
    return forward() ? o.page() < o.page_count() : o.page() > 1;
}

void o_story_buttons::on_step() {
    const double step = distance / kEntranceFrames;
    if (x < start_x) x = x + step >= start_x - kEpsilon ? start_x : x + step;
    else if (x > start_x) x = x - step <= start_x + kEpsilon ? start_x : x - step;
    if (const PagedOverlay* o = world().find<PagedOverlay>(); o && page_that_way(*o)) image_alpha = 1;
}

void o_story_buttons::tap() {
    PagedOverlay* o = world().find<PagedOverlay>();
    if (!o) return;
    if (page_that_way(*o)) o->turn(forward() ? 1 : -1);
    // The overlay may have gone with the turn; a live one is asked again.
    o = world().find<PagedOverlay>();
    // Going back from page 2 to page 1 leaves no page that way, so the backward arrow hides.
    if (o && !page_that_way(*o)) image_alpha = 0;
}

}  // namespace game
