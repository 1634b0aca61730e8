/*
 * Brings the play button in and decides its look and its tap by one question: whether the creature
 * the carousel shows is unlocked. on_create starts the button below the scene and picks the frame;
 * on_step leaves the movement to the parent and fades the text in once y has reached start_y.
 * Drawing and tapping look the creature up afresh, but the frame changes only through
 * show_creature, so that has to be called whenever the carousel shows another creature.
 */
#include "game/menus/o_main_play.h"

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/menus/o_main_character.h"
#include "game/menus/o_transition_out_effect.h"
#include "game/menus/o_unlock.h"
#include "game/shared/counts.h"
#include "game/shared/global.h"
#include "game/shared/layout.h"
#include "game/shared/title_overlay.h"

namespace game {
namespace {

bool unlocked(const engine::World& w, int creature) {
    return global(w).unlocked[static_cast<std::size_t>(creature)] == 1;
}

}  // namespace

void o_main_play::on_create() {
    o_parent_tween::on_create();
    set_sprite("s_play");
    engine::World& w = world();
    enter_from(x, w.scene_height() + kOffBottom);
    show_creature(shown_creature(w));
}

void o_main_play::show_creature(int creature) {
    image_index = unlocked(world(), creature) ? kFrameUnlocked : kFrameLocked;
}

void o_main_play::on_step() {
    o_parent_tween::on_step();
    // Ten additions of 0.1 from 0 end a hair under 1 in floating point, so the last is snapped to
    // exactly 1, which also ends the fade.
    if (y == start_y && alpha < 1) {
        alpha += kTextFade;
        if (alpha >= 1 - kEpsilon) alpha = 1;
    }
}

bool o_main_play::halfway_up() const { return y <= start_y + distance / 2 + kEpsilon; }

// With hundred_width 60 and xscale 1, a price 60 wide gives x + 30 - 60 = x - 30, and one 120 wide
// gives x + 60 - 120 = x - 60.
double o_main_play::coin_x(double x, double price_width, double hundred_width, double xscale) {
    return x + kPriceDx * price_width / hundred_width - price_width * xscale;
}

void o_main_play::on_draw(engine::Canvas& c) {
    engine::World& w = world();
    if (title_covered(w, TitleOverlay::Cover::Carousel) || !sprite) return;
    draw_self(c);
    c.set_font(w.font("f_main"));
    c.set_halign(engine::HAlign::Center);
    c.set_valign(engine::VAlign::Middle);
    const int creature = shown_creature(w);
    if (unlocked(w, creature)) {
        c.set_alpha(alpha);
        c.set_color(kPlayColour);
        c.draw_text_ext(x, y + kTextDy, "PLAY", image_xscale, image_yscale, kPlayAngle);
    } else {
        draw_price(c, creature);
    }
    c.set_alpha(1);
}

void o_main_play::draw_price(engine::Canvas& c, int creature) {
    engine::World& w = world();
    const std::string price = count_text(global(w).price[static_cast<std::size_t>(creature)]);
    c.set_alpha(alpha);
    c.set_color(kPriceColour);
    c.draw_text_ext(x + kPriceDx, y + kTextDy, price, image_xscale, image_yscale, 0);
    // The coin does not fade in with the text.
    c.set_alpha(1);
    const double coin = image_xscale - kCoinShrink;
    // Both widths are measured in the font on_draw has set, so this must stay after set_font.
    c.draw_sprite_ext(w.sprite("s_main_coin"), 0, coin_x(x, c.text_width(price), c.text_width("100"), image_xscale),
                      y, coin, coin, 0, engine::kWhite, 1);
}

void o_main_play::act() {
    engine::World& w = world();
    if (unlocked(w, shown_creature(w))) {
        // The curtain's x is the left edge of its black area, so it starts at the scene's width
        // and sweeps down to 0.
        w.create<o_transition_out_effect>(w.scene_width(), 0);
        w.audio().stop_track("mu_main");
    } else {
        w.create<o_unlock>(w.scene_width() / 2.0, w.scene_height() / 2.0);
    }
}

}  // namespace game
