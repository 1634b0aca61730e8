// Subtractive blending: dst.rgb - src.rgb * src.a, dst.a - src.a. The software
// renderer has no such blend mode and takes the CPU path; an accelerated renderer
// (under X, when there is one) must cut the same shapes with its own blend mode.
#include <cmath>

#include "tests/gfx/gfx_fixture.h"

namespace {

using namespace gfx_test;
using engine::Blend;
using engine::SdlCanvas;

constexpr Pixel kClear{0, 0, 0, 0};

// The loading scene's iris: an opaque black mask with a white disc cut out of it.
void cut_iris(SdlCanvas& c, engine::SurfaceId mask, double x, double y, double r) {
    c.set_target(mask);
    c.clear_target(engine::kBlack, 1);
    c.set_blend(Blend::Subtract);
    c.set_color(engine::kWhite);
    c.set_alpha(1);
    c.fill_disc(x, y, r, 64);
    c.set_blend(Blend::Normal);
    c.reset_target();
}

// The story's hole: an image drawn subtractively into an opaque picture.
// 16 by 16: left half opaque white, right half transparent, one half-opaque red column.
engine::SpriteInfo hole_sprite(const AssetDir& a) {
    return a.sprite("s_hole", 1, 16, 16, 8, 8, [](int x, int) {
        if (x == 12) return Pixel{255, 0, 0, 128};
        return x < 8 ? kOpaqueWhite : Pixel{255, 255, 255, 0};
    });
}

void cut_hole(SdlCanvas& c, engine::SurfaceId pic, const engine::SpriteInfo& s, double scale) {
    c.set_target(pic);
    c.clear_target(engine::Rgb{0, 0, 255}, 1);
    c.set_blend(Blend::Subtract);
    c.draw_sprite_ext(s, 0, 20, 20, scale, scale, 0, engine::kWhite, 1);
    c.set_blend(Blend::Normal);
    c.reset_target();
}

class SubtractTest : public CanvasTest {
protected:
    void SetUp() override { make_canvas(64, 64); }
};

TEST_F(SubtractTest, SoftwareRendererTakesTheCpuPath) {
    EXPECT_FALSE(canvas->accelerated());
    EXPECT_FALSE(canvas->subtract_uses_custom_blend());
}

TEST_F(SubtractTest, WhiteDiscCutsAClearHoleInOpaqueBlack) {
    const engine::SurfaceId mask = canvas->create_surface(64, 64);
    frame([&](SdlCanvas& c) { cut_iris(c, mask, 32, 30, 12); });
    const auto img = canvas->read_surface(mask);
    int clear = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const double d = std::hypot(x + 0.5 - 32, y + 0.5 - 30);
            if (d < 10) {  // the software rasteriser ends edges a pixel early
                EXPECT_PIXEL(img, x, y, kClear);
            } else if (d > 13) {
                EXPECT_PIXEL(img, x, y, kOpaqueBlack);
            }
            clear += img.at(x, y).a == 0;
        }
    EXPECT_NEAR(clear, 3.14159 * 12 * 12, 30);
}

TEST_F(SubtractTest, MaskDrawnOverTheWorldShowsItThroughTheHole) {
    const engine::SurfaceId mask = canvas->create_surface(64, 64);
    const auto img = frame([&](SdlCanvas& c) {
        c.set_color(engine::Rgb{0, 255, 0});
        c.fill_rect(0, 0, 63, 63);
        cut_iris(c, mask, 32, 32, 10);
        c.draw_surface(mask, 0, 0);
    });
    EXPECT_PIXEL(img, 32, 32, kGreen);
    EXPECT_PIXEL(img, 38, 32, kGreen);
    EXPECT_PIXEL(img, 32, 45, kOpaqueBlack);
    EXPECT_PIXEL(img, 2, 2, kOpaqueBlack);
}

TEST_F(SubtractTest, ImageCutsItsOwnShapeAndTakesPartialAlpha) {
    const auto s = hole_sprite(assets);
    const engine::SurfaceId pic = canvas->create_surface(40, 40);
    frame([&](SdlCanvas& c) { cut_hole(c, pic, s, 1); });
    const auto img = canvas->read_surface(pic);
    // The sprite covers 12..27 by 12..27; its opaque half 12..19 is cut out.
    EXPECT_PIXEL(img, 12, 12, kClear);
    EXPECT_PIXEL(img, 19, 27, kClear);
    EXPECT_PIXEL(img, 21, 20, kBlue);  // the transparent half leaves the picture alone
    EXPECT_PIXEL(img, 11, 20, kBlue);
    EXPECT_PIXEL(img, 20, 28, kBlue);
    // Half-opaque red: red takes 255 * 0.5 from 0, alpha takes 128 from 255.
    EXPECT_PIXEL(img, 24, 20, (Pixel{0, 0, 255, 127}));
}

TEST_F(SubtractTest, OnTheOutputTheColourIsReducedByTheWeightedSource) {
    const auto img = frame([&](SdlCanvas& c) {
        c.set_color(engine::Rgb{200, 200, 200});
        c.fill_rect(0, 0, 63, 63);
        c.set_blend(Blend::Subtract);
        c.set_color(engine::Rgb{50, 100, 250});
        c.fill_rect(0, 0, 9, 9);
        c.set_alpha(0.5);
        c.fill_triangle(20, 0, 40, 0, 20, 20);
        c.set_blend(Blend::Normal);
    });
    EXPECT_PIXEL(img, 5, 5, (Pixel{150, 100, 0, 255}));
    EXPECT_PIXEL(img, 22, 2, (Pixel{175, 150, 75, 255}));
    EXPECT_PIXEL(img, 15, 5, (Pixel{200, 200, 200, 255}));
}

TEST_F(SubtractTest, CutOutsideTheSceneTouchesNothing) {
    make_canvas(200, 100);
    canvas->set_scene_size(100, 100);  // bars of 50
    const auto img = frame([&](SdlCanvas& c) {
        c.set_blend(Blend::Subtract);
        c.set_color(engine::kWhite);
        c.fill_disc(-100, 50, 20, 16);  // far off the scene
        c.fill_disc(0, 50, 10, 16);     // across its left edge
        c.set_blend(Blend::Normal);
        c.set_color(engine::Rgb{0, 255, 0});
        c.fill_rect(20, 0, 30, 10);
    });
    EXPECT_PIXEL(img, 45, 50, kOpaqueBlack);  // the bar keeps its alpha too
    EXPECT_PIXEL(img, 75, 5, kGreen);
}

class AcceleratedSubtractTest : public AcceleratedCanvasTest {
protected:
    void SetUp() override {
        AcceleratedCanvasTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(canvas_->subtract_uses_custom_blend())
            << "an accelerated renderer without a subtractive blend mode";
    }

    // Draws with the renderer's blend mode, then with the CPU path, and compares.
    void expect_same_both_ways(const std::function<void(SdlCanvas&, engine::SurfaceId)>& draw, int w,
                               int h) {
        engine::PixelImage result[2];
        for (int fallback = 0; fallback < 2; ++fallback) {
            canvas_->force_subtract_fallback(fallback == 1);
            const engine::SurfaceId surf = canvas_->create_surface(w, h);
            ASSERT_NE(surf, 0u);
            canvas_->begin_frame();
            draw(*canvas_, surf);
            canvas_->end_frame();
            result[fallback] = canvas_->read_surface(surf);
            canvas_->free_surface(surf);
        }
        canvas_->force_subtract_fallback(false);
        ASSERT_EQ(result[0].w, w);
        ASSERT_EQ(result[1].w, w);
        int differ = 0, cut = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                differ += !near(result[0].at(x, y), result[1].at(x, y), 2);
                cut += result[0].at(x, y).a < 255;
            }
        EXPECT_EQ(differ, 0);
        EXPECT_GT(cut, 0) << "nothing was cut";
    }

};

TEST_F(AcceleratedSubtractTest, IrisIsTheSameOnBothPaths) {
    expect_same_both_ways([](SdlCanvas& c, engine::SurfaceId mask) { cut_iris(c, mask, 30, 33, 17); }, 64,
                          64);
}

TEST_F(AcceleratedSubtractTest, ImageHoleIsTheSameOnBothPaths) {
    const auto s = hole_sprite(assets_);
    for (const double scale : {1.0, 1.5})
        expect_same_both_ways(
            [&](SdlCanvas& c, engine::SurfaceId pic) { cut_hole(c, pic, s, scale); }, 40, 40);
}

}  // namespace
