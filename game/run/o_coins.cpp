#include "game/run/o_coins.h"

#include <array>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "game/run/o_characters.h"
#include "game/run/o_controller.h"
#include "game/run/o_objects.h"
#include "game/shared/counts.h"
#include "game/shared/bank_display.h"
#include "game/shared/global.h"
#include "game/shared/layout.h"
#include "game/shared/o_pause_count.h"
#include "game/shared/sc_sound.h"
#include "game/shared/statistics.h"

namespace game {

bool o_coins::grown() const { return image_xscale >= 1 - kEpsilon; }

void o_coins::on_create() {
    WorldMover::on_create();
    engine::World& w = world();
    set_sprite("s_coin");
    depth = kDepth;
    image_xscale = image_yscale = 0;
    // Above the top edge, or below where the creature started: never reachable.
    const o_characters* who = w.find<o_characters>();
    if (y < 0 || (who && y > who->start_y)) remove();
}

void o_coins::on_step() {
    if (run_paused(world())) return;
    if (image_xscale < 1 - kEpsilon) {
        image_xscale = image_yscale = image_xscale + kGrow;
        if (image_xscale >= 1 - kEpsilon) image_xscale = image_yscale = 1;
    }
    // Gone by the left edge, like the obstacles and markers, so that a long run
    // keeps a flat number of entities.
    if (sprite && x <= -sprite->width) remove();
}

std::span<const engine::TypeInfo* const> o_coins::touches() const {
    static const std::array<const engine::TypeInfo*, 1> kCreature{&o_characters::static_type()};
    return kCreature;
}

void o_coins::on_touching(engine::Entity&) {
    engine::World& w = world();
    if (run_paused(w)) return;
    global(w).coins = add_count(global(w).coins, value);
    count_coins_earned(global(w), value);
    if (auto* c = w.find<o_controller>()) c->coins = add_count(c->coins, 1);
    if (auto* bank = w.find<BankDisplay>()) bank->pulse_count();
    sc_sound(w, kSoundCoin, 0);
    remove();
}


namespace {

// One measure of a pattern as a sum of the pattern's sizes: W the obstacle's
// width, w and h the coin's, d = w + 15 the step between neighbouring coins.
struct Lin {
    double W = 0, w = 0, h = 0, d = 0, c = 0;
    double of(const CoinGeometry& g, double d_value) const { return W * g.W + w * g.w + h * g.h + d * d_value + c; }
};

// A row of coins of one pattern around one obstacle: coin k (from..to) lies at
// the obstacle's anchor plus base + k * step. A row `to_ground` is a column at
// scene heights k * step_y from the top edge, for as long as it stays above the
// ground strip.
struct Row {
    ObstacleRole role;
    int pattern;
    Lin x, y, step_x = {}, step_y = {};
    int from = 0, to = 0;
    bool to_ground = false;
};

using R = ObstacleRole;
constexpr double kGapRow = -87;  // the rows in a pair's gap, above the lower obstacle

// In the order the coins are made; patterns 2, 4 and 9 lay nothing on the upper
// obstacle, 3 and 7 nothing on the lower one.
constexpr Row kRows[] = {
    // A single obstacle.
    {R::Single, 0, {.W = -2, .w = 0.5}, {.h = 0.5, .c = 10}, {.d = 1}, {}, 1, 5},
    {R::Single, 1, {.W = -1, .w = 1}, {.h = 1, .c = 14}, {.d = -1}, {.d = -0.5}, 1, 5},
    {R::Single, 2, {.W = -0.5}, {.h = 0.5, .c = 7}},
    {R::Single, 2, {.W = -1, .c = -5}, {.h = 0.5, .c = 7}},
    {R::Single, 2, {.c = 5}, {.h = 0.5, .c = 7}},
    {R::Single, 2, {.W = -1, .w = -1, .c = -5}, {.c = -5}},
    {R::Single, 2, {.w = 1, .c = 5}, {.c = -5}},
    {R::Single, 3, {.W = -1, .w = 1}, {.h = 1, .c = 14}, {.d = 1}, {.d = -0.5}, 1, 5},
    {R::Single, 4, {.d = -1}, {.h = 0.5, .c = 7}, {.d = 1}, {}, 1, 3},
    {R::Single, 4, {.w = -0.5}, {.h = -0.5, .c = -5}, {.d = 1}, {}, 1, 2},
    {R::Single, 5, {.c = -15}, {.h = -1, .c = -15}, {.d = 1}, {}, 1, 5},
    {R::Single, 6, {.W = -1, .w = 1}, {.h = 0.5, .c = 10}, {.d = -1}, {}, 1, 2},
    {R::Single, 6, {.W = -1, .c = -15}, {.h = -0.5}, {.d = -1}, {}, 1, 2},
    {R::Single, 6, {.W = -1, .d = -2, .c = -15}, {.h = -2, .c = 20}},
    {R::Single, 7, {.W = -0.5}, {.h = 0.5, .c = 10}},
    {R::Single, 7, {.d = 1}, {}},
    {R::Single, 7, {.W = -1, .d = -1}, {}},
    {R::Single, 7, {.d = 2}, {.h = -1, .c = -10}},
    {R::Single, 7, {.W = -1, .d = -2}, {.h = -1, .c = -10}},
    {R::Single, 8, {.w = 1, .c = -10}, {.h = 0.5, .c = 10}},
    {R::Single, 8, {.w = 2, .c = 5}, {.h = 2, .c = -5}, {}, {.h = -1, .c = -15}, 1, 4},
    {R::Single, 9, {.W = -1, .w = -1, .c = 10}, {.h = 0.5, .c = 10}},
    {R::Single, 9, {.W = -1, .w = -2, .c = -5}, {.h = 2, .c = -5}, {}, {.h = -1, .c = -15}, 1, 4},

    // The upper obstacle of a pair.
    {R::Upper, 0, {.W = -1, .w = -1}, {}},
    {R::Upper, 0, {.w = 1}, {}},
    {R::Upper, 1, {.W = -1, .c = 15}, {}, {.d = -1}, {}, 1, 3},
    {R::Upper, 1, {.c = -15}, {}, {.d = 1}, {}, 1, 3},
    {R::Upper, 3, {.W = -0.5}, {.c = 87}},
    {R::Upper, 3, {.w = 1}, {}},
    {R::Upper, 3, {.W = -1, .w = -1}, {}},
    {R::Upper, 3, {.w = 1.5}, {.h = -1}},
    {R::Upper, 3, {.W = -1, .w = -1.5}, {.h = -1}},
    {R::Upper, 5, {.W = -1, .d = -2.5}, {}, {.d = 1}, {}, 1, 2},
    {R::Upper, 5, {.d = 2.5}, {}, {.d = -1}, {}, 1, 2},
    {R::Upper, 5, {.W = -1, .d = -2}, {.h = -1}},
    {R::Upper, 5, {.d = 2}, {.h = -1}},
    {R::Upper, 6, {.d = 1}, {.h = 0.5}},
    {R::Upper, 6, {.d = 1.5}, {.h = -0.5}},
    {R::Upper, 7, {.W = -1, .d = -1}, {}, {}, {.h = 1, .c = 15}, 1, 0, true},
    {R::Upper, 8, {.d = 1}, {}},

    // The lower obstacle of a pair.
    {R::Lower, 0, {.w = -1}, {}},
    {R::Lower, 0, {.W = 1, .w = 1}, {}},
    {R::Lower, 0, {.d = -2}, {.c = kGapRow}, {.d = 1}, {}, 1, 5},
    {R::Lower, 1, {.c = 15}, {}, {.d = -1}, {}, 1, 3},
    {R::Lower, 1, {.W = 1, .c = -15}, {}, {.d = 1}, {}, 1, 3},
    {R::Lower, 1, {.d = -1}, {.c = kGapRow}, {.d = 1}, {}, 1, 3},
    {R::Lower, 2, {.W = 0.5}, {.c = kGapRow}},
    {R::Lower, 2, {.w = -1}, {.c = -15}},
    {R::Lower, 2, {.W = 1, .w = 1}, {.c = -15}},
    {R::Lower, 2, {.w = -2, .c = -15}, {.c = kGapRow}},
    {R::Lower, 2, {.W = 1, .w = 2, .c = 15}, {.c = kGapRow}},
    {R::Lower, 4, {.W = 0.5, .d = -3}, {.c = kGapRow}, {.d = 1}, {}, 1, 5},
    {R::Lower, 4, {.d = -2}, {.h = -0.5}},
    {R::Lower, 4, {.d = -2.5}, {.h = 0.5}},
    {R::Lower, 4, {.W = 1, .d = 2}, {.h = -0.5}},
    {R::Lower, 4, {.W = 1, .d = 2.5}, {.h = 0.5}},
    {R::Lower, 5, {.W = 1, .d = 2.5}, {}, {.d = -1}, {}, 1, 2},
    {R::Lower, 5, {.d = -2.5}, {}, {.d = 1}, {}, 1, 2},
    {R::Lower, 5, {.d = -2}, {.c = kGapRow}, {.d = 1}, {}, 1, 5},
    {R::Lower, 5, {.W = 1, .d = 2}, {.h = 1}},
    {R::Lower, 5, {.d = -2}, {.h = 1}},
    {R::Lower, 6, {.d = -1, .c = -15}, {.c = kGapRow}, {.d = 1}, {}, 1, 3},
    {R::Lower, 6, {.d = -1.5}, {.h = 0.5}},
    {R::Lower, 6, {.d = -1}, {.h = -0.5}},
    {R::Lower, 8, {.d = -3}, {.c = kGapRow}, {.d = 1}, {}, 1, 5},
    {R::Lower, 8, {.W = 1, .d = 1}, {}},
    {R::Lower, 8, {.W = 1, .d = 2, .c = -15}, {.c = kGapRow}},
    {R::Lower, 8, {.d = -2}, {}},
    {R::Lower, 8, {.d = -2}, {.h = 1, .c = 15}},
    {R::Lower, 8, {.d = -1}, {}},
    // A stack of ten, rows from the bottom up, each row half a step further left.
    {R::Lower, 9, {}, {}, {.d = -1}, {}, 1, 4},
    {R::Lower, 9, {.d = -0.5}, {.h = -1}, {.d = -1}, {}, 1, 3},
    {R::Lower, 9, {.d = -1}, {.h = -2}, {.d = -1}, {}, 1, 2},
    {R::Lower, 9, {.d = -1.5}, {.h = -3}, {.d = -1}, {}, 1, 1},
};

// Hands each coin of the pattern to `lay`, in the order they are created.
template <class Lay>
void lay_pattern(ObstacleRole role, int pattern, double x, double y, const CoinGeometry& g, Lay&& lay) {
    const double d = g.w + 15;
    for (const Row& r : kRows) {
        if (r.role != role || r.pattern != pattern) continue;
        const double bx = r.x.of(g, d), by = r.y.of(g, d);
        const double sx = r.step_x.of(g, d), sy = r.step_y.of(g, d);
        if (r.to_ground) {
            // Down from the top edge, stopping above the ground strip.
            for (int k = r.from; k * sy <= g.bck_y - g.h / 2; ++k) lay(CoinSpot{x + bx, k * sy});
            continue;
        }
        for (int k = r.from; k <= r.to; ++k) lay(CoinSpot{x + (bx + k * sx), y + (by + k * sy)});
    }
}

}  // namespace

std::vector<CoinSpot> coin_pattern(ObstacleRole role, int pattern, double x, double y, const CoinGeometry& g) {
    std::vector<CoinSpot> out;
    lay_pattern(role, pattern, x, y, g, [&](CoinSpot s) { out.push_back(s); });
    return out;
}

void sc_spawn_coins(o_objects& obstacle, int pattern) {
    engine::World& w = obstacle.world();
    const o_controller* c = w.find<o_controller>();
    if (!c || c->can_spawn_coins != 1) return;
    const engine::SpriteInfo& coin = w.sprite("s_coin");
    const CoinGeometry g{obstacle.body_width(), static_cast<double>(coin.width), static_cast<double>(coin.height),
                         c->bck_y};
    const ObstacleRole role = obstacle.top == 1   ? ObstacleRole::Single
                              : obstacle.hanging() ? ObstacleRole::Upper
                                                   : ObstacleRole::Lower;
    // Straight from the pattern's table, with no list of the spots in between.
    lay_pattern(role, pattern, obstacle.x, obstacle.y, g, [&](CoinSpot s) { w.create<o_coins>(s.x, s.y); });
}

}  // namespace game
