// The game-over panel: what it settles into the progress file when it is
// raised, the best score and its "New" badge, the rise and the arrival with the
// buttons it places, the frame counts of its steps at rest, and where it draws
// what.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/endrun/endrun_fixture.h"

namespace {

using testing_support::EndFixture;
using testing_support::RunEnd;

struct BestCase {
    const char* name;
    double stored_best;
    double score;
    int new_score;
    std::vector<std::string> keys;  // written when the panel is raised, in order
    bool coin_sound;                // sound 7 with the badge, 12 frames after arrival
    bool trophy_sound;              // sound 14 at the pop, 10 frames after arrival
};

class Best : public EndFixture, public ::testing::WithParamInterface<BestCase> {};

TEST_P(Best, ANewBestOnlyWhenBeatenWithBadgeAndOneSignal) {
    const BestCase c = GetParam();
    enter("r_penguin", "[progress]\nhscore0=" + std::to_string(static_cast<int>(c.stored_best)) + "\n");
    game_over(RunEnd{c.score, 40, 3});
    EXPECT_EQ(keys_written(), c.keys);
    EXPECT_EQ(panel()->new_score, c.new_score);
    // Until timer 0 the box shows the best as it was before the run.
    EXPECT_DOUBLE_EQ(panel()->h_score, c.stored_best);
    EXPECT_DOUBLE_EQ(g().high_score[0], std::max(c.stored_best, c.score));

    const int arrival = until_arrived();
    EXPECT_EQ(arrival, 19);
    int coin_frame = -1, trophy_frame = -1;
    for (int k = 1; k <= 40; ++k) {
        frame();
        if (played(7)) {
            EXPECT_EQ(coin_frame, -1) << "sound 7 twice";
            coin_frame = k;
        }
        if (played(14)) {
            EXPECT_EQ(trophy_frame, -1) << "sound 14 twice";
            trophy_frame = k;
        }
        const bool badge = !canvas.named("New").empty();
        if (k < 12) {
            EXPECT_EQ(panel()->show_new, 0) << k;
            EXPECT_FALSE(badge) << k;
            EXPECT_DOUBLE_EQ(panel()->h_score, c.stored_best) << k;
        } else {
            EXPECT_EQ(panel()->show_new, 1) << k;
            EXPECT_EQ(badge, c.new_score == 1) << k;
            EXPECT_DOUBLE_EQ(panel()->h_score, std::max(c.stored_best, c.score)) << k;
        }
    }
    EXPECT_EQ(coin_frame, c.coin_sound ? 12 : -1);
    EXPECT_EQ(trophy_frame, c.trophy_sound ? 10 : -1);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Best,
    ::testing::Values(BestCase{"equal_is_not_new", 5, 5, 0, {"coins"}, false, false},
                      BestCase{"lower", 8, 3, 0, {"coins"}, false, false},
                      BestCase{"zero_on_zero", 0, 0, 0, {"coins"}, false, false},
                      BestCase{"new_below_ten", 3, 7, 1, {"hscore0", "coins"}, true, false},
                      BestCase{"new_with_trophy", 3, 12, 1, {"hscore0", "coins", "trophy0"}, false, true},
                      BestCase{"old_best_with_trophy", 40, 15, 0, {"coins", "trophy0"}, false, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(EndFixture, ABestOfZeroShowsZeroInTheBestBox) {
    enter("r_kiwi");
    game_over(RunEnd{0, 0, 0});
    until_arrived();
    frames(13);
    bool zero_in_best = false;
    for (const auto& t : canvas.named("0"))
        zero_in_best = zero_in_best || std::abs(t.y - (panel()->y + 20)) < 1e-9;
    EXPECT_TRUE(zero_in_best);
}

// Scene, creature index, and where retry leads.
struct SceneCase {
    const char* scene;
    int creature;
};

class EveryWorld : public EndFixture, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(EveryWorld, TheSceneNamesTheCreatureWhoseBestIsWritten) {
    const SceneCase c = GetParam();
    enter(c.scene);
    game_over(RunEnd{4, 10, 0});
    EXPECT_EQ(panel()->character, c.creature);
    EXPECT_EQ(keys_written(), (std::vector<std::string>{"hscore" + std::to_string(c.creature), "coins"}));
    EXPECT_DOUBLE_EQ(g().high_score[static_cast<std::size_t>(c.creature)], 4);
    // Raised at the middle of the scene, just below its bottom edge.
    EXPECT_DOUBLE_EQ(panel()->x, world->scene_width() / 2.0);
    EXPECT_DOUBLE_EQ(panel()->y, 768 + 210);
}

INSTANTIATE_TEST_SUITE_P(Scenes, EveryWorld,
                         ::testing::Values(SceneCase{"r_penguin", 0}, SceneCase{"r_penguin_iphone", 0},
                                           SceneCase{"r_ostrich", 1}, SceneCase{"r_ostrich_iphone", 1},
                                           SceneCase{"r_kiwi", 2}, SceneCase{"r_kiwi_iphone", 2},
                                           SceneCase{"r_sea", 3}, SceneCase{"r_sea_iphone", 3},
                                           SceneCase{"r_sea_outside", 3}, SceneCase{"r_sea_outside_iphone", 3}),
                         [](const auto& p) { return std::string(p.param.scene); });

struct LayoutCase {
    const char* scene;
    double x;      // the panel's centre
    double apart;  // retry and main menu either side of it
};

class Arrival : public EndFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(Arrival, RisesIn19StepsThenPlacesItsButtonsBelowItself) {
    const LayoutCase c = GetParam();
    enter(c.scene);
    game_over(RunEnd{3, 100, 0});
    const double step = (384 + 399 - 70) / 20.0;  // 35.65
    for (int k = 1; k <= 18; ++k) {
        frame();
        ASSERT_NEAR(panel()->y, 978 - step * k, 1e-9) << k;
        ASSERT_FALSE(world->exists<game::o_gameover_buttons>()) << k;
        // "Game Over" only once the centre is above the middle of the screen.
        EXPECT_EQ(canvas.named("Game Over").empty(), panel()->y > 384) << k;
    }
    frame();
    ASSERT_TRUE(panel()->arrived());
    // No snap to the line at 314: it stays where the 19th step left it.
    const double y = 978 - step * 19;
    EXPECT_NEAR(panel()->y, y, 1e-9);
    const double below = y + 399 / 2.0;
    ASSERT_NE(retry(), nullptr);
    ASSERT_NE(main_button(), nullptr);
    ASSERT_NE(revive(), nullptr);
    EXPECT_DOUBLE_EQ(retry()->x, c.x - c.apart);
    EXPECT_DOUBLE_EQ(main_button()->x, c.x + c.apart);
    EXPECT_NEAR(retry()->y, below + 80, 1e-9);
    EXPECT_NEAR(main_button()->y, below + 80, 1e-9);
    EXPECT_DOUBLE_EQ(revive()->x, c.x);
    EXPECT_NEAR(revive()->y, below + 92, 1e-9);
    EXPECT_EQ(panel()->timers.left(0), 12);
    // The share and social page buttons, side by side on the panel's sand band.
    ASSERT_NE(share(), nullptr);
    ASSERT_NE(social(), nullptr);
    EXPECT_NEAR(share()->y, y + 140, 1e-9);
    EXPECT_NEAR(social()->y, y + 140, 1e-9);
    EXPECT_LT(social()->x, share()->x);
    EXPECT_LT(share()->box().bottom, y + 399 / 2.0);
    // Nothing of the panel steps at rest in the arrival frame itself.
    EXPECT_DOUBLE_EQ(panel()->text_alpha, 0);
    EXPECT_DOUBLE_EQ(panel()->alpha, 0.8);
}

INSTANTIATE_TEST_SUITE_P(Layouts, Arrival,
                         ::testing::Values(LayoutCase{"r_ostrich", 512, 400},
                                           LayoutCase{"r_ostrich_iphone", 682.5, 480}),
                         [](const auto& p) { return std::string(p.param.scene); });

struct BankCase {
    const char* name;
    double bank;
    double price;
    bool offer;
};

class Offer : public EndFixture, public ::testing::WithParamInterface<BankCase> {};

TEST_P(Offer, TheReviveIsOfferedOnlyWhenTheBankCanPay) {
    const BankCase c = GetParam();
    enter("r_penguin");
    ctrl()->revive_cost = c.price;
    game_over(RunEnd{2, c.bank, 0});
    until_arrived();
    EXPECT_EQ(revive() != nullptr, c.offer);
    EXPECT_NE(retry(), nullptr);
    EXPECT_NE(main_button(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Banks, Offer,
                         ::testing::Values(BankCase{"equal_to_the_price", 100, 100, true},
                                           BankCase{"one_short", 99, 100, false},
                                           BankCase{"doubled_price_short", 300, 400, false},
                                           BankCase{"doubled_price_paid", 400, 400, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(EndFixture, DimsInFifteenFramesFadesItsTitleInTwentyAndGlowsBetweenZeroAndFourTenths) {
    enter("r_penguin");
    game_over(RunEnd{3, 0, 0});
    for (int k = 1; k <= 19; ++k) {
        frame();
        EXPECT_NEAR(panel()->rectangle_alpha, std::min(k / 30.0, 0.5), 1e-9) << k;
    }
    ASSERT_TRUE(panel()->arrived());
    // The glow from 0.8: 20 frames down to 0.4, one frame there, 20 frames to
    // 0, then 20 frames each way.
    std::vector<double> glow;
    for (int k = 1; k <= 64; ++k) {
        frame();
        glow.push_back(panel()->alpha);
        EXPECT_NEAR(panel()->text_alpha, std::min(0.05 * k, 1.0), 1e-9) << k;
    }
    auto at = [&](int k) { return glow[static_cast<std::size_t>(k - 1)]; };
    EXPECT_NEAR(at(1), 0.78, 1e-9);
    EXPECT_NEAR(at(20), 0.4, 1e-9);
    EXPECT_NEAR(at(21), 0.4, 1e-9);
    EXPECT_NEAR(at(22), 0.38, 1e-9);
    EXPECT_NEAR(at(41), 0, 1e-9);
    EXPECT_NEAR(at(42), 0.02, 1e-9);
    EXPECT_NEAR(at(61), 0.4, 1e-9);
    EXPECT_NEAR(at(62), 0.38, 1e-9);
    for (double a : glow) {
        EXPECT_GE(a, 0);
        EXPECT_LE(a, 0.8);
    }
    EXPECT_DOUBLE_EQ(panel()->rectangle_alpha, 0.5);
}

TEST_F(EndFixture, DrawsItsTextsBoxesAndCoinsWhereTheyBelong) {
    enter("r_penguin");
    game_over(RunEnd{57, 0, 12});
    until_arrived();
    frames(25);
    const double x = panel()->x, y = panel()->y;
    // With 10 px a character, "Score:" is 60 wide: the labels end at x - 300 + 90.
    const double L = x - 210;

    const int at_panel = canvas.index_of("s_gameover");
    ASSERT_GT(at_panel, 0);
    const auto dim = canvas.ops[static_cast<std::size_t>(at_panel - 1)];
    EXPECT_EQ(dim.what, "rect");
    EXPECT_DOUBLE_EQ(dim.x, 0);
    EXPECT_DOUBLE_EQ(dim.x2, 1024);
    EXPECT_DOUBLE_EQ(dim.y2, 768);
    EXPECT_DOUBLE_EQ(dim.alpha, 0.5);
    EXPECT_EQ(dim.color, engine::kBlack);
    const auto panels = canvas.named("s_gameover");
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_DOUBLE_EQ(panels[0].yscale, 0.95);
    EXPECT_DOUBLE_EQ(panels[0].x, x);

    const auto title = canvas.named("Game Over");
    ASSERT_EQ(title.size(), 2u);
    EXPECT_EQ(title[0].color, (engine::Rgb{98, 3, 3}));
    EXPECT_DOUBLE_EQ(title[0].y, 40);
    EXPECT_EQ(title[1].color, (engine::Rgb{255, 48, 48}));
    EXPECT_DOUBLE_EQ(title[1].y, 35);
    EXPECT_DOUBLE_EQ(title[1].x, 512);
    EXPECT_DOUBLE_EQ(title[1].xscale, 1.7);
    EXPECT_DOUBLE_EQ(title[1].alpha, 1);

    const auto score_label = canvas.named("Score:");
    ASSERT_EQ(score_label.size(), 1u);
    EXPECT_EQ(score_label[0].halign, engine::HAlign::Right);
    EXPECT_DOUBLE_EQ(score_label[0].x, L);
    EXPECT_DOUBLE_EQ(score_label[0].y, y - 107);
    EXPECT_DOUBLE_EQ(score_label[0].xscale, 1.5);
    const auto best_label = canvas.named("Best:");
    ASSERT_EQ(best_label.size(), 1u);
    EXPECT_DOUBLE_EQ(best_label[0].x, L - 5);
    EXPECT_DOUBLE_EQ(best_label[0].y, y + 20);
    const auto boxes = canvas.named("s_score_area");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_DOUBLE_EQ(boxes[0].x, L + 20);
    EXPECT_DOUBLE_EQ(boxes[0].y, y - 107 - 36);
    EXPECT_DOUBLE_EQ(boxes[1].y, y + 20 - 36);

    const auto score = canvas.named("57");
    ASSERT_EQ(score.size(), 2u) << "the score, and the best it has become";
    EXPECT_EQ(score[0].halign, engine::HAlign::Center);
    EXPECT_DOUBLE_EQ(score[0].x, L + 20 + 85);
    EXPECT_DOUBLE_EQ(score[0].y, y - 107);
    EXPECT_EQ(score[0].color, (engine::Rgb{177, 252, 255}));
    EXPECT_DOUBLE_EQ(score[1].y, y + 20);

    // The run's coins: "+", the coin at 0.6 (s_coin 40 wide, s_main_coin 100 wide
    // in this manifest), the count at 1.2.
    const auto plus = canvas.named("+");
    ASSERT_EQ(plus.size(), 1u);
    EXPECT_DOUBLE_EQ(plus[0].x, L + 20 + 170 + 15);
    std::vector<testing_support::DrawLog::Op> icon;
    for (const auto& o : canvas.named("s_main_coin"))
        if (o.xscale != 1) icon.push_back(o);  // not the bank display's own icon
    ASSERT_EQ(icon.size(), 1u);
    EXPECT_DOUBLE_EQ(icon[0].x, L + 20 + 170 + 8 + 20 + 5 + 10);
    EXPECT_DOUBLE_EQ(icon[0].xscale, 0.6);
    const auto count = canvas.named("12");
    ASSERT_EQ(count.size(), 1u);
    EXPECT_DOUBLE_EQ(count[0].x, L + 20 + 170 + 12 + 60 + 15 + 10);
    EXPECT_DOUBLE_EQ(count[0].xscale, 1.2);
    EXPECT_EQ(count[0].halign, engine::HAlign::Left);

    // The trophy of the band, its glow added over it, and its label above.
    const double tx = x + 380 - 110 - 15, ty = y + 65;
    const auto trophy = canvas.named("s_trophies_enabled");
    ASSERT_GE(trophy.size(), 2u);
    EXPECT_EQ(trophy[0].frame, 4);
    EXPECT_DOUBLE_EQ(trophy[0].x, tx);
    EXPECT_DOUBLE_EQ(trophy[0].y, ty);
    EXPECT_EQ(trophy[1].blend, engine::Blend::Add);
    EXPECT_DOUBLE_EQ(trophy[1].alpha, panel()->alpha);
    const auto label = canvas.named("Trophy");
    ASSERT_EQ(label.size(), 1u);
    EXPECT_DOUBLE_EQ(label[0].y, ty - 110);
    EXPECT_EQ(label[0].color, (engine::Rgb{216, 246, 251}));

    // Retry and main menu are drawn over the panel.
    EXPECT_GT(canvas.index_of("s_retry"), canvas.index_of("s_gameover"));
}

TEST_F(EndFixture, ARunWithoutCoinsShowsNoPlusLine) {
    enter("r_penguin");
    game_over(RunEnd{5, 30, 0});
    until_arrived();
    frame();
    EXPECT_TRUE(canvas.named("+").empty());
    // The bank display draws its own icon at full size; the panel's would be at 0.6.
    for (const auto& icon : canvas.named("s_main_coin")) EXPECT_DOUBLE_EQ(icon.xscale, 1);
}

TEST_F(EndFixture, TheProgressIsWrittenOnlyWhenThePanelIsRaisedNeverPerFrame) {
    enter("r_ostrich");
    game_over(RunEnd{23, 50, 4});
    // Best, bank, then trophy 1 and the trophy below it.
    EXPECT_EQ(keys_written(), (std::vector<std::string>{"hscore1", "coins", "trophy1", "trophy0"}));
    EXPECT_EQ(progress().writes() - writes_before_panel, 4);
    frame();
    const int after_raise = progress().writes();
    // Rise, arrival, pop, glow, the whole countdown of a revive it cannot pay
    // and long after: nothing more.
    for (int k = 0; k < 600; ++k) {
        frame();
        ASSERT_TRUE(writes.empty()) << "frame " << k;
    }
    EXPECT_EQ(progress().writes(), after_raise);
}

TEST_F(EndFixture, ASecondDeathAfterAReviveSettlesAgainAgainstTheFirst) {
    enter("r_penguin");
    game_over(RunEnd{14, 100, 0});
    until_arrived();
    frames(20);
    tap(*revive());
    ASSERT_FALSE(world->exists<game::o_gameover>());
    frames(100);  // the invulnerable frames
    hit();
    who()->timers.cancel(game::o_characters::kGameOver);
    frames(29);
    all_writes.clear();
    game::state(*world).score = 14;  // no better than the first death's best
    raise();
    // The best and the trophy stand written: only the bank again.
    EXPECT_EQ(keys_written(), (std::vector<std::string>{"coins"}));
    EXPECT_EQ(panel()->new_score, 0);
    EXPECT_EQ(panel()->trophy_image, 0);
}

}  // namespace
