// The trophies screen's first page over the title: the grid of won and greyed
// trophies, the tap areas with their bobbing tips (one open at a time), the
// arrow fading under the tips that cover it, the title music at half volume,
// and the close by the exit button or the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/shared/sc_sound.h"
#include "tests/menus/trophies_fixture.h"

namespace {

using engine::InputEvent;
using testing_support::DrawLog;
using testing_support::TrophiesFixture;

// The five columns, 110 wide with 25 between, centred on the scene.
constexpr std::array<double, 5> kColumnsStandard{242, 377, 512, 647, 782};
// The same spacing about the wide scene's centre: 1365 / 2 = 682.5, and a step of 110 + 25 = 135
// puts the first column at 682.5 - 2 * 135 = 412.5. Halves are exact in a double, so the tests may
// compare positions with plain equality.
constexpr std::array<double, 5> kColumnsWide{412.5, 547.5, 682.5, 817.5, 952.5};
// The rows' centres, not their tops: the tip tests take off or add 55, half a trophy's 110, to
// reach an edge.
constexpr std::array<double, 2> kRows{200, 350};
// The greyed picture of each trophy: the first three share one.
constexpr std::array<int, 10> kGreyed{0, 0, 0, 1, 2, 3, 4, 5, 6, 7};
// Where a tip's bubble stands against its pointer: 0 to the right, 1 centred, 2 to the left. The
// outer columns lean inward, and both rows follow the same pattern.
constexpr std::array<int, 10> kTipShift{0, 0, 1, 2, 2, 0, 0, 1, 2, 2};

// Builds the progress file's lines for the trophies named: {0, 3} gives "trophy0=1\ntrophy3=1\n",
// and an empty list gives an empty string, so no trophy counts as won.
std::string won_lines(const std::vector<int>& won) {
    std::string lines;
    for (int k : won) {
        lines += "trophy";
        lines += std::to_string(k);
        lines += "=1\n";
    }
    return lines;
}

// The numbers in `won` index ten-element arrays without a check, so they must stay within 0 to 9.
// A display width other than 1024 is judged by the wide layout's numbers.
struct GridCase {
    const char* name;
    std::vector<int> won;
    engine::Size display;
};

class TrophyGrid : public TrophiesFixture, public ::testing::WithParamInterface<GridCase> {};

TEST_P(TrophyGrid, ShowsWonTrophiesInColourTheOthersGreyedEachWithATapArea) {
    const GridCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(open_screen(won_lines(c.won), c.display));
    step();
    const bool wide = c.display.w != 1024;
    const auto& columns = wide ? kColumnsWide : kColumnsStandard;
    std::array<bool, 10> won{};
    for (int k : c.won) won[static_cast<std::size_t>(k)] = true;

    // Trophies run along the top row first: k = 7 is column 7 % 5 = 2 of row 7 / 5 = 1, which is
    // (512, 350) in the standard layout.
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        const double x = columns[static_cast<std::size_t>(k % 5)], y = kRows[static_cast<std::size_t>(k / 5)];
        const std::string art = won[static_cast<std::size_t>(k)] ? "s_trophies_enabled" : "s_trophies_disabled";
        // A won trophy's frame is its own number, a greyed one's comes from the shared table:
        // trophy 4 is frame 4 when won and frame 2 when not.
        const int frame = won[static_cast<std::size_t>(k)] ? k : kGreyed[static_cast<std::size_t>(k)];
        // Counted rather than merely found, so a trophy drawn twice on the same spot fails as
        // surely as a missing one.
        int drawn = 0;
        for (const DrawLog::Op& o : canvas.of(art))
            if (o.x == x && o.y == y && o.frame == frame) ++drawn;
        EXPECT_EQ(drawn, 1) << art << " frame " << frame;

        const game::o_trophy_mask* m = mask(k);
        // A won trophy must leave the loop here: it has no mask, and the checks below read through
        // the pointer.
        if (won[static_cast<std::size_t>(k)]) {
            EXPECT_EQ(m, nullptr) << "a won trophy takes no taps";
            continue;
        }
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->x, x);
        EXPECT_EQ(m->y, y);
        EXPECT_EQ(m->points, std::to_string((k + 1) * 10));
        // 1 marks the top row, whose tips open above the trophy, and 0 the bottom row, whose tips
        // open below.
        EXPECT_EQ(m->pos, k < 5 ? 1 : 0);
        EXPECT_EQ(m->tri_x, kTipShift[static_cast<std::size_t>(k)]);
        // -1 is a closed tip and 1 an open one; no tip may be open before the first tap.
        EXPECT_EQ(m->clicked, -1);
    }
    // The chicken under the arrow, in the middle of the panel; its tap area on it.
    const double middle = wide ? 682.5 : 512;
    ASSERT_NE(chicken(), nullptr);
    EXPECT_EQ(chicken()->x, middle);
    EXPECT_EQ(chicken()->y, 485);
    EXPECT_EQ(chicken()->image_xscale, 0.8);
    const auto arrow = canvas.of("s_trophies_arrow");
    ASSERT_EQ(arrow.size(), 1u);
    EXPECT_EQ(arrow[0].x, middle);
    EXPECT_EQ(arrow[0].y, 425);
    EXPECT_EQ(arrow[0].alpha, 1);
    const auto bird = canvas.of("s_main_angry_chicken");
    ASSERT_EQ(bird.size(), 1u);
    EXPECT_EQ(bird[0].x, middle);
    EXPECT_EQ(bird[0].y, 485);
    // The panel's fill over the page area, the layout's offset from the left.
    bool filled = false;
    // The panel is 800 by 600 in the middle of the scene: (1024 - 800) / 2 = 112, or (1365 - 800)
    // / 2 = 282.5 when wide, and (768 - 600) / 2 = 84 down to 684.
    for (const DrawLog::Op& o : canvas.shapes("rect"))
        if (o.x == (wide ? 282.5 : 112) && o.y == 84 && o.x2 == o.x + 800 && o.y2 == 684) filled = true;
    EXPECT_TRUE(filled);
}

INSTANTIATE_TEST_SUITE_P(, TrophyGrid,
                         ::testing::Values(GridCase{"NoneWon", {}, {1024, 768}},
                                           GridCase{"Won0And3And9", {0, 3, 9}, {1024, 768}},
                                           GridCase{"Won0And3And9Wide", {0, 3, 9}, {1365, 768}},
                                           GridCase{"AllWon", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {1024, 768}}),
                         [](const auto& p) { return std::string(p.param.name); });

// The pointer's inner triangle of the tip drawn: its tip is the anchor.
const DrawLog::Op* pointer(const DrawLog& log) {
    // Stays null when no triangle was drawn, which the callers assert against. The result points
    // into the log itself, so they ask for it again after each touch instead of keeping it.
    const DrawLog::Op* last = nullptr;
    for (const DrawLog::Op& o : log.ops)
        if (o.what == "triangle") last = &o;  // the fill comes after the outline
    return last;
}

TEST_F(TrophiesFixture, ATrophyTipOpensAboveAndSwitchingToTrophy8OpensItBelowShiftedLeft) {
    // Trophies 3 and 8 must stay out of the won list, or they would have no mask to touch.
    ASSERT_NO_FATAL_FAILURE(open_screen(won_lines({0, 9})));
    touch(*mask(3));
    EXPECT_EQ(sounds, std::vector<int>{game::kSoundClick});
    EXPECT_EQ(mask(3)->clicked, 1);
    ASSERT_TRUE(drew_text("40"));
    const DrawLog::Op* p = pointer(canvas);
    ASSERT_NE(p, nullptr);
    // Above the top row: the pointer points down at 8 px over the trophy's top.
    EXPECT_EQ(p->x3, 647);
    // 200 - 55 - 8 = 137, plus the bob: between 137 and 141 as tri_y goes from 0 to 4.
    EXPECT_DOUBLE_EQ(p->y3, 200 - 55 - 8 + mask(3)->tri_y);
    EXPECT_LT(p->y, p->y3);
    EXPECT_EQ(canvas.of("s_trophies_arrow").at(0).alpha, 1) << "trophy 3's tip leaves the arrow clear";

    step(5);
    touch(*mask(8));
    // One click for the switch: the tip that closes adds no sound of its own.
    EXPECT_EQ(sounds, std::vector<int>{game::kSoundClick});
    EXPECT_EQ(mask(3)->clicked, -1);
    EXPECT_EQ(mask(8)->clicked, 1);
    EXPECT_FALSE(drew_text("40"));
    ASSERT_TRUE(drew_text("90"));
    p = pointer(canvas);
    ASSERT_NE(p, nullptr);
    // Below the bottom row, pointing up at 8 px under the trophy.
    EXPECT_EQ(p->x3, 647);
    // The bob is taken off here, where the top row adds it, so in both rows the pointer moves
    // towards its trophy: from 413 up to 409.
    EXPECT_DOUBLE_EQ(p->y3, 350 + 55 + 8 - mask(8)->tri_y);
    EXPECT_GT(p->y, p->y3);
    // The bubble stands left of the pointer.
    std::optional<DrawLog::Op> bubble;
    // The panel's own fill starts at y 84, so asking for a rectangle that begins below 350 leaves
    // it out.
    for (const DrawLog::Op& o : canvas.shapes("rect"))
        if (o.y > 350) bubble = o;
    ASSERT_TRUE(bubble.has_value());
    EXPECT_LT((bubble->x + bubble->x2) / 2, 647 - 1);
    EXPECT_EQ(canvas.of("s_trophies_arrow").at(0).alpha, 0.3);
}

TEST_F(TrophiesFixture, EachTrophysTipStandsByItsRowAndColumnAndOnlyTheMiddleBottomOnesFadeTheArrow) {
    ASSERT_NO_FATAL_FAILURE(open_screen());
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        touch(*mask(k));
        ASSERT_EQ(mask(k)->clicked, 1);
        ASSERT_TRUE(drew_text(std::to_string((k + 1) * 10)));
        const DrawLog::Op* p = pointer(canvas);
        ASSERT_NE(p, nullptr);
        const double x = kColumnsStandard[static_cast<std::size_t>(k % 5)];
        const bool top = k < 5;
        EXPECT_EQ(p->x3, x);
        EXPECT_DOUBLE_EQ(p->y3, top ? 200 - 55 - 8 + mask(k)->tri_y : 350 + 55 + 8 - mask(k)->tri_y);
        EXPECT_EQ(p->y < p->y3, top) << "the bubble above a top-row trophy, below a bottom-row one";
        // The bubble's fill: right of the pointer, centred on it, or left of it.
        std::optional<DrawLog::Op> fill;
        // The bubble's fill is known by its height of 40; the panel's is 600 high.
        for (const DrawLog::Op& o : canvas.shapes("rect"))
            if (o.y2 - o.y == 40) fill = o;
        ASSERT_TRUE(fill.has_value());
        const double centre = (fill->x + fill->x2) / 2;
        const int shift = kTipShift[static_cast<std::size_t>(k)];
        // A third of the texts' width at 0.6, ten pixels a character: "earn ", the points, " points".
        const double third = 0.6 * 10 * static_cast<double>(5 + std::to_string((k + 1) * 10).size() + 7) / 3;
        // Trophy 0 reads "earn 10 points", 14 characters, so a third is 0.6 * 10 * 14 / 3 = 28 and
        // the centre 242 + 28 = 270. Trophy 9's "100" makes 15 characters, a third of 30, and a
        // centre at 782 - 30 = 752.
        const double expected = shift == 0 ? x + third : shift == 1 ? x : x - third;
        EXPECT_DOUBLE_EQ(centre, expected) << "shift " << shift;
        // Only the three middle columns of the bottom row reach the arrow; trophies 5 and 9 at the
        // ends leave it clear.
        EXPECT_EQ(canvas.of("s_trophies_arrow").at(0).alpha, k >= 6 && k <= 8 ? 0.3 : 1);
        // Closed again by a second tap, so that each round opens its tip with no other one up.
        touch(*mask(k));
    }
}

TEST_F(TrophiesFixture, ATipBobsFourPixelsAndBackAndASecondTapClosesIt) {
    ASSERT_NO_FATAL_FAILURE(open_screen());
    touch(*mask(0));
    game::o_trophy_mask& m = *mask(0);
    // Taken as found, not assumed to be 0, since the touch may already have moved the bob.
    const double after_first = m.tri_y;
    step(32);
    EXPECT_DOUBLE_EQ(m.tri_y, after_first) << "16 frames up and 16 down land where it was";
    // Each starts at the opposite end of the range, so 4 and 0 come out only if the bob really
    // reaches them. The 32 frames are one whole cycle, so both ends are passed wherever it begins.
    double highest = 0, lowest = 4;
    for (int f = 0; f < 32; ++f) {
        step();
        highest = std::max(highest, m.tri_y);
        lowest = std::min(lowest, m.tri_y);
    }
    EXPECT_DOUBLE_EQ(highest, 4);
    EXPECT_DOUBLE_EQ(lowest, 0);

    touch(m);
    EXPECT_EQ(sounds, std::vector<int>{game::kSoundClick});
    EXPECT_EQ(m.clicked, -1);
    EXPECT_FALSE(drew_text("earn "));
    // Reopened, it starts its bob over.
    touch(m);
    EXPECT_EQ(m.clicked, 1);
    // One frame's move is 4 / 16 = 0.25, the most a bob that starts from 0 can show after a single
    // frame.
    EXPECT_LE(m.tri_y, 0.25);
}

TEST_F(TrophiesFixture, WithEveryTrophyWonNoTrophyTakesATapButTheChickenShowsItsTip) {
    ASSERT_NO_FATAL_FAILURE(open_screen(won_lines({0, 1, 2, 3, 4, 5, 6, 7, 8, 9})));
    EXPECT_TRUE(world->all<game::o_trophy_mask>().empty());
    // There is no mask left to aim at, so the taps go to the places where the top row's would have
    // been.
    for (const double x : kColumnsStandard) {
        touch(at(x, 200));
        EXPECT_TRUE(sounds.empty()) << x;
        EXPECT_FALSE(drew_text("earn "));
    }
    touch(*chicken());
    EXPECT_EQ(sounds, std::vector<int>{game::kSoundClick});
    EXPECT_EQ(chicken()->clicked, 1);
    EXPECT_TRUE(drew_text("collect "));
    EXPECT_TRUE(drew_text("all"));
    const DrawLog::Op* p = pointer(canvas);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->x3, 512);
    // No half height comes off here as it does for a trophy: the pointer rests 8 over the mask's
    // own y, at 477 plus the bob.
    EXPECT_DOUBLE_EQ(p->y3, 485 - 8 + chicken()->tri_y);
    EXPECT_EQ(canvas.of("s_trophies_arrow").at(0).alpha, 0.3);
}

TEST_F(TrophiesFixture, TheChickensTipAndATrophysTipCloseEachOther) {
    ASSERT_NO_FATAL_FAILURE(open_screen());
    touch(*chicken());
    touch(*mask(6));
    EXPECT_EQ(chicken()->clicked, -1);
    EXPECT_EQ(mask(6)->clicked, 1);
    EXPECT_EQ(canvas.of("s_trophies_arrow").at(0).alpha, 0.3) << "trophy 6's tip covers the arrow";
    touch(*chicken());
    EXPECT_EQ(mask(6)->clicked, -1);
    EXPECT_EQ(chicken()->clicked, 1);
    // Counted over the type both kinds of mask share, so a third tip left open would show as well.
    int open = 0;
    for (const game::TipMask* t : world->all<game::TipMask>()) open += t->open() ? 1 : 0;
    EXPECT_EQ(open, 1);
}

// `sound` is the switch as the game holds it: 1 for on, -1 for off.
struct MusicCase {
    const char* name;
    int sound;
    bool by_back_key;
};

class TrophiesClose : public TrophiesFixture, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(TrophiesClose, HalvesTheTitleMusicWhileUpAndClosesEverythingWithOneClickLeavingTheTitle) {
    const MusicCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(open_screen("", {1024, 768}, c.sound));
    std::vector<double> factors;
    // Picks out the title track's volume changes in order, so that comparing the whole list also
    // catches an extra change or one out of turn.
    auto volume_ops = [&] {
        std::vector<double> out;
        for (const engine::MusicOp& m : music_ops)
            if (m.op == "volume" && m.track == "mu_main") out.push_back(m.to);
        return out;
    };
    EXPECT_EQ(volume_ops(), c.sound == 1 ? std::vector<double>{0.5} : std::vector<double>{});

    // A tip is left open on purpose: closing the screen has to take it along.
    touch(*mask(2));
    step(15);  // the exit button grown in
    if (c.by_back_key) {
        input(InputEvent::Kind::Back, engine::DisplayPoint{});
        step();
    } else {
        tap(*world->find<game::o_story_exit>());
        keep_music();
    }
    // One click, through the sound switch.
    EXPECT_EQ(sounds, c.sound == 1 ? std::vector<int>{game::kSoundClick} : std::vector<int>{});
    EXPECT_FALSE(world->quit_requested());
    for (const char* gone : {"o_trophies", "o_trophy_mask", "o_chicken_mask", "o_story_buttons", "o_story_exit"})
        EXPECT_EQ(world->find_by_name(gone), nullptr) << gone;
    EXPECT_EQ(volume_ops(), c.sound == 1 ? (std::vector<double>{0.5, 1}) : std::vector<double>{});
    // The title takes taps again.
    tap(*sound_button());
    // The switch flips between 1 and -1, so a changed sign proves that the tap reached the title's
    // button.
    EXPECT_EQ(g().sound, -c.sound);
}

INSTANTIATE_TEST_SUITE_P(, TrophiesClose,
                         ::testing::Values(MusicCase{"ExitButtonSoundOn", 1, false},
                                           MusicCase{"BackKeySoundOn", 1, true},
                                           MusicCase{"ExitButtonSoundOff", -1, false},
                                           MusicCase{"BackKeySoundOff", -1, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(TrophiesFixture, UnderTheScreenTheTitlesButtonsTakeNoTaps) {
    ASSERT_NO_FATAL_FAILURE(open_screen());
    // Remembered before the tap, so the check holds whichever way the switch stands at the start.
    const int sound = g().sound;
    tap(*sound_button());
    EXPECT_EQ(g().sound, sound);
    touch(*more());
    EXPECT_EQ(more()->show_panel, -1);
    EXPECT_TRUE(sounds.empty());
}

}  // namespace
