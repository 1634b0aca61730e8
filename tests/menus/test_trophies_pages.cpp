// The trophies screen's further pages behind the page arrows: turning both
// ways with the arrows hidden at the ends, the first page's tap areas living
// only on that page, the safari page's creatures with the prices of the locked
// ones, the statistics page's values from the progress file, and the game
// services' buttons that exist and act only on the statistics page.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/menus/o_social_parent.h"
#include "game/shared/sc_sound.h"
#include "tests/menus/trophies_fixture.h"

namespace {

using testing_support::DrawLog;
using testing_support::TrophiesFixture;

constexpr std::array<const char*, 3> kTitles{"Trophy Collection", "Safari Collection", "Statistics"};

class TrophiesPages : public TrophiesFixture {
protected:
    game::o_stats_leaderboards* leaderboards() const { return world->find<game::o_stats_leaderboards>(); }
    game::o_stats_achievements* achievements() const { return world->find<game::o_stats_achievements>(); }
    void expect_page(int page) {
        ASSERT_NE(screen(), nullptr);
        EXPECT_EQ(screen()->panel, page);
        step();
        for (int p = 1; p <= 3; ++p)
            EXPECT_EQ(drew_text(kTitles[static_cast<std::size_t>(p - 1)]), p == page) << kTitles[static_cast<std::size_t>(p - 1)];
    }
};

struct ArrowCase {
    const char* name;
    engine::Size display;
    double backward_x, forward_x;  // 56 + half the arrow (100 wide here) in from either edge
};

class TrophiesArrows : public TrophiesPages, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(TrophiesArrows, TurnBothWaysThroughThreePagesEachHiddenAtItsEnd) {
    const ArrowCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(open_screen("", c.display));
    ASSERT_NE(page_arrow(false), nullptr);
    ASSERT_NE(page_arrow(true), nullptr);
    EXPECT_EQ(page_arrow(false)->start_x, c.backward_x);
    EXPECT_EQ(page_arrow(true)->start_x, c.forward_x);
    EXPECT_EQ(page_arrow(true)->image_xscale, -1);
    EXPECT_EQ(page_arrow(false)->y, 384);
    step(20);
    EXPECT_EQ(page_arrow(false)->image_alpha, 0) << "nothing before the first page";
    EXPECT_EQ(page_arrow(true)->image_alpha, 1);
    // A tap backward on the first page turns nothing and is silent.
    turn(false);
    EXPECT_TRUE(sounds.empty());
    expect_page(1);

    struct Step {
        bool forward;
        int page;
        double backward_alpha, forward_alpha;
    };
    for (const Step& s : {Step{true, 2, 1, 1}, Step{true, 3, 1, 0}, Step{false, 2, 1, 1}, Step{false, 1, 0, 1},
                          Step{true, 2, 1, 1}}) {
        SCOPED_TRACE(s.page);
        turn(s.forward);
        EXPECT_EQ(sounds, std::vector<int>{game::kSoundClick});
        expect_page(s.page);
        EXPECT_EQ(page_arrow(false)->image_alpha, s.backward_alpha);
        EXPECT_EQ(page_arrow(true)->image_alpha, s.forward_alpha);
    }
    // The forward arrow on the last page: nothing more, no click.
    turn(true);
    turn(true);
    EXPECT_TRUE(sounds.empty());
    expect_page(3);
}

INSTANTIATE_TEST_SUITE_P(, TrophiesArrows,
                         ::testing::Values(ArrowCase{"Standard", {1024, 768}, 106, 918},
                                           ArrowCase{"Wide", {1365, 768}, 106, 1259}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(TrophiesPages, TipAreasLiveOnlyOnTheFirstPageAndATurnClosesTheOpenTip) {
    ASSERT_NO_FATAL_FAILURE(open_screen());
    touch(*mask(7));
    ASSERT_EQ(mask(7)->clicked, 1);
    turn(true);
    EXPECT_TRUE(world->all<game::TipMask>().empty());
    EXPECT_FALSE(drew_text("earn "));
    // Where trophy 7 and the chicken stood, a press finds nothing.
    touch(at(512, 350));
    touch(at(512, 500));
    EXPECT_TRUE(sounds.empty());
    EXPECT_FALSE(drew_text("earn "));
    EXPECT_FALSE(drew_text("collect "));

    turn(false);
    ASSERT_NE(mask(7), nullptr);
    EXPECT_EQ(mask(7)->clicked, -1) << "back on the first page every tip starts closed";
    EXPECT_EQ(world->all<game::o_trophy_mask>().size(), 10u);
    ASSERT_NE(chicken(), nullptr);
    EXPECT_EQ(chicken()->clicked, -1);
}

TEST_F(TrophiesPages, TheSafariPageShowsEveryCreatureShadowingTheLockedWithTheirPrice) {
    ASSERT_NO_FATAL_FAILURE(open_screen("unlocked2=1\n"));
    turn(true);
    step();
    struct Creature {
        const char* sprite;
        double x;
        bool locked;
        const char* price;
    };
    // The kiwi bought; the prices of the others as the carousel asks them.
    for (const Creature& c : {Creature{"s_main_penguin", 212, false, ""}, Creature{"s_main_ostrich", 412, true, "150"},
                              Creature{"s_main_kiwi", 612, false, ""}, Creature{"s_main_fish", 812, true, "1000"}}) {
        SCOPED_TRACE(c.sprite);
        std::optional<DrawLog::Op> drawn;
        for (const DrawLog::Op& o : canvas.of(c.sprite))
            if (o.x == c.x && o.y == 200) drawn = o;
        ASSERT_TRUE(drawn.has_value());
        EXPECT_EQ(drawn->frame, 0);
        EXPECT_EQ(drawn->xscale, 0.7);
        EXPECT_EQ(drawn->yscale, 0.7);
        EXPECT_EQ(drawn->tint == engine::kWhite, !c.locked);
        if (c.locked) {
            const auto texts = canvas.of(c.price);
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_GT(texts[0].y, 200) << "under the creature";
            EXPECT_NEAR(texts[0].x, c.x, 50);
        }
    }
    EXPECT_TRUE(canvas.of("375").empty()) << "no price for the kiwi, which is bought";
}

struct StatsCase {
    const char* name;
    std::string file;
    std::vector<std::string> shown;  // deaths, best, coins, time, runs, revives
};

class TrophiesStatistics : public TrophiesPages, public ::testing::WithParamInterface<StatsCase> {};

TEST_P(TrophiesStatistics, ThePageShowsTheCountsOfTheProgressFileInTheirBoxes) {
    const StatsCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(open_screen(c.file));
    turn(true);
    turn(true);
    step();
    // The labels right-aligned on one edge, 50 into the panel plus "Total Deaths".
    const double edge = 112 + 50 + 10.0 * 12;
    for (const char* label : {"Total Deaths:", "Best Score:", "Total Coins:", "Time Played:", "Leaderboards:",
                              "Achievements:"}) {
        const auto t = canvas.of(label);
        ASSERT_EQ(t.size(), 1u) << label;
        EXPECT_EQ(t[0].x, edge) << label;
        EXPECT_EQ(t[0].halign, engine::HAlign::Right) << label;
    }
    const std::vector<double> rows{130, 230, 330, 430, 530, 630};
    const std::vector<std::size_t> row_of{0, 1, 2, 3, 4, 5};
    for (std::size_t i = 0; i < c.shown.size(); ++i) {
        SCOPED_TRACE(c.shown[i]);
        std::optional<DrawLog::Op> value;
        for (const DrawLog::Op& o : canvas.of(c.shown[i]))
            if (o.y == rows[row_of[i]]) value = o;
        ASSERT_TRUE(value.has_value()) << "row " << rows[row_of[i]];
        // Inside a box of its row.
        bool boxed = false;
        for (const DrawLog::Op& b : canvas.of("s_stats_area"))
            if (b.y == rows[row_of[i]] - 30 && value->x > b.x && value->x < b.x + 220 * b.xscale) boxed = true;
        EXPECT_TRUE(boxed);
    }
    // The first four boxes start 10 past "Total Deaths:".
    int full_boxes = 0;
    for (const DrawLog::Op& b : canvas.of("s_stats_area"))
        if (b.x == 112 + 50 + 10.0 * 13 + 10 && b.xscale == 1) ++full_boxes;
    EXPECT_EQ(full_boxes, 4);
}

INSTANTIATE_TEST_SUITE_P(
    , TrophiesStatistics,
    ::testing::Values(StatsCase{"FirstStart", "", {"0", "0", "0", "0:00", "0", "0"}},
                      StatsCase{"Played",
                                "deaths=12\nhscore0=33\nhscore2=57\ncoins_earned=480\ntime_played=3725\n"
                                "runs=40\nrevives=3\n",
                                {"12", "57", "480", "1:02:05", "40", "3"}},
                      StatsCase{"UnderAnHour", "deaths=1\nhscore1=9\ncoins_earned=7\ntime_played=599\nruns=2\n",
                                {"1", "9", "7", "9:59", "2", "0"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(TrophiesTimeText, MinutesAndSecondsThenHours) {
    struct Case {
        double seconds;
        const char* text;
    };
    for (const Case& c : {Case{0, "0:00"}, Case{9, "0:09"}, Case{60, "1:00"}, Case{3599, "59:59"},
                          Case{3600, "1:00:00"}, Case{3725, "1:02:05"}, Case{360000, "100:00:00"}, Case{-5, "0:00"}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(game::o_trophies::time_text(c.seconds), c.text);
    }
}

TEST_F(TrophiesPages, TheGameServicesButtonsExistOnlyOnTheStatisticsPageAndActThere) {
    ASSERT_NO_FATAL_FAILURE(open_screen());
    EXPECT_EQ(leaderboards(), nullptr);
    turn(true);
    EXPECT_EQ(leaderboards(), nullptr);
    EXPECT_EQ(achievements(), nullptr);
    turn(true);
    ASSERT_NE(leaderboards(), nullptr);
    ASSERT_NE(achievements(), nullptr);
    // Beside their labels: 50 into the panel, "Leaderboards" and the button's width on.
    EXPECT_EQ(leaderboards()->x, 112 + 50 + 10.0 * 12 + 70);
    EXPECT_EQ(leaderboards()->y, 530);
    EXPECT_EQ(achievements()->x, leaderboards()->x);
    EXPECT_EQ(achievements()->y, 630);
    EXPECT_EQ(leaderboards()->image_alpha, 0.5) << "signed out";

    // Signed out: a press clicks, signals and starts the sign-in.
    touch(*leaderboards());
    EXPECT_EQ(sounds, (std::vector<int>{game::kSoundClick, game::kSoundSignal}));
    EXPECT_EQ(platform.services_.sign_ins, 1);
    platform.services_.signed_in_ = true;
    platform.services_.available_ = true;
    step();
    EXPECT_EQ(achievements()->image_alpha, 1);
    touch(*achievements());
    EXPECT_EQ(sounds, std::vector<int>{game::kSoundClick});
    EXPECT_EQ(platform.services_.achievements_shown, 1);
    touch(*leaderboards());
    EXPECT_EQ(platform.services_.leaderboards_shown, 1);

    // Back to the safari page: gone, and their places take no press.
    const engine::DisplayPoint where = on(*leaderboards());
    turn(false);
    EXPECT_EQ(leaderboards(), nullptr);
    EXPECT_EQ(achievements(), nullptr);
    touch(where);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(platform.services_.leaderboards_shown, 1);
    EXPECT_EQ(platform.services_.sign_ins, 1);
    // On again, and closed from there: gone with the screen.
    turn(true);
    ASSERT_NE(leaderboards(), nullptr);
    input(engine::InputEvent::Kind::Back, engine::DisplayPoint{});
    step();
    EXPECT_EQ(screen(), nullptr);
    EXPECT_EQ(leaderboards(), nullptr);
    EXPECT_EQ(achievements(), nullptr);
    EXPECT_TRUE(world->all<game::o_social_parent>().empty()) << "the more panel stays closed";
}

}  // namespace
