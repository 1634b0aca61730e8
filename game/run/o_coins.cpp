#include "game/run/o_coins.h"

#include <array>

#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "game/run/o_characters.h"
#include "game/run/o_controller.h"
#include "game/run/o_objects.h"
#include "game/shared/bank_display.h"
#include "game/shared/global.h"
#include "game/shared/layout.h"
#include "game/shared/sc_sound.h"

namespace game {

bool o_coins::grown() const { return image_xscale >= 1 - kEpsilon; }

void o_coins::on_create() {
    engine::World& w = world();
    set_sprite("s_coin");
    depth = kDepth;
    const o_controller* c = w.find<o_controller>();
    hspeed = c ? c->hspeed : o_controller::kWorldSpeed;
    image_xscale = image_yscale = 0;
    value = 1;
    // Above the top edge, or below where the creature started: never reachable.
    const o_characters* who = w.find<o_characters>();
    if (y < 0 || (who && y > who->start_y)) remove();
}

void o_coins::on_step() {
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
    global(w).coins += value;
    if (auto* c = w.find<o_controller>()) c->coins += 1;
    if (auto* bank = w.find<BankDisplay>()) bank->pulse_count();
    sc_sound(w, kSoundCoin, 0);
    remove();
}

void o_coins::fields(engine::Fields& f) const { f.num("value", value); }

std::vector<CoinSpot> coin_pattern(ObstacleRole role, int pattern, double x, double y, const CoinGeometry& g) {
    const double W = g.W, w = g.w, h = g.h, d = w + 15;
    std::vector<CoinSpot> out;
    auto at = [&](double a, double b) { out.push_back({x + a, y + b}); };
    auto each = [&](int from, int to, auto&& put) {
        for (int k = from; k <= to; ++k) put(static_cast<double>(k));
    };
    constexpr double kGapRow = -87;  // the rows in a pair's gap, above the lower obstacle

    if (role == ObstacleRole::Single) {
        switch (pattern) {
            case 0: each(1, 5, [&](double k) { at(w / 2 - 2 * W + k * d, h / 2 + 10); }); break;
            case 1: each(1, 5, [&](double k) { at(w - W - k * d, h + 14 - k * d / 2); }); break;
            case 2:
                at(-W / 2, h / 2 + 7);
                at(-W - 5, h / 2 + 7);
                at(5, h / 2 + 7);
                at(-W - w - 5, -5);
                at(w + 5, -5);
                break;
            case 3: each(1, 5, [&](double k) { at(w - W + k * d, h + 14 - k * d / 2); }); break;
            case 4:
                each(1, 3, [&](double k) { at((k - 1) * d, h / 2 + 7); });
                each(1, 2, [&](double k) { at(k * d - w / 2, -h / 2 - 5); });
                break;
            case 5: each(1, 5, [&](double k) { at(k * d - 15, -h - 15); }); break;
            case 6:
                each(1, 2, [&](double k) { at(w - W - k * d, h / 2 + 10); });
                each(1, 2, [&](double k) { at(-W - k * d - 15, -h / 2); });
                at(-W - 2 * d - 15, -2 * h + 20);
                break;
            case 7:
                at(-W / 2, h / 2 + 10);
                at(d, 0);
                at(-W - d, 0);
                at(2 * d, -h - 10);
                at(-W - 2 * d, -h - 10);
                break;
            case 8:
                at(w - 10, h / 2 + 10);
                each(1, 4, [&](double k) { at(2 * w + 5, 2 * h - 5 - k * (h + 15)); });
                break;
            case 9:
                at(-W - w + 10, h / 2 + 10);
                each(1, 4, [&](double k) { at(-W - 2 * w - 5, 2 * h - 5 - k * (h + 15)); });
                break;
            default: break;
        }
        return out;
    }

    if (role == ObstacleRole::Upper) {
        switch (pattern) {
            case 0:
                at(-W - w, 0);
                at(w, 0);
                break;
            case 1:
                each(1, 3, [&](double k) { at(15 - W - k * d, 0); });
                each(1, 3, [&](double k) { at(k * d - 15, 0); });
                break;
            case 3:
                at(-W / 2, 87);
                at(w, 0);
                at(-W - w, 0);
                at(1.5 * w, -h);
                at(-W - 1.5 * w, -h);
                break;
            case 5:
                each(1, 2, [&](double k) { at(k * d - W - 2.5 * d, 0); });
                each(1, 2, [&](double k) { at(2.5 * d - k * d, 0); });
                at(-W - 2 * d, -h);
                at(2 * d, -h);
                break;
            case 6:
                at(d, h / 2);
                at(1.5 * d, -h / 2);
                break;
            case 7:
                // A column down from the top edge, at scene heights, that stops
                // above the ground strip.
                for (int k = 1; k * (h + 15) <= g.bck_y - h / 2; ++k) out.push_back({x - W - d, k * (h + 15)});
                break;
            case 8: at(d, 0); break;
            default: break;  // 2, 4 and 9 lay nothing on the upper obstacle
        }
        return out;
    }

    switch (pattern) {
        case 0:
            at(-w, 0);
            at(W + w, 0);
            each(1, 5, [&](double k) { at((k - 2) * d, kGapRow); });
            break;
        case 1:
            each(1, 3, [&](double k) { at(15 - k * d, 0); });
            each(1, 3, [&](double k) { at(W + k * d - 15, 0); });
            each(1, 3, [&](double k) { at((k - 1) * d, kGapRow); });
            break;
        case 2:
            at(W / 2, kGapRow);
            at(-w, -15);
            at(W + w, -15);
            at(-2 * w - 15, kGapRow);
            at(W + 2 * w + 15, kGapRow);
            break;
        case 4:
            each(1, 5, [&](double k) { at(W / 2 - 3 * d + k * d, kGapRow); });
            at(-2 * d, -h / 2);
            at(-2.5 * d, h / 2);
            at(W + 2 * d, -h / 2);
            at(W + 2.5 * d, h / 2);
            break;
        case 5:
            each(1, 2, [&](double k) { at(W + 2.5 * d - k * d, 0); });
            each(1, 2, [&](double k) { at(k * d - 2.5 * d, 0); });
            each(1, 5, [&](double k) { at(k * d - 2 * d, kGapRow); });
            at(W + 2 * d, h);
            at(-2 * d, h);
            break;
        case 6:
            each(1, 3, [&](double k) { at(k * d - d - 15, kGapRow); });
            at(-1.5 * d, h / 2);
            at(-d, -h / 2);
            break;
        case 8:
            each(1, 5, [&](double k) { at(k * d - 3 * d, kGapRow); });
            at(W + d, 0);
            at(W + 2 * d - 15, kGapRow);
            at(-2 * d, 0);
            at(-2 * d, h + 15);
            at(-d, 0);
            break;
        case 9:
            // A stack of ten, rows from the bottom up, each row half a step further left.
            for (int r = 0; r <= 3; ++r)
                for (int j = 1; j <= 4 - r; ++j) at(-j * d - r * d / 2, -r * h);
            break;
        default: break;  // 3 and 7 lay nothing on the lower obstacle
    }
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
    for (const CoinSpot& s : coin_pattern(role, pattern, obstacle.x, obstacle.y, g)) w.create<o_coins>(s.x, s.y);
}

}  // namespace game
