// Where scene pixels land: fitted into the output with bars, shifted by the view in
// the world pass only, and unshifted, unfitted inside an off-screen surface.
#include "tests/gfx/gfx_fixture.h"

namespace {

using namespace gfx_test;
using engine::SdlCanvas;

// Adds nothing to CanvasTest but a name. Each test picks its own output size before it draws,
// because that size against the scene's decides the scale and the bars; probes of the frame's
// picture are in output pixels, not scene pixels.
class ViewTest : public CanvasTest {};

// The smaller of the two ratios wins: 1920 / 1024 is 1.875 and 1080 / 768 is 1.40625, so the scene
// becomes 1440 wide and leaves 480 columns to share between the two bars.
TEST_F(ViewTest, StandardSceneInAWideOutputIsLetterboxed) {
    make_canvas(1920, 1080);
    canvas->set_scene_size(1024, 768);  // scale 1.40625, bars of 240 on either side
    const auto red = assets.solid("s_red", 8, 8, 0, 0, kRed);
    const auto img = frame([&](SdlCanvas& c) {
        c.set_color(engine::kWhite);
        c.fill_rect(-200, 0, 1023, 767);  // reaches far into the left bar
        c.fill_disc(1100, 300, 120, 32);  // and into the right one
        c.draw_sprite(red, 0, 100, 100);
    });
    // Columns 100 and 239 are about scene x -100 and -1, both covered by the white rectangle, so
    // black here shows that drawing is cut at the scene's edge.
    EXPECT_PIXEL(img, 239, 540, kOpaqueBlack);
    EXPECT_PIXEL(img, 100, 540, kOpaqueBlack);
    EXPECT_PIXEL(img, 0, 0, kOpaqueBlack);
    EXPECT_PIXEL(img, 240, 540, kOpaqueWhite);
    // The rectangle's far corner is inclusive: scene column 1023 ends at 1024, which is output 240
    // + 1440 = 1680, so 1679 is the last white column.
    EXPECT_PIXEL(img, 1679, 540, kOpaqueWhite);
    EXPECT_PIXEL(img, 1680, 300, kOpaqueBlack);
    // Output (1700, 300) is about scene (1038, 213), some 107 from the disc's centre and so within
    // its radius of 120: only the cut at the bar keeps it black.
    EXPECT_PIXEL(img, 1700, 300, kOpaqueBlack);
    EXPECT_PIXEL(img, 1919, 1079, kOpaqueBlack);
    // The sprite at scene (100, 100), 8 pixels wide: output 380.6 to 391.9.
    EXPECT_PIXEL(img, 382, 142, kRed);
    EXPECT_PIXEL(img, 390, 150, kRed);
    // Just outside the sprite on either side, where the white rectangle drawn before it must still
    // show.
    EXPECT_PIXEL(img, 378, 146, kOpaqueWhite);
    EXPECT_PIXEL(img, 393, 146, kOpaqueWhite);
}

// Here the width limits the scale: 300 / 150 is 2 while 400 / 100 is 4. Clearing the output must
// colour the scene's rows 100 to 299 only and leave the bars black.
TEST_F(ViewTest, TallOutputGetsBarsAboveAndBelow) {
    make_canvas(300, 400);
    canvas->set_scene_size(150, 100);  // scale 2, 200 high, bars of 100
    const auto img = frame([&](SdlCanvas& c) { c.clear_target(engine::Rgb{0, 0, 255}, 1); });
    EXPECT_PIXEL(img, 150, 99, kOpaqueBlack);
    EXPECT_PIXEL(img, 150, 100, kBlue);
    EXPECT_PIXEL(img, 0, 299, kBlue);
    EXPECT_PIXEL(img, 299, 300, kOpaqueBlack);
}

TEST_F(ViewTest, ViewOffsetShiftsTheWorldPassOnly) {
    make_canvas(200, 100);
    const auto red = assets.solid("s_red", 4, 4, 0, 0, kRed);
    const auto green = assets.solid("s_green", 4, 4, 0, 0, kGreen);
    const auto img = frame([&](SdlCanvas& c) {
        c.set_view_offset(100, 50);  // world pass
        c.draw_sprite(red, 0, 150, 80);
        c.set_view_offset(0, 0);  // screen pass
        c.draw_sprite(green, 0, 150, 80);
    });
    // The offset is subtracted: 150 - 100 and 80 - 50 put the red sprite at (50, 30), while the
    // green one stays at (150, 80).
    EXPECT_PIXEL(img, 51, 31, kRed);
    EXPECT_PIXEL(img, 151, 81, kGreen);
    // Neither sprite reaches here; a green one shifted by the view's y alone would.
    EXPECT_PIXEL(img, 151, 31, kOpaqueBlack);
}

TEST_F(ViewTest, SurfaceIsDrawnInItsOwnPixelsAndPlacedInTheScene) {
    make_canvas(200, 200);
    canvas->set_scene_size(100, 100);  // scale 2
    const auto red = assets.solid("s_red", 4, 4, 0, 0, kRed);
    const engine::SurfaceId surf = canvas->create_surface(20, 10);
    ASSERT_NE(surf, 0u);
    const auto img = frame([&](SdlCanvas& c) {
        c.set_view_offset(30, 30);  // ignored inside the surface...
        c.set_target(surf);
        c.clear_target(engine::Rgb{0, 255, 0}, 1);
        // Were the view applied here, the sprite would land at (-28, -27), wholly off the surface,
        // and the red probes below would fail.
        c.draw_sprite(red, 0, 2, 3);
        c.reset_target();
        c.set_view_offset(0, 0);
        c.draw_surface(surf, 10, 20);  // ...and the surface is 20 by 10 scene pixels
    });
    // Read back at 20 by 10 although the output scale is 2: the scale applies when the surface is
    // placed, not to what is drawn into it.
    const auto inside = canvas->read_surface(surf);
    ASSERT_EQ(inside.w, 20);
    ASSERT_EQ(inside.h, 10);
    EXPECT_PIXEL(inside, 2, 3, kRed);
    EXPECT_PIXEL(inside, 5, 6, kRed);
    EXPECT_PIXEL(inside, 6, 3, kGreen);
    EXPECT_PIXEL(inside, 1, 3, kGreen);
    // On the output: scene (10, 20) is output (20, 40), 40 by 20.
    EXPECT_PIXEL(img, 21, 41, kGreen);
    EXPECT_PIXEL(img, 58, 58, kGreen);
    EXPECT_PIXEL(img, 19, 41, kOpaqueBlack);
    EXPECT_PIXEL(img, 21, 61, kOpaqueBlack);
    // Surface (3, 4) placed at (10, 20) is scene (13, 24), doubled to output (26, 48).
    EXPECT_PIXEL(img, 26, 48, kRed);  // surface (3, 4)
}

TEST_F(ViewTest, SurfaceTransparencyShowsWhatIsBehind) {
    make_canvas(40, 40);
    const engine::SurfaceId surf = canvas->create_surface(40, 40);
    const auto img = frame([&](SdlCanvas& c) {
        c.set_color(engine::Rgb{0, 0, 255});
        c.fill_rect(0, 0, 39, 39);
        c.set_target(surf);  // a new surface starts transparent
        c.set_color(engine::kWhite);
        c.fill_rect(0, 0, 9, 9);
        c.reset_target();
        c.draw_surface(surf, 0, 0);
    });
    EXPECT_PIXEL(img, 5, 5, kOpaqueWhite);
    // Outside the white square the surface was never drawn on, so the blue beneath has to come
    // through unchanged.
    EXPECT_PIXEL(img, 20, 20, kBlue);
}

TEST_F(ViewTest, ShapesFollowTheirCorners) {
    make_canvas(64, 64);
    const auto img = frame([&](SdlCanvas& c) {
        c.set_color(engine::Rgb{255, 0, 0});
        c.fill_rect(12, 8, 2, 4);  // corners in any order, both inside
        c.set_color(engine::Rgb{0, 255, 0});
        c.fill_triangle(30, 2, 60, 2, 30, 32);
        c.set_color(engine::Rgb{0, 0, 255});
        c.fill_disc(16, 48, 10, 48);
    });
    // Measures the red rectangle alone: in a copy of the picture, pixels with green or blue in
    // them are blacked out, so the triangle and the disc do not widen the box. The picture itself
    // stays whole for the probes after it.
    const Box rect = lit_box([&] {
        engine::PixelImage part = img;
        for (auto& p : part.pixels)
            if (p.g > 40 || p.b > 40) p = kOpaqueBlack;
        return part;
    }());
    EXPECT_EQ(rect.x0, 2);
    EXPECT_EQ(rect.y0, 4);
    // The box's far edges are exclusive while the rectangle's corners are inclusive: columns 2 to
    // 12 and rows 4 to 8 give 13 and 9.
    EXPECT_EQ(rect.x1, 13);
    EXPECT_EQ(rect.y1, 9);
    EXPECT_PIXEL(img, 33, 5, kGreen);
    // The long edge runs where x + y = 62. This point sums to 80, yet lies within the triangle's
    // bounding box, so a filled box would fail here.
    EXPECT_PIXEL(img, 55, 25, kOpaqueBlack);  // beyond the long edge
    EXPECT_PIXEL(img, 16, 48, kBlue);
    EXPECT_PIXEL(img, 16 + 8, 48, kBlue);
    EXPECT_PIXEL(img, 16, 48 - 8, kBlue);
    // 8 across and 8 down is about 11.3 from the centre, past the radius of 10 but inside the
    // square around the disc.
    EXPECT_PIXEL(img, 16 + 8, 48 + 8, kOpaqueBlack);  // outside the circle
    EXPECT_PIXEL(img, 16, 48 + 12, kOpaqueBlack);
}

TEST_F(ViewTest, ShapesUseTheCurrentAlpha) {
    make_canvas(32, 32);
    const auto img = frame([&](SdlCanvas& c) {
        c.set_color(engine::kWhite);
        c.set_alpha(0.5);
        c.fill_rect(0, 0, 9, 9);
        c.fill_disc(20, 20, 6, 16);
    });
    EXPECT_PIXEL(img, 4, 4, (Pixel{128, 128, 128, 255}));
    // Half of 255 over black is about 128. The centre is the telling spot for a disc built from
    // pieces: any that overlapped there would blend twice and give about 191.
    EXPECT_PIXEL(img, 20, 20, (Pixel{128, 128, 128, 255}));
}

TEST_F(ViewTest, PictureIsSavedAtOutputSize) {
    make_canvas(48, 32);
    // At scale 1 the 24 columns of the scene sit between bars of 12, so column 24 is scene and
    // column 5 is bar.
    canvas->set_scene_size(24, 32);
    frame([](SdlCanvas& c) {
        c.set_color(engine::Rgb{0, 255, 0});
        c.fill_rect(0, 0, 23, 31);
    });
    const std::string file = assets.file("shot.png");
    ASSERT_TRUE(canvas->save_png(file));
    SDL_Surface* saved = IMG_Load(file.c_str());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->w, 48);
    EXPECT_EQ(saved->h, 32);
    // The loaded file may have another pixel layout; RGBA32 fixes the bytes as red, green, blue,
    // alpha on any machine, which the indexes below count on. Rows are stepped by pitch, since
    // they may be padded.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(saved, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* px = static_cast<const Uint8*>(rgba->pixels);
    const auto at = [&](int x, int y) { return px + y * rgba->pitch + x * 4; };
    EXPECT_EQ(at(24, 16)[1], 255);  // the scene, centred
    EXPECT_EQ(at(24, 16)[0], 0);
    EXPECT_EQ(at(5, 16)[1], 0);  // a bar
    EXPECT_EQ(at(5, 16)[3], 255);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(saved);
    // During a frame there is no finished picture to save.
    canvas->begin_frame();
    EXPECT_FALSE(canvas->save_png(assets.file("mid.png")));
    EXPECT_TRUE(canvas->picture().empty());
    canvas->end_frame();
}

TEST_F(ViewTest, HeadlessNeedsNoVideoButRunsUnderTheDummyDriverToo) {
    // Every other test here draws without SDL's video subsystem; this one starts it.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // Taken before this test starts video, so that the last check can tell whether the state was
    // put back. SDL counts the starts of a subsystem, and the quit below undoes only this one.
    const bool had_video = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    make_canvas(16, 16);
    const auto img = frame([](SdlCanvas& c) {
        c.set_color(engine::Rgb{0, 0, 255});
        c.fill_rect(0, 0, 15, 15);
    });
    EXPECT_PIXEL(img, 8, 8, kBlue);
    // The canvas goes before the video subsystem it was made under is shut down.
    canvas.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO) != 0, had_video);
}

TEST_F(AcceleratedCanvasTest, WindowKeepsAPictureOnlyWhenAsked) {
    const auto draw = [&] {
        canvas_->begin_frame();
        canvas_->set_scene_size(32, 32);
        canvas_->set_color(engine::Rgb{0, 0, 255});
        canvas_->fill_rect(0, 0, 15, 31);
        canvas_->end_frame();
    };
    draw();
    EXPECT_TRUE(canvas_->picture().empty());
    EXPECT_FALSE(canvas_->save_png(assets_.file("none.png")));
    // The request has to come before the frame it is meant for; the draw above, made without one,
    // left no picture.
    canvas_->capture_next_frame();
    draw();
    const auto img = canvas_->picture();
    ASSERT_EQ(img.w, canvas_->output_size().w);
    ASSERT_EQ(img.h, canvas_->output_size().h);
    // Probes are fractions of the real output size. The fill covers scene columns 0 to 15 of 32,
    // so a quarter across is blue and three quarters across is black.
    EXPECT_PIXEL(img, img.w / 4, img.h / 2, kBlue);
    EXPECT_PIXEL(img, img.w * 3 / 4, img.h / 2, kOpaqueBlack);
    EXPECT_TRUE(canvas_->save_png(assets_.file("shot.png")));
}

}  // namespace

namespace {

// The headless output blends filled rectangles itself; a surface goes through
// the renderer. Both must give the same colours.
TEST_F(ViewTest, OutputAndSurfaceBlendARectangleAlike) {
    make_canvas(64, 64);
    // Set inside the frame's lambda and kept outside it, because the surface is read back after
    // the frame has ended.
    engine::SurfaceId s = 0;
    const auto out = frame([&](SdlCanvas& c) {
        c.set_color(engine::Rgb{40, 120, 200});
        c.fill_rect(0, 0, 63, 63);
        c.set_alpha(0.35);
        c.set_color(engine::Rgb{250, 10, 90});
        c.fill_rect(8, 8, 40, 40);
        c.set_alpha(1);
        s = c.create_surface(64, 64);
        c.set_target(s);
        c.clear_target(engine::Rgb{40, 120, 200}, 1);
        c.set_alpha(0.35);
        c.set_color(engine::Rgb{250, 10, 90});
        c.fill_rect(8, 8, 40, 40);
        c.set_alpha(1);
        c.reset_target();
    });
    const auto surf = canvas->read_surface(s);
    // Inside the rectangle, its two inclusive corners, and two points outside it where only the
    // background shows.
    for (const auto& [x, y] : {std::pair{20, 20}, {8, 8}, {40, 40}, {4, 4}, {50, 50}}) {
        const auto a = out.at(x, y), b = surf.at(x, y);
        // Red blends to 40 * 0.65 + 250 * 0.35 = 113.5, which one path may round up and the other
        // down, hence the tolerance of 1.
        EXPECT_NEAR(a.r, b.r, 1) << x << "," << y;
        EXPECT_NEAR(a.g, b.g, 1) << x << "," << y;
        EXPECT_NEAR(a.b, b.b, 1) << x << "," << y;
    }
    // Without this, two paths that both skipped the rectangle would agree and pass.
    EXPECT_NE(out.at(20, 20).r, out.at(4, 4).r) << "the rectangle was drawn";
}

}  // namespace
