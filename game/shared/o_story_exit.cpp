/*
 * Grows the exit button into view and tears down the whole overlay on a tap or the back key. Both
 * routes end in close_overlay, which removes the button as well.
 */
#include "game/shared/o_story_exit.h"

#include "engine/core/world.h"
#include "game/shared/layout.h"
#include "game/shared/o_story_buttons.h"
#include "game/shared/overlay_part.h"
#include "game/shared/paged_overlay.h"
#include "game/shared/sc_sound.h"

namespace game {

void close_overlay(engine::World& w) {
    w.remove_all<o_story_buttons>();
    w.remove_all<OverlayPart>();
    w.remove_all<PagedOverlay>();
    sc_sound(w, kSoundClick, 0);
    w.remove_all<o_story_exit>();
}

void o_story_exit::on_create() {
    set_sprite("s_story_exit");
    image_speed = 0;
    depth = kDepth;
    image_xscale = image_yscale = 0;
}

void o_story_exit::on_step() {
    // Fifteen additions of 1/15 may miss 1 by a rounding error, so the tolerance ends the growth
    // and the next test sets exactly 1.
    if (image_xscale >= 1 - kEpsilon) return;
    image_xscale += kGrow;
    if (image_xscale >= 1 - kEpsilon) image_xscale = 1;
    image_yscale = image_xscale;
}

void o_story_exit::tap() { close_overlay(world()); }

void o_story_exit::on_back() {
    // Removed by a close earlier on this same key: nothing more to close.
    if (!removed()) close_overlay(world());
}

}  // namespace game
