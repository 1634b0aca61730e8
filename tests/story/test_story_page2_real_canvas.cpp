// Page 2 on the real canvas, with the real art: the dream bubble's shape is
// cut out of the page-two canvas (the software renderer takes it away through
// the CPU, the accelerated one with its own blend mode), both give the same
// page, and the canvas lost with the graphics context comes back with the
// same picture.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/sdl/sdl_canvas.h"
#include "game/menus/o_main_story.h"
#include "game/shared/o_story_buttons.h"
#include "game/story/o_bubble2.h"
#include "game/story/o_story.h"
#include "tests/loading/real_canvas_fixture.h"

namespace {

using engine::PixelImage;

// The page's frames, from the frame the arrow turned to it (frame 1).
constexpr int kThinking = 30;     // before the dream bubble
constexpr int kHalfGrown = 50;    // the bubble at half its size
constexpr int kInTheDream = 110;  // the bubble whole, the dream going on

class RealPage2 : public loading_test::RealCanvasFixture {
protected:
    void SetUp() override { tutorial = false; }

    // The standard title, the story opened and turned to page 2, run until
    // the page's frame `n` is the next to run.
    void before_page_frame(int n) {
        boot({1024, 768}, "r_select");
        while (!world->find<game::o_main_story>()) {
            ASSERT_LT(world->frame(), 30) << "never reached the title";
            frame();
        }
        frames(game::o_parent_tween::kEntranceFrames + 10);
        tap(*world->find<game::o_main_story>());
        frames(game::o_story_buttons::kEntranceFrames);
        for (game::o_story_buttons* a : world->all<game::o_story_buttons>())
            if (a->forward()) {
                tap(*a);
                break;
            }
        ASSERT_EQ(story().story, 2);
        frames(n - 2);
    }
    // The page's frame `n`: its picture, and the page-two canvas as it was drawn.
    void shoot(int n, bool lose_first = false) {
        ASSERT_NO_FATAL_FAILURE(before_page_frame(n));
        if (lose_first) real->lose_surfaces();
        real->capture_next_frame();
        frame();
        shot = real->picture();
        page = real->read_surface(story().story2_id());
    }
    game::o_story& story() const { return *world->find<game::o_story>(); }

    PixelImage shot, page;
};

// Where the page-two canvas may be see-through at a bubble scale: the bubble
// image's box about its anchor, in canvas pixels, a pixel wider each way.
struct Box {
    double x0, y0, x1, y1;
    bool holds(int x, int y) const { return x + 0.5 >= x0 && x + 0.5 <= x1 && y + 0.5 >= y0 && y + 0.5 <= y1; }
};

Box bubble_box(const engine::SpriteInfo& s, double scale) {
    const double cx = 467, cy = 343 - 84;
    return {cx - s.origin_x * scale - 1, cy - s.origin_y * scale - 1, cx + (s.width - s.origin_x) * scale + 1,
            cy + (s.height - s.origin_y) * scale + 1};
}

constexpr int kOpaque = 250;

struct HoleCase {
    const char* name;
    int page_frame;
    double scale;  // the dream bubble's, 0 before it
};

class SoftwareHole : public RealPage2, public ::testing::WithParamInterface<HoleCase> {};

TEST_P(SoftwareHole, TheCanvasIsSeeThroughOnlyInsideTheBubbleAtItsScale) {
    const HoleCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(shoot(c.page_frame));
    ASSERT_FALSE(real->accelerated());
    ASSERT_FALSE(real->subtract_uses_custom_blend()) << "the CPU path takes the shape away";
    const game::o_bubble2* bubble = world->find<game::o_bubble2>();
    ASSERT_EQ(bubble != nullptr, c.scale > 0);
    if (bubble) {
        ASSERT_NEAR(bubble->scale(), c.scale, 1e-9);
    }
    ASSERT_EQ(page.w, 800);
    ASSERT_EQ(page.h, 600);
    const Box box = bubble_box(world->sprite("s_story2_bubble"), c.scale);
    int clear = 0;
    for (int y = 0; y < page.h; ++y)
        for (int x = 0; x < page.w; ++x) {
            const auto p = page.at(x, y);
            // SDL's software blending leaves 253 where soft edges were drawn
            // over the opaque picture: nothing shows through that.
            if (p.a >= kOpaque) continue;
            ++clear;
            ASSERT_TRUE(c.scale > 0 && box.holds(x, y)) << "see-through outside the bubble at " << x << "," << y;
        }
    if (c.scale == 0) {
        EXPECT_EQ(clear, 0);
        return;
    }
    EXPECT_EQ(page.at(467, 259).a, 0) << "the bubble's middle is a hole";
    // Most of the bubble's box is hole: its shape fills it but for the corners.
    const double area = (box.x1 - box.x0) * (box.y1 - box.y0);
    EXPECT_GT(clear, area / 2);
    // The page on screen: through the hole the dream, elsewhere the page picture.
    const auto corner = shot.at(112 + 20, 84 + 20), canvas_corner = page.at(20, 20);
    EXPECT_LE(std::abs(corner.r - canvas_corner.r) + std::abs(corner.g - canvas_corner.g) +
                  std::abs(corner.b - canvas_corner.b),
              6)
        << "the canvas drawn at (x_value, 84)";
}

INSTANTIATE_TEST_SUITE_P(Story, SoftwareHole,
                         ::testing::Values(HoleCase{"BeforeTheBubble", kThinking, 0},
                                           HoleCase{"HalfGrown", kHalfGrown, 0.5},
                                           HoleCase{"Whole", kInTheDream, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

int apart(const PixelImage& a, const PixelImage& b, bool alpha_only) {
    int n = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            const auto p = a.at(x, y), q = b.at(x, y);
            const bool off = alpha_only ? std::abs(p.a - q.a) > 24
                                        : std::abs(p.r - q.r) > 24 || std::abs(p.g - q.g) > 24 ||
                                              std::abs(p.b - q.b) > 24;
            n += off;
        }
    return n;
}

TEST_F(RealPage2, BothRenderersCutTheSameHoleAndDrawTheSamePage) {
    ASSERT_NO_FATAL_FAILURE(shoot(kInTheDream));
    const PixelImage soft_shot = shot, soft_page = page;
    if (!open_window("page2")) GTEST_SKIP() << "no window: " << SDL_GetError();
    ASSERT_NO_FATAL_FAILURE(shoot(kInTheDream));
    if (!real->accelerated()) GTEST_SKIP() << "no accelerated renderer";
    ASSERT_TRUE(real->subtract_uses_custom_blend());
    ASSERT_EQ(page.w, soft_page.w);
    ASSERT_EQ(shot.w, soft_shot.w);
    ASSERT_EQ(shot.h, soft_shot.h);
    EXPECT_EQ(page.at(467, 259).a, 0);
    EXPECT_EQ(page.at(20, 20).a, 255);
    // The rasterisers may round a few pixels of the bubble's edge apart.
    EXPECT_LE(apart(page, soft_page, true), 200) << "the hole's shape";
    EXPECT_LE(apart(shot, soft_shot, false), shot.w * shot.h / 100) << "the page on screen";
}

TEST_F(RealPage2, TheCanvasLostInTheDreamComesBackWithTheSamePicture) {
    ASSERT_NO_FATAL_FAILURE(shoot(kInTheDream));
    const PixelImage kept = shot;
    const int before = story().story2_surface;
    ASSERT_NO_FATAL_FAILURE(shoot(kInTheDream, true));
    EXPECT_NE(story().story2_surface, before);
    int n = 0;
    for (int y = 0; y < shot.h; ++y)
        for (int x = 0; x < shot.w; ++x) n += !(shot.at(x, y) == kept.at(x, y));
    EXPECT_EQ(n, 0);
}

}  // namespace
