/*
 * Runs the revive offer from growth through countdown to removal, and carries out the purchase.
 * on_step picks the phase from the scale, width, steps and time, and on_draw_screen reads the same
 * values to draw the button, its fill and its label. Buying goes through act() to sc_revive, which
 * changes the controller, the creature and the bank together and then saves.
 */
#include "game/endrun/o_revive.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/endrun/o_gameover.h"
#include "game/endrun/o_trophy_mask_gameover.h"
#include "game/run/o_characters.h"
#include "game/run/o_controller.h"
#include "game/run/o_slide_indicator.h"
#include "game/shared/counts.h"
#include "game/shared/global.h"
#include "game/shared/layout.h"
#include "game/shared/progress.h"
#include "game/shared/statistics.h"

namespace game {

void o_revive::on_create() {
    o_gameover_buttons::on_create();
    set_sprite("s_revive");
    // Must follow the base on_create, which sets alpha to 0 and the scale to 0.95.
    image_alpha = 1;  // it grows in instead of fading in
    image_xscale = image_yscale = 0;
}

void o_revive::on_step() {
    // Fifteen steps of 1/15 reach full size. Once the countdown has made width nonzero, a scale
    // below 1 can't start the growth again, so the final shrink isn't undone.
    if (image_xscale < 1 - kEpsilon && width == 0) {
        image_xscale = image_yscale = image_xscale + kGrow;
        if (image_xscale >= 1 - kEpsilon) image_xscale = image_yscale = 1;
    } else if (steps < kCountdown) {
        count_down();
    }
    if (time == 0) {
        // From the frame of the jump to 1.1.
        image_xscale = image_yscale = image_xscale - kShrink;
        if (image_xscale <= kEpsilon) {
            image_xscale = image_yscale = 0;
            remove();
        }
    }
}

void o_revive::count_down() {
    ++steps;
    // Each of the 300 frames adds 1/300 of the picture's width: at frame 150 the fill covers half
    // the button.
    width += sprite_width() / kCountdown;
    // The label jumps to 1.2 every 45 frames and loses 1/75 a frame, so it is back at 1 after 15
    // frames and rests for 30.
    if (steps % kPulseEvery == 0) scale = kLabelPulse;
    // time drops at frames 60, 120, 180, 240 and 300. The last drop makes it 0, which stops
    // presses through takes_press and starts the shrink in the same on_step.
    if (steps % kSecond == 0 && time > 0) {
        --time;
        if (time == 0) image_xscale = image_yscale = kLastScale;
    }
    if (scale > 1 + kEpsilon) {
        scale -= kLabelShrink;
        if (scale <= 1 + kEpsilon) scale = 1;
    }
}

void o_revive::on_draw_screen(engine::Canvas& c) {
    if (!sprite) return;
    engine::World& w = world();
    const double s = image_xscale;
    c.set_alpha(1);
    c.draw_sprite_ext(*sprite, 0, x, y, s, s, 0, engine::kWhite, 1);
    if (width <= 0) return;

    const double half_w = sprite->width * s / 2, half_h = sprite->height * s / 2;
    // The fill's part never reaches past the picture, whatever the sweep adds up to.
    const double part = std::min(width, static_cast<double>(sprite->width));
    c.draw_sprite_part_ext(*sprite, 1, 0, 0, part, sprite->height, x - half_w, y - half_h, s, s, engine::kWhite, 1);

    const o_controller* ctrl = w.find<o_controller>();
    const std::string price = std::to_string(std::llround(ctrl ? ctrl->revive_cost : 0));
    c.set_font(w.font("f_main"));
    c.set_halign(engine::HAlign::Center);
    c.set_valign(engine::VAlign::Middle);
    c.set_color(kTextColor);
    c.draw_text_ext(x + kPriceDx * s, y + kPriceDy * s, price, s, s, 0);
    const double w_price = c.text_width(price);
    // The font must be set before this measuring. At s = 1, if "100" is 40 wide, a price as wide
    // puts the coin at x + 30 - 40 = x - 10, and one 20 wide at x + 15 - 20 = x - 5.
    const double coin_x = x + kPriceDx * s * w_price / c.text_width("100") - w_price * s;
    c.draw_sprite_ext(w.sprite("s_main_coin"), 0, coin_x, y, kCoinScale * s, kCoinScale * s, 0, engine::kWhite, 1);
    if (time > 0) c.draw_text_ext(x, y - half_h - kLabelRise, "Revive", scale, scale, 0);
}

void o_revive::act() { sc_revive(world()); }

void sc_revive(engine::World& w) {
    o_controller* ctrl = w.find<o_controller>();
    o_characters* who = w.find<o_characters>();
    // Checked before anything changes, so a missing controller or creature leaves the bank and the
    // panel as they were.
    if (!ctrl || !who) return;
    ctrl->alpha = 1;
    w.remove_all<o_trophy_mask_gameover>();
    w.remove_all<o_gameover>();
    who->revive = 1;
    for (o_slide_indicator* m : w.all<o_slide_indicator>())
        if (m->x < who->x) m->remove();
    Global& g = global(w);
    // Paid before the price doubles: an offer at 100 takes 100 and leaves 200 for the next. The
    // write further down comes after this, so it stores the reduced coins.
    g.coins = add_count(g.coins, -ctrl->revive_cost);
    count_revive(g);
    ctrl->revive_cost *= 2;
    ctrl->alpha = 1;
    // The revive's white flash covers the whole scene.
    ctrl->depth = o_controller::kReviveDepth;
    w.remove_all<o_gameover_buttons>();
    if (Progress* p = state(w).progress) p->write(Progress::with_play_counts({{"coins", g.coins}}, g));
}

}  // namespace game
