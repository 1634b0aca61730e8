/*
 * Shows a trophy, safari or statistics page over the title, chosen by panel. on_create lowers the
 * title music, makes the exit and arrow buttons and enters the trophy page. turn() calls
 * leave_page() before it changes panel and enter_page() after, because both read panel to tell
 * which tip areas or service buttons to remove or make. Drawing starts in on_draw_screen, which
 * sets the font that the pages measure and write with. on_destroy brings the music back up and
 * takes the arrows and the page's entities away.
 */
#include "game/menus/o_trophies.h"

#include <cmath>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/menus/o_main_character.h"
#include "game/menus/o_main_play.h"
#include "game/menus/stats_service_button.h"
#include "game/menus/tip_mask.h"
#include "game/shared/counts.h"
#include "game/shared/global.h"
#include "game/shared/o_story_buttons.h"
#include "game/shared/o_story_exit.h"
#include "game/shared/page_area.h"
#include "game/shared/sc_draw_rectangle_width.h"
#include "game/shared/sc_sound.h"
#include "game/shared/statistics.h"

namespace game {
namespace {

constexpr const char* kTitleMusic = "mu_main";
// The reference label without its colon: label_right() measures it to place the labels' right
// edge, and draw_statistics adds the colon back to find where the boxes begin.
constexpr const char* kWidestLabel = "Total Deaths";

// The statistics page's rows, top to bottom; the last two carry the game
// services' buttons instead of a box.
constexpr std::array<const char*, 6> kLabels{"Total Deaths:", "Best Score:",    "Total Coins:",
                                             "Time Played:",  "Leaderboards:", "Achievements:"};

constexpr std::array<const char*, 2> kSideLabels{"Runs:", "Revives:"};

// A box of the statistics page with its value centred in it, scaled down
// where a long value would run past the box's ends.
void draw_value_box(engine::Canvas& c, const engine::SpriteInfo& box, double left, double row, double xscale,
                    const std::string& value) {
    const double width = box.width * xscale;
    // The sprite is placed by its origin, so adding the origin back puts the box's left edge at
    // left and its middle on row.
    c.draw_sprite_ext(box, 0, left + box.origin_x * xscale, row - box.height / 2.0 + box.origin_y, xscale, 1, 0,
                      engine::kWhite, 1);
    const double room = width - 2 * o_trophies::kValueMargin;
    const double natural = c.text_width(value);
    double scale = o_trophies::kValueScale;
    // With 180 of room, a value 240 wide that overruns at its usual scale is drawn at 180 / 240 =
    // 0.75. Testing natural > 0 keeps a zero width out of the division.
    if (natural * scale > room && natural > 0) scale = room / natural;
    c.set_halign(engine::HAlign::Center);
    c.set_valign(engine::VAlign::Middle);
    c.set_color(o_trophies::kValueColour);
    c.draw_text_ext(left + width / 2, row, value, scale, scale, 0);
}

// Pads a single digit, 7 to "07", and appends longer numbers as they are; v must not be negative.
void two_digits(std::string& out, long long v) {
    if (v < 10) out += '0';
    out += std::to_string(v);
}

}  // namespace

// Gives minutes and seconds below an hour and puts hours in front from there on: 65 becomes "1:05"
// and 3725 becomes "1:02:05". Minutes are padded only behind an hour. Rounding comes before the
// split, so 59.6 gives "1:00" and never "0:60".
std::string o_trophies::time_text(double seconds) {
    // The clamp goes first because llround has no specified result for a value too large for long
    // long.
    const long long total = std::llround(clamp_count(seconds));
    const long long h = total / 3600, m = total / 60 % 60, s = total % 60;
    std::string out;
    if (h > 0) {
        out += std::to_string(h);
        out += ':';
        two_digits(out, m);
    } else {
        out += std::to_string(m);
    }
    out += ':';
    two_digits(out, s);
    return out;
}

void o_trophies::on_create() {
    engine::World& w = world();
    depth = kDepth;
    // A factor on the track by name, so the gain that the title and the sound switch set through
    // the handle is not touched here; on_destroy sets it back to 1.
    if (global(w).sound == 1) w.audio().set_volume_factor(kTitleMusic, kMusicFactor);
    // Must be set before enter_page() below, which picks the page's entities by it.
    panel = kTrophyPage;
    // The chicken's frames.
    set_sprite("s_main_angry_chicken");
    image_index = 0;
    image_speed = kAnimation;

    const double left = x_value(w);
    w.create<o_story_exit>(left + w.sprite("bck_story1").width, kPageTop);
    const double arrow = w.sprite("s_main_arrow").width;
    const double middle = w.scene_height() / 2.0;
    const double edge = kArrowEdge;
    w.create<o_story_buttons>(edge + arrow / 2, middle);
    // Stands as far in from the right edge as the first arrow does from the left, and the negative
    // scale mirrors it.
    w.create<o_story_buttons>(w.scene_width() - edge - arrow / 2, middle).image_xscale = -1;
    enter_page();
}

// The first column starts two trophy widths and kEdgeGap left of the scene's middle. With a width
// of 80 and a column gap of 10, each further column is 90 to the right; k and k + kColumns share a
// column.
double o_trophies::trophy_x(int k) const {
    const engine::World& w = world();
    const double width = w.sprite("s_trophies_enabled").width;
    return w.scene_width() / 2.0 - 2 * width - kEdgeGap + (k % kColumns) * (width + kColumnGap);
}

double o_trophies::chicken_y() const { return kChickenTop + world().sprite("s_trophies_arrow").height + kChickenGap; }

// Makes tip areas for the trophies not yet won, plus one for the chicken. They take their places
// from trophy_x, trophy_y and chicken_y, as the drawing does, so a tip area stays on its picture
// if the layout changes.
void o_trophies::create_tip_areas() {
    engine::World& w = world();
    const Global& g = global(w);
    for (int k = 0; k < kTrophies; ++k) {
        if (g.trophy[static_cast<std::size_t>(k)] == 1) continue;
        w.create<o_trophy_mask>(trophy_x(k), trophy_y(k)).show_trophy(k);
    }
    w.create<o_chicken_mask>(x_value(w) + kChickenDx, chicken_y());
}

void o_trophies::create_service_buttons() {
    engine::World& w = world();
    engine::Canvas& c = w.canvas();
    // This runs while a page is entered, not while it is drawn, so it sets the font itself before
    // measuring the label.
    c.set_font(w.font("f_main"));
    const double bx = x_value(w) + kLabelLeft + c.text_width("Leaderboards") + w.sprite("s_leaderboards").width;
    w.create<o_stats_leaderboards>(bx, row_y(kLeaderboardsRow));
    w.create<o_stats_achievements>(bx, row_y(kAchievementsRow));
}

// The safari page has no entities of its own, so neither test matches it, here or in leave_page().
void o_trophies::enter_page() {
    if (panel == kTrophyPage) create_tip_areas();
    if (panel == kStatisticsPage) create_service_buttons();
}

void o_trophies::leave_page() {
    engine::World& w = world();
    // The tips and their areas belong to the first page: a turn closes any tip open.
    if (panel == kTrophyPage) w.remove_all<TipMask>();
    if (panel == kStatisticsPage) w.remove_all<StatsServiceButton>();
}

// Only the sign of direction counts: negative goes back a page, zero or more goes forward. Past
// either end it returns before anything changes, so from page 1 a step back gives page 0 and makes
// no click.
void o_trophies::turn(int direction) {
    const int to = panel + (direction < 0 ? -1 : 1);
    if (to < 1 || to > kPages) return;
    leave_page();
    panel = to;
    sc_sound(world(), kSoundClick, 0);
    enter_page();
}

void o_trophies::on_destroy() {
    engine::World& w = world();
    if (global(w).sound == 1) w.audio().set_volume_factor(kTitleMusic, 1);
    w.remove_all<o_story_buttons>();
    // Both kinds of page entities are cleared without asking panel, as the screen can close on any
    // page.
    w.remove_all<TipMask>();
    w.remove_all<StatsServiceButton>();
}

// Tells whether an open tip lies over the arrow, so that draw_trophies can fade it. A mask that is
// not a trophy's, such as the chicken's, counts whenever it is open; a trophy's counts only if its
// index lies from kFirstCoveringTrophy to kLastCoveringTrophy, both included.
bool o_trophies::arrow_covered() const {
    for (const TipMask* m : world().all<TipMask>()) {
        if (!m->open()) continue;
        const auto* t = dynamic_cast<const o_trophy_mask*>(m);
        if (!t || (t->image >= kFirstCoveringTrophy && t->image <= kLastCoveringTrophy)) return true;
    }
    return false;
}

void o_trophies::on_draw_screen(engine::Canvas& c) {
    engine::World& w = world();
    // The order is back to front: the cover over the title, then the panel, then the page on top
    // of it.
    draw_cover(c);
    draw_panel(c);
    c.set_font(w.font("f_main"));
    switch (panel) {
        case kTrophyPage: draw_trophies(c); break;
        case kSafariPage: draw_safari(c); break;
        case kStatisticsPage: draw_statistics(c); break;
        default: break;
    }
}

void o_trophies::draw_panel(engine::Canvas& c) const {
    const engine::World& w = world();
    const double left = x_value(w);
    c.set_color(kOutlineColour);
    sc_draw_rectangle_width(c, left - (is_standard(global(w).ratio) ? kOutlineLeft : kOutlineLeftWide), kOutlineTop,
                            left + kOutlineRight, kOutlineBelow + w.sprite("bck_story1").height, kOutlineWidth);
    c.set_color(kFillColour);
    c.fill_rect(left, kPageTop, left + kPanelWidth, kPanelBottom);
}

void o_trophies::draw_title(engine::Canvas& c, const char* title) const {
    const double middle = world().scene_width() / 2.0;
    c.set_halign(engine::HAlign::Center);
    c.set_valign(engine::VAlign::Middle);
    // The shadow goes first so that the coloured title lies over it.
    c.set_color(kTitleShadow);
    c.draw_text_ext(middle, kTitleShadowY, title, kTitleScale, kTitleScale, 0);
    c.set_color(kTitleColour);
    c.draw_text_ext(middle, kTitleY, title, kTitleScale, kTitleScale, 0);
}

void o_trophies::draw_trophies(engine::Canvas& c) const {
    const engine::World& w = world();
    draw_title(c, "Trophy Collection");
    const engine::SpriteInfo& won = w.sprite("s_trophies_enabled");
    const engine::SpriteInfo& greyed = w.sprite("s_trophies_disabled");
    const Global& g = global(w);
    for (int k = 0; k < kTrophies; ++k) {
        // A won trophy's index is also its frame, while the greyed sprite has its own numbering,
        // which greyed_frame() translates.
        if (g.trophy[static_cast<std::size_t>(k)] == 1) c.draw_sprite(won, k, trophy_x(k), trophy_y(k));
        else c.draw_sprite(greyed, greyed_frame(k), trophy_x(k), trophy_y(k));
    }
    const double left = x_value(w);
    c.draw_sprite_ext(w.sprite("s_trophies_arrow"), 0, left + kArrowDx, kArrowY, 1, 1, 0, engine::kWhite,
                      arrow_covered() ? kArrowCoveredAlpha : 1);
    c.draw_sprite_ext(*sprite, frame(), left + kChickenDx, chicken_y(), kChickenScale, kChickenScale, 0,
                      engine::kWhite, 1);
}

void o_trophies::draw_safari(engine::Canvas& c) const {
    const engine::World& w = world();
    draw_title(c, "Safari Collection");
    const Global& g = global(w);
    const engine::SpriteInfo& coin = w.sprite("s_main_coin");
    const double middle = w.scene_width() / 2.0;
    // One index serves the offsets, sprites, unlocked flags and prices, so these must keep the
    // same creature order and hold at least as many entries as kCreatureDx.
    for (std::size_t i = 0; i < kCreatureDx.size(); ++i) {
        const engine::SpriteInfo& s = w.sprite(o_main_character::kSprites[i]);
        const double cx = middle + kCreatureDx[i];
        const bool locked = g.unlocked[i] != 1;
        c.draw_sprite_ext(s, 0, cx, kCreatureY, kCreatureScale, kCreatureScale, 0, locked ? kLockedTint : engine::kWhite,
                          1);
        if (!locked) continue;
        // The price as the play button shows it, a coin beside it.
        const std::string price = count_text(g.price[i]);
        // Measures from the origin down to the sprite's bottom edge: a sprite 100 high with its
        // origin at 60 has 40 below it, which is then scaled and followed by the gap.
        const double below = kCreatureY + (s.height - s.origin_y) * kCreatureScale + kPriceGap;
        c.set_halign(engine::HAlign::Center);
        c.set_valign(engine::VAlign::Middle);
        c.set_color(o_main_play::kPriceColour);
        c.draw_text_ext(cx + o_main_play::kPriceDx * kPriceScale, below, price, kPriceScale, kPriceScale, 0);
        const double coin_scale = kPriceScale - o_main_play::kCoinShrink;
        c.draw_sprite_ext(coin, 0, o_main_play::coin_x(cx, c.text_width(price), c.text_width("100"), kPriceScale),
                          below, coin_scale, coin_scale, 0, engine::kWhite, 1);
    }
}

// Needs the page font to be set already, since the result depends on the measured text.
double o_trophies::label_right(engine::Canvas& c) const {
    return x_value(world()) + kLabelLeft + c.text_width(kWidestLabel);
}

void o_trophies::draw_statistics(engine::Canvas& c) const {
    const engine::World& w = world();
    draw_title(c, "Statistics");
    const double right = label_right(c);
    c.set_halign(engine::HAlign::Right);
    c.set_valign(engine::VAlign::Middle);
    c.set_color(kLabelColour);
    for (std::size_t i = 0; i < kLabels.size(); ++i) c.draw_text(right, row_y(static_cast<int>(i)), kLabels[i]);

    const engine::SpriteInfo& box = w.sprite("s_stats_area");
    const double left = x_value(w);
    const double box_x = left + kLabelLeft + c.text_width(std::string(kWidestLabel) + ":") + kBoxGap;
    const Statistics s = statistics(global(w));
    const std::array<std::string, 4> values{count_text(s.deaths), count_text(s.best_score),
                                            count_text(s.coins_earned), time_text(s.time_played)};
    for (std::size_t i = 0; i < values.size(); ++i)
        draw_value_box(c, box, box_x, row_y(static_cast<int>(i)), 1, values[i]);

    // Keeps the side box's right end kLabelLeft inside the panel's right edge, the same margin the
    // label column is measured from on the left.
    const double side_box_x = left + kPanelWidth - kLabelLeft - box.width * kSideBoxScale;
    const std::array<std::string, 2> side_values{count_text(s.runs), count_text(s.revives)};
    for (std::size_t i = 0; i < side_values.size(); ++i) {
        // The side values share the rows of the service buttons: runs beside the leaderboards,
        // revives one row below.
        const double row = row_y(kLeaderboardsRow + static_cast<int>(i));
        // draw_value_box leaves centred alignment and its own colour behind, so the label settings
        // are made again on each pass; set once before the loop, they would be lost for the second
        // label.
        c.set_halign(engine::HAlign::Right);
        c.set_valign(engine::VAlign::Middle);
        c.set_color(kLabelColour);
        c.draw_text(side_box_x - kBoxGap, row, kSideLabels[i]);
        draw_value_box(c, box, side_box_x, row, kSideBoxScale, side_values[i]);
    }
}

}  // namespace game
