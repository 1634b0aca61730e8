/*
 * Runs the end of a run as one entity: it settles the score and bank when created, rises step by
 * step, and on arrival creates the buttons that belong to it. After that at_rest drives the text
 * fade, the trophy's glow and its pop, while timer 0 reveals the new best. The steps only change
 * fields; on_draw_screen reads them and draws everything in one fixed order, including the link
 * buttons, ripples and tip that are entities of their own. The arrived_ flag separates the two
 * phases and is set once.
 */
#include "game/endrun/o_gameover.h"

#include <cmath>
#include <string>

#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/endrun/o_gameover_buttons.h"
#include "game/endrun/o_revive.h"
#include "game/endrun/o_trophy_effect.h"
#include "game/endrun/o_trophy_mask_gameover.h"
#include "game/endrun/sc_trophy_reward.h"
#include "game/run/o_controller.h"
#include "game/shared/counts.h"
#include "game/shared/cover_scene.h"
#include "game/shared/global.h"
#include "game/shared/layout.h"
#include "game/shared/o_main_facebook.h"
#include "game/shared/o_main_twitter.h"
#include "game/shared/progress.h"
#include "game/shared/sc_draw_tip.h"
#include "game/shared/sc_sound.h"
#include "game/shared/scene_role.h"

namespace game {
namespace {

constexpr engine::Rgb kTitleShadow{98, 3, 3};
constexpr engine::Rgb kTitle{255, 48, 48};
constexpr engine::Rgb kBadge{30, 118, 180};
constexpr engine::Rgb kBadgeText{255, 241, 95};
constexpr engine::Rgb kScoreLabel{0, 119, 184};
constexpr engine::Rgb kBestLabel{0, 144, 197};
constexpr engine::Rgb kNumbers{177, 252, 255};
constexpr engine::Rgb kTrophyLabel{216, 246, 251};

// Where the panel's texts, boxes and badge stand, from its centre (x, y) and
// the scene; the sizes of the boxes come from their sprites.
namespace layout {
constexpr double kTitleY = 35, kTitleShadowDrop = 5, kTitleScale = 1.7;
constexpr double kLabelsLeft = 300;       // the labels' column starts this far left of the centre...
constexpr double kScoreLabelScale = 1.5;  // ...and ends where "Score:" at this scale ends
constexpr double kBestLabelScale = 1.1, kBestLabelIn = 5;
constexpr double kScoreRowAbove = 107, kBestRowBelow = 20;
constexpr double kBoxGap = 20;  // between the labels and their boxes
constexpr double kNumberScale = 1.2;
constexpr double kBadgeLeft = 334, kBadgeRight = 244, kBadgeTop = 2, kBadgeBottom = 42;
constexpr double kBadgeTextLeft = 327, kBadgeTextY = 20, kBadgeTextScale = 0.9;
constexpr double kCoinsGap = 15, kPlusScale = 1, kCoinIconScale = 0.6;
constexpr double kCoinIconIn = 8, kCoinIconGap = 5, kCoinCountIn = 12;
constexpr double kTrophyRight = 15, kTrophyBelow = 65, kTrophyLabelScale = 1.2;
constexpr double kTipGap = 8;
}  // namespace layout

// Lands exactly on bound, with kEpsilon taking up the rounding of repeated additions, so callers
// can stop on a plain "less than" test. The dimming takes 15 steps (0.5 at 1/30 each) and the text
// fade 20 (1 at 0.05 each).
void step_up(double& v, double by, double bound) {
    v += by;
    if (v >= bound - kEpsilon) v = bound;
}

}  // namespace

// The centre starts half the unscaled sprite height below the bottom edge. The panel is drawn at
// kYScale, a little shorter, so its top begins just out of sight.
void raise_gameover_panel(engine::World& w) {
    const engine::SpriteInfo& panel = w.sprite("s_gameover");
    w.create<o_gameover>(w.scene_width() / 2.0, w.scene_height() + panel.height / 2.0);
}

void close_gameover_tips(engine::World& w) { w.remove_all<o_trophy_mask_gameover>(); }

double o_gameover::height() const { return sprite ? sprite->height * kYScale : 0; }

// Measured inwards from the panel's right edge. With a panel 700 wide and a trophy 100 wide this
// gives x + 350 - 100 - 15, or x + 235.
double o_gameover::trophy_x() const {
    const double trophy_w = world().sprite("s_trophies_enabled").width;
    return x + (sprite ? sprite->width : 0) / 2.0 - trophy_w - layout::kTrophyRight;
}

double o_gameover::trophy_y() const { return y + layout::kTrophyBelow; }

// Sets the canvas font, because the width is only right when measured in f_main; the font stays
// set afterwards. If "Score:" measures 100, the edge is x - 300 + 150, or x - 150. Both arrive and
// draw_scores use it, which keeps the link buttons in line with the boxes.
double o_gameover::labels_right(engine::Canvas& c) const {
    c.set_font(world().font("f_main"));
    return x - layout::kLabelsLeft + layout::kScoreLabelScale * c.text_width("Score:");
}

void o_gameover::on_create() {
    set_sprite("s_gameover");
    image_speed = 0;
    image_xscale = 1;
    image_yscale = kYScale;
    depth = kDepth;
    // Must come before settle_run, which uses it as the index into high_score and for the key of
    // the saved best.
    character = scene_role(world()).creature;
    settle_run();
    sc_trophy_reward(*this);
}

void o_gameover::settle_run() {
    engine::World& w = world();
    Global& g = global(w);
    const double score = state(w).score;
    Progress* file = state(w).progress;
    // A reference into Global, so assigning to it changes the stored best at once. The old value
    // has to go to h_score first: with a best of 10 and a score of 14, h_score keeps 10 for the
    // box until the timer, while the stored best is already 14. An equal score is not a new best.
    double& best = g.high_score[static_cast<std::size_t>(character)];
    if (score > best) {
        new_score = 1;
        h_score = best;
        best = score;
        if (file) file->write(Progress::best_score_key(character), score);
    } else {
        new_score = 0;
        h_score = best;
    }
    // The bank already holds the run's coins: each went in as it was collected.
    // The play counts, this death among them, go with it.
    if (file) file->write(Progress::with_play_counts({{"coins", g.coins}}, g));
}

void o_gameover::on_step() {
    if (rectangle_alpha < kDimMax) step_up(rectangle_alpha, kDim, kDimMax);
    // Returning here means at_rest first runs on the step after the arrival, not on the same one.
    if (arrived_) {
        at_rest();
        return;
    }
    // In a scene 720 high with a sprite 400 high, height() is 380, the line is 290 and each step
    // is (360 + 380 - 70) / 20 = 33.5. Starting from 920, the 19th step crosses the line and
    // leaves the panel at 283.5.
    const double half = world().scene_height() / 2.0;
    const double line = half - kRestAbove;
    // No snap to the line: the panel stays where the step that crossed it left it.
    if (y > line) y -= (half + height() - kRestAbove) / kRiseSteps;
    if (y <= line) arrive();
}

void o_gameover::arrive() {
    engine::World& w = world();
    arrived_ = true;
    const double d = is_standard(global(w).ratio) ? kButtonsApart : kButtonsApartWide;
    // Everything placed from here on is measured from the final y, so this must not run before the
    // panel has stopped.
    const double below = y + height() / 2;
    w.create<o_retry>(x - d, below + kButtonsBelow);
    w.create<o_main>(x + d, below + kButtonsBelow);
    const o_controller* ctrl = w.find<o_controller>();
    // A bank that exactly equals the cost is enough. Without a controller there is no cost to
    // compare, and no offer is made.
    if (ctrl && global(w).coins >= ctrl->revive_cost) w.create<o_revive>(x, below + kReviveBelow);
    timers.arm(0, kNewDelay);

    // The share button composes its post as it is made, so it is made now,
    // with the run's score.
    const engine::SpriteInfo& box = w.sprite("s_score_area");
    // The middle of the score box: the labels' right edge, the gap, then half the box. draw_scores
    // places the box by the same sum, so a change to one needs the other.
    const double column = labels_right(w.canvas()) + layout::kBoxGap + box.width / 2.0;
    links_.push_back(w.create<o_main_facebook>(column - kLinksApart, y + kLinksBelow).id());
    links_.push_back(w.create<o_main_twitter>(column + kLinksApart, y + kLinksBelow).id());
}

void o_gameover::at_rest() {
    if (text_alpha < 1) step_up(text_alpha, kTextFade, 1);
    glow();
    if (trophy_image >= 0) grow_trophy();
}

// Starting at 0.8, the glow falls by 0.02 a step, is held one extra step as it meets 0.4, and goes
// on to 0. From then on it swings between 0 and 0.4, 20 steps each way. Both ends are set exactly,
// so rounding does not build up, and fade must stay 1 or -1 for the change of sign to work.
void o_gameover::glow() {
    if (fade == 1) {
        alpha -= kGlowStep;
        if (alpha < 0) alpha = 0;
    } else {
        alpha += kGlowStep;
        if (alpha > kGlowTop) alpha = kGlowTop;
    }
    if (alpha <= kEpsilon) {
        alpha = 0;
        fade = -fade;
    } else if (near(alpha, kGlowTop)) {
        alpha = kGlowTop;
        fade = -fade;
    }
}

// Ten steps of 0.12 bring the scale from 0 to 1.2, where the trophy pops; fifteen steps of 1/75
// then bring it back to 1. The kEpsilon in the tests keeps rounding from adding a step at either
// end.
void o_gameover::grow_trophy() {
    if (can_scale == 1) {
        if (trophy_scale < kTrophyPop - kEpsilon) {
            trophy_scale += kTrophyGrow;
            if (trophy_scale >= kTrophyPop - kEpsilon) {
                trophy_scale = kTrophyPop;
                pop_trophy();
            }
        }
        return;
    }
    if (trophy_scale > 1 + kEpsilon) {
        trophy_scale -= kTrophySettle;
        if (trophy_scale <= 1 + kEpsilon) trophy_scale = 1;
    }
}

void o_gameover::pop_trophy() {
    engine::World& w = world();
    // Ends the growing phase, so the ripple, sound and tap area below are made once per panel.
    can_scale = 0;
    auto& ripple = w.create<o_trophy_effect>(trophy_x(), trophy_y());
    ripple.image_xscale = ripple.image_yscale = kTrophyPop;
    ripple.timers.arm(0, kRippleDelay);
    sc_sound(w, kSoundTrophy, 0);
    // The tap area exists only from the pop on, so before that there is no tip to open and
    // on_draw_screen finds no mask.
    w.create<o_trophy_mask_gameover>(trophy_x(), trophy_y());
}

void o_gameover::on_timer(int i) {
    if (i != 0) return;
    engine::World& w = world();
    show_new = 1;
    // Until now the box showed the best from before the run; with a new best the number changes
    // together with the badge.
    h_score = global(w).high_score[static_cast<std::size_t>(character)];
    // A run that wins a trophy signals at the pop instead.
    if (trophy_image == -1 && new_score == 1) sc_sound(w, kSoundCoin, 0);
}

void o_gameover::on_destroy() {
    // The share and social page buttons were put on the panel and go with it
    // (a revive), or they would stay over the run and open links from it.
    engine::World& w = world();
    // Looked up by id, so a button that has already been removed is simply skipped.
    for (std::uint64_t id : links_)
        if (engine::Entity* e = w.find_by_id(id)) e->remove();
    links_.clear();
}

void o_gameover::on_draw_screen(engine::Canvas& c) {
    engine::World& w = world();
    const double W = w.scene_width(), H = w.scene_height();
    c.set_blend(engine::Blend::Normal);
    cover_scene(c, w, engine::kBlack, rectangle_alpha);
    if (sprite) c.draw_sprite_ext(*sprite, 0, x, y, image_xscale, image_yscale, 0, engine::kWhite, 1);

    c.set_font(w.font("f_main"));
    c.set_valign(engine::VAlign::Middle);
    // The panel passes the middle shortly before it arrives, but text_alpha is still 0 then, so
    // the title appears only once at_rest has begun to raise it.
    if (y <= H / 2) {
        c.set_halign(engine::HAlign::Center);
        c.set_alpha(text_alpha);
        c.set_color(kTitleShadow);
        const double s = layout::kTitleScale;
        c.draw_text_ext(W / 2, layout::kTitleY + layout::kTitleShadowDrop, "Game Over", s, s, 0);
        c.set_color(kTitle);
        c.draw_text_ext(W / 2, layout::kTitleY, "Game Over", s, s, 0);
        // The badge does not fade with the title: it appears at full strength when the timer sets
        // show_new.
        c.set_alpha(1);
        if (show_new == 1 && new_score == 1) {
            c.set_color(kBadge);
            c.fill_rect(x - layout::kBadgeLeft, y + layout::kBadgeTop, x - layout::kBadgeRight,
                        y + layout::kBadgeBottom);
            c.set_halign(engine::HAlign::Left);
            c.set_color(kBadgeText);
            c.draw_text_ext(x - layout::kBadgeTextLeft, y + layout::kBadgeTextY, "New", layout::kBadgeTextScale,
                            layout::kBadgeTextScale, 0);
        }
    }
    draw_scores(c);
    if (trophy_image >= 0) draw_trophy(c);

    const o_trophy_mask_gameover* mask = w.find<o_trophy_mask_gameover>();
    const bool tip_open = mask && mask->open();
    for (o_main_facebook* b : w.all<o_main_facebook>()) b->draw_self(c);
    const engine::SpriteInfo& share = w.sprite("s_twitter");
    // Dimmed to 0.3 while the tip is open. The tip itself is drawn last, over the buttons and
    // ripples.
    for (const o_main_twitter* b : w.all<o_main_twitter>())
        c.draw_sprite_ext(share, 0, b->x, b->y, 1, 1, 0, engine::kWhite, tip_open ? 0.3 : 1);

    if (trophy_image >= 0) {
        const engine::SpriteInfo& trophies = w.sprite("s_trophies_enabled");
        for (const o_trophy_effect* r : w.all<o_trophy_effect>())
            c.draw_sprite_ext(trophies, trophy_image, r->x, r->y, r->image_xscale, r->image_yscale, 0, engine::kWhite,
                              r->image_alpha);
    }
    if (tip_open) {
        const double half = w.sprite("s_trophies_enabled").height / 2.0;
        c.set_alpha(1);
        c.set_font(w.font("f_main"));
        sc_draw_tip(c, "earned ", trophy_threshold(state(w).score), " points!", mask->x,
                    mask->y + half + layout::kTipGap - mask->tri_y, kTipBelow, kTipShiftLeft);
    }
    // Canvas settings outlast the call that made them, so full alpha is put back for whatever is
    // drawn next.
    c.set_alpha(1);
}

void o_gameover::draw_scores(engine::Canvas& c) {
    using namespace layout;
    engine::World& w = world();
    const engine::SpriteInfo& box = w.sprite("s_score_area");
    const double A = box.width, Ah = box.height;
    // Both rows hang on this edge: labels are right-aligned towards it and boxes start kBoxGap
    // beyond it. Each box is raised by half its height to centre it on its row.
    const double L = labels_right(c);
    const double score_y = y - kScoreRowAbove, best_y = y + kBestRowBelow;

    c.set_alpha(1);
    c.set_halign(engine::HAlign::Right);
    c.set_color(kScoreLabel);
    c.draw_text_ext(L, score_y, "Score:", kScoreLabelScale, kScoreLabelScale, 0);
    c.draw_sprite(box, 0, L + kBoxGap, score_y - Ah / 2);
    c.set_color(kBestLabel);
    c.draw_text_ext(L - kBestLabelIn, best_y, "Best:", kBestLabelScale, kBestLabelScale, 0);
    c.draw_sprite(box, 0, L + kBoxGap, best_y - Ah / 2);

    c.set_halign(engine::HAlign::Center);
    c.set_color(kNumbers);
    // The score is read live from the run's state, while the best comes from h_score, which
    // on_timer updates.
    c.draw_text_ext(L + kBoxGap + A / 2, score_y, count_text(state(w).score), kNumberScale, kNumberScale, 0);
    c.draw_text_ext(L + kBoxGap + A / 2, best_y, count_text(h_score), kNumberScale, kNumberScale, 0);

    const o_controller* ctrl = w.find<o_controller>();
    if (!ctrl || ctrl->coins <= 0) return;
    // The run's coins beside the score box: "+", the coin icon, the count.
    const double plus = c.text_width("+");
    const double coin_w = w.sprite("s_coin").width;
    const engine::SpriteInfo& icon = w.sprite("s_main_coin");
    // Offsets from here include the width of "+", so icon and count move along with the font. With
    // "+" 20 wide, s_coin 60 and s_main_coin 100, the icon goes to right + 8 + 30 + 5 + 20 = right
    // + 63 and the count to right + 12 + 60 + 15 + 20 = right + 107.
    const double right = L + kBoxGap + A;
    c.set_halign(engine::HAlign::Left);
    c.set_color(kBestLabel);
    c.draw_text_ext(right + kCoinsGap, score_y, "+", kPlusScale, kPlusScale, 0);
    c.draw_sprite_ext(icon, 0, right + kCoinIconIn + coin_w / 2 + kCoinIconGap + plus, score_y, kCoinIconScale,
                      kCoinIconScale, 0, engine::kWhite, 1);
    c.draw_text_ext(right + kCoinCountIn + kCoinIconScale * icon.width + kCoinsGap + plus, score_y,
                    count_text(ctrl->coins), kNumberScale, kNumberScale, 0);
}

// Called from the first frame if there is a trophy, but trophy_scale stays 0 until the panel is at
// rest, so nothing of the image shows during the rise.
void o_gameover::draw_trophy(engine::Canvas& c) {
    const engine::SpriteInfo& trophies = world().sprite("s_trophies_enabled");
    const double tx = trophy_x(), ty = trophy_y();
    c.set_alpha(1);
    c.draw_sprite_ext(trophies, trophy_image, tx, ty, trophy_scale, trophy_scale, 0, engine::kWhite, 1);
    // The same image is added on top of itself at the glow's alpha, which brightens it without
    // changing its outline. Normal blending has to return before the label, or the text would be
    // added to the scene too.
    c.set_blend(engine::Blend::Add);
    c.draw_sprite_ext(trophies, trophy_image, tx, ty, trophy_scale, trophy_scale, 0, engine::kWhite, alpha);
    c.set_blend(engine::Blend::Normal);
    c.set_halign(engine::HAlign::Center);
    c.set_alpha(text_alpha);
    c.set_color(kTrophyLabel);
    c.draw_text_ext(tx, ty - trophies.height, "Trophy", layout::kTrophyLabelScale, layout::kTrophyLabelScale, 0);
    c.set_alpha(1);
}

}  // namespace game
