// The sea's two scenes: the swipe at a marker that dives or escapes, the dive
// to the scene's edge, the carrier that takes the run's values across, the
// arrivals on either side of the surface, the upper sea's tutorial at its first
// arrival, and a run kept across any number of changes until its end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "game/run/o_sea_values.h"
#include "game/scenes.h"
#include "game/shared/o_text.h"
#include "game/shared/o_transition_out.h"
#include "game/shared/o_tutorial_parent.h"
#include "game/shared/world_settings.h"
#include "tests/endrun/endrun_fixture.h"

namespace {

using testing_support::EndFixture;

constexpr int kSplash = 11, kSignal = 13, kFlap = 15, kCoin = 7;

// The scene across the surface, in the same layout.
std::string across(const std::string& scene) {
    const bool wide = scene.ends_with("_iphone");
    const bool below = scene.rfind("r_sea_outside", 0) != 0;
    return std::string(below ? "r_sea_outside" : "r_sea") + (wide ? "_iphone" : "");
}

class Sea : public EndFixture {
protected:
    // A sea scene with no obstacles, its flash over, the fish swimming on its line.
    void ready(const std::string& scene, const std::string& ini = "") {
        enter(scene, ini);
        calm();
    }
    // This scene's obstacles gone, and the fish back on its line.
    void calm() {
        clear_obstacles();
        past_flash();
        for (int f = 0; who()->sprite != ctrl()->char_run; ++f) {
            ASSERT_LT(f, 200) << "never came down to its line";
            frame();
        }
    }
    bool below() const { return ctrl()->kind == game::SceneKind::SeaBelow; }
    // The swipe of this scene: up below the surface, down above it.
    double way() const { return below() ? -1 : 1; }
    game::o_slide_indicator& marker(double x = 700) { return world->create<game::o_slide_indicator>(x, 384); }
    game::o_sea_values* carrier() const { return world->find<game::o_sea_values>(); }
    void hang_at(double y) {
        who()->sprite = ctrl()->char_fly;
        who()->y = y;
        who()->vspeed = 0;
    }
    // A press, the held touch moved by dy in the next frame, the release in the one after.
    void swipe(double dy) {
        press(300);
        frame();
        move(300 + dy);
        frame();
        release(300 + dy);
        frame();
    }
    // Frames until the scene changes; the scene's first frame is still to run.
    void until_scene_changes(int most = 200) {
        const std::string here = world->scene_name();
        for (int f = 0; world->scene_name() == here; ++f) {
            ASSERT_LT(f, most) << "never left " << here;
            frame();
        }
    }
    // At a marker, the swipe across the surface and the dive to the scene's
    // edge; returns in the other scene before its first frame.
    void cross() {
        marker();
        swipe(100 * way());
        ASSERT_EQ(who()->fish_slide, 1);
        until_scene_changes();
    }
    // A coin on the fish, picked up in the next frame.
    void coin_on_fish() { world->create<game::o_coins>(who()->x, who()->y - 20); }
    bool has_text(const std::string& t) const { return canvas.index_of(t) >= 0; }
};

// --- the swipe at a marker ---

enum class Marker { None, Up, Fading };

struct SwipeCase {
    const char* name;
    const char* scene;
    double dy;  // the held touch's drag, positive downward
    Marker marker;
    bool flying;  // swiped while flying (the press flaps) instead of swimming on the line
    bool crosses;
};

void PrintTo(const SwipeCase& c, std::ostream* os) { *os << c.name; }

class SwipeAtMarker : public Sea, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeAtMarker, A64PixelSwipeTheScenesWayDivesOrEscapesWhileAMarkerIsInTheScene) {
    const SwipeCase c = GetParam();
    ready(c.scene);
    if (c.marker != Marker::None) {
        game::o_slide_indicator& m = marker();
        if (c.marker == Marker::Fading) {
            m.fade = 1;
            m.image_alpha = 0.5;
        }
    }
    if (c.flying) hang_at(400);
    ctrl()->coins = 7;
    ctrl()->revive_cost = 400;
    press(300);
    frame();
    move(300 + c.dy);
    frame();
    const double y = who()->y, angle = who()->image_angle;
    const double ground = ctrl()->max_y;
    release(300 + c.dy);
    frame();

    if (!c.crosses) {
        EXPECT_EQ(who()->fish_slide, 0);
        EXPECT_EQ(carrier(), nullptr);
        EXPECT_EQ(who()->sprite, ctrl()->char_fly);
        // From the line the release is a take-off, splashing above the surface; in flight it does nothing.
        EXPECT_EQ(played(kFlap), !c.flying);
        EXPECT_EQ(played(kSplash), !c.flying && !below());
        if (!c.flying) {
            EXPECT_DOUBLE_EQ(who()->y, ground - (below() ? 20 : 30) - 14);
        }
        return;
    }
    EXPECT_EQ(who()->fish_slide, 1);
    EXPECT_EQ(who()->sprite, ctrl()->char_run);
    EXPECT_DOUBLE_EQ(who()->vspeed, 30 * way());
    EXPECT_DOUBLE_EQ(who()->y, y + 30 * way());
    EXPECT_DOUBLE_EQ(who()->previous_y, 0);
    EXPECT_DOUBLE_EQ(who()->current_y, 0);
    EXPECT_FALSE(who()->timers.armed(game::o_characters::kFlapEnd));
    EXPECT_FALSE(played(kFlap));
    ASSERT_NE(carrier(), nullptr);
    EXPECT_DOUBLE_EQ(carrier()->coin_count, 7);
    EXPECT_DOUBLE_EQ(carrier()->revive_coins, 400);
    EXPECT_TRUE(carrier()->persistent);

    // Nose up below the surface, nose down above it, 5 degrees a frame to 60;
    // behind the water strip, not landing, until the edge.
    double expected_angle = angle;
    auto turned = [&] {
        expected_angle = below() ? std::min(expected_angle + 5, 60.0) : std::max(expected_angle - 5, -60.0);
    };
    turned();
    EXPECT_DOUBLE_EQ(who()->image_angle, expected_angle);
    const std::string here = world->scene_name();
    for (int f = 0;; ++f) {
        ASSERT_LT(f, 60);
        const double before = who()->y;
        // The update that finds the fish within 30 px of the edge sends it on.
        const bool leaves = below() ? before - 30 <= 0 : before + 30 >= 768;
        frame();
        if (leaves) break;
        ASSERT_EQ(world->scene_name(), here) << f;
        turned();
        EXPECT_DOUBLE_EQ(who()->image_angle, expected_angle) << f;
        EXPECT_DOUBLE_EQ(who()->y, before + 30 * way()) << f;
        EXPECT_EQ(who()->sprite, ctrl()->char_run) << f;
        const int me = canvas.index_of(who()->sprite->name), strip = canvas.index_of(ctrl()->background->name);
        ASSERT_GE(me, 0);
        EXPECT_LT(me, strip) << "drawn behind the water strip, frame " << f;
    }
    EXPECT_EQ(world->scene_name(), across(c.scene));
}

INSTANTIATE_TEST_SUITE_P(
    Swipes, SwipeAtMarker,
    ::testing::Values(SwipeCase{"below_up_64_at_a_marker_escapes", "r_sea", -64, Marker::Up, false, true},
                      SwipeCase{"below_up_63_takes_off", "r_sea", -63, Marker::Up, false, false},
                      SwipeCase{"below_up_64_without_a_marker_takes_off", "r_sea", -64, Marker::None, false, false},
                      SwipeCase{"below_down_64_takes_off", "r_sea", 64, Marker::Up, false, false},
                      SwipeCase{"below_up_64_at_a_fading_marker_escapes", "r_sea", -64, Marker::Fading, false, true},
                      SwipeCase{"below_flying_up_200_escapes", "r_sea", -200, Marker::Up, true, true},
                      SwipeCase{"below_flying_up_64_without_a_marker_flaps_only", "r_sea", -64, Marker::None, true,
                                false},
                      SwipeCase{"above_down_64_at_a_marker_dives", "r_sea_outside", 64, Marker::Up, false, true},
                      SwipeCase{"above_down_63_takes_off", "r_sea_outside", 63, Marker::Up, false, false},
                      SwipeCase{"above_down_64_without_a_marker_takes_off", "r_sea_outside", 64, Marker::None, false,
                                false},
                      SwipeCase{"above_up_64_takes_off", "r_sea_outside", -64, Marker::Up, false, false},
                      SwipeCase{"above_flying_down_64_dives", "r_sea_outside", 64, Marker::Up, true, true},
                      SwipeCase{"wide_below_up_64_escapes", "r_sea_iphone", -64, Marker::Up, false, true},
                      SwipeCase{"wide_above_down_64_dives", "r_sea_outside_iphone", 64, Marker::Up, false, true},
                      SwipeCase{"wide_above_down_63_takes_off", "r_sea_outside_iphone", 63, Marker::Up, false,
                                false}),
    [](const auto& p) { return std::string(p.param.name); });

// --- a release during the dive ---

struct ReleaseCase {
    const char* name;
    const char* scene;
    double from_y;  // where the fish hangs when the swipe begins; 0: on its line
    int into;       // frames of the dive before the release
    bool crosses;   // reaches the edge; else falls back onto the sea floor
};

void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.name; }

class ReleaseDuringDive : public Sea, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ReleaseDuringDive, IsATakeOffWhileTheDiveGoesOnBehindTheWater) {
    const ReleaseCase c = GetParam();
    ready(c.scene);
    if (c.from_y > 0) hang_at(c.from_y);
    ctrl()->revive_cost = 800;
    marker();
    swipe(100 * way());
    ASSERT_EQ(who()->fish_slide, 1);
    frames(c.into);
    // A tap: its press leaves the swimming fish as it is, its release takes off.
    press(300);
    frame();
    const double y = who()->y;
    release(300);
    frame();
    EXPECT_TRUE(played(kFlap));
    EXPECT_EQ(played(kSplash), !below());
    EXPECT_EQ(who()->sprite, ctrl()->char_fly);
    EXPECT_EQ(who()->fish_slide, 1);
    EXPECT_EQ(who()->timers.left(game::o_characters::kFlapEnd), 15);
    const double lift = below() ? 20 : 30;
    // Below the surface the escape's rise does not slow; above it the rise slows as in flight.
    EXPECT_DOUBLE_EQ(who()->vspeed, below() ? -15 : -14);
    EXPECT_DOUBLE_EQ(who()->y, y - lift + who()->vspeed);

    const std::string here = world->scene_name();
    const double ground = ctrl()->max_y;
    for (int f = 0; world->scene_name() == here; ++f) {
        ASSERT_LT(f, 300) << "neither crossed nor came back down";
        if (who()->fish_slide == 0) break;
        const int me = canvas.index_of(who()->sprite->name), strip = canvas.index_of(ctrl()->background->name);
        EXPECT_LT(me, strip) << "behind the water strip, frame " << f;
        frame();
    }
    if (c.crosses) {
        EXPECT_EQ(world->scene_name(), across(c.scene));
        return;
    }
    // Fallen back onto the floor of the lower sea: the escape is over, and the
    // price goes back where it came from.
    EXPECT_EQ(world->scene_name(), here);
    EXPECT_EQ(who()->sprite, ctrl()->char_run);
    EXPECT_DOUBLE_EQ(who()->y, ground);
    EXPECT_DOUBLE_EQ(who()->vspeed, 0);
    EXPECT_EQ(carrier(), nullptr);
    EXPECT_DOUBLE_EQ(ctrl()->revive_cost, 800);
    frames(100);
    EXPECT_EQ(world->scene_name(), here);
}

INSTANTIATE_TEST_SUITE_P(
    Releases, ReleaseDuringDive,
    ::testing::Values(
        // Above: it rises, the flap ends, it sinks at 3.4 a frame, no heavier, through its line to the bottom.
        ReleaseCase{"above_sinks_through_its_line_to_the_bottom_edge", "r_sea_outside", 300, 3, true},
        // Below, late in the escape: the flap carries it through the top edge.
        ReleaseCase{"below_late_still_escapes", "r_sea", 0, 12, true},
        // Below, early: once the flap ends the lower sea's weight pulls it back down.
        ReleaseCase{"below_early_falls_back_onto_the_sea_floor", "r_sea", 0, 1, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Sea, AboveTheSurfaceTheDivingFishSinksWithoutGravityAfterItsFlap) {
    ready("r_sea_outside");
    hang_at(200);
    marker();
    swipe(100);
    press(300);
    frame();
    release(300);
    frame();
    for (int f = 0; f < 15; ++f) frame();
    ASSERT_EQ(world->scene_name(), "r_sea_outside");
    EXPECT_DOUBLE_EQ(who()->vspeed, 3.4);
    frames(5);
    EXPECT_DOUBLE_EQ(who()->vspeed, 3.4);
}

// --- arrivals ---

struct ArrivalCase {
    const char* from;
    double width;
};

void PrintTo(const ArrivalCase& c, std::ostream* os) { *os << "from " << c.from; }

class SeaArrival : public Sea, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(SeaArrival, NoFlashTheSplashTheCarriedValuesAndTheArrivalsFirstLayout) {
    const ArrivalCase c = GetParam();
    ready(c.from);
    game::state(*world).score = 6;
    ctrl()->coins = 9;
    ctrl()->revive_cost = 400;
    const double bank = g().coins = 31;
    cross();

    // The scene as its creation left it.
    const std::string there = world->scene_name();
    ASSERT_EQ(there, across(c.from));
    EXPECT_DOUBLE_EQ(ctrl()->alpha, 0);
    EXPECT_DOUBLE_EQ(ctrl()->coins, 9);
    EXPECT_DOUBLE_EQ(ctrl()->revive_cost, 400) << "handed over as the carrier went";
    EXPECT_EQ(carrier(), nullptr);
    EXPECT_DOUBLE_EQ(score(), 6);
    EXPECT_DOUBLE_EQ(g().coins, bank);
    EXPECT_FALSE(world->exists<game::o_text>()) << "no greeting";

    const double W = 100;
    const auto all = world->all<game::o_objects>().to_vector();
    ASSERT_EQ(all.size(), 4u);
    const double first = c.width / 2 + 120, second = c.width + 120;
    EXPECT_DOUBLE_EQ(all[0]->x, first + W);
    EXPECT_DOUBLE_EQ(all[1]->x, first);
    EXPECT_DOUBLE_EQ(all[2]->x, second + W);
    EXPECT_DOUBLE_EQ(all[3]->x, second);
    EXPECT_GE(all[2]->y, 98);
    EXPECT_LE(all[2]->y, 285);
    for (auto* o : all) EXPECT_EQ(o->top, 0) << "pairs only";
    if (ctrl()->kind == game::SceneKind::SeaAbove) {
        EXPECT_DOUBLE_EQ(all[0]->y, 400);
        EXPECT_DOUBLE_EQ(all[1]->y, 578);
        EXPECT_DOUBLE_EQ(all[3]->y, all[2]->y + 178);
        // The jump out of the water.
        EXPECT_EQ(who()->sprite, ctrl()->char_fly);
        EXPECT_DOUBLE_EQ(who()->y, 670 - 30);
        EXPECT_DOUBLE_EQ(who()->vspeed, -15);
        EXPECT_DOUBLE_EQ(who()->image_angle, 10);
    } else {
        EXPECT_DOUBLE_EQ(all[0]->y, 80);
        EXPECT_DOUBLE_EQ(all[1]->y, 80 + 160);
        EXPECT_DOUBLE_EQ(all[3]->y, all[2]->y + 160);
        // Sinking in from the top edge.
        EXPECT_EQ(who()->sprite, ctrl()->char_fly);
        EXPECT_DOUBLE_EQ(who()->y, ctrl()->char_run->height);
        EXPECT_DOUBLE_EQ(who()->vspeed, 3.2);
        EXPECT_DOUBLE_EQ(who()->image_angle, -1);
    }
    EXPECT_EQ(who()->fish_slide, 0);
    EXPECT_DOUBLE_EQ(who()->x, 216);

    frame();
    EXPECT_TRUE(played(kSplash));
    EXPECT_FALSE(played(kSignal));
    EXPECT_FALSE(ctrl()->flashing());
    for (const auto& r : canvas.shapes("rect")) {
        const bool white = r.color.r == 255 && r.color.g == 255 && r.color.b == 255;
        EXPECT_FALSE(white && r.w >= c.width) << "no white flash drawn";
    }
    // Touches act at once: no flash holds them back.
    if (ctrl()->kind == game::SceneKind::SeaBelow) {
        who()->y = 300;  // clear of the top edge, where no flap is possible
        press(300);
        frame();
        EXPECT_TRUE(played(kFlap));
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, SeaArrival,
                         ::testing::Values(ArrivalCase{"r_sea", 1024}, ArrivalCase{"r_sea_outside", 1024},
                                           ArrivalCase{"r_sea_iphone", 1365},
                                           ArrivalCase{"r_sea_outside_iphone", 1365}),
                         [](const auto& p) { return std::string("from_") + p.param.from; });

TEST_F(Sea, BelowTheFirstGroupAfterAnArrivalIsAPairWhateverTheRoll) {
    // Over many seeds some first rolls ask for a single group; the flag's change stands.
    bool flag_cleared = false;
    for (std::uint64_t s = 1; s <= 30; ++s) {
        seed = s;
        ready("r_sea_outside");
        cross();
        ASSERT_EQ(world->scene_name(), "r_sea");
        for (auto* o : world->all<game::o_objects>()) EXPECT_EQ(o->top, 0) << "seed " << s;
        flag_cleared = flag_cleared || ctrl()->can_spawn_slide == 0;
    }
    EXPECT_TRUE(flag_cleared) << "some seed's first roll was the single group's";
}

TEST_F(Sea, RunValuesCarryAcrossManyChangesAndTheNextGroupsComeAfresh) {
    ready("r_sea");
    double coins = 0, points = 0, bank = g().coins;
    ctrl()->revive_cost = 800;
    for (int change = 0; change < 5; ++change) {
        SCOPED_TRACE(change);
        calm();
        for (int k = 0; k <= change; ++k) coin_on_fish();
        frame();
        coins += change + 1;
        bank += change + 1;
        game::state(*world).score = points += 3;
        EXPECT_DOUBLE_EQ(ctrl()->coins, coins);
        cross();
        EXPECT_DOUBLE_EQ(ctrl()->coins, coins);
        EXPECT_DOUBLE_EQ(ctrl()->revive_cost, 800);
        EXPECT_DOUBLE_EQ(score(), points);
        EXPECT_DOUBLE_EQ(g().coins, bank);
        EXPECT_EQ(ctrl()->can_spawn_coins, -1) << "the first steady group carries coins";
        EXPECT_EQ(ctrl()->spawned_indicator, 0);
        EXPECT_EQ(world->count<game::o_sea_values>(), 0);
        EXPECT_FALSE(world->exists<game::o_coins>());
        EXPECT_FALSE(world->exists<game::o_slide_indicator>());
        EXPECT_EQ(who()->can_die, 1);
        EXPECT_EQ(who()->stop, 0);
    }
}

TEST_F(Sea, CoinsPickedUpDuringTheDiveCrossWithIt) {
    ready("r_sea");
    ctrl()->coins = 2;
    marker();
    swipe(-100);
    ASSERT_DOUBLE_EQ(carrier()->coin_count, 2);
    // Where the fish's next move takes it.
    world->create<game::o_coins>(who()->x, who()->y - 60);
    frame();
    EXPECT_TRUE(played(kCoin));
    until_scene_changes();
    EXPECT_DOUBLE_EQ(ctrl()->coins, 3);
}

// --- the end of a run ---

TEST_F(Sea, TwelveCoinsBelowAndThreeAboveShow15RunCoinsOnThePanel) {
    ready("r_sea");
    for (int k = 0; k < 12; ++k) coin_on_fish();
    frame();
    ASSERT_DOUBLE_EQ(ctrl()->coins, 12);
    cross();
    calm();
    for (int k = 0; k < 3; ++k) coin_on_fish();
    frame();
    EXPECT_DOUBLE_EQ(ctrl()->coins, 15);
    hit();
    frames(30);
    ASSERT_NE(panel(), nullptr);
    until_arrived();
    frame();
    // The run's coins beside the score: "+", the coin, the count (the bank
    // display shows the bank, 15 too, elsewhere).
    const int plus = canvas.index_of("+");
    ASSERT_GE(plus, 0);
    const auto& ops = canvas.ops;
    ASSERT_LT(static_cast<std::size_t>(plus) + 2, ops.size());
    EXPECT_EQ(ops[static_cast<std::size_t>(plus) + 1].name, "s_main_coin");
    EXPECT_EQ(ops[static_cast<std::size_t>(plus) + 2].name, "15");
    EXPECT_GT(ops[static_cast<std::size_t>(plus) + 2].x, ops[static_cast<std::size_t>(plus)].x);
    EXPECT_DOUBLE_EQ(g().coins, 15);
}

TEST_F(Sea, ARevive100BelowMakesTheNextCost200Above) {
    ready("r_sea", "[progress]\ncoins=500\n");
    hit();
    frames(30);
    ASSERT_NE(panel(), nullptr);
    until_arrived();
    ASSERT_NE(revive(), nullptr);
    for (int f = 0; revive()->image_xscale < 1; ++f) {
        ASSERT_LT(f, 100);
        frame();
    }
    tap(*revive());
    EXPECT_DOUBLE_EQ(g().coins, 400);
    EXPECT_DOUBLE_EQ(ctrl()->revive_cost, 200);
    frames(100);  // the flash and the unhurt blinking
    calm();
    cross();
    ASSERT_EQ(world->scene_name(), "r_sea_outside");
    EXPECT_DOUBLE_EQ(ctrl()->revive_cost, 200);
    hit();
    frames(30);
    until_arrived();
    ASSERT_NE(revive(), nullptr);
    for (int f = 0; revive()->width <= 0; ++f) {
        ASSERT_LT(f, 100);
        frame();
    }
    EXPECT_TRUE(has_text("200")) << "the offer's price";
    tap(*revive());
    EXPECT_DOUBLE_EQ(g().coins, 200);
    EXPECT_DOUBLE_EQ(ctrl()->revive_cost, 400);
}

TEST_F(Sea, AHitDuringTheEscapeRemovesTheCarrierAndTheRunEndsBelow) {
    ready("r_sea");
    ctrl()->revive_cost = 400;
    marker();
    swipe(-100);
    ASSERT_NE(carrier(), nullptr);
    // An obstacle hanging into the fish's way up.
    obstacle(260, who()->y - 60, true).spawn = 1;
    frame();
    ASSERT_EQ(who()->dead, 1);
    EXPECT_EQ(carrier(), nullptr);
    EXPECT_EQ(world->count<game::o_sea_values>(), 0);
    EXPECT_DOUBLE_EQ(ctrl()->revive_cost, 400);
    EXPECT_EQ(who()->fish_slide, 0);
    EXPECT_EQ(ctrl()->revive_image, ctrl()->char_fly) << "a dive revives in flight";
    EXPECT_DOUBLE_EQ(who()->vspeed, 0);
    frames(40);
    EXPECT_EQ(world->scene_name(), "r_sea");
    EXPECT_NE(panel(), nullptr);
}

TEST_F(Sea, WhatTheFishMeetsInTheFrameItLeavesDoesNotEndTheRun) {
    ready("r_sea");
    ctrl()->coins = 4;
    marker();
    swipe(-100);
    while (who()->y - 30 > 0) frame();
    // Next frame's update sends it on; an obstacle lies where its move ends.
    obstacle(260, who()->y, true).spawn = 1;
    frame();
    // Still carried: the run goes on above with its values, not as a fresh run.
    EXPECT_EQ(world->scene_name(), "r_sea_outside");
    EXPECT_DOUBLE_EQ(ctrl()->alpha, 0);
    EXPECT_DOUBLE_EQ(ctrl()->coins, 4);
}

TEST_F(Sea, ARetryFromAboveStartsAFreshRunBelow) {
    ready("r_sea");
    coin_on_fish();
    frame();
    cross();
    game::state(*world).score = 4;
    hit();
    frames(30);
    until_arrived();
    ASSERT_NE(retry(), nullptr);
    while (retry()->image_alpha < 1) frame();
    tap(*retry());
    until_scene_changes(30);
    EXPECT_EQ(world->scene_name(), "r_sea");
    EXPECT_EQ(carrier(), nullptr);
    EXPECT_DOUBLE_EQ(ctrl()->coins, 0);
    EXPECT_DOUBLE_EQ(ctrl()->revive_cost, 100);
    EXPECT_DOUBLE_EQ(score(), 0);
    EXPECT_EQ(who()->sprite, ctrl()->char_run);
    EXPECT_DOUBLE_EQ(who()->y, 610);
    // The fresh run's first layout: from the right edge.
    EXPECT_DOUBLE_EQ(world->all<game::o_objects>().to_vector().front()->x, 1024 + 100);
}

TEST_F(Sea, TheBackKeyDuringADiveLeavesNoCarrierForTheNextRun) {
    ready("r_sea");
    ctrl()->coins = 5;
    marker();
    swipe(-100);
    ASSERT_NE(carrier(), nullptr);
    back();
    // The fish crosses while the screen darkens; the fade then goes to the title.
    for (int f = 0; world->scene_name() != "r_select"; ++f) {
        ASSERT_LT(f, 60);
        frame();
    }
    EXPECT_EQ(carrier(), nullptr);
    while (world->exists<game::o_transition_out>()) frame();
    // The next run of the fish starts afresh.
    game::enter_directly(*world, "r_sea");
    until_scene_changes(30);
    ASSERT_EQ(world->scene_name(), "r_sea");
    EXPECT_DOUBLE_EQ(ctrl()->coins, 0);
    EXPECT_DOUBLE_EQ(ctrl()->alpha, 1);
    EXPECT_DOUBLE_EQ(who()->y, 610);
}

// --- the tutorial at scene start ---

// What the tutorial does on opening, as far as the run sees it: a tutorial
// entity, and the flag of its kind of scene set.
struct Opened {
    int times = 0;
    const game::WorldSettings* reference = nullptr;
};
Opened opened;

void open_tutorial(engine::World& w, game::WorldSettings& reference) {
    ++opened.times;
    opened.reference = &reference;
    w.create<game::o_tutorial_parent>(0, 0);
    game::Global& g = game::global(w);
    if (game::scene_role(w).kind == game::SceneKind::SeaAbove) g.tutorial_outside = 1;
    else g.tutorial = 1;
}

struct TutorialCase {
    const char* scene;
    int tutorial, tutorial_outside;
    bool opens;
};

void PrintTo(const TutorialCase& c, std::ostream* os) {
    *os << c.scene << " tutorial " << c.tutorial << " tutorial_outside " << c.tutorial_outside;
}

class TutorialAtSceneStart : public Sea, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(TutorialAtSceneStart, OpensWhenTheFlagOfTheScenesKindIs0) {
    const TutorialCase c = GetParam();
    enter(c.scene);
    opened = {};
    game::state(*world).tutorial.open = open_tutorial;
    g().tutorial = c.tutorial;
    g().tutorial_outside = c.tutorial_outside;
    world->restart_scene();
    frame();
    EXPECT_EQ(opened.times, c.opens ? 1 : 0);
    EXPECT_EQ(world->exists<game::o_tutorial_parent>(), c.opens);
    if (c.opens) {
        EXPECT_EQ(opened.reference, ctrl());
    }
}

INSTANTIATE_TEST_SUITE_P(Flags, TutorialAtSceneStart,
                         ::testing::Values(TutorialCase{"r_penguin", 0, 1, true}, TutorialCase{"r_penguin", 1, 0, false},
                                           TutorialCase{"r_sea", 0, 1, true}, TutorialCase{"r_sea_iphone", 1, 0, false},
                                           TutorialCase{"r_sea_outside", 1, 0, true},
                                           TutorialCase{"r_sea_outside_iphone", 0, 1, false}),
                         [](const auto& p) {
                             return std::string(p.param.scene) + "_" + std::to_string(p.param.tutorial) +
                                    std::to_string(p.param.tutorial_outside);
                         });

TEST_F(Sea, TheFirstArrivalAboveWaitsForTheTutorialThenTheRestartJumpsOutOfTheWater) {
    ready("r_sea");
    opened = {};
    game::state(*world).tutorial.open = open_tutorial;
    g().tutorial_outside = 0;  // the first arrival since start-up
    ctrl()->coins = 6;
    ctrl()->revive_cost = 400;
    cross();
    ASSERT_EQ(world->scene_name(), "r_sea_outside");
    EXPECT_EQ(opened.times, 1);
    EXPECT_EQ(opened.reference, ctrl());
    // The carrier stays for the restart; the fish waits on its line.
    ASSERT_NE(carrier(), nullptr);
    EXPECT_DOUBLE_EQ(ctrl()->revive_cost, 100);
    EXPECT_DOUBLE_EQ(ctrl()->coins, 6);
    EXPECT_EQ(who()->sprite, ctrl()->char_run);
    EXPECT_DOUBLE_EQ(who()->y, 670);

    // Frozen: no scrolling, no flash or glow, no drawing by the controller, no touch taken.
    const double bck_x = ctrl()->bck_x, glow = ctrl()->coin_alpha;
    auto& coin = world->create<game::o_coins>(600, 300);
    coin.image_xscale = coin.image_yscale = 1;  // grown: the glow would draw it
    marker();
    frames(5);
    press(300);
    frame();
    move(400);
    frame();
    release(400);
    frame();
    EXPECT_DOUBLE_EQ(ctrl()->bck_x, bck_x);
    EXPECT_DOUBLE_EQ(ctrl()->coin_alpha, glow);
    for (const auto& op : canvas.named("s_coin")) EXPECT_NE(op.blend, engine::Blend::Add) << "no glow";
    EXPECT_EQ(who()->sprite, ctrl()->char_run);
    EXPECT_EQ(who()->fish_slide, 0);
    EXPECT_DOUBLE_EQ(who()->previous_y, 0);
    EXPECT_FALSE(played(kFlap));

    // The tutorial's tap: it goes, and the scene starts again.
    world->remove_all<game::o_tutorial_parent>();
    world->restart_scene();
    frame();
    ASSERT_EQ(world->scene_name(), "r_sea_outside");
    EXPECT_EQ(opened.times, 1) << "shown once";
    EXPECT_EQ(carrier(), nullptr);
    EXPECT_DOUBLE_EQ(ctrl()->revive_cost, 400);
    EXPECT_DOUBLE_EQ(ctrl()->coins, 6);
    EXPECT_DOUBLE_EQ(ctrl()->alpha, 0);
    EXPECT_EQ(who()->sprite, ctrl()->char_fly);
    EXPECT_DOUBLE_EQ(who()->vspeed, -15);
    EXPECT_DOUBLE_EQ(who()->y, 640);
    frame();
    EXPECT_TRUE(played(kSplash));
    EXPECT_TRUE(played(kFlap));

    // The next arrivals above start at once.
    calm();
    cross();
    calm();
    cross();
    EXPECT_EQ(opened.times, 1);
    EXPECT_EQ(who()->sprite, ctrl()->char_fly);
}

TEST_F(Sea, TheTutorialAboveTakesATapAnywhereAndTheRunStartsAgainWithTheJump) {
    ready("r_sea");
    g().tutorial_outside = 0;  // the first arrival since start-up
    ctrl()->coins = 6;
    cross();
    ASSERT_EQ(world->scene_name(), "r_sea_outside");
    ASSERT_TRUE(world->exists<game::o_tutorial_parent>()) << "the game's own tutorial opens";
    EXPECT_EQ(g().tutorial_outside, 1);
    ASSERT_NE(carrier(), nullptr);
    frames(3);
    press(300);
    frame();  // the tap: the tutorial goes and the scene starts again at the frame's end
    EXPECT_FALSE(world->exists<game::o_tutorial_parent>());
    release(300);
    frame();
    ASSERT_EQ(world->scene_name(), "r_sea_outside");
    EXPECT_FALSE(world->exists<game::o_tutorial_parent>()) << "shown once";
    EXPECT_EQ(carrier(), nullptr);
    EXPECT_DOUBLE_EQ(ctrl()->coins, 6);
    EXPECT_EQ(who()->sprite, ctrl()->char_fly) << "the jump out of the water";
}

TEST_F(Sea, WithNoTutorialToShowTheFirstArrivalAboveStartsAtOnce) {
    ready("r_sea");
    game::state(*world).tutorial = {};  // a game without its tutorial
    g().tutorial_outside = 0;
    ctrl()->revive_cost = 400;
    cross();
    ASSERT_EQ(world->scene_name(), "r_sea_outside");
    EXPECT_FALSE(world->exists<game::o_tutorial_parent>());
    // The run's values are taken; the fish, which would have waited, swims on its line.
    EXPECT_EQ(carrier(), nullptr);
    EXPECT_DOUBLE_EQ(ctrl()->revive_cost, 400);
    EXPECT_EQ(who()->sprite, ctrl()->char_run);
    EXPECT_DOUBLE_EQ(who()->y, 670);
    EXPECT_EQ(g().tutorial_outside, 0);
    const double bck_x = ctrl()->bck_x;
    frame();
    EXPECT_DOUBLE_EQ(ctrl()->bck_x, bck_x - 5) << "the run goes on";
    // A dive back down carries the price it was given.
    calm();
    cross();
    EXPECT_DOUBLE_EQ(ctrl()->revive_cost, 400);
}

}  // namespace
