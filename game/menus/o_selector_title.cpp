/*
 * Sets up the title scene, then runs its artwork, music and quit key. With the sound on, on_create
 * starts the title music and keeps its handle in music, which the sound switch and the story
 * button read from here. on_step grows the artwork from nothing to full size, and on_draw lays it
 * over a backdrop that is drawn even while an overlay hides the artwork.
 */
#include "game/menus/o_selector_title.h"

#include "engine/audio/audio.h"
#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "engine/platform/platform.h"
#include "game/menus/o_more.h"
#include "game/shared/global.h"
#include "game/shared/layout.h"
#include "game/shared/music.h"
#include "game/shared/title_overlay.h"

namespace game {

void o_selector_title::on_create() {
    engine::World& w = world();
    w.platform().set_caption("Zandoo");
    w.platform().set_double_tap_as_second_button(false);
    w.platform().set_power_saving(false);
    w.random().seed_from_clock();
    depth = kDepth;
    set_sprite("s_main_title");
    image_speed = 0;
    image_xscale = image_yscale = 0;
    if (!is_standard(global(w).ratio)) x = w.scene_width() / 2.0;
    if (global(w).sound == 1) {
        music = w.audio().play_music("mu_main", kMusicPriority);
        // The gain goes to 0 at once before the second call fades it up, so the track does not
        // begin at full loudness.
        w.audio().set_gain(music, 0, 0);
        w.audio().set_gain(music, kMusicGain, kTitleFadeInMs);
    }
}

void o_selector_title::on_step() {
    // Thirty steps of 1/30 reach full size and thirty of -12 degrees make one whole turn, so
    // setting the angle to 0 at the end causes no jump.
    if (image_xscale >= 1 - kEpsilon) return;
    image_angle += kZoomTurn;
    image_xscale += kZoomGrow;
    image_yscale += kZoomGrow;
    if (image_xscale >= 1 - kEpsilon) {
        image_angle = 0;
        image_xscale = image_yscale = 1;
    }
}

void o_selector_title::on_draw(engine::Canvas& c) {
    engine::World& w = world();
    const engine::SpriteInfo& back = w.sprite("bck_title");
    c.set_alpha(1);
    if (is_standard(global(w).ratio)) c.draw_sprite(back, 0, 0, 0);
    else c.draw_sprite_stretched(back, 0, 0, 0, w.scene_width(), w.scene_height());
    if (!title_covered(w, TitleOverlay::Cover::Title)) draw_self(c);
}

void o_selector_title::on_back() {
    // The unlock dialog, the story, the trophies screen and the more panel each
    // close on this same key; the title quits only when none of them was up.
    engine::World& w = world();
    if (title_covered(w, TitleOverlay::Cover::Carousel)) return;
    if (const o_more* more = w.find<o_more>(); more && more->show_panel == 1) return;
    w.end_program();
}


}  // namespace game
