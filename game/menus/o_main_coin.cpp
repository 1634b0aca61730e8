/*
 * Runs the coin icon, its strip with the bank's count, and the run's score. on_step takes one of
 * two paths: on the title it only unfolds the strip and copies the play button's opacity,
 * elsewhere run_step also moves the entrance, pulses and score fade. Other code starts an effect
 * by setting a field to its far value, and the steps bring it back to rest. For a run,
 * reveal_for_run must come first, as it sets up the entrance.
 */
#include "game/menus/o_main_coin.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/menus/o_main_play.h"
#include "game/shared/counts.h"
#include "game/shared/gameover_panel.h"
#include "game/shared/global.h"
#include "game/shared/layout.h"
#include "game/shared/o_pause_count.h"
#include "game/shared/o_text.h"
#include "game/shared/scene_role.h"
#include "game/shared/shadowed_text.h"

namespace game {
namespace {

// Rounded first, so a score held as 19.9999 counts as 20. Zero counts as a multiple too.
bool multiple_of_ten(double score) { return std::llround(score) % 10 == 0; }

// Moves a stepped value down by `by`, stopping at `bound` (the step that lands
// within rounding of the bound is the last one).
void step_down(double& v, double by, double bound) {
    v -= by;
    if (v <= bound + kEpsilon) v = bound;
}

void step_up(double& v, double by, double bound) {
    v += by;
    if (v >= bound - kEpsilon) v = bound;
}

bool on_title(const engine::World& w) { return scene_role(w).screen == Screen::Title; }

}  // namespace

// The digits of the run's score and of the bank's count, in each colour and
// over each pulse they are drawn with (on_draw).
std::vector<TextWarm> o_main_coin::run_text_warms() const {
    std::vector<TextWarm> warms;
    // White is drawn only at rest, so its range ends at 1; the other two colours follow the pulse
    // up to 1.4, which makes letters of 3 * 1.4 = 4.2.
    for (const auto& [colour, top] : {std::pair{engine::kWhite, 1.0}, std::pair{kScorePulsing, kTenthPulse},
                                      std::pair{kScoreShadow, kTenthPulse}})
        warms.push_back({"0123456789", colour, kScoreLetters, kScoreLetters * top});
    // The count is drawn 0.2 smaller than its pulse.
    warms.push_back({"0123456789", engine::kBlack, 1 - 0.2, kCoinPulse - 0.2});
    return warms;
}

void o_main_coin::on_create() {
    persistent = true;
    set_sprite("s_main_coin");
    image_speed = 0;
    image_index = 0;
    depth = kDepth;
    // Kept because reveal_for_run moves x away, and run_step needs the place to return to.
    start_x = x;
    // Made during the logo, which it must not cover: the fade into the title
    // shows it.
    image_alpha = 0;
}

void o_main_coin::unfold() {
    if (length >= kStripWidth - kEpsilon) return;
    step_up(length, kUnfold, kStripWidth);
    // pos and length always add up to 162 here, so the strip's right end shows first: after one
    // step, length is 5.4 and pos 156.6.
    pos = kStripWidth - length;
}

void o_main_coin::on_step() {
    if (on_title(world())) {
        unfold();
        // The count fades in with the play button's text.
        if (const o_main_play* play = world().find<o_main_play>()) alpha = play->alpha;
        return;
    }
    run_step();
}

void o_main_coin::run_step() {
    engine::World& w = world();
    if (run_paused(w)) return;  // its entrance and pulses wait with the run
    if (x < start_x - kEpsilon) {
        const double half = (sprite ? sprite->width : 0) / 2.0;
        // The way from -half to start_x is start_x + half, so it takes 15 steps whatever the
        // icon's width: with start_x 64 and half 26, 6 a step.
        step_up(x, (start_x + half) / kEntranceFrames, start_x);
    }
    // The strip waits under the icon until the icon has arrived.
    if (near(x, start_x)) unfold();

    if (scale > 1) {
        // The pulse's top is worked out again from the current score, so state's score must agree
        // with the one given to pulse_score: 0.4 / 15 a step at 20 points, 0.2 / 15 at 21.
        const double top = multiple_of_ten(state(w).score) ? kTenthPulse : kPointPulse;
        step_down(scale, (top - 1) / kPulseFrames, 1);
    }
    if (coin_scale > 1) step_down(coin_scale, (kCoinPulse - 1) / kPulseFrames, 1);

    const bool panel = w.exists<GameOverPanel>();
    // While an o_text exists without the panel, neither branch runs and the score keeps its
    // opacity.
    if (score_alpha < 1 && !w.exists<o_text>() && !panel) step_up(score_alpha, kScoreFade, 1);
    else if (panel && score_alpha > 0) step_down(score_alpha, kScoreFade, 0);
}

void o_main_coin::on_timer(int i) {
    if (i == 0) unavailable = 0;
}

void o_main_coin::on_draw(engine::Canvas& c) {
    if (image_alpha <= 0 || !sprite) return;
    engine::World& w = world();
    if (length > 0) {
        // The strip is drawn before the icon, so its left end at x lies beneath it.
        c.draw_sprite_part_ext(w.sprite("s_main_bank"), 0, pos, 0, length, kStripHeight, x, y - kStripHeight / 2, 1,
                               1, engine::kWhite, image_alpha);
    }
    c.draw_sprite_ext(*sprite, 0, x, y, 1, 1, 0, engine::kWhite, image_alpha);

    const engine::FontInfo& font = w.font("f_main");
    // No count is drawn on a partly unfolded strip. At rest its scale is 1 - 0.2 = 0.8, at the top
    // of a pulse 0.9.
    if (length >= kStripWidth - kEpsilon) {
        const double s = coin_scale - 0.2;
        c.set_font(font);
        c.set_halign(engine::HAlign::Left);
        c.set_valign(engine::VAlign::Middle);
        c.set_alpha(alpha);
        c.set_color(unavailable == 1 ? kRefused : engine::kBlack);
        c.draw_text_ext(x + kCountDx, y + kCountDy, count_text(global(w).coins), s, s, 0);
    }

    if (!on_title(w) && score_alpha > 0) {
        const double s = kScoreLetters * scale;
        const double cx = w.scene_width() / 2.0;
        c.set_alpha(score_alpha);
        draw_shadowed_text(c, font, cx, y, count_text(state(w).score), s,
                           {scale > 1 ? kScorePulsing : engine::kWhite, kScoreShadow, kShadowDrop});
    }
    // Restores full opacity, so that the count's or score's fade doesn't carry over into later
    // drawing on this canvas.
    c.set_alpha(1);
}

void o_main_coin::pulse_score(double new_score) {
    scale = multiple_of_ten(new_score) ? kTenthPulse : kPointPulse;
}

void o_main_coin::pulse_count() { coin_scale = kCoinPulse; }

void o_main_coin::hide_score() { score_alpha = 0; }

void o_main_coin::fold() {
    image_alpha = 1;
    pos = kStripWidth;
    length = 0;
}

void o_main_coin::reveal_for_run() {
    fold();
    // Being left of start_x is what makes run_step play the entrance; no separate flag exists.
    x = -(sprite ? sprite->width : 0) / 2.0;
    warm_texts(world(), run_text_warms());
}

void o_main_coin::refuse() {
    unavailable = 1;
    timers.arm(0, kRedFrames);
}

o_main_coin& create_main_coin(engine::World& w) {
    // A second call returns the existing display as it is, wherever it stands, without resetting
    // it.
    if (auto* existing = w.find<o_main_coin>()) return *existing;
    return w.create<o_main_coin>(o_main_coin::kRestX, o_main_coin::kRestY);
}

}  // namespace game
