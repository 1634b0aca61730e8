// What the canvas holds: off-screen surfaces and how they are lost, the image
// texture cache and its counters, and the errors of bad image files.
#include <fstream>

#include "tests/gfx/gfx_fixture.h"

namespace {

using namespace gfx_test;
using engine::SdlCanvas;

class ResourceTest : public CanvasTest {
protected:
    // The counters are checked as exact numbers below, so each test begins with a canvas of its
    // own on which nothing has been decoded.
    void SetUp() override { make_canvas(32, 32); }
};

// An id outlives its surface in whatever code still holds it. If a new surface could take an old
// id, that code would draw or read somebody else's pixels, so ids of lost and of freed surfaces
// both stay retired.
TEST_F(ResourceTest, LostSurfacesAreGoneAndIdsAreNeverReused) {
    const engine::SurfaceId a = canvas->create_surface(16, 16);
    const engine::SurfaceId b = canvas->create_surface(8, 8);
    // Zero is the answer for "no surface": a request with an empty side gets it further down, and
    // it never counts as existing.
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(canvas->surface_exists(a));
    canvas->lose_surfaces();
    EXPECT_FALSE(canvas->surface_exists(a));
    EXPECT_FALSE(canvas->surface_exists(b));
    // Reading through a stale id gives an empty image, not an error.
    EXPECT_TRUE(canvas->read_surface(a).empty());
    const engine::SurfaceId c = canvas->create_surface(16, 16);
    EXPECT_TRUE(canvas->surface_exists(c));
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    canvas->free_surface(c);
    EXPECT_FALSE(canvas->surface_exists(c));
    // Same size, straight after the free: the case where handing the id out again would be
    // easiest.
    EXPECT_NE(canvas->create_surface(16, 16), c);
    EXPECT_EQ(canvas->create_surface(0, 16), 0u);
    EXPECT_FALSE(canvas->surface_exists(0));
}

TEST_F(ResourceTest, DrawingAimedAtALostSurfaceGoesNowhere) {
    const engine::SurfaceId s = canvas->create_surface(32, 32);
    // The picture starts black, so a white or green pixel at (15, 15) betrays drawing that leaked
    // from a lost target onto it. Both the white fill and the later green one at 10..20 would
    // cover that point.
    const auto img = frame([&](SdlCanvas& c) {
        c.set_target(s);
        c.lose_surfaces();  // the context drops it in the middle of drawing into it
        c.set_color(engine::kWhite);
        c.fill_rect(0, 0, 31, 31);
        c.clear_target(engine::kWhite, 1);
        c.draw_surface(s, 0, 0);
        // Leaving a target that has vanished must still bring drawing back to the picture; the
        // green corner at (1, 1) proves it.
        c.reset_target();
        c.set_color(engine::Rgb{0, 255, 0});
        c.fill_rect(0, 0, 3, 3);  // back on the picture
        c.set_target(s);          // a stale id
        c.fill_rect(10, 10, 20, 20);
        c.reset_target();
    });
    EXPECT_PIXEL(img, 1, 1, kGreen);
    EXPECT_PIXEL(img, 15, 15, kOpaqueBlack);
}

TEST_F(ResourceTest, RenderResetsLoseSurfacesAndOnADeviceLossTextures) {
    // A reset with false costs the surfaces but keeps the image textures, so the second draw adds
    // no decode. With true the textures go too, and the third draw takes the count from 1 to 2.
    const auto s = assets.solid("s_a", 4, 4, 0, 0, kRed);
    frame([&](SdlCanvas& c) { c.draw_sprite(s, 0, 0, 0); });
    const engine::SurfaceId surf = canvas->create_surface(8, 8);

    canvas->on_render_reset(false);  // the targets only
    EXPECT_FALSE(canvas->surface_exists(surf));
    frame([&](SdlCanvas& c) { c.draw_sprite(s, 0, 0, 0); });
    EXPECT_EQ(canvas->stats().image_decodes, 1u);

    canvas->on_render_reset(true);  // the whole device
    EXPECT_EQ(canvas->stats().decoded_bytes_resident, 0u);
    const auto img = frame([&](SdlCanvas& c) { c.draw_sprite(s, 0, 0, 0); });
    EXPECT_EQ(canvas->stats().image_decodes, 2u);
    EXPECT_PIXEL(img, 1, 1, kRed);
}

TEST_F(ResourceTest, TexturesAreDecodedOnceUntilFlushed) {
    const auto s = assets.sprite("s_strip", 3, 5, 4, 0, 0, [](int, int) { return kRed; });
    const auto t = assets.solid("s_other", 6, 2, 0, 0, kGreen);
    // Four bytes a pixel over the whole strip: 3 frames of 5 by 4 make 240 bytes, the 6 by 2 image
    // 48, both together 288.
    const std::uint64_t strip_bytes = 3 * 5 * 4 * 4, other_bytes = 6 * 2 * 4;
    EXPECT_EQ(canvas->stats().image_decodes, 0u);

    frame([&](SdlCanvas& c) { c.draw_sprite(s, 0, 0, 0); });
    EXPECT_EQ(canvas->stats().image_decodes, 1u);
    EXPECT_EQ(canvas->stats().texture_creations, 1u);
    EXPECT_EQ(canvas->stats().decoded_bytes_resident, strip_bytes);

    // The unit of caching is the strip, not the frame or the kind of draw, so none of these three
    // adds a decode or a texture.
    frame([&](SdlCanvas& c) {
        c.draw_sprite(s, 2, 0, 0);  // another frame of the same strip
        c.draw_sprite_part(s, 1, 0, 0, 2, 2, 10, 10);
        c.draw_sprite_tiled(s, 0, 0, 0, 20, 20);
    });
    EXPECT_EQ(canvas->stats().image_decodes, 1u);
    EXPECT_EQ(canvas->stats().texture_creations, 1u);

    canvas->warm(t);  // outside any frame
    EXPECT_EQ(canvas->stats().image_decodes, 2u);
    EXPECT_EQ(canvas->stats().decoded_bytes_resident, strip_bytes + other_bytes);
    frame([&](SdlCanvas& c) { c.draw_sprite(t, 0, 0, 0); });
    EXPECT_EQ(canvas->stats().image_decodes, 2u);

    // A flush empties what is resident but leaves the running counters alone: decodes go on from 2
    // to 3, and only the 240 bytes of the strip come back, since the other image is not drawn
    // again.
    canvas->flush_textures();
    EXPECT_EQ(canvas->stats().decoded_bytes_resident, 0u);
    const auto img = frame([&](SdlCanvas& c) { c.draw_sprite(s, 0, 0, 0); });
    EXPECT_EQ(canvas->stats().image_decodes, 3u);
    EXPECT_EQ(canvas->stats().texture_creations, 3u);
    EXPECT_EQ(canvas->stats().decoded_bytes_resident, strip_bytes);
    EXPECT_PIXEL(img, 2, 2, kRed);
}

TEST_F(ResourceTest, AnImageDecodedAheadIsDrawnTheSameAndCountedOnce) {
    const auto s = assets.sprite("s_strip", 3, 5, 4, 0, 0, [](int x, int) { return x < 5 ? kRed : kGreen; });
    const auto plain = frame([&](SdlCanvas& c) { c.draw_sprite(s, 1, 2, 2); });
    canvas->flush_textures();
    // A decode ahead is counted when a draw takes its result, not when it is asked for. The count
    // therefore stays at the 1 of the plain draw, then becomes 2; a second request that decoded
    // again would make it 3.
    canvas->prefetch(s);
    canvas->prefetch(s);  // once is enough
    EXPECT_EQ(canvas->stats().image_decodes, 1u) << "nothing taken yet";
    const auto ahead = frame([&](SdlCanvas& c) { c.draw_sprite(s, 1, 2, 2); });
    EXPECT_EQ(canvas->stats().image_decodes, 2u);
    EXPECT_EQ(canvas->stats().texture_creations, 2u);
    // Frame 1 is wholly green and frame 0 red, so a prefetched strip cut at the wrong place would
    // differ from the plain picture.
    EXPECT_EQ(ahead.pixels, plain.pixels);
    canvas->prefetch(s);  // already resident: nothing to decode
    frame([&](SdlCanvas& c) { c.draw_sprite(s, 0, 0, 0); });
    EXPECT_EQ(canvas->stats().image_decodes, 2u);
}

TEST_F(ResourceTest, BadImageFilesNameTheFile) {
    assets.png("short.png", 10, 4, [](int, int) { return kRed; });
    {
        // The inner scope closes the stream, so the junk is on disk before the canvas reads it.
        std::ofstream junk(assets.file("junk.png"), std::ios::binary);
        junk << "this is no picture at all";
    }
    assets.png("logo.png", 640, 4, [](int, int) { return kRed; });
    struct Case {
        const char* file;
        int frames;
        int width;
        std::string want;
    };
    // Only the start of each message is compared. The junk case stops after the colon because the
    // rest is the decoder's own wording.
    const Case cases[] = {
        {"absent.png", 1, 5, "missing asset file " + assets.file("absent.png")},
        {"short.png", 3, 5, "broken asset file " + assets.file("short.png") +
                                ": is 10x4, manifest says 3 frames of 5x4 (15x4)"},
        {"junk.png", 1, 5, "broken asset file " + assets.file("junk.png") + ": "},
        // 504578 x 8512 wraps round to 640 in 32 bits: the strip must not pass for
        // the 640 pixels wide picture.
        {"logo.png", 504578, 8512, "broken asset file " + assets.file("logo.png") +
                                       ": 504578 frames of 8512x4 is beyond the bounds of a strip"},
        {"logo.png", 0, 640, "broken asset file " + assets.file("logo.png") +
                                 ": 0 frames of 640x4 is beyond the bounds of a strip"},
    };
    // One canvas serves all fifteen attempts, so a failed load must neither be remembered as a
    // success nor spoil the next try.
    for (const Case& c : cases) {
        engine::SpriteInfo s;
        s.name = "s_bad";
        s.file = c.file;
        s.frames = c.frames;
        s.width = c.width;
        // Every PNG here is 4 high, which leaves the width and the frame count as the only
        // mismatch.
        s.height = 4;
        // Warmed, drawn, or decoded ahead on a worker first: the same one line.
        for (int how = 0; how < 3; ++how) {
            try {
                if (how == 0) {
                    canvas->warm(s);
                } else if (how == 2) {
                    // Both calls stand inside the try, so the error may surface from either, as
                    // long as its text is the same.
                    canvas->prefetch(s);
                    canvas->warm(s);
                } else {
                    frame([&](SdlCanvas& cv) { cv.draw_sprite(s, 0, 0, 0); });
                }
                ADD_FAILURE() << c.file << ": no error";
            } catch (const engine::AssetError& e) {
                const std::string msg = e.what();
                EXPECT_EQ(msg.substr(0, c.want.size()), c.want) << msg;
                EXPECT_EQ(msg.find('\n'), std::string::npos) << msg;
            }
        }
    }
    // Failed loads must not leave bytes on the account.
    EXPECT_EQ(canvas->stats().decoded_bytes_resident, 0u);
}

// A strip wider than the renderer's largest texture still draws every frame.
TEST_F(AcceleratedCanvasTest, StripWiderThanATextureIsSplitByFrames) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(SDL_GetRenderer(window_), &info);
    // The upper bound also keeps the test image moderate: at 32768 the strip is 3 * 16392 = 49176
    // pixels wide.
    if (info.max_texture_width <= 0 || info.max_texture_width > 32768)
        GTEST_SKIP() << "no usable texture width limit";
    // With a limit of 16384 a frame is 8200 wide: one fits, two need 16400 and do not, hence three
    // textures for three frames.
    const int frame_w = info.max_texture_width / 2 + 8;  // two frames cannot share one texture
    const Pixel colours[] = {kRed, kGreen, kBlue};
    const auto s = assets_.sprite("s_wide", 3, frame_w, 2, 0, 0,
                                  [&](int x, int) { return colours[x / frame_w]; });
    const engine::SurfaceId surf = canvas_->create_surface(6, 2);
    canvas_->begin_frame();
    canvas_->set_target(surf);
    // The last two columns of each frame go side by side into the 6 by 2 surface, frame f at x 2 *
    // f. A split that lost or shifted a frame's far edge would show there.
    for (int f = 0; f < 3; ++f) canvas_->draw_sprite_part(s, f, frame_w - 2, 0, 2, 2, 2 * f, 0);
    canvas_->reset_target();
    canvas_->end_frame();
    EXPECT_EQ(canvas_->stats().texture_creations, 3u);
    const auto img = canvas_->read_surface(surf);
    // The odd columns 1, 3 and 5 hold the very last column of each frame.
    for (int f = 0; f < 3; ++f) EXPECT_PIXEL(img, 2 * f + 1, 1, colours[f]) << "frame " << f;
}

}  // namespace
