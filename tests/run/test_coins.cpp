// Coins: the ten patterns around singles and pairs, removal out of bounds and
// at the left edge, growth, pick-up into the bank, and the glow over them.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/menus/o_main_coin.h"
#include "tests/run/run_fixture.h"
#include "tests/support/alive.h"
#include "game/shared/counts.h"

namespace {

using testing_support::RunFixture;
using R = game::ObstacleRole;

struct Spot {
    double x, y;
};

// One row of the table: which pattern is laid for which role, and the coins it must leave. An
// empty list is a real expectation, that the pattern puts nothing around that half of a pair.
struct PatternCase {
    R role;
    int pattern;
    std::vector<Spot> coins;  // in the order they are created
};

// Worked by hand from the pattern tables for an obstacle anchored at (1000, 400)
// with W = 100 and a 40 by 40 coin (d = 55), in the penguin world (ground strip at 628).
const std::vector<PatternCase>& pattern_cases() {
    // Neighbours in a row stand d = 55 apart, so Single 0 runs 875, 930, 985, 1040, 1095. Slanted
    // patterns step by 55 across and half of that, 27.5, in height: 426.5, 399, 371.5. The column
    // of Upper 7 ends at 605 because the next coin, at 660, would lie below the limit of 628 - 20
    // = 608.
    static const std::vector<PatternCase> cases{
        {R::Single, 0, {{875, 430}, {930, 430}, {985, 430}, {1040, 430}, {1095, 430}}},
        {R::Single, 1, {{885, 426.5}, {830, 399}, {775, 371.5}, {720, 344}, {665, 316.5}}},
        {R::Single, 2, {{950, 427}, {895, 427}, {1005, 427}, {855, 395}, {1045, 395}}},
        {R::Single, 3, {{995, 426.5}, {1050, 399}, {1105, 371.5}, {1160, 344}, {1215, 316.5}}},
        {R::Single, 4, {{1000, 427}, {1055, 427}, {1110, 427}, {1035, 375}, {1090, 375}}},
        {R::Single, 5, {{1040, 345}, {1095, 345}, {1150, 345}, {1205, 345}, {1260, 345}}},
        {R::Single, 6, {{885, 430}, {830, 430}, {830, 380}, {775, 380}, {775, 340}}},
        {R::Single, 7, {{950, 430}, {1055, 400}, {845, 400}, {1110, 350}, {790, 350}}},
        {R::Single, 8, {{1030, 430}, {1085, 420}, {1085, 365}, {1085, 310}, {1085, 255}}},
        {R::Single, 9, {{870, 430}, {815, 420}, {815, 365}, {815, 310}, {815, 255}}},
        {R::Upper, 0, {{860, 400}, {1040, 400}}},
        {R::Upper, 1, {{860, 400}, {805, 400}, {750, 400}, {1040, 400}, {1095, 400}, {1150, 400}}},
        {R::Upper, 2, {}},
        {R::Upper, 3, {{950, 487}, {1040, 400}, {860, 400}, {1060, 360}, {840, 360}}},
        {R::Upper, 4, {}},
        {R::Upper, 5, {{817.5, 400}, {872.5, 400}, {1082.5, 400}, {1027.5, 400}, {790, 360}, {1110, 360}}},
        {R::Upper, 6, {{1055, 420}, {1082.5, 380}}},
        // A column at scene heights 55, 110, ... down to no lower than 628 - 20.
        {R::Upper,
         7,
         {{845, 55},
          {845, 110},
          {845, 165},
          {845, 220},
          {845, 275},
          {845, 330},
          {845, 385},
          {845, 440},
          {845, 495},
          {845, 550},
          {845, 605}}},
        {R::Upper, 8, {{1055, 400}}},
        {R::Upper, 9, {}},
        {R::Lower, 0, {{960, 400}, {1140, 400}, {945, 313}, {1000, 313}, {1055, 313}, {1110, 313}, {1165, 313}}},
        {R::Lower,
         1,
         {{960, 400}, {905, 400}, {850, 400}, {1140, 400}, {1195, 400}, {1250, 400}, {1000, 313}, {1055, 313},
          {1110, 313}}},
        {R::Lower, 2, {{1050, 313}, {960, 385}, {1140, 385}, {905, 313}, {1195, 313}}},
        {R::Lower, 3, {}},
        {R::Lower,
         4,
         {{940, 313}, {995, 313}, {1050, 313}, {1105, 313}, {1160, 313}, {890, 380}, {862.5, 420}, {1210, 380},
          {1237.5, 420}}},
        {R::Lower,
         5,
         {{1182.5, 400}, {1127.5, 400}, {917.5, 400}, {972.5, 400}, {945, 313}, {1000, 313}, {1055, 313},
          {1110, 313}, {1165, 313}, {1210, 440}, {890, 440}}},
        {R::Lower, 6, {{985, 313}, {1040, 313}, {1095, 313}, {917.5, 420}, {945, 380}}},
        {R::Lower, 7, {}},
        {R::Lower,
         8,
         {{890, 313}, {945, 313}, {1000, 313}, {1055, 313}, {1110, 313}, {1155, 400}, {1195, 313}, {890, 400},
          {890, 455}, {945, 400}}},
        {R::Lower,
         9,
         {{945, 400}, {890, 400}, {835, 400}, {780, 400}, {917.5, 360}, {862.5, 360}, {807.5, 360}, {890, 320},
          {835, 320}, {862.5, 280}}},
    };
    return cases;
}

class Coins : public RunFixture {
protected:
    // Enters first, because clearing and waiting both act on the scene just built. The obstacles
    // have to go before the frames of the flash run, or one of them could reach the creature and
    // stop the world.
    void ready(const std::string& scene = "r_penguin") {
        enter(scene);
        clear_obstacles();
        past_flash();
    }
    // Lays one obstacle's part of a pattern as the steady spawn does, and
    // returns the coins that stayed.
    std::vector<game::o_coins*> lay(R role, int pattern, double x, double y) {
        // Singles and upper halves hang, so (x, y) is their lower right corner. A lower half
        // stands, and (x, y) is its upper left corner. The last argument marks the obstacle as a
        // single.
        auto& o = obstacle(x, y, role != R::Lower, role == R::Single);
        // The controller starts with -1 here, and with -1 sc_spawn_coins lays nothing, so each
        // call has to switch the group to a coin group first.
        ctrl()->can_spawn_coins = 1;
        // Remembers the coins already in the world so that only this call's coins are returned.
        // Without it the second half of a pair would be counted together with the first.
        const auto before = world->all<game::o_coins>();
        game::sc_spawn_coins(o, pattern);
        std::vector<game::o_coins*> out;
        // Coins removed on creation for lying out of bounds are missing from this list, so the
        // result can be shorter than the pattern. The rest come in order of creation, which the
        // table test relies on when it compares by index.
        for (auto* c : world->all<game::o_coins>())
            if (std::find(before.begin(), before.end(), c) == before.end()) out.push_back(c);
        return out;
    }
    // Creates a coin directly, past sc_spawn_coins, so can_spawn_coins has no say in it. It starts
    // at scale 0 and moves 5 px left in each frame, which is why tests place it 5 px right of
    // where they want it.
    game::o_coins& coin(double x, double y) { return world->create<game::o_coins>(x, y); }
};

class Pattern : public Coins, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(Pattern, LaysItsCoinsWhereTheTableSaysInOrder) {
    const PatternCase& c = GetParam();
    ready();
    const auto coins = lay(c.role, c.pattern, 1000, 400);
    // Fatal on purpose: the loop below indexes both lists with one counter and would run past the
    // end of the shorter one.
    ASSERT_EQ(coins.size(), c.coins.size());
    for (std::size_t i = 0; i < coins.size(); ++i) {
        EXPECT_DOUBLE_EQ(coins[i]->x, c.coins[i].x) << "coin " << i;
        EXPECT_DOUBLE_EQ(coins[i]->y, c.coins[i].y) << "coin " << i;
        // No frame has run since the coins were laid, so these are their values at creation: the
        // world's speed of -5, and a scale of 0 from which they grow.
        EXPECT_DOUBLE_EQ(coins[i]->hspeed, -5);
        EXPECT_DOUBLE_EQ(coins[i]->image_xscale, 0);
        EXPECT_DOUBLE_EQ(coins[i]->value, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(AllPatterns, Pattern, ::testing::ValuesIn(pattern_cases()),
                         [](const ::testing::TestParamInfo<PatternCase>& p) {
                             // Role and number together make a unique test name such as upper7.
                             // The number alone would occur three times, and googletest refuses
                             // duplicate names within a suite.
                             const char* role = p.param.role == R::Single ? "single"
                                                : p.param.role == R::Upper ? "upper"
                                                                           : "lower";
                             return std::string(role) + std::to_string(p.param.pattern);
                         });

TEST_F(Coins, PatternsOfAPairAddUpToTheirCounts) {
    ready();
    // Each number is the sum of the two table rows with that index. Pattern 0 is 2 upper and 7
    // lower coins, 9 in all; pattern 3 has 5 and 0, pattern 4 has 0 and 9.
    const int expected[10] = {9, 15, 5, 5, 9, 17, 7, 11, 11, 10};
    for (int p = 0; p < 10; ++p) {
        // Both halves fill the same column from x = 900 to 1000: the upper one hangs from its
        // right corner at 1000, the lower one stands from its left corner at 900. Between them is
        // a gap of 164, from 250 to 414.
        const auto upper = lay(R::Upper, p, 1000, 250);
        const auto lower = lay(R::Lower, p, 900, 250 + 164);
        EXPECT_EQ(upper.size() + lower.size(), static_cast<std::size_t>(expected[p])) << "pattern " << p;
        // lay() already leaves older coins out of its result; clearing them keeps ten patterns of
        // coins from piling up in the world.
        world->remove_all<game::o_coins>();
    }
}

TEST_F(Coins, TheWorkedExampleOnALowerObstacle) {
    ready();
    // The same offsets as the table row Lower 0, moved from 1000 to 1226: 960 is 40 left of the
    // anchor, so 1186, and 1140 is the width of 100 plus 40 right of it, so 1366.
    const auto coins = lay(R::Lower, 0, 1226, 400);
    ASSERT_EQ(coins.size(), 7u);
    EXPECT_DOUBLE_EQ(coins[0]->x, 1186);
    EXPECT_DOUBLE_EQ(coins[1]->x, 1226 + 100 + 40);
    for (int i : {0, 1}) EXPECT_DOUBLE_EQ(coins[static_cast<std::size_t>(i)]->y, 400);
    // The row above the obstacle starts one step left of the anchor, 1226 - 55 = 1171, and ends at
    // 1171 + 4 * 55 = 1391, all at 400 - 87 = 313.
    for (std::size_t i = 2; i < 7; ++i) {
        EXPECT_DOUBLE_EQ(coins[i]->y, 313);
        EXPECT_DOUBLE_EQ(coins[i]->x, 1171 + 55.0 * static_cast<double>(i - 2));
    }
}

TEST_F(Coins, ADifferentCoinSizeMovesThePattern) {
    // Width and height differ from each other here, so a formula that mixes them up shows, which
    // the square 40 by 40 coin would hide. ready() is not used because it enters the scene without
    // this art.
    testing_support::RunArt art;
    art.coin_w = 30;
    art.coin_h = 50;
    enter("r_penguin", art);
    clear_obstacles();
    // Single pattern 8 with w 30, h 50: (w - 10, h/2 + 10), then a column at 2w + 5.
    const auto coins = lay(R::Single, 8, 1000, 400);
    ASSERT_EQ(coins.size(), 5u);
    EXPECT_DOUBLE_EQ(coins[0]->x, 1020);
    EXPECT_DOUBLE_EQ(coins[0]->y, 435);
    EXPECT_DOUBLE_EQ(coins[1]->x, 1065);
    // The column starts from 2h - 5 = 95 below the anchor and climbs by h + 15 = 65 a coin: 430
    // for the first, 235 for the fourth. With h = 40 the same sums give 75 and 55, hence 420 down
    // to 255 in the table.
    EXPECT_DOUBLE_EQ(coins[1]->y, 400 + 95 - 65);
    EXPECT_DOUBLE_EQ(coins[4]->y, 400 + 95 - 260);
}

TEST_F(Coins, NoCoinsWhileTheGroupIsNotACoinGroup) {
    ready();
    auto& o = obstacle(1000, 400, false);
    // The value a controller starts with. The call is otherwise an ordinary one, so the flag alone
    // accounts for the missing coins.
    ctrl()->can_spawn_coins = -1;
    game::sc_spawn_coins(o, 0);
    EXPECT_FALSE(world->exists<game::o_coins>());
}

TEST_F(Coins, CoinsAboveTheTopEdgeOrBelowTheCreaturesStartVanishAtOnce) {
    ready();
    // The check belongs to the coin's creation: removed() is read with no frame in between. Both
    // limits are inclusive, so y = 0 and y = 644 stay while half a pixel beyond either is removed.
    EXPECT_TRUE(coin(500, -0.5).removed());
    EXPECT_FALSE(coin(500, 0).removed());
    EXPECT_FALSE(coin(500, 644).removed()) << "level with the creature's start";
    EXPECT_TRUE(coin(500, 644.5).removed());
}

// The highest coin of all single patterns is the top of the columns in 8 and 9, 145 above the
// anchor. From an anchor at 768 that is 623, still below 610, so nothing can stay.
TEST_F(Coins, AroundASeaSingleOnTheBottomEdgeThePatternsVanish) {
    ready("r_sea");
    // With this art every single pattern lies below the fish's start (610).
    for (int p = 0; p < 10; ++p) EXPECT_TRUE(lay(R::Single, p, 1000, 768).empty()) << "pattern " << p;
    EXPECT_FALSE(world->exists<game::o_coins>());
}

TEST_F(Coins, CoinsGrowToFullSizeIn50Frames) {
    ready();
    auto& c = coin(900, 300);
    // Fifty steps of 0.02 make 1. The coin starts at x = 900 and has moved 250 px by then, so it
    // is still far from the creature at 216 and from the left edge.
    for (int f = 1; f <= 50; ++f) {
        frame();
        if (f < 50) {
            ASSERT_FALSE(c.grown()) << f;
            ASSERT_NEAR(c.image_xscale, 0.02 * f, 1e-9);
            ASSERT_DOUBLE_EQ(c.image_yscale, c.image_xscale);
        }
    }
    EXPECT_TRUE(c.grown());
    // Compared exactly, unlike the steps before it: a sum of fifty times 0.02 in doubles may miss
    // 1 by a rounding error, so the full size has to be set, not just reached.
    EXPECT_EQ(c.image_xscale, 1);
    frame();
    EXPECT_EQ(c.image_xscale, 1);
}

TEST_F(Coins, CoinsLeaveByTheLeftEdge) {
    ready();
    // Keeps the id and not the reference, because the coin is destroyed during the test and a
    // reference to it would dangle. The edge is tested before the move, so the coin that arrives
    // at -40 goes one frame later.
    const std::uint64_t c = coin(-30, 300).id();
    frame();  // -30, then -35
    frame();  // -35, then -40
    EXPECT_TRUE(testing_support::alive(*world, c));
    frame();  // -40: a coin's width past the edge
    EXPECT_FALSE(testing_support::alive(*world, c));
}

// State of the creature and size of the coin at the moment of touch. None of them may change the
// outcome, so there is no expected value in the row.
struct PickCase {
    const char* name;
    int dead;
    int can_die;
    bool grown;
};

class PickUp : public Coins, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PickUp, ATouchedCoinGoesIntoTheBankAndTheRunWhateverTheCreaturesState) {
    const PickCase c = GetParam();
    ready();
    // The state is written straight into the creature. A real hit would also set the speed of
    // everything in the world to 0.
    who()->dead = c.dead;
    who()->can_die = c.can_die;
    auto* bank = world->find<game::o_main_coin>();
    ASSERT_NE(bank, nullptr);
    // The two counters start from different values, so adding the coin to one of them twice, or
    // copying one to the other, would show: 41 becomes 42 and 3 becomes 4.
    g().coins = 41;
    ctrl()->coins = 3;
    auto& k = coin(who()->x + 5, who()->y - 30);  // moves onto the creature this frame
    // Without this the coin is as small as at its creation, which is the growing case: a coin can
    // be picked up before it has its full size.
    if (c.grown) k.image_xscale = k.image_yscale = 1;
    const std::uint64_t id = k.id();
    frame();
    EXPECT_FALSE(testing_support::alive(*world, id));
    EXPECT_DOUBLE_EQ(g().coins, 42);
    EXPECT_DOUBLE_EQ(ctrl()->coins, 4);
    EXPECT_DOUBLE_EQ(bank->coin_scale, 1.1);
    EXPECT_TRUE(played(7));
}

TEST_F(Coins, AFullBankStaysAtItsLargestCount) {
    ready();
    g().coins = game::kMaxCount;
    const std::uint64_t id = coin(who()->x + 5, who()->y - 30).id();
    frame();
    // Proves that the pick-up took place. Otherwise a coin that missed the creature would leave
    // the count unchanged too, and the test would pass for the wrong reason.
    ASSERT_FALSE(testing_support::alive(*world, id)) << "picked up";
    EXPECT_DOUBLE_EQ(g().coins, game::kMaxCount);
}

INSTANTIATE_TEST_SUITE_P(States, PickUp,
                         ::testing::Values(PickCase{"running", 0, 1, true}, PickCase{"growing", 0, 1, false},
                                           PickCase{"dead", 1, 1, true}, PickCase{"invulnerable", 0, 0, true}),
                         [](const ::testing::TestParamInfo<PickCase>& p) { return std::string(p.param.name); });

TEST_F(Coins, TheGlowLiesOnlyOverFullyGrownCoinsInsideTheScene) {
    ready();
    // Into a part of the pulse where the next frame glows too.
    for (int f = 0; f < 40 && ctrl()->coin_alpha < 0.1; ++f) frame();
    // The pulse changes by 0.02 a frame, so from 0.1 the next frame has at least 0.08 and the glow
    // is surely drawn. The 40 frames allowed above are more than one full pulse of 36.
    ASSERT_GE(ctrl()->coin_alpha, 0.1);
    // Placed 5 px right of where this frame's move leaves them.
    auto& inside = coin(605, 300);
    // After this frame's move it stands at 1027, past the width of 1024, while the next one stands
    // at exactly 1024 and still counts as inside.
    auto& right = coin(1024 + 5 + 3, 300);  // right of the scene
    auto& edge = coin(1024 + 5, 200);       // on its right edge: still inside
    auto& young = coin(505, 300);
    // Set by hand because growing would take 50 frames, in which the coins would leave their
    // places. The young one reaches only 0.52 in this frame and must stay without a glow.
    for (auto* c : {&inside, &right, &edge}) c->image_xscale = c->image_yscale = 1;
    young.image_xscale = young.image_yscale = 0.5;
    frame();
    // Coin and glow use the same sprite; only the additive blending tells the two draw calls
    // apart.
    std::vector<testing_support::DrawLog::Op> glow;
    for (const auto& op : canvas.of("s_coin"))
        if (op.blend == engine::Blend::Add) glow.push_back(op);
    ASSERT_EQ(glow.size(), 2u);
    EXPECT_DOUBLE_EQ(glow[0].x, 600);
    EXPECT_DOUBLE_EQ(glow[0].y, 300);
    EXPECT_DOUBLE_EQ(glow[1].x, 1024);
    for (const auto& op : glow) {
        EXPECT_EQ(op.frame, 0);
        EXPECT_NEAR(op.alpha, ctrl()->coin_alpha, 1e-12);
    }
    // Drawn over the coins themselves, and normal blending is back after it.
    std::size_t last_plain = 0, first_glow = canvas.ops.size();
    // Looks for the last plain coin and the first glow in the order of drawing. If the first comes
    // before the second, no coin covers a glow, whichever coins they belong to.
    for (std::size_t i = 0; i < canvas.ops.size(); ++i) {
        if (canvas.ops[i].name != "s_coin") continue;
        if (canvas.ops[i].blend == engine::Blend::Add) {
            first_glow = std::min(first_glow, i);
        } else {
            last_plain = i;
        }
    }
    EXPECT_LT(last_plain, first_glow);
    EXPECT_EQ(canvas.ops.back().blend, engine::Blend::Normal);
}

TEST_F(Coins, NoGlowWhileItsPulseIsAtOrBelowZero) {
    ready();
    // In 36 frames it moves from 600 to 420, so it is neither picked up nor out of the scene while
    // the glow is watched.
    auto& c = coin(600, 300);
    c.image_xscale = c.image_yscale = 1;
    int dark = 0;
    for (int f = 0; f < 36; ++f) {
        frame();
        int glow = 0;
        for (const auto& op : canvas.of("s_coin")) glow += op.blend == engine::Blend::Add;
        // The pulse is a running sum of 0.02 steps, so its zero may come out as a tiny positive
        // number; the tolerance counts that as dark.
        if (ctrl()->coin_alpha <= 1e-9) {
            ++dark;
            EXPECT_EQ(glow, 0) << ctrl()->coin_alpha;
        } else {
            EXPECT_EQ(glow, 1) << ctrl()->coin_alpha;
        }
    }
    // Guards against a loop that never saw the dark part. A pulse between 0.26 and -0.1 is at or
    // below zero for about 11 of its 36 frames.
    EXPECT_GT(dark, 5);
}

// A long run, its creature kept unhurt: groups keep coming in both chains, a
// single group never follows a single group, and the number of entities stays
// flat because coins, markers and obstacles all leave by the left edge.
class LongRun : public RunFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(LongRun, KeepsAFlatEntityCount) {
    enter(GetParam());
    // The peak of the first 2000 frames is the yardstick for the 10000 after it: a leak of even
    // one entity per group would exceed the allowance of 15.
    std::size_t most_early = 0, most_late = 0;
    std::vector<int> groups;  // obstacles created per spawn: 1 single, 2 pair
    std::uint64_t newest = 0;
    // Ids rise in order of creation, so everything above this mark was made later. The first
    // layout is already in the world and is not counted as a spawn.
    for (engine::Entity* e : world->entities()) newest = std::max(newest, e->id());
    const int total = 12000;
    for (int f = 1; f <= total; ++f) {
        // Both are needed in every frame. The blinking after a revive counts steps and ends at 90
        // by making the creature vulnerable again, so holding steps at 0 keeps can_die from being
        // switched back.
        who()->can_die = 0;
        who()->steps = 0;
        frame();
        int made = 0;
        for (auto* o : world->all<game::o_objects>())
            if (o->id() > newest) ++made;
        if (made > 0) groups.push_back(made);
        // Raised only after the new obstacles are counted, and over all entities, since coins and
        // markers draw their ids from the same sequence.
        for (engine::Entity* e : world->entities()) newest = std::max(newest, e->id());
        const std::size_t n = world->entity_count();
        if (f <= 2000) most_early = std::max(most_early, n);
        else most_late = std::max(most_late, n);
    }
    // Two chains, a group each about (scene width - 14) / 5 frames.
    EXPECT_GT(score(), 80);
    EXPECT_LE(most_late, most_early + 15) << "entities pile up";
    EXPECT_LT(world->count<game::o_coins>(), 60);
    // In the wide scene, 1365 px, a chain spawns every 270 frames or so: about 44 groups in 12000
    // frames and 88 for both chains. At 1024 px it is about 59 and 118.
    ASSERT_GT(groups.size(), 80u);
    int singles = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // Three or more would mean that both chains spawned in the same frame, and the list could
        // no longer tell which group followed which.
        ASSERT_TRUE(groups[i] == 1 || groups[i] == 2) << "one group per frame at most";
        if (groups[i] == 1) {
            ++singles;
            if (i > 0) {
                EXPECT_EQ(groups[i - 1], 2) << "a single right after a single, group " << i;
            }
        }
    }
    // Without singles the rule above would hold with nothing to test.
    EXPECT_GT(singles, 5);
}

INSTANTIATE_TEST_SUITE_P(Worlds, LongRun,
                         ::testing::Values("r_penguin", "r_ostrich_iphone", "r_kiwi", "r_sea", "r_sea_outside"),
                         [](const auto& p) { return std::string(p.param); });

}  // namespace
