/*
 * Shows the carousel's creature, grows it in and plays the unlock's flash over it. on_step moves
 * the scales and the cover's opacity, and on_draw only reads them; flash() just sets their
 * starting values, so a second call restarts the flash.
 */
#include "game/menus/o_main_character.h"

#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/menus/o_main_play.h"
#include "game/shared/cover_scene.h"
#include "game/shared/global.h"
#include "game/shared/layout.h"
#include "game/shared/title_overlay.h"

namespace game {
void o_main_character::on_create() {
    engine::World& w = world();
    depth = kDepth;
    character = kPenguin;
    show_sprite();
    image_speed = kAnimation;
    image_xscale = image_yscale = 0;
    if (!is_standard(global(w).ratio)) x += kWideNudge;
}

int shown_creature(const engine::World& w) {
    const o_main_character* shown = w.find<o_main_character>();
    return shown ? shown->character : kPenguin;
}

void o_main_character::show_sprite() { set_sprite(kSprites[static_cast<std::size_t>(character)]); }

void o_main_character::flash() {
    scale = kFlashScale;
    alpha = 1;
}

void o_main_character::on_step() {
    engine::World& w = world();
    // Both values lose 1/15 a step, so from 2 and 1 they reach 1 and 0 together after 15 steps.
    // The snap makes scale exactly 1, which on_draw takes as no flash.
    if (scale > 1) {
        scale -= kFlashFade;
        alpha -= kFlashFade;
        if (scale <= 1 + kEpsilon) {
            scale = 1;
            alpha = 0;
        }
    }
    const o_main_play* play = w.find<o_main_play>();
    // Only image_xscale is tested, so whoever restarts the growth must reset both scales together.
    if (play && play->halfway_up() && image_xscale < 1) {
        image_xscale += kGrow;
        image_yscale += kGrow;
        if (image_xscale >= 1 - kEpsilon) image_xscale = image_yscale = 1;
    }
    image_speed = title_covered(w, TitleOverlay::Cover::Title) ? 0 : kAnimation;
}

void o_main_character::on_draw(engine::Canvas& c) {
    engine::World& w = world();
    if (title_covered(w, TitleOverlay::Cover::Carousel) || !sprite) return;
    draw_self(c);
    if (scale <= 1) return;
    // The cover goes over the creature just drawn, and the glowing copy is then added on top of
    // it.
    cover_scene(c, w, engine::kWhite, alpha);
    c.set_blend(engine::Blend::Add);
    c.draw_sprite_ext(*sprite, frame(), x, y, scale, scale, 0, engine::kWhite, 1);
    c.set_blend(engine::Blend::Normal);
}

}  // namespace game
