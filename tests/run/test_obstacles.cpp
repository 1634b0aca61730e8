// Obstacle groups: their kinds, the first layout and the steady spawn beyond the
// right edge, scoring at x 216, removal at the left edge, and the slide markers.
#include <gtest/gtest.h>

#include <cmath>

#include "game/shared/o_transition_out.h"
#include "game/menus/o_main_coin.h"
#include "game/run/sc_spawn.h"
#include "tests/run/run_fixture.h"
#include "tests/support/alive.h"

namespace {

using testing_support::RunFixture;

// A hanging obstacle is turned by 180 degrees, so its x is its right edge and its left edge lies
// at x - W. A standing one has its left edge at x. The two halves of a pair therefore share a left
// edge while their x values differ by W.
constexpr double W = 100;  // the test art's obstacle width

// Relies on ids rising with creation, so whatever has an id above the mark is new. The order is
// that of the world's list, and callers count on the upper obstacle of a pair coming first. The
// pointers hold only until those obstacles are removed.
std::vector<game::o_objects*> created_after(engine::World& w, std::uint64_t id) {
    std::vector<game::o_objects*> out;
    for (auto* o : w.all<game::o_objects>())
        if (o->id() > id) out.push_back(o);
    return out;
}

// Looks at entities of every type, not just obstacles, so the mark also lies above the coins and
// markers already there. An empty world gives 0.
std::uint64_t last_id(engine::World& w) {
    std::uint64_t id = 0;
    for (engine::Entity* e : w.entities()) id = std::max(id, e->id());
    return id;
}

// The kind depends on a roll and on the flag left by the call before: roll 1 with the flag up
// gives a single group and lowers the flag, roll 1 with the flag down gives a pair and leaves it
// down, and another roll gives a pair and raises it.
TEST_F(RunFixture, GroupKindFollowsTheRollAndTheSingleGroupFlag) {
    enter("r_penguin");
    int seen[2][2] = {};  // [roll was 1][flag was 1]
    for (int i = 0; i < 2000; ++i) {
        // A separate copy of the generator: drawing from it tells the roll that sc_group_kind is
        // about to make without using it up. This holds only while that roll is the first draw in
        // sc_group_kind and has the same range.
        engine::Random ahead = world->random();
        const bool roll_one = ahead.irange(0, 4) == 1;
        // Read before the call, which changes the flag.
        const int flag = ctrl()->can_spawn_slide;
        const game::GroupKind kind = game::sc_group_kind(*ctrl());
        ++seen[roll_one][flag];
        if (roll_one && flag == 1) {
            ASSERT_EQ(kind, game::GroupKind::Single);
            ASSERT_EQ(ctrl()->can_spawn_slide, 0);
        } else {
            ASSERT_EQ(kind, game::GroupKind::Pair);
            // A roll of 1 right after a single group counts as 0 and keeps the flag down.
            ASSERT_EQ(ctrl()->can_spawn_slide, roll_one ? 0 : 1);
        }
    }
    // Without this the test could pass although one of the four combinations of roll and flag had
    // not come up.
    for (int r = 0; r < 2; ++r)
        for (int f = 0; f < 2; ++f) EXPECT_GT(seen[r][f], 0) << r << f;
}

TEST_F(RunFixture, ASingleGroupIsNeverFollowedByASingleGroup) {
    enter("r_kiwi");
    clear_obstacles();
    bool previous_single = false;
    int singles = 0;
    for (int i = 0; i < 400; ++i) {
        const std::uint64_t before = last_id(*world);
        game::sc_spawn(*ctrl());
        const auto group = created_after(*world, before);
        ASSERT_TRUE(group.size() == 1 || group.size() == 2);
        const bool single = group.size() == 1;
        ASSERT_FALSE(single && previous_single) << "group " << i;
        previous_single = single;
        singles += single;
        // No frame runs in this loop, so nothing moves out of the scene by itself, and each group
        // is cleared by hand along with its coins.
        world->remove_all<game::o_objects>();
        world->remove_all<game::o_coins>();
    }
    // One in five while allowed: about 67 of 400.
    EXPECT_GT(singles, 35);
    EXPECT_LT(singles, 110);
}

// The gap is the distance from the upper obstacle's y to the lower one's, and single_y is the
// fixed height of a lone hanging obstacle.
struct SpawnCase {
    const char* scene;
    double width;
    double gap;
    double single_y;
};

class SteadySpawn : public RunFixture, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(SteadySpawn, GroupsArriveBeyondTheRightEdgeInTheirWorldsGeometry) {
    const SpawnCase c = GetParam();
    enter(c.scene);
    clear_obstacles();
    bool pair_seen = false, single_seen = false;
    // The kind is rolled, so groups are spawned until both kinds have been checked. The limit of
    // 200 keeps the loop finite, and the two flags are tested afterwards in case one kind did not
    // come.
    for (int i = 0; i < 200 && !(pair_seen && single_seen); ++i) {
        const std::uint64_t before = last_id(*world);
        game::sc_spawn(*ctrl());
        const auto group = created_after(*world, before);
        ASSERT_FALSE(group.empty());
        game::o_objects& upper = *group[0];
        // In a scene 1024 wide this is 1326, with the lower obstacle at 1226, so both left edges
        // stand 202 beyond the right edge.
        EXPECT_DOUBLE_EQ(upper.x, c.width + W + 202);
        EXPECT_DOUBLE_EQ(upper.image_angle, 180);
        EXPECT_DOUBLE_EQ(upper.hspeed, -5);
        if (group.size() == 1) {
            single_seen = true;
            // In a lone obstacle top is 1, while both halves of a pair have 0.
            EXPECT_EQ(upper.top, 1);
            EXPECT_DOUBLE_EQ(upper.y, c.single_y);
        } else {
            pair_seen = true;
            ASSERT_EQ(group.size(), 2u);
            game::o_objects& lower = *group[1];
            EXPECT_EQ(upper.top, 0);
            // The height of a pair is rolled as a whole number from 98 to 285. Only the upper y is
            // rolled, and the lower one follows from the gap.
            EXPECT_GE(upper.y, 98);
            EXPECT_LE(upper.y, 285);
            EXPECT_EQ(upper.y, std::floor(upper.y));
            EXPECT_DOUBLE_EQ(lower.x, c.width + 202);
            EXPECT_DOUBLE_EQ(lower.y, upper.y + c.gap);
            EXPECT_DOUBLE_EQ(lower.image_angle, 0);
            EXPECT_EQ(lower.top, 0);
        }
        world->remove_all<game::o_objects>();
        // Raises the flag again so that the next try can give a single group, whatever this one
        // left behind.
        ctrl()->can_spawn_slide = 1;
    }
    EXPECT_TRUE(pair_seen);
    EXPECT_TRUE(single_seen);
}

// The scene names double as the test names, so within a suite they must be unique and made up of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Worlds, SteadySpawn,
                         ::testing::Values(SpawnCase{"r_penguin", 1024, 164, 560},
                                           SpawnCase{"r_ostrich_iphone", 1365, 178, 544},
                                           SpawnCase{"r_kiwi", 1024, 166, 560}, SpawnCase{"r_sea", 1024, 160, 768},
                                           SpawnCase{"r_sea_outside_iphone", 1365, 160, 768}),
                         [](const auto& p) { return std::string(p.param.scene); });

TEST_F(RunFixture, EverySecondSteadyGroupCarriesCoinsTheFirstLayoutNone) {
    enter("r_penguin");
    EXPECT_FALSE(world->exists<game::o_coins>()) << "the first layout lays no coins";
    for (int group = 1; group <= 4; ++group) {
        // Coins are not cleared between the groups here, so it is the growth of the count that
        // shows whether a group brought some.
        const int coins_before = world->count<game::o_coins>();
        ctrl()->can_spawn_slide = 0;  // a pair, whatever the roll
        game::sc_spawn(*ctrl());
        const bool carries = group % 2 == 1;
        // The switch flips between 1 and -1 with each group and coins come on 1, so groups 1 and 3
        // carry them while 2 and 4 do not.
        EXPECT_EQ(ctrl()->can_spawn_coins, carries ? 1 : -1);
        if (carries) {
            EXPECT_GT(world->count<game::o_coins>(), coins_before) << group;
        } else {
            EXPECT_EQ(world->count<game::o_coins>(), coins_before) << group;
        }
    }
}

struct LayoutCase {
    const char* scene;
    double width;
    double gap;
};

class FirstLayout : public RunFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(FirstLayout, TwoGroupsHalfASceneApartStartingAtTheRightEdge) {
    const LayoutCase c = GetParam();
    for (std::uint64_t s = 1; s <= 30; ++s) {
        // Must be set before enter, which lays out the scene's first groups. Thirty seeds let the
        // first group come out both as a single and as a pair.
        seed = s;
        enter(c.scene);
        const auto all = world->all<game::o_objects>().to_vector();
        ASSERT_TRUE(all.size() == 3 || all.size() == 4);
        // Index of the second group's upper obstacle: 1 after a single first group (three
        // obstacles in all), 2 after a pair (four).
        std::size_t i = 0;
        if (all.size() == 3) {
            EXPECT_EQ(all[0]->top, 1);
            EXPECT_DOUBLE_EQ(all[0]->x, c.width + W);
            EXPECT_DOUBLE_EQ(all[0]->image_angle, 180);
            EXPECT_EQ(ctrl()->can_spawn_slide, 0);
            i = 1;
        } else {
            EXPECT_DOUBLE_EQ(all[0]->x, c.width + W);
            EXPECT_DOUBLE_EQ(all[1]->x, c.width);
            EXPECT_DOUBLE_EQ(all[1]->y, all[0]->y + c.gap);
            i = 2;
        }
        // The second group is always a pair, half a scene width further on.
        EXPECT_DOUBLE_EQ(all[i]->x, 1.5 * c.width + W);
        EXPECT_DOUBLE_EQ(all[i]->image_angle, 180);
        EXPECT_GE(all[i]->y, 98);
        EXPECT_LE(all[i]->y, 285);
        EXPECT_DOUBLE_EQ(all[i + 1]->x, 1.5 * c.width);
        EXPECT_DOUBLE_EQ(all[i + 1]->y, all[i]->y + c.gap);
        EXPECT_FALSE(world->exists<game::o_coins>());
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, FirstLayout,
                         ::testing::Values(LayoutCase{"r_penguin", 1024, 164}, LayoutCase{"r_ostrich", 1024, 178},
                                           LayoutCase{"r_kiwi_iphone", 1365, 166}, LayoutCase{"r_sea", 1024, 160},
                                           LayoutCase{"r_sea_iphone", 1365, 160}),
                         [](const auto& p) { return std::string(p.param.scene); });

// Only the first pair is wholly fixed. The second has a fixed x, but its height is still rolled
// from 98 to 285. Both use a gap of 178, not the 160 that steady groups have in this world.
TEST_F(RunFixture, AboveTheSeaTheFirstLayoutIsFixed) {
    for (const char* scene : {"r_sea_outside", "r_sea_outside_iphone"}) {
        enter(scene);
        const double width = world->scene_width();
        const auto all = world->all<game::o_objects>().to_vector();
        ASSERT_EQ(all.size(), 4u);
        EXPECT_DOUBLE_EQ(all[0]->x, width / 2 + 120 + W);
        EXPECT_DOUBLE_EQ(all[0]->y, 400);
        EXPECT_DOUBLE_EQ(all[1]->x, width / 2 + 120);
        EXPECT_DOUBLE_EQ(all[1]->y, 578);
        EXPECT_DOUBLE_EQ(all[2]->x, width + 120 + W);
        EXPECT_GE(all[2]->y, 98);
        EXPECT_LE(all[2]->y, 285);
        EXPECT_DOUBLE_EQ(all[3]->x, width + 120);
        EXPECT_DOUBLE_EQ(all[3]->y, all[2]->y + 178);
    }
}

TEST_F(RunFixture, AHangingObstacleScoresOnceWhenItsLeftEdgeReaches216) {
    enter("r_penguin");
    clear_obstacles();
    auto* bank = world->find<game::o_main_coin>();
    ASSERT_NE(bank, nullptr);
    // An obstacle checks its position before it moves by 5. Its left edge starts at 226, stands at
    // 221 and then 216 after two frames, and so the point comes in the third.
    auto& upper = obstacle(216 + W + 10, 100, true);
    auto& lower = obstacle(216 + 10, 650, false);  // below the running creature's feet
    frames(2);
    EXPECT_EQ(score(), 0);
    EXPECT_FALSE(played(17));
    // Taken right before the scoring frame, so that only what this frame creates counts as the
    // next group.
    const std::uint64_t before = last_id(*world);
    frame();
    EXPECT_EQ(score(), 1);
    EXPECT_TRUE(played(17));
    EXPECT_EQ(upper.spawn, 1);
    EXPECT_EQ(lower.spawn, 0) << "only the hanging obstacle scores";
    EXPECT_FALSE(created_after(*world, before).empty()) << "the next group is on its way";
    EXPECT_DOUBLE_EQ(bank->scale, 1.2);
    // The edge stays left of 216 from here on, and the spawn mark set above keeps the obstacle
    // from scoring again.
    frames(5);
    EXPECT_EQ(score(), 1);
}

TEST_F(RunFixture, EveryTenthPointPulsesTheScoreHarder) {
    enter("r_ostrich");
    clear_obstacles();
    // One short of ten. The obstacle's left edge is already at 216, so the first frame scores the
    // tenth point, and the pulse is 1.4 instead of the usual 1.2.
    game::state(*world).score = 9;
    obstacle(216 + W, 100, true);
    frame();
    EXPECT_EQ(score(), 10);
    EXPECT_DOUBLE_EQ(world->find<game::o_main_coin>()->scale, 1.4);
}

TEST_F(RunFixture, APointScoredInTheFrameOfTheHitIsKept) {
    enter("r_penguin");
    clear_obstacles();
    past_flash();
    auto& upper = obstacle(216 + W + 10, 560, true);  // its lower end at 560, above the running creature
    frames(2);
    // Shows that the obstacle has not hit the creature so far, so the death checked below belongs
    // to the same frame as the point.
    ASSERT_EQ(who()->dead, 0);
    who()->y = 600;  // the creature rises into it as the edge reaches 216
    frame();
    EXPECT_EQ(upper.spawn, 1);
    EXPECT_EQ(score(), 1);
    EXPECT_EQ(who()->dead, 1);
    EXPECT_TRUE(played(17));
    EXPECT_TRUE(played(8));
}

TEST_F(RunFixture, ObstaclesLeaveByTheLeftEdgeOnceWhollyPastIt) {
    enter("r_kiwi");
    clear_obstacles();
    // The id is kept rather than the reference, because the obstacle is freed when it leaves.
    const std::uint64_t o = obstacle(-95, 400, false).id();
    frame();  // -95, then moved to -100
    frame();  // -100 is not yet past -W
    EXPECT_TRUE(testing_support::alive(*world, o));
    frame();
    EXPECT_FALSE(testing_support::alive(*world, o));
}

// Drawing comes after the move within a frame: the second frame starts at 1025 and 1125, yet both
// obstacles are drawn, since the move has brought their left edges to 1020.
TEST_F(RunFixture, ObstaclesAreDrawnOnlyOnceTheyReachTheScene) {
    enter("r_penguin");
    clear_obstacles();
    obstacle(1024 + 6, 400, false);
    obstacle(1024 + W + 6, 100, true);
    frame();  // moved to 1025 and 1125: wholly right
    EXPECT_TRUE(canvas.of("s_ice_object").empty());
    frame();  // 1020 and 1120: in
    EXPECT_EQ(canvas.of("s_ice_object").size(), 2u);
}

// The threshold is compared with the obstacle's left edge, not with its x. In the land scenes the
// marker comes out 40 above single_y, in the sea scenes at 384.
struct MarkerCase {
    const char* scene;
    double threshold;
    double single_y;
    double marker_y;  // where it comes out
    bool flipped;
};

class Marker : public RunFixture, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(Marker, ComesOutInFrontOfASingleObstacleAtItsThreshold) {
    const MarkerCase c = GetParam();
    enter(c.scene);
    clear_obstacles();
    // The left edge starts 5 beyond the threshold. The first frame checks it there and then moves
    // it, so the marker appears in the second.
    auto& single = obstacle(c.threshold + W + 5, c.single_y, true, true);
    frame();
    EXPECT_FALSE(world->exists<game::o_slide_indicator>());
    frame();  // the left edge is at the threshold
    auto* m = world->find<game::o_slide_indicator>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(single.indicator, 1);
    // Placed from the obstacle at x 806 (906 in the sea), then moved with the world.
    EXPECT_DOUBLE_EQ(m->x, c.threshold + W - 128 - 60 - 40 - 5);
    EXPECT_DOUBLE_EQ(m->y, c.marker_y);
    EXPECT_DOUBLE_EQ(m->start_y, c.marker_y);
    EXPECT_DOUBLE_EQ(m->image_alpha, 0);
    EXPECT_DOUBLE_EQ(m->hspeed, -5);
    EXPECT_DOUBLE_EQ(m->image_yscale, c.flipped ? -1 : 1);
    frames(10);
    EXPECT_EQ(world->count<game::o_slide_indicator>(), 1) << "one marker per obstacle";
}

INSTANTIATE_TEST_SUITE_P(Scenes, Marker,
                         ::testing::Values(MarkerCase{"r_penguin", 706, 560, 520, false},
                                           MarkerCase{"r_ostrich", 706, 544, 504, false},
                                           MarkerCase{"r_kiwi_iphone", 706, 560, 520, false},
                                           MarkerCase{"r_sea", 806, 768, 384, true},
                                           MarkerCase{"r_sea_outside", 806, 768, 384, false}),
                         [](const auto& p) { return std::string(p.param.scene); });

// The pair's left edges, at 600, are already past the land threshold of 706, so it is their kind
// that rules out a marker. The last obstacle is a single, but its left edge is at 116, behind the
// creature.
TEST_F(RunFixture, APairPutsOutNoMarkerAndNeitherDoesASinglePastTheCreature) {
    enter("r_penguin");
    clear_obstacles();
    obstacle(700, 150, true);
    obstacle(600, 314, false);
    obstacle(216, 560, true, true);
    frames(3);
    EXPECT_FALSE(world->exists<game::o_slide_indicator>());
}

class MarkerFade : public RunFixture, public ::testing::WithParamInterface<std::pair<const char*, bool>> {};

TEST_P(MarkerFade, OnlyTheFirstMarkerOfALandSceneShowsEveryOneInTheSea) {
    const auto [scene, every_one_shows] = GetParam();
    enter(scene);
    clear_obstacles();
    // rfind from position 0 tests for a prefix, so the scenes above the sea get the threshold of
    // 806 too.
    const double threshold = world->scene_name().rfind("r_sea", 0) == 0 ? 806 : 706;
    for (int marker = 1; marker <= 2; ++marker) {
        obstacle(threshold + W, 100, true, true);  // high above the creature's way
        frame();
        // The marker just made is taken to be the last in the world's list.
        auto* m = world->all<game::o_slide_indicator>().to_vector().back();
        for (int f = 1; f <= 20; ++f) {
            frame();
            const bool shows = marker == 1 || every_one_shows;
            ASSERT_NEAR(m->image_alpha, shows ? 0.05 * f : 0, 1e-9) << "marker " << marker << " frame " << f;
        }
        // On land the first marker sets this, and later ones then stay at alpha 0 though they
        // still exist and move. In the sea it stays 0, so each marker fades in by 0.05 a frame, to
        // 1 after 20.
        EXPECT_EQ(ctrl()->spawned_indicator, every_one_shows ? 0 : 1);
        // It fades once it has passed the creature, and is gone when invisible.
        for (int f = 0; m->x > who()->x; ++f) {
            ASSERT_LT(f, 300);
            frame();
        }
        // One more frame is needed because the marker checks its place before it moves, so it
        // notices only now that it has passed the creature.
        frame();
        EXPECT_EQ(m->fade, 1);
        const bool was_visible = m->image_alpha > 0;
        // Saved while m is still valid, as m must not be read once the marker has been removed.
        const std::uint64_t id = m->id();
        // m is freed in the frame that removes it.
        for (int f = 0; f < 21 && testing_support::alive(*world, id); ++f) frame();
        EXPECT_FALSE(testing_support::alive(*world, id));
        EXPECT_EQ(was_visible, marker == 1 || every_one_shows);
        world->remove_all<game::o_objects>();
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, MarkerFade,
                         ::testing::Values(std::pair<const char*, bool>{"r_penguin", false},
                                           std::pair<const char*, bool>{"r_ostrich_iphone", false},
                                           std::pair<const char*, bool>{"r_sea", true},
                                           std::pair<const char*, bool>{"r_sea_outside", true}),
                         [](const auto& p) { return std::string(p.param.first); });

TEST_F(RunFixture, AfterARetryTheFirstMarkerShowsAgain) {
    enter("r_kiwi");
    clear_obstacles();
    // Stands for a run in which the first marker has already been shown.
    ctrl()->spawned_indicator = 1;
    game::create_transition(*world, "retry");
    const auto first = ctrl()->id();
    // The retry builds a new controller, so a changed id tells that the new run has begun. ctrl()
    // is asked anew each time because the old controller does not outlast the change.
    for (int f = 0; ctrl()->id() == first; ++f) {
        ASSERT_LT(f, 100);
        frame();
    }
    EXPECT_EQ(ctrl()->spawned_indicator, 0);
}

struct BobCase {
    const char* scene;
    double first_step;  // +1.5 down first, -1.5 up first
};

class Bobbing : public RunFixture, public ::testing::WithParamInterface<BobCase> {};

TEST_P(Bobbing, BobsThirtyPixelsAwayFromItsRestAndBackIn40Frames) {
    const BobCase c = GetParam();
    enter(c.scene);
    clear_obstacles();
    auto& m = world->create<game::o_slide_indicator>(900, 400);
    const double rest = m.start_y;
    // Two whole periods, so a marker that drifted from its rest height after the first would be
    // caught.
    for (int f = 1; f <= 80; ++f) {
        frame();
        const int t = f % 40;
        // A triangle wave, 20 frames out and 20 back at 1.5 a frame. Frame 10 is 15 away, frame 20
        // is 30, frame 25 is 1.5 * 15 = 22.5, and frame 40 has t = 0 and is back at rest. Only the
        // sign of first_step is used, to choose down or up.
        const double away = t <= 20 ? 1.5 * t : 1.5 * (40 - t);
        ASSERT_DOUBLE_EQ(m.y, rest + (c.first_step > 0 ? away : -away)) << "frame " << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, Bobbing,
                         ::testing::Values(BobCase{"r_penguin", 1.5}, BobCase{"r_sea_outside", 1.5},
                                           BobCase{"r_sea", -1.5}, BobCase{"r_sea_iphone", -1.5}),
                         [](const auto& p) { return std::string(p.param.scene); });

}  // namespace
