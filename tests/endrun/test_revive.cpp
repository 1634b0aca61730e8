// The revive offer: its growth, countdown and shrink frame by frame, which
// presses buy the run back, what the revive changes and what it writes.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/run/o_slide_indicator.h"
#include "tests/endrun/endrun_fixture.h"
#include "tests/support/alive.h"

namespace {

using testing_support::EndFixture;
using testing_support::RunEnd;

// The phases run back to back from the arrival: 15 frames of growth, 300 of countdown and 15 of
// shrinking, whose first step falls in the 300th countdown frame. The offer is gone after 15 + 300
// + 14 = 329 frames.
TEST_F(EndFixture, GrowsInFifteenCountsDownThreeHundredShrinksInFifteen) {
    enter("r_penguin");
    game_over(RunEnd{3, 123, 0});  // a bank that reads apart from the price
    until_arrived();
    ASSERT_NE(revive(), nullptr);
    // This reference holds only while the offer lives, so the shrink loop at the end looks the
    // offer up again.
    const game::o_revive& r = *revive();
    EXPECT_DOUBLE_EQ(r.image_xscale, 0);
    EXPECT_DOUBLE_EQ(r.image_alpha, 1) << "it grows in rather than fading in";

    for (int k = 1; k <= 15; ++k) {
        frame();
        ASSERT_NEAR(r.image_xscale, k / 15.0, 1e-9) << k;
        ASSERT_EQ(r.steps, 0) << k;
        ASSERT_DOUBLE_EQ(r.scale, 1.2) << "the label waits for the countdown";
        ASSERT_TRUE(canvas.named("100").empty()) << "no price before the fill starts";
    }
    std::vector<double> label;
    for (int k = 1; k <= 300; ++k) {
        frame();
        ASSERT_EQ(r.steps, k);
        ASSERT_NEAR(r.width, 0.8 * k, 1e-9) << k;  // 240 px over 300 frames
        // Integer division drops the digit once in 60 frames: k = 59 gives 5, k = 60 gives 4, k =
        // 300 gives 0.
        ASSERT_EQ(r.time, 5 - k / 60) << k;
        label.push_back(r.scale);
        // The 300th frame is left out because the button is already shrinking in it and no longer
        // draws its label.
        if (k < 300) {
            ASSERT_DOUBLE_EQ(r.image_xscale, 1) << k;
            ASSERT_EQ(canvas.named("Revive").size(), 1u) << k;
            // The same sprite is drawn twice: frame 0 whole, then frame 1 cut to the width counted
            // so far. The cut starts 120 px left of the centre, so the fill grows rightwards; at k
            // = 150 it is 120 px wide and reaches the middle.
            const auto fill = canvas.named("s_revive");
            ASSERT_EQ(fill.size(), 2u) << k;
            EXPECT_EQ(fill[0].what, "sprite");
            EXPECT_EQ(fill[0].frame, 0);
            EXPECT_EQ(fill[1].what, "part");
            EXPECT_EQ(fill[1].frame, 1);
            EXPECT_NEAR(fill[1].w, 0.8 * k, 1e-9);
            EXPECT_DOUBLE_EQ(fill[1].h, 76);
            EXPECT_DOUBLE_EQ(fill[1].x, 512 - 120);
            EXPECT_NEAR(fill[1].y, r.y - 38, 1e-9);
            EXPECT_EQ(canvas.named("100").size(), 1u) << "the price";
        }
    }
    // The label shrinks 15 frames from 1.2 and pulses back every 45th frame.
    auto at = [&](int k) { return label[static_cast<std::size_t>(k - 1)]; };
    // Losing 0.2 over 15 frames is 1/75 a frame. A pulse sets 1.2 and takes its first step in the
    // same frame, so frame 45 already reads 1.2 - 1/75. The last pulse is at 6 * 45 = 270, which
    // leaves frame 300 at rest.
    EXPECT_NEAR(at(1), 1.2 - 1 / 75.0, 1e-9);
    EXPECT_DOUBLE_EQ(at(15), 1);
    EXPECT_DOUBLE_EQ(at(44), 1);
    EXPECT_NEAR(at(45), 1.2 - 1 / 75.0, 1e-9);
    EXPECT_NEAR(at(270), 1.2 - 1 / 75.0, 1e-9);
    EXPECT_DOUBLE_EQ(at(300), 1);

    // The 300th frame: time runs out, the button jumps to 1.1 and starts shrinking at once.
    EXPECT_EQ(r.time, 0);
    EXPECT_NEAR(r.image_xscale, 1.1 - 1.1 / 15, 1e-9);
    EXPECT_TRUE(canvas.named("Revive").empty());
    // One of the fifteen steps is already spent, hence k + 1. After the 13th pass 1.1 / 15, about
    // 0.073, is left, and the next frame removes the offer.
    for (int k = 1; k <= 13; ++k) {
        frame();
        ASSERT_NEAR(revive()->image_xscale, 1.1 - 1.1 * (k + 1) / 15, 1e-9) << k;
    }
    frame();
    EXPECT_FALSE(world->exists<game::o_revive>());
    // The panel stays with retry and main menu.
    EXPECT_NE(panel(), nullptr);
    EXPECT_NE(retry(), nullptr);
    EXPECT_NE(main_button(), nullptr);
}

// Both frame numbers count from the arrival and so include the growth: countdown frame n is frame
// n + 15.
struct PressCase {
    const char* name;
    double bank;
    int press_at;      // frames after the arrival; 0: no press
    int release_at;
    bool release_on;   // on the offer, or elsewhere
    bool revives;
};

class RevivePress : public EndFixture, public ::testing::WithParamInterface<PressCase> {};

TEST_P(RevivePress, OnlyAPressAndReleaseOnTheOfferWhileItCountsBuysTheRunBack) {
    const PressCase c = GetParam();
    enter("r_penguin");
    game_over(RunEnd{6, c.bank, 0});
    until_arrived();
    if (c.press_at == 0) {
        EXPECT_FALSE(world->exists<game::o_revive>());
        return;
    }
    ASSERT_NE(revive(), nullptr);
    int k = 0;
    // Stops one frame short, because input given now is handled by the next frame() call. For 40
    // it leaves k at 39, and the press lands in frame 40.
    auto run_to = [&](int at) {
        while (k < at - 1) {
            frame();
            ++k;
        }
    };
    run_to(c.press_at);
    press_on(*revive());
    frame();
    ++k;
    EXPECT_DOUBLE_EQ(revive()->image_xscale, 1.05);
    run_to(c.release_at);
    const double x = revive()->x, y = revive()->y;
    if (c.release_on) input(engine::InputEvent::Kind::Release, x, y);
    else release_elsewhere();
    frame();
    ++k;

    if (c.revives) {
        EXPECT_TRUE(played(9));
        EXPECT_FALSE(world->exists<game::o_revive>());
        EXPECT_FALSE(world->exists<game::o_gameover>());
        EXPECT_DOUBLE_EQ(g().coins, c.bank - 100);
        EXPECT_DOUBLE_EQ(ctrl()->revive_cost, 200);
        EXPECT_EQ(who()->dead, 0);
        return;
    }
    EXPECT_FALSE(played(9));
    EXPECT_NE(panel(), nullptr);
    EXPECT_DOUBLE_EQ(g().coins, c.bank);
    EXPECT_DOUBLE_EQ(ctrl()->revive_cost, 100);
    EXPECT_EQ(who()->dead, 1);
    // Slid off: back at 0.95 for the rest of the countdown, never pressed.
    while (world->exists<game::o_revive>() && revive()->time > 0) {
        // This loop serves the press that slid off. After the late release time is already 0 and
        // the body does not run, as the shrink would change the scale.
        EXPECT_DOUBLE_EQ(revive()->image_xscale, 0.95) << k;
        frame();
        ++k;
    }
}

// A press during growth buys too, here in frame 6, before the countdown starts. The countdown ends
// in frame 15 + 300 = 315, so the late release in 316 meets an offer that still exists but is
// shrinking, and nothing is bought.
INSTANTIATE_TEST_SUITE_P(
    Presses, RevivePress,
    ::testing::Values(PressCase{"bank_equal_to_the_price", 100, 40, 41, true, true},
                      PressCase{"one_short", 99, 0, 0, false, false},
                      PressCase{"press_during_growth", 150, 5, 6, true, true},
                      PressCase{"released_after_the_countdown", 100, 300, 316, true, false},
                      PressCase{"slides_off", 100, 40, 41, false, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(EndFixture, TheReviveClearsTheEndOfRunFlashesAndBringsTheRunBack) {
    enter("r_penguin");
    game_over(RunEnd{24, 500, 0});
    until_arrived();
    frames(20);
    // The mask and the share button must exist before the purchase, or finding them gone
    // afterwards would prove nothing.
    ASSERT_NE(mask(), nullptr);
    ASSERT_NE(share(), nullptr);
    // Only the id is kept, since a reference to the indicator would dangle once the revive removes
    // it. The one at 600 is kept by reference and confirmed alive before its speed is read.
    const std::uint64_t behind = world->create<game::o_slide_indicator>(100, 300).id();
    auto& ahead = world->create<game::o_slide_indicator>(600, 300);
    auto& obstacle = *world->find<game::o_objects>();
    press_on(*revive());
    frame();
    release_on(*revive());
    frame();

    EXPECT_FALSE(world->exists<game::o_gameover>());
    EXPECT_FALSE(world->exists<game::o_gameover_buttons>());
    EXPECT_FALSE(world->exists<game::o_trophy_mask_gameover>());
    // The share and social page buttons were the panel's: they go with it.
    EXPECT_FALSE(world->exists<game::o_main_twitter>());
    EXPECT_FALSE(world->exists<game::o_main_facebook>());
    EXPECT_FALSE(testing_support::alive(*world, behind));
    ASSERT_TRUE(testing_support::alive(*world, ahead.id()));
    EXPECT_DOUBLE_EQ(g().coins, 400);
    EXPECT_DOUBLE_EQ(ctrl()->revive_cost, 200);
    EXPECT_EQ(ctrl()->depth, -1000);
    EXPECT_NEAR(ctrl()->alpha, 0.95, 1e-9) << "set to 1, then the frame's fade";
    // writes holds the latest frame's writes, so what the death wrote is not counted here.
    ASSERT_EQ(writes.size(), 1u + game::Progress::play_counts(g()).size()) << "the bank, with the play counts";
    EXPECT_EQ(writes[0].key, "coins");
    EXPECT_DOUBLE_EQ(writes[0].value, 400);
    // The creature's revive step, in the same frame's updates.
    EXPECT_EQ(who()->dead, 0);
    EXPECT_EQ(who()->can_die, 0);
    EXPECT_DOUBLE_EQ(ctrl()->hspeed, -5);
    EXPECT_DOUBLE_EQ(obstacle.hspeed, -5);
    EXPECT_DOUBLE_EQ(ahead.hspeed, -5);
    // The run goes on: the best and the trophies the death wrote stay.
    EXPECT_DOUBLE_EQ(g().high_score[0], 24);
    EXPECT_DOUBLE_EQ(g().trophy[1], 1);
}

TEST_F(EndFixture, TheProgressFileHoldsTheDeathsTrophiesAndTheRevivesBank) {
    enter("r_penguin", "[progress]\nunlocked1=1\nhscore1=7\n");
    game_over(RunEnd{35, 150, 12});
    frame();
    using Keys = std::map<std::string, std::string>;
    // The whole map is compared, so a stray key fails as a missing one does. coins is 150 and not
    // 162: raising the panel does not add the run's 12 coins to the bank.
    EXPECT_EQ(file_keys(), (Keys{{"unlocked1", "1"},
                                 {"hscore1", "7"},
                                 {"hscore0", "35"},
                                 {"coins", "150"},
                                 {"trophy0", "1"},
                                 {"trophy1", "1"},
                                 {"trophy2", "1"}}));
    until_arrived();
    frames(20);
    tap(*revive());
    EXPECT_EQ(file_keys(), (Keys{{"unlocked1", "1"},
                                 {"hscore1", "7"},
                                 {"hscore0", "35"},
                                 {"coins", "50"},
                                 {"trophy0", "1"},
                                 {"trophy1", "1"},
                                 {"trophy2", "1"}}));
    // The list spans both events in order. The highest trophy reached is written first, then the
    // lower ones upwards; the last coins is the purchase.
    EXPECT_EQ(keys_written(),
              (std::vector<std::string>{"hscore0", "coins", "trophy2", "trophy0", "trophy1", "coins"}));
}

// The first revive leaves 250 - 100 = 150. That would still cover the old price of 100, so the
// missing offer shows that the doubled price was kept.
TEST_F(EndFixture, TheDoubledPriceHoldsForTheNextDeathOfTheRun) {
    enter("r_kiwi");
    game_over(RunEnd{3, 250, 0});
    until_arrived();
    frames(20);
    tap(*revive());
    ASSERT_DOUBLE_EQ(g().coins, 150);
    frames(100);
    hit();
    // Cancelled so that it cannot run out in the 29 frames that follow; the panel comes with
    // raise().
    who()->timers.cancel(game::o_characters::kGameOver);
    frames(29);
    raise();
    until_arrived();
    EXPECT_FALSE(world->exists<game::o_revive>()) << "150 in the bank, 200 asked";
}

}  // namespace
