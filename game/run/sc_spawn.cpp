#include "game/run/sc_spawn.h"

#include "engine/core/world.h"
#include "game/run/o_coins.h"
#include "game/run/o_controller.h"
#include "game/run/o_objects.h"
#include "game/run/o_sea_values.h"
#include "game/shared/global.h"

namespace game {
namespace {

constexpr int kSingleRoll = 1;
constexpr int kRollMax = 4;
constexpr double kSpawnBeyond = 202;  // a steady group's column starts this far right of the scene
constexpr double kSpawnY = 560;
constexpr int kPairTopMin = 98, kPairTopMax = 285;
constexpr int kLastPattern = 9;
constexpr double kFirstColumnNear = 120;  // an arrival's first layout, past mid-scene
constexpr double kArrivalUpperY = 80;     // the first pair's upper obstacle ends here, arriving below the surface

double obstacle_width(const o_controller& c) { return c.sprite ? c.sprite->width : 0; }

o_objects& make(o_controller& c, double x, double y, bool hangs) {
    o_objects& o = c.row->create_object(c.world(), x, y);
    o.image_angle = hangs ? o_objects::kHanging : 0;
    return o;
}

double single_y(const o_controller& c) {
    return c.row->single_on_bottom_edge ? c.world().scene_height() : c.row->single_y;
}

int pair_top(o_controller& c) { return c.world().random().irange(kPairTopMin, kPairTopMax); }

// A pair whose bodies both span column .. column + W.
void place_pair(o_controller& c, double column, double upper_y, double gap) {
    const double W = obstacle_width(c);
    make(c, column + W, upper_y, true);
    make(c, column, upper_y + gap, false);
}

void place_single(o_controller& c, double column) {
    o_objects& o = make(c, column + obstacle_width(c), single_y(c), true);
    o.top = 1;
}

}  // namespace

GroupKind sc_group_kind(o_controller& c) {
    const int roll = c.world().random().irange(0, kRollMax);
    if (roll == kSingleRoll && c.can_spawn_slide == 1) {
        c.can_spawn_slide = 0;
        return GroupKind::Single;
    }
    // A roll for a single group right after one counts as any other roll, but
    // only a roll that is not one lets the next group be single again.
    if (roll != kSingleRoll && c.can_spawn_slide == 0) c.can_spawn_slide = 1;
    return GroupKind::Pair;
}

void sc_spawn(o_controller& c) {
    if (!c.row) return;
    engine::World& w = c.world();
    w.random().seed_from_clock();
    const int pattern = w.random().irange(0, kLastPattern);
    c.can_spawn_coins = -c.can_spawn_coins;
    const GroupKind kind = sc_group_kind(c);

    const double W = obstacle_width(c);
    const double column = w.scene_width() + kSpawnBeyond;
    o_objects& upper = make(c, column + W, kSpawnY, true);
    o_objects* lower = kind == GroupKind::Pair ? &make(c, column, kSpawnY, false) : nullptr;
    if (!lower) {
        upper.top = 1;
        upper.y = single_y(c);
        sc_spawn_coins(upper, pattern);
        return;
    }
    upper.y = pair_top(c);
    sc_spawn_coins(upper, pattern);
    lower->y = upper.y + c.row->gap;
    sc_spawn_coins(*lower, pattern);
}

void sc_spawn_initial(o_controller& c) {
    if (!c.row) return;
    engine::World& w = c.world();
    const double width = w.scene_width();

    if (c.kind == SceneKind::SeaAbove) {
        place_pair(c, width / 2 + kFirstColumnNear, kSeaAboveFirstUpperY, kSeaAboveFirstGap);
        const double second_top = pair_top(c);
        place_pair(c, width + kFirstColumnNear, second_top, kSeaAboveFirstGap);
        // The run's values are taken now, unless the fish waits for the tutorial.
        if (global(w).tutorial_outside == 1) {
            if (auto* carrier = w.find<o_sea_values>()) carrier->remove();
        }
        return;
    }

    // Back below the surface the fish sinks in from the top edge: the first
    // group is a pair, nearer, with its gap high up.
    const bool arriving = w.exists<o_sea_values>();
    w.random().seed_from_clock();
    // The roll's change of the single-group flag stands, whatever the group.
    GroupKind first = sc_group_kind(c);
    if (arriving) first = GroupKind::Pair;
    const double first_column = arriving ? width / 2 + kFirstColumnNear : width;
    const double second_column = arriving ? width + kFirstColumnNear : 1.5 * width;
    if (first == GroupKind::Single) {
        place_single(c, first_column);
    } else {
        const double top = arriving ? kArrivalUpperY : pair_top(c);
        place_pair(c, first_column, top, c.row->gap);
    }
    const double second_top = pair_top(c);
    place_pair(c, second_column, second_top, c.row->gap);
}

}  // namespace game
