// What the story draws and how page 1 moves: the darkened title, the frame
// and each page's picture under its actors, the eye's blink and its gap, the
// paper's sway with the penguin over it, and the page-two canvas lost with
// the graphics context.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/shared/sc_draw_rectangle_width.h"
#include "game/story/o_eye.h"
#include "game/story/o_paper.h"
#include "tests/story/story_fixture.h"

namespace {

using testing_support::DrawLog;
using testing_support::StoryFixture;

constexpr engine::Size kStandard{1024, 768}, kWide{1365, 768};

std::string layout_name(engine::Size d) { return d.w == kWide.w ? "Wide" : "Standard"; }

// --- the thick outline ---

struct Outline {
    const char* name;
    double x1, y1, x2, y2, w;
};

class ThickOutline : public ::testing::TestWithParam<Outline> {};

TEST_P(ThickOutline, FourLinesOfTheWidthWithTheHorizontalOnesPastTheCorners) {
    const Outline& o = GetParam();
    DrawLog c;
    c.set_color({1, 2, 3});
    game::sc_draw_rectangle_width(c, o.x1, o.y1, o.x2, o.y2, o.w);
    const auto rects = c.shapes("rect");
    ASSERT_EQ(rects.size(), 4u);
    const double h = o.w / 2;
    struct Want {
        const char* line;
        double x1, y1, x2, y2;
    };
    const Want want[] = {
        {"top", o.x1 - 3, o.y1 - h, o.x2 + 2, o.y1 + h},
        {"right", o.x2 - h, o.y1, o.x2 + h, o.y2},
        {"left", o.x1 - h, o.y1, o.x1 + h, o.y2},
        {"bottom", o.x1 - 3, o.y2 - h, o.x2 + 2, o.y2 + h},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(want[i].line);
        EXPECT_DOUBLE_EQ(rects[i].x, want[i].x1);
        EXPECT_DOUBLE_EQ(rects[i].y, want[i].y1);
        EXPECT_DOUBLE_EQ(rects[i].x2, want[i].x2);
        EXPECT_DOUBLE_EQ(rects[i].y2, want[i].y2);
        EXPECT_EQ(rects[i].color, (engine::Rgb{1, 2, 3})) << "in the current colour";
    }
}

INSTANTIATE_TEST_SUITE_P(Shared, ThickOutline,
                         ::testing::Values(Outline{"StoryFrame", 109, 81, 914, 685.5, 5},
                                           Outline{"ThinOddWidth", 10, 20, 30, 40, 3}),
                         [](const auto& p) { return std::string(p.param.name); });

// --- the driver's drawing ---

struct PageDrawing {
    engine::Size display;
    int page;
};

class StoryDrawing : public StoryFixture, public ::testing::WithParamInterface<PageDrawing> {};

TEST_P(StoryDrawing, TheDarkenedTitleTheFrameAndThePagePictureUnderItsActorsAndButtons) {
    const PageDrawing& p = GetParam();
    ASSERT_NO_FATAL_FAILURE(open_story(p.display));
    settle();
    to_page(p.page);
    frame();
    const double xv = x_value();
    const double width = world->scene_width(), height = world->scene_height();

    const auto rects = canvas.shapes("rect");
    ASSERT_GE(rects.size(), 5u);
    // The first thing the story draws: black over the whole scene at 0.9.
    const int cover = [&] {
        for (std::size_t i = 0; i < canvas.ops.size(); ++i) {
            const DrawLog::Op& o = canvas.ops[i];
            if (o.what == "rect" && o.x == 0 && o.y == 0 && o.x2 == width && o.y2 == height)
                return static_cast<int>(i);
        }
        return -1;
    }();
    ASSERT_GE(cover, 0);
    const DrawLog::Op& black = canvas.ops[static_cast<std::size_t>(cover)];
    EXPECT_EQ(black.color, engine::kBlack);
    EXPECT_DOUBLE_EQ(black.alpha, 0.9);
    EXPECT_GT(canvas.index_of("bck_title"), -1);
    EXPECT_LT(canvas.index_of("bck_title"), cover) << "the title lies under the cover";

    // The frame: the next four rectangles, around the picture.
    const double left = xv - (p.display.w == kWide.w ? 3.5 : 3);
    const double x1[] = {left - 3, xv + 800 + 2 - 2.5, left - 2.5, left - 3};
    const double y1[] = {81 - 2.5, 81, 81, 84 + 600 + 1.5 - 2.5};
    for (std::size_t i = 0; i < 4; ++i) {
        const DrawLog::Op& r = canvas.ops[static_cast<std::size_t>(cover) + 1 + i];
        SCOPED_TRACE("frame line " + std::to_string(i));
        ASSERT_EQ(r.what, "rect");
        EXPECT_EQ(r.color, (engine::Rgb{255, 211, 138}));
        EXPECT_DOUBLE_EQ(r.alpha, 1);
        EXPECT_DOUBLE_EQ(r.x, x1[i]);
        EXPECT_DOUBLE_EQ(r.y, y1[i]);
    }

    // The page's own picture at the page area's corner, over the frame; page 2's
    // goes onto the page-two canvas at its corner, which is drawn there.
    const std::string picture = "bck_story" + std::to_string(p.page);
    const auto drawn = canvas.named(picture);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_DOUBLE_EQ(drawn[0].x, p.page == 2 ? 0 : xv);
    EXPECT_DOUBLE_EQ(drawn[0].y, p.page == 2 ? 0 : 84);
    EXPECT_DOUBLE_EQ(drawn[0].alpha, 1);
    EXPECT_GT(canvas.index_of(picture), cover + 4);
    for (int other = 1; other <= 4; ++other)
        if (other != p.page) {
            EXPECT_TRUE(canvas.named("bck_story" + std::to_string(other)).empty()) << other;
        }

    // Actors over the picture, the buttons over everything.
    const int exit_at = canvas.index_of("s_story_exit");
    EXPECT_GT(exit_at, canvas.index_of(picture));
    for (std::size_t i = 0; i < canvas.ops.size(); ++i)
        if (canvas.ops[i].name == "s_main_arrow") {
            EXPECT_GT(static_cast<int>(i), canvas.index_of(picture));
        }
    if (p.page == 1) {
        EXPECT_GT(canvas.index_of("s_story1_paper"), canvas.index_of(picture));
        EXPECT_LT(canvas.index_of("s_story1_paper"), exit_at);
    }
}

INSTANTIATE_TEST_SUITE_P(Story, StoryDrawing,
                         ::testing::Values(PageDrawing{kStandard, 1}, PageDrawing{kStandard, 2},
                                           PageDrawing{kStandard, 3}, PageDrawing{kStandard, 4},
                                           PageDrawing{kWide, 1}, PageDrawing{kWide, 4}),
                         [](const auto& p) { return layout_name(p.param.display) + "Page" + std::to_string(p.param.page); });

// --- the eye ---

// What the eye shows in a frame: its image, or -1 when it is not seen.
int eye_seen(const DrawLog& c) {
    for (const DrawLog::Op& o : c.named("s_story1_eye"))
        if (o.alpha > 0) return o.frame;
    return -1;
}

TEST_F(StoryFixture, TheEyeOpensClosesAndIsGoneForOneHundredAndTwentyFramesBetweenBlinks) {
    ASSERT_NO_FATAL_FAILURE(open_story());
    // Runs of what the eye shows, from the frame it opens: it has stepped once
    // in the frame it was made, as it steps once in the frame it comes back.
    struct Run {
        int image;
        int frames;
    };
    const std::vector<Run> blink = {{0, 5}, {1, 6}, {2, 6}, {3, 6}, {1, 1}, {0, 6}, {-1, 120}};
    std::vector<int> want;
    for (int cycle = 0; cycle < 2; ++cycle)
        for (const Run& r : blink) want.insert(want.end(), static_cast<std::size_t>(r.frames), r.image);
    std::vector<int> seen{eye_seen(canvas)};
    while (seen.size() < want.size() + 1) {
        frame();
        seen.push_back(eye_seen(canvas));
    }
    for (std::size_t f = 0; f < want.size(); ++f) EXPECT_EQ(seen[f], want[f]) << "frame " << f << " of the story";
    EXPECT_EQ(seen.back(), 0) << "the third blink begins";
    EXPECT_DOUBLE_EQ(world->find<game::o_eye>()->x, x_value() + 259.5);
}

// --- the paper ---

class PaperSway : public StoryFixture, public ::testing::WithParamInterface<engine::Size> {};

TEST_P(PaperSway, ItSwaysBetweenZeroAndTwoDegreesTwentyFiveFramesEachWayWithThePenguinOverIt) {
    ASSERT_NO_FATAL_FAILURE(open_story(GetParam()));
    const double xv = x_value();
    std::vector<double> angles(51);
    // The frame the story opened is its first step.
    for (int f = 1; f <= 120; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const int in_cycle = f % 50;
        const double want = in_cycle <= 25 ? 0.08 * in_cycle : 0.08 * (50 - in_cycle);
        const game::o_paper& p = *world->find<game::o_paper>();
        EXPECT_NEAR(p.image_angle, want, 1e-9);
        const auto drawn = canvas.named("s_story1_paper");
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_NEAR(drawn[0].angle, want, 1e-9);
        EXPECT_DOUBLE_EQ(drawn[0].x, xv + 394);
        EXPECT_DOUBLE_EQ(drawn[0].y, 559);
        // The reading penguin, drawn right after the paper, unturned.
        const int paper_at = canvas.index_of("s_story1_paper");
        ASSERT_EQ(canvas.index_of("s_story1_penguin"), paper_at + 1);
        const DrawLog::Op& penguin = canvas.ops[static_cast<std::size_t>(paper_at) + 1];
        EXPECT_DOUBLE_EQ(penguin.x, xv + 223);
        EXPECT_DOUBLE_EQ(penguin.y, 684);
        EXPECT_DOUBLE_EQ(penguin.angle, 0);
        // At the top it turns down, at the bottom up.
        if (in_cycle == 25) {
            EXPECT_EQ(p.rotate, 1);
        }
        if (in_cycle == 0) {
            EXPECT_EQ(p.rotate, -1);
        }
        EXPECT_GE(p.image_angle, 0);
        EXPECT_LE(p.image_angle, 2);
        // Down through the very angles it went up through, cycle after
        // cycle: the turned paper is the same picture each time round.
        if (f <= 50) {
            angles[static_cast<std::size_t>(f)] = p.image_angle;
        } else {
            EXPECT_EQ(p.image_angle, angles[static_cast<std::size_t>(in_cycle == 0 ? 50 : in_cycle)]);
        }
        if (f > 25 && f <= 50) {
            EXPECT_EQ(p.image_angle, angles[static_cast<std::size_t>(50 - in_cycle)]);
        }
        frame();
    }
}

INSTANTIATE_TEST_SUITE_P(Story, PaperSway, ::testing::Values(kStandard, kWide),
                         [](const auto& p) { return layout_name(p.param); });

// --- the page-two canvas ---

TEST_F(StoryFixture, ThePageTwoCanvasLostOnPageTwoIsMadeAgainInTheNextFrame) {
    ASSERT_NO_FATAL_FAILURE(open_story());
    settle();
    to_page(2);
    const int first = story()->story2_surface;
    EXPECT_EQ(surfaces.created, 1) << "the opening's canvas serves page 2";
    EXPECT_TRUE(surfaces.surface_exists(story()->story2_id()));

    surfaces.lose_surfaces();
    frame();
    EXPECT_NE(story()->story2_surface, first);
    EXPECT_TRUE(surfaces.surface_exists(story()->story2_id()));
    EXPECT_EQ(surfaces.sizes.back(), (std::pair<int, int>{800, 600}));
    EXPECT_EQ(surfaces.live.size(), 1u);
    frames(5);
    EXPECT_EQ(surfaces.created, 2) << "made once, not every frame";
}

TEST_F(StoryFixture, PageThreeReleasesThePageTwoCanvasAndPageTwoMakesItWhenItIsMissing) {
    ASSERT_NO_FATAL_FAILURE(open_story());
    settle();
    // Lost on page 1, where nothing asks for it: made on the way into page 2.
    surfaces.lose_surfaces();
    frames(3);
    EXPECT_EQ(surfaces.created, 1);
    to_page(2);
    EXPECT_EQ(surfaces.created, 2);
    EXPECT_TRUE(surfaces.surface_exists(story()->story2_id()));

    to_page(3);
    EXPECT_TRUE(surfaces.live.empty());
    EXPECT_EQ(story()->story2_surface, 0);
    to_page(2);
    EXPECT_EQ(surfaces.live.size(), 1u);
    EXPECT_TRUE(surfaces.surface_exists(story()->story2_id()));
}

}  // namespace
