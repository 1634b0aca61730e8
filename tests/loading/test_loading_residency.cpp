// With the real art and the real canvas: the loading scene makes the world
// and the glyphs of the run's texts resident a little at a time, so that
// nothing decodes or rasterises from the tap through the world's first frames; the software renderer draws the iris's opening
// without a mask, in the shape the accelerated renderer cuts out of its mask,
// and that mask, lost with the graphics context in the middle of the launch,
// comes back with the same picture.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/sdl/sdl_canvas.h"
#include "game/loading/loading_scenes.h"
#include "game/tutorial/o_tutorial.h"
#include "tests/loading/real_canvas_fixture.h"

namespace {

using engine::GfxStats;
using engine::PixelImage;

class RealLoading : public loading_test::RealCanvasFixture {
protected:
    GfxStats stats() const { return real->stats(); }

    // Straight into the standard loading scene, run up to a tap in frame 179
    // and `after` frames more.
    void launched(int after) {
        boot({1024, 768}, "r_loading");
        while (!who()) frame();
        scene_frame = 0;
        tap_in_frame(179);
        to_frame(179 + after);
    }
};

struct Trip {
    const char* name;
    int creature;
    bool wide;
    const char* world;
};

class LoadingResidency : public RealLoading, public ::testing::WithParamInterface<Trip> {};

TEST_P(LoadingResidency, TheLoadingDecodesAnImageAFrameAndNothingDecodesFromTheTapThroughTheWorldsStart) {
    const Trip& t = GetParam();
    ASSERT_NO_FATAL_FAILURE(through_title(t.creature, t.wide));
    // Each frame of the loading scene decodes at most one image. The layers
    // the panel shows came with the curtain, so their warm-ups find them
    // resident; the ground's takes the coin.
    for (int f = 1; f <= 178; ++f) {
        const GfxStats before = stats();
        frame();
        const std::uint64_t decoded = stats().image_decodes - before.image_decodes;
        if (f == 5) {
            EXPECT_EQ(decoded, 1u) << "the coin";
        } else if (f == 55 || f == 105) {
            EXPECT_EQ(decoded, 0u) << "frame " << f << ": a layer made resident by the curtain";
        } else {
            EXPECT_LE(decoded, 1u) << "frame " << f;
        }
    }
    const GfxStats at_tap = stats();
    const std::uint64_t texts_at_tap = real->text_texture_creations();
    tap_in_frame(179);
    while (world->scene_name() != t.world) {
        ASSERT_LT(scene_frame, 179 + 70) << "the world never started";
        frame();
    }
    frames(30);  // the world's first half second: the run under way
    EXPECT_EQ(stats().image_decodes, at_tap.image_decodes);
    EXPECT_EQ(stats().texture_creations, at_tap.texture_creations);
    // The run's score, count and words were made into glyphs over the loading
    // scene: the world's start makes none.
    EXPECT_EQ(real->text_texture_creations(), texts_at_tap);
}

INSTANTIATE_TEST_SUITE_P(Trips, LoadingResidency,
                         ::testing::Values(Trip{"penguin_standard", 0, false, "r_penguin"},
                                           Trip{"ostrich_wide", 1, true, "r_ostrich_iphone"},
                                           Trip{"kiwi_standard", 2, false, "r_kiwi"},
                                           Trip{"fish_wide", 3, true, "r_sea_iphone"}),
                         [](const auto& p) { return std::string(p.param.name); });

// The play curtain makes the loading scene's first images resident, one a
// frame under its sweep, and its flush lets go of the title's alone; the
// panel's texts are made as it opens. The first frame of the loading scene,
// the whole panel fading in, then makes no texture.
class LoadingFirstFrame : public RealLoading, public ::testing::WithParamInterface<Trip> {};

TEST_P(LoadingFirstFrame, MakesNoTextureAfterTheCurtainMadeItsImagesAndLetGoOfTheTitles) {
    const Trip& t = GetParam();
    real_tutorial = true;
    ASSERT_NO_FATAL_FAILURE(through_title(t.creature, t.wide));
    ASSERT_NE(world->find<game::o_tutorial>(), nullptr) << "the panel opens with the scene";
    for (const engine::SpriteInfo* s : game::loading_first_images(*world, t.creature))
        EXPECT_TRUE(real->holds(*s)) << s->name << " made resident under the curtain";
    EXPECT_FALSE(real->holds(world->sprite("bck_title"))) << "the title's own images are let go";

    const GfxStats before = stats();
    const std::uint64_t texts_before = real->text_texture_creations();
    frame();
    EXPECT_EQ(stats().texture_creations, before.texture_creations);
    EXPECT_EQ(stats().image_decodes, before.image_decodes);
    EXPECT_EQ(real->text_texture_creations(), texts_before);
}

INSTANTIATE_TEST_SUITE_P(Trips, LoadingFirstFrame,
                         ::testing::Values(Trip{"penguin_standard", 0, false, "r_penguin"},
                                           Trip{"ostrich_wide", 1, true, "r_ostrich_iphone"},
                                           Trip{"kiwi_standard", 2, false, "r_kiwi"},
                                           Trip{"fish_wide", 3, true, "r_sea_iphone"}),
                         [](const auto& p) { return std::string(p.param.name); });

int differing(const PixelImage& a, const PixelImage& b) {
    int n = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) n += !(a.at(x, y) == b.at(x, y));
    return n;
}

// The opening shows the world around the creature; black hides the rest.
void expect_opening(const PixelImage& shot) {
    ASSERT_EQ(shot.w, 1024);
    const auto far = shot.at(1000, 20);
    EXPECT_EQ(far.r + far.g + far.b, 0) << "outside the opening";
    const auto near = shot.at(216, 560);
    EXPECT_GT(near.r + near.g + near.b, 0) << "inside the opening";
}

TEST_F(RealLoading, TheSoftwareRendererOpensWithoutAMaskSoALostContextChangesNothing) {
    launched(19);
    frame();
    const PixelImage kept = real->picture();
    expect_opening(kept);
    EXPECT_EQ(who()->mask, 0) << "no scene-sized mask where subtraction goes through the CPU";

    launched(19);
    real->lose_surfaces();
    frame();
    EXPECT_EQ(differing(real->picture(), kept), 0);
}

// The accelerated renderer cuts the opening out of its mask with its own blend
// mode; the software renderer draws black around it: the same picture on
// both, and the mask, lost with the context, comes back with the same picture.
class BothRenderers : public RealLoading {
protected:
    // The picture of the launch's frame `after`, read back from the window.
    // With `lose_first`, the context loses every surface just before it.
    PixelImage window_shot(int after, bool lose_first) {
        launched(after - 1);
        mask_before = who()->mask;
        if (lose_first) real->lose_surfaces();
        real->capture_next_frame();
        frame();
        return real->picture();
    }
    int mask_before = 0;
};

TEST_F(BothRenderers, DrawTheSameOpeningAndTheMaskComesBackAfterALoss) {
    constexpr int kAfter = 10;
    launched(kAfter);
    ASSERT_FALSE(real->accelerated());
    const PixelImage soft = real->picture();
    const double cx = who()->x, cy = who()->y, r = who()->range;
    ASSERT_EQ(soft.w, 1024);

    if (!open_window("loading")) GTEST_SKIP() << "no window: " << SDL_GetError();
    const PixelImage gpu = window_shot(kAfter, false);
    if (!real->accelerated()) GTEST_SKIP() << "no accelerated renderer";
    ASSERT_TRUE(real->subtract_uses_custom_blend());
    ASSERT_EQ(gpu.w, soft.w);
    ASSERT_EQ(gpu.h, soft.h);
    ASSERT_DOUBLE_EQ(who()->range, r);
    expect_opening(gpu);

    int open_soft = 0, open_gpu = 0, apart = 0, inside = 0;
    for (int y = 0; y < soft.h; ++y)
        for (int x = 0; x < soft.w; ++x) {
            const auto a = soft.at(x, y), b = gpu.at(x, y);
            open_soft += a.r + a.g + a.b > 0;
            open_gpu += b.r + b.g + b.b > 0;
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            // Within two pixels of the edge the rasterisers may round apart.
            if (std::abs(d - r) <= 2) continue;
            if (d > r) {
                ASSERT_EQ(a.r + a.g + a.b, 0) << "software, at " << x << "," << y;
                ASSERT_EQ(b.r + b.g + b.b, 0) << "accelerated, at " << x << "," << y;
                continue;
            }
            // Inside, the world behind, as each renderer draws it.
            ++inside;
            apart += std::abs(a.r - b.r) > 24 || std::abs(a.g - b.g) > 24 || std::abs(a.b - b.b) > 24;
        }
    EXPECT_GT(inside, 0);
    EXPECT_LE(apart, inside / 50) << "the world inside the opening looks alike";
    EXPECT_NEAR(open_soft, open_gpu, 2 * 3.15 * r * 2 + apart);

    ASSERT_NE(who()->mask, 0);
    const PixelImage again = window_shot(kAfter, true);
    EXPECT_NE(who()->mask, mask_before) << "the lost mask is made again";
    EXPECT_NE(who()->mask, 0);
    EXPECT_EQ(differing(again, gpu), 0);
}

}  // namespace
