// Trophies at game over: the band a score earns and the keys the award writes,
// the pop with its ripples and sound, the tap area that opens the tip, and the
// tip bubble's geometry in both directions with its three shifts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/endrun/sc_trophy_reward.h"
#include "game/shared/sc_draw_tip.h"
#include "tests/endrun/endrun_fixture.h"

namespace {

using testing_support::DrawLog;
using testing_support::EndFixture;
using testing_support::RunEnd;

// The keys in the order the award writes them, since the tests compare whole vectors: the band's
// own trophy first, then the lower ones from 0 up. Band 2 gives trophy2, trophy0, trophy1; band
// -1, no trophy, gives an empty list.
std::vector<std::string> trophy_keys(int band) {
    if (band < 0) return {};
    std::vector<std::string> keys{"trophy" + std::to_string(band)};
    for (int k = 0; k < band; ++k) keys.push_back("trophy" + std::to_string(k));
    return keys;
}

// A trophy of -1 means the score earns none. Its threshold stays empty, as the test returns before
// it looks for a tip.
struct BandCase {
    double score;
    int trophy;
    const char* threshold;  // the number on the panel's tip
};

class Bands : public EndFixture, public ::testing::WithParamInterface<BandCase> {};

TEST_P(Bands, TheScoresBandWinsItsTrophyAndEveryOneBelowBandFirst) {
    const BandCase c = GetParam();
    enter("r_penguin");
    game_over(RunEnd{c.score, 0, 0});
    EXPECT_EQ(panel()->trophy_image, c.trophy);
    // Exact order matters here: the best score and the bank are written before any trophy key. For
    // a score of 35 the whole list is hscore0, coins, trophy2, trophy0, trophy1.
    std::vector<std::string> expected{"hscore0", "coins"};
    for (const std::string& k : trophy_keys(c.trophy)) expected.push_back(k);
    EXPECT_EQ(keys_written(), expected);
    // All ten slots are checked, so a trophy above the band that was set by mistake fails too.
    // With a band of -1 no k qualifies and each slot must be 0.
    for (int k = 0; k < 10; ++k) EXPECT_DOUBLE_EQ(g().trophy[static_cast<std::size_t>(k)], k <= c.trophy ? 1 : 0) << k;

    // The trophy starts to grow once the panel is at rest and pops on the tenth frame; the tap
    // area is there only from the pop on.
    until_arrived();
    frames(10);
    // With no trophy there is no event to wait for, so the test runs 40 frames at rest, well past
    // the tenth, before it states that no ripple, tap area or tip text appeared.
    if (c.trophy < 0) {
        frames(30);
        EXPECT_FALSE(world->exists<game::o_trophy_effect>());
        EXPECT_FALSE(world->exists<game::o_trophy_mask_gameover>());
        EXPECT_TRUE(canvas.named("s_trophies_enabled").empty());
        EXPECT_TRUE(canvas.named("Trophy").empty());
        return;
    }
    EXPECT_TRUE(played(14));
    ASSERT_NE(mask(), nullptr);
    tap(*mask());
    ASSERT_TRUE(mask()->open());
    const auto earned = canvas.named("earned ");
    ASSERT_EQ(earned.size(), 1u);
    int in_tip = 0;  // the score and the best may show the same number, larger
    // Only texts at scale 0.6, the scale of the tip's texts, are counted. At a score of 10 the
    // panel may show "10" elsewhere, and those must not add to the two.
    for (const auto& t : canvas.named(c.threshold)) in_tip += t.xscale == 0.6;
    EXPECT_EQ(in_tip, 2) << "the number and its shadow";
    EXPECT_EQ(canvas.named(" points!").size(), 1u);
    // The tip stands below the trophy, shifted left.
    EXPECT_GT(earned[0].y, mask()->y);
}

INSTANTIATE_TEST_SUITE_P(Scores, Bands,
                         ::testing::Values(BandCase{9, -1, ""}, BandCase{10, 0, "10"}, BandCase{35, 2, "30"},
                                           BandCase{57, 4, "50"}, BandCase{99, 8, "90"}, BandCase{100, 9, "100"},
                                           BandCase{250, 9, "100"}),
                         [](const auto& p) { return "score_" + std::to_string(static_cast<int>(p.param.score)); });

// `trophy_keys` lists the trophy writes still expected, in order, after the best score and the
// bank. With trophy1 already in the file, a band of 2 leaves trophy2 and trophy0.
struct WonCase {
    const char* name;
    const char* file;
    std::vector<std::string> trophy_keys;
};

class AlreadyWon : public EndFixture, public ::testing::WithParamInterface<WonCase> {};

TEST_P(AlreadyWon, OnlyTrophiesNotYetWonAreWrittenButTheBandsPopsAnyway) {
    const WonCase c = GetParam();
    enter("r_kiwi", c.file);
    // A score of 35 is band 2 in each case, so only the file differs. A higher trophy already
    // held, as in higher_won, does not stand in for the lower ones: all three are still written.
    game_over(RunEnd{35, 0, 0});
    std::vector<std::string> expected{"hscore2", "coins"};
    for (const std::string& k : c.trophy_keys) expected.push_back(k);
    EXPECT_EQ(keys_written(), expected);
    EXPECT_EQ(panel()->trophy_image, 2);
    until_arrived();
    frames(10);
    // The pop depends on the band, not on what was written: in all_won no trophy key is written,
    // yet the sound and the tap area are there.
    EXPECT_TRUE(played(14));
    EXPECT_NE(mask(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Files, AlreadyWon,
                         ::testing::Values(WonCase{"all_won", "[progress]\ntrophy0=1\ntrophy1=1\ntrophy2=1\n", {}},
                                           WonCase{"middle_won", "[progress]\ntrophy1=1\n", {"trophy2", "trophy0"}},
                                           WonCase{"higher_won", "[progress]\ntrophy7=1\n",
                                                   {"trophy2", "trophy0", "trophy1"}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(EndFixture, TheTrophyGrowsPopsOnTheTenthFrameAndSettlesWithTwoRipples) {
    enter("r_penguin");
    // A score of 44 falls in band 3, which is why the ripples are expected to use frame 3 of the
    // trophy sprite below.
    game_over(RunEnd{44, 0, 0});
    until_arrived();
    const double tx = panel()->trophy_x(), ty = panel()->trophy_y();
    for (int k = 1; k <= 9; ++k) {
        frame();
        // Growth is 0.12 a frame, so the ninth frame reaches 1.08 and the tenth 1.2. The tolerance
        // absorbs rounding from repeated addition.
        EXPECT_NEAR(panel()->trophy_scale, 0.12 * k, 1e-9) << k;
        EXPECT_FALSE(world->exists<game::o_trophy_effect>()) << k;
        EXPECT_FALSE(played(14)) << k;
    }
    frame();  // the 10th frame at rest: the pop
    EXPECT_DOUBLE_EQ(panel()->trophy_scale, 1.2);
    EXPECT_EQ(panel()->can_scale, 0);
    EXPECT_TRUE(played(14));
    ASSERT_EQ(world->count<game::o_trophy_effect>(), 1);
    // This pointer is read only before the next frame. The first ripple disappears during the loop
    // below, which therefore fetches the list anew each time round.
    const auto* first = world->find<game::o_trophy_effect>();
    EXPECT_DOUBLE_EQ(first->x, tx);
    EXPECT_DOUBLE_EQ(first->y, ty);
    EXPECT_DOUBLE_EQ(first->image_xscale, 1.2);
    EXPECT_DOUBLE_EQ(first->image_alpha, 0.8);
    ASSERT_NE(mask(), nullptr);
    EXPECT_DOUBLE_EQ(mask()->x, tx);
    EXPECT_DOUBLE_EQ(mask()->y, ty);
    EXPECT_TRUE(mask()->contains(tx, ty));

    // Settling: 15 frames down to 1; the first ripple grows to 1.5 and fades in
    // 20 frames. The second comes from the first's timer 10 frames later, at 1
    // and 0.8; made in the timers, it has its first update in that same frame,
    // and it is gone 20 updates later, at 1.3.
    for (int k = 1; k <= 29; ++k) {
        frame();
        // The trophy loses 0.2 over 15 frames, or 1/75 a frame: 1.2 - 5/75 is about 1.133 at k =
        // 5. From k = 15 on the maximum holds it at 1.
        EXPECT_NEAR(panel()->trophy_scale, std::max(1.2 - k / 75.0, 1.0), 1e-9) << k;
        const auto ripples = world->all<game::o_trophy_effect>().to_vector();
        // One ripple up to k = 9, both from 10 to 19, only the second from 20 to 28, then none.
        // The second has its first update at k = 10, so its twentieth comes at k = 29.
        const std::size_t expected = k < 10 ? 1 : k < 20 ? 2 : k < 29 ? 1 : 0;
        ASSERT_EQ(ripples.size(), expected) << k;
        if (k < 20) {
            EXPECT_NEAR(ripples[0]->image_xscale, 1.2 + 0.015 * k, 1e-9) << k;
            EXPECT_NEAR(ripples[0]->image_alpha, 0.8 - 0.04 * k, 1e-9) << k;
        }
        if (k >= 10 && k < 29) {
            // The later ripple is taken to be last in the list. From k = 20 it is the only one and
            // so also sits at index 0, which is why the checks on the first stop there.
            const auto* second = ripples.back();
            EXPECT_NEAR(second->image_xscale, 1 + 0.015 * (k - 9), 1e-9) << k;
            EXPECT_NEAR(second->image_alpha, 0.8 - 0.04 * (k - 9), 1e-9) << k;
            EXPECT_EQ(second->timers.left(0), -1) << "the second ripple sends out no third";
        }
        // The panel draws each ripple as the band's trophy at its scale and opacity.
        int drawn = 0;
        for (const auto& o : canvas.named("s_trophies_enabled")) {
            EXPECT_EQ(o.frame, 3);
            // Exact comparison is meant: the panel must draw with the ripple's own values. Both
            // ripples are at 0.76 opacity or less whenever this runs, so a trophy drawn fully
            // opaque is not counted, and their scales differ, so no drawing counts twice.
            for (const auto* r : ripples) drawn += o.xscale == r->image_xscale && o.alpha == r->image_alpha;
        }
        EXPECT_EQ(drawn, static_cast<int>(ripples.size())) << k;
    }
    frames(10);
    EXPECT_FALSE(world->exists<game::o_trophy_effect>());
}

TEST_F(EndFixture, TheTipOpensAndClosesWithAClickEachAndBobsWhileOpen) {
    enter("r_penguin");
    game_over(RunEnd{21, 0, 0});
    until_arrived();
    frames(10);
    ASSERT_NE(mask(), nullptr);
    // A share button that was not drawn reads as -1, which matches no expected opacity, so its
    // absence fails the check instead of indexing an empty list.
    auto share_alpha = [&] {
        const auto s = canvas.named("s_twitter");
        return s.empty() ? -1.0 : s[0].alpha;
    };
    frame();
    EXPECT_DOUBLE_EQ(share_alpha(), 1);

    press_on(*mask());
    frame();
    EXPECT_TRUE(played(9));
    EXPECT_EQ(mask()->clicked, 1);
    EXPECT_DOUBLE_EQ(share_alpha(), 0.3) << "the share button dims under the open tip";
    // Entry i is the height after i + 1 frames of the open tip: entry 15 is 16 steps of 0.25, or
    // 4, and entry 32 already belongs to the next bob.
    std::vector<double> bob{mask()->tri_y};
    // Letting go away from the tap area must leave the tip open; the 32 frames that follow depend
    // on it.
    input(engine::InputEvent::Kind::Release, 2, 2);
    for (int k = 0; k < 32; ++k) {
        frame();
        bob.push_back(mask()->tri_y);
    }
    // From 0 at the press, up 0.25 a frame to 4 (the press's frame is the
    // first), back down to 0: a 32-frame bob, drawn with the tip.
    EXPECT_DOUBLE_EQ(bob[0], 0.25);
    EXPECT_DOUBLE_EQ(bob[15], 4);
    EXPECT_DOUBLE_EQ(bob[16], 3.75);
    EXPECT_DOUBLE_EQ(bob[31], 0);
    EXPECT_DOUBLE_EQ(bob[32], 0.25);
    // The tip has been drawn for 33 frames, yet one text is expected: the canvas is read as the
    // latest frame's drawing. The bob then stands at 0.25, which puts the text 90.25 below the tap
    // area's y.
    const auto earned = canvas.named("earned ");
    ASSERT_EQ(earned.size(), 1u);
    // Below the anchor at the trophy's foot less the bob: the text line 27.5 lower.
    EXPECT_DOUBLE_EQ(earned[0].y, mask()->y + 55 + 8 - mask()->tri_y + 27.5);

    press_on(*mask());
    frame();
    EXPECT_TRUE(played(9));
    // Clicks flip the value between 1 and -1, so closed after a click is -1, not 0.
    EXPECT_EQ(mask()->clicked, -1);
    EXPECT_TRUE(canvas.named("earned ").empty());
    EXPECT_DOUBLE_EQ(share_alpha(), 1);
}

// --- the tip bubble, on its own ---

struct TipCase {
    const char* name;
    int direction;
    int shift;
    // Shifts 0, 1 and 2 put the centre 34 px right of the anchor, on it, or 34 px left. The half
    // width is 51, so the anchor always lies under or over the bubble: at 534 the fill spans 483
    // to 585.
    double cx;  // the bubble's centre for the anchor at x 500
};

class TipGeometry : public ::testing::TestWithParam<TipCase> {};

TEST_P(TipGeometry, OutlineFillPointerAndTextsStandWhereTheBubbleSays) {
    const TipCase c = GetParam();
    DrawLog canvas;
    // 7, 2 and 8 characters at 10 px: 170 px at scale 1, 102 at the tip's 0.6.
    game::sc_draw_tip(canvas, "earned ", "50", " points!", 500, 300, c.direction, c.shift);
    const double half = 51, x = 500, y = 300;
    const bool above = c.direction == 1;
    // Vertical measures from the anchor, as the bubble is drawn above or below it.
    const double outline_top = above ? -49.5 : 6.5, outline_bottom = above ? -6.5 : 49.5;
    const double fill_top = above ? -48 : 8, fill_bottom = above ? -8 : 48;
    // Above and below are not mirror images, so each needs its own numbers. The discs sit half a
    // pixel below the fill's middle both ways (-27.5 against -28, 28.5 against 28), while the text
    // is 1.5 above the middle in one and 0.5 in the other.
    const double disc = above ? -27.5 : 28.5, base = above ? -8 : 8, point = above ? 2 : -2;
    const double text = above ? -29.5 : 27.5;

    const auto rects = canvas.shapes("rect");
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].color, (engine::Rgb{40, 154, 178}));
    EXPECT_DOUBLE_EQ(rects[0].x, c.cx - half - 2);
    EXPECT_DOUBLE_EQ(rects[0].x2, c.cx + half + 2);
    EXPECT_DOUBLE_EQ(rects[0].y, y + outline_top);
    EXPECT_DOUBLE_EQ(rects[0].y2, y + outline_bottom);
    EXPECT_EQ(rects[1].color, (engine::Rgb{155, 250, 254}));
    EXPECT_DOUBLE_EQ(rects[1].x, c.cx - half);
    EXPECT_DOUBLE_EQ(rects[1].x2, c.cx + half);
    EXPECT_DOUBLE_EQ(rects[1].y, y + fill_top);
    EXPECT_DOUBLE_EQ(rects[1].y2, y + fill_bottom);

    const auto discs = canvas.shapes("disc");
    ASSERT_EQ(discs.size(), 4u);
    // Outline pair first, then fill pair, left before right. The 1.5 px between the radii leaves
    // the outline showing round the ends.
    const double radius[] = {22, 22, 20.5, 20.5};
    const double disc_x[] = {c.cx - half, c.cx + half, c.cx - half, c.cx + half};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(discs[i].x, disc_x[i]) << i;
        EXPECT_DOUBLE_EQ(discs[i].y, y + disc) << i;
        EXPECT_DOUBLE_EQ(discs[i].radius, radius[i]) << i;
        EXPECT_EQ(discs[i].segments, 64) << i;
    }

    // The pointer stays on the anchor whatever the shift.
    const auto tris = canvas.shapes("triangle");
    ASSERT_EQ(tris.size(), 2u);
    // The outline's triangle is wider and ends 2 px past the anchor, at 302 above and 298 below;
    // the fill's ends on the anchor itself.
    const double spread[] = {6, 4}, tip_y[] = {y + point, y};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_DOUBLE_EQ(tris[i].x, x - spread[i]) << i;
        EXPECT_DOUBLE_EQ(tris[i].x2, x + spread[i]) << i;
        EXPECT_DOUBLE_EQ(tris[i].y, y + base) << i;
        EXPECT_DOUBLE_EQ(tris[i].y2, y + base) << i;
        EXPECT_DOUBLE_EQ(tris[i].x3, x) << i;
        EXPECT_DOUBLE_EQ(tris[i].y3, tip_y[i]) << i;
    }

    const auto texts = canvas.shapes("text");
    ASSERT_EQ(texts.size(), 4u);
    const double left = c.cx - half;
    struct Want {
        const char* text;
        double x, y;
        engine::Rgb color;
    };
    // Each piece starts where the one before ends: 7 characters take 42 px at 0.6, 2 take 12.
    // Centred, left is 449 and the pieces start at 451, 493 and 505. The number comes twice, its
    // shadow first and 1 px lower, so that the number covers it.
    const Want want[] = {{"earned ", left + 2, y + text, {31, 114, 128}},
                         {"50", left + 42 + 2, y + text + 1, {238, 191, 4}},
                         {"50", left + 42 + 2, y + text, {252, 229, 133}},
                         {" points!", left + 42 + 2 + 12, y + text, {31, 114, 128}}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(texts[i].name, want[i].text) << i;
        EXPECT_DOUBLE_EQ(texts[i].x, want[i].x) << i;
        EXPECT_DOUBLE_EQ(texts[i].y, want[i].y) << i;
        EXPECT_EQ(texts[i].color, want[i].color) << i;
        EXPECT_DOUBLE_EQ(texts[i].xscale, 0.6) << i;
        EXPECT_EQ(texts[i].halign, engine::HAlign::Left) << i;
        EXPECT_EQ(texts[i].valign, engine::VAlign::Middle) << i;
    }
    // The outline first, the fill over it, the texts over both.
    EXPECT_LT(canvas.index_of("rect"), canvas.index_of("earned "));
}

INSTANTIATE_TEST_SUITE_P(DirectionsAndShifts, TipGeometry,
                         ::testing::Values(TipCase{"above_right", 1, 0, 534}, TipCase{"above_centred", 1, 1, 500},
                                           TipCase{"above_left", 1, 2, 466}, TipCase{"below_right", 0, 0, 534},
                                           TipCase{"below_centred", 0, 1, 500}, TipCase{"below_left", 0, 2, 466}),
                         [](const auto& p) { return std::string(p.param.name); });

// Both edges of a band are tried: 10 and 19 share band 0, 20 starts band 1. Below 10 the band is
// -1 with threshold "0", and from 100 up it stays 9.
TEST(TrophyBand, ScoresMapToTheirBandAndThreshold) {
    struct Case {
        double score;
        int band;
        const char* threshold;
    };
    for (const Case c : {Case{0, -1, "0"}, Case{9, -1, "0"}, Case{10, 0, "10"}, Case{19, 0, "10"},
                         Case{20, 1, "20"}, Case{99, 8, "90"}, Case{100, 9, "100"}, Case{1000, 9, "100"}}) {
        EXPECT_EQ(game::trophy_band(c.score), c.band) << c.score;
        EXPECT_EQ(game::trophy_threshold(c.score), c.threshold) << c.score;
    }
}

}  // namespace
