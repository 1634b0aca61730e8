// Sprites on the headless canvas, at scale 1 (scene = output), read back pixel by pixel.
#include "tests/gfx/gfx_fixture.h"

namespace {

using namespace gfx_test;
using engine::SdlCanvas;

class SpriteTest : public CanvasTest {
protected:
    void SetUp() override { make_canvas(64, 64); }
};

// Three frames of 8 by 6, red, green, blue.
engine::SpriteInfo three_frames(const AssetDir& a) {
    return a.sprite("s_rgb", 3, 8, 6, 2, 3, [](int x, int) {
        return x < 8 ? kRed : x < 16 ? kGreen : kBlue;
    });
}

TEST_F(SpriteTest, LandsWithItsAnchorOnThePosition) {
    const auto s = three_frames(assets);
    const auto img = frame([&](SdlCanvas& c) { c.draw_sprite(s, 0, 20, 20); });
    // Anchor (2, 3): the frame covers x 18..25, y 17..22.
    EXPECT_PIXEL(img, 18, 17, kRed);
    EXPECT_PIXEL(img, 25, 22, kRed);
    EXPECT_PIXEL(img, 17, 17, kOpaqueBlack);
    EXPECT_PIXEL(img, 26, 22, kOpaqueBlack);
    EXPECT_PIXEL(img, 18, 16, kOpaqueBlack);
    EXPECT_PIXEL(img, 18, 23, kOpaqueBlack);
}

TEST_F(SpriteTest, FrameIndexWrapsBothWays) {
    const auto s = three_frames(assets);
    struct Case {
        int frame;
        Pixel want;
    };
    for (const Case c : {Case{0, kRed}, {1, kGreen}, {2, kBlue}, {3, kRed}, {5, kBlue}, {-1, kBlue},
                         {-3, kRed}, {-4, kBlue}, {-5, kGreen}}) {
        const auto img = frame([&](SdlCanvas& cv) { cv.draw_sprite(s, c.frame, 20, 20); });
        EXPECT_PIXEL(img, 21, 20, c.want) << "frame " << c.frame;
    }
}

// 8 by 8 in four quadrants: red top-left, green top-right, blue bottom-left, white bottom-right.
engine::SpriteInfo quadrants(const AssetDir& a, int ox = 0, int oy = 0) {
    return a.sprite("s_quad", 1, 8, 8, ox, oy, [](int x, int y) {
        if (y < 4) return x < 4 ? kRed : kGreen;
        return x < 4 ? kBlue : kOpaqueWhite;
    });
}

TEST_F(SpriteTest, PartPlacesItsTopLeftCornerAtThePosition) {
    const auto s = quadrants(assets, 5, 5);  // the anchor plays no part in part drawing
    const auto img = frame([&](SdlCanvas& c) { c.draw_sprite_part(s, 0, 4, 0, 4, 8, 10, 10); });
    EXPECT_PIXEL(img, 10, 10, kGreen);
    EXPECT_PIXEL(img, 13, 13, kGreen);
    EXPECT_PIXEL(img, 10, 14, kOpaqueWhite);
    EXPECT_PIXEL(img, 13, 17, kOpaqueWhite);
    EXPECT_PIXEL(img, 14, 10, kOpaqueBlack);  // only 4 wide
    EXPECT_PIXEL(img, 9, 10, kOpaqueBlack);
    EXPECT_PIXEL(img, 10, 18, kOpaqueBlack);
}

TEST_F(SpriteTest, TurnedPartTurnsCounterClockwiseAboutItsTopLeftCorner) {
    const auto s = quadrants(assets, 5, 5);
    // The right half (green over white), a quarter turn: its top row now runs
    // up from (20, 20), its columns to the right.
    const auto img = frame([&](SdlCanvas& c) {
        c.draw_sprite_part_turned(s, 0, 4, 0, 4, 8, 20, 20, 1, 1, 90, engine::kWhite, 1);
    });
    EXPECT_PIXEL(img, 21, 18, kGreen);
    EXPECT_PIXEL(img, 22, 16, kGreen);
    EXPECT_PIXEL(img, 25, 18, kOpaqueWhite);
    EXPECT_PIXEL(img, 27, 16, kOpaqueWhite);
    EXPECT_PIXEL(img, 21, 14, kOpaqueBlack);  // only 4 wide, now 4 high
    EXPECT_PIXEL(img, 21, 22, kOpaqueBlack);  // not turned clockwise
    EXPECT_PIXEL(img, 18, 18, kOpaqueBlack);  // nothing of the left half
}

TEST_F(SpriteTest, PartBeyondTheFrameDrawsOnlyWhatExistsInPlace) {
    const auto s = quadrants(assets);
    // Starts 2 pixels above and left of the frame: the frame's corner lands at (12, 12).
    auto img = frame([&](SdlCanvas& c) { c.draw_sprite_part(s, 0, -2, -2, 6, 6, 10, 10); });
    EXPECT_PIXEL(img, 11, 11, kOpaqueBlack);
    EXPECT_PIXEL(img, 12, 12, kRed);
    EXPECT_PIXEL(img, 15, 15, kRed);
    EXPECT_PIXEL(img, 16, 12, kOpaqueBlack);  // the part ends at frame x 4
    // Runs past the bottom-right corner: only the 2 by 2 that exists is drawn.
    img = frame([&](SdlCanvas& c) { c.draw_sprite_part(s, 0, 6, 6, 5, 5, 30, 30); });
    EXPECT_PIXEL(img, 30, 30, kOpaqueWhite);
    EXPECT_PIXEL(img, 31, 31, kOpaqueWhite);
    EXPECT_PIXEL(img, 32, 30, kOpaqueBlack);
    EXPECT_PIXEL(img, 30, 32, kOpaqueBlack);
    // Wholly outside: nothing.
    img = frame([&](SdlCanvas& c) { c.draw_sprite_part(s, 0, 9, 0, 4, 4, 30, 30); });
    EXPECT_TRUE(lit_box(img).empty());
}

TEST_F(SpriteTest, StretchedCoversTheRectangle) {
    const auto s = assets.sprite("s_lr", 1, 4, 4, 3, 3, [](int x, int) { return x < 2 ? kRed : kGreen; });
    const auto img = frame([&](SdlCanvas& c) { c.draw_sprite_stretched(s, 0, 10, 20, 16, 8); });
    const Box b = lit_box(img);
    EXPECT_EQ(b.x0, 10);
    EXPECT_EQ(b.y0, 20);
    EXPECT_EQ(b.x1, 26);
    EXPECT_EQ(b.y1, 28);
    EXPECT_PIXEL(img, 12, 24, kRed);
    EXPECT_PIXEL(img, 23, 24, kGreen);
}

TEST_F(SpriteTest, TiledRepeatsFromTheCornerAndStopsAtTheRectangle) {
    // 4 by 4, a red corner pixel on green.
    const auto s = assets.sprite("s_tile", 1, 4, 4, 1, 1,
                                 [](int x, int y) { return x == 0 && y == 0 ? kRed : kGreen; });
    const auto img = frame([&](SdlCanvas& c) { c.draw_sprite_tiled(s, 0, 5, 7, 10, 6); });
    for (int ty : {7, 11})
        for (int tx : {5, 9, 13}) EXPECT_PIXEL(img, tx, ty, kRed);
    EXPECT_PIXEL(img, 14, 12, kGreen);  // the last, partial tile
    const Box b = lit_box(img);
    EXPECT_EQ(b.x0, 5);
    EXPECT_EQ(b.y0, 7);
    EXPECT_EQ(b.x1, 15);
    EXPECT_EQ(b.y1, 13);
}

// A bar 10 by 4 anchored at its left middle, red near the anchor, green far from it.
engine::SpriteInfo bar(const AssetDir& a) {
    return a.sprite("s_bar", 1, 10, 4, 0, 2, [](int x, int) { return x < 5 ? kRed : kGreen; });
}

TEST_F(SpriteTest, QuarterTurnCounterClockwiseAboutTheAnchor) {
    const auto s = bar(assets);
    const auto img = frame([&](SdlCanvas& c) { c.draw_sprite_ext(s, 0, 30, 30, 1, 1, 90, engine::kWhite, 1); });
    // The bar now points up from (30, 30): red just above the anchor, green at the far end.
    EXPECT_PIXEL(img, 30, 28, kRed);
    EXPECT_PIXEL(img, 30, 22, kGreen);
    EXPECT_PIXEL(img, 35, 30, kOpaqueBlack);  // where the unturned bar would be
    EXPECT_PIXEL(img, 30, 35, kOpaqueBlack);  // not turned clockwise
    const Box b = lit_box(img);
    EXPECT_NEAR(b.cx(), 30, 1);
    EXPECT_NEAR(b.y1, 30, 1);
    EXPECT_NEAR(b.y0, 20, 1);
}

// The software renderer keeps the pixels of a turn it made: drawn again, a turn
// looks as it did when first made, whatever was drawn turned in between, and
// each draw's own tint and opacity still apply.
TEST_F(SpriteTest, ATurnDrawnAgainLooksAsWhenFirstMadeWithItsOwnTintAndOpacity) {
    const auto s = quadrants(assets, 4, 4);
    struct Draw {
        double angle, x;
        engine::Rgb tint;
        double alpha;
    };
    auto draw = [&](SdlCanvas& c, const Draw& d) { c.draw_sprite_ext(s, 0, d.x, 30.4, 2, 2, d.angle, d.tint, d.alpha); };
    const std::vector<Draw> draws{{30, 20.3, engine::kWhite, 1}, {-45, 20.3, engine::kWhite, 1},
                                  {30, 20.3, engine::Rgb{0, 128, 255}, 0.5}, {30, 40.3, engine::kWhite, 1},
                                  {30, 20.3, engine::kWhite, 1}};
    std::vector<engine::PixelImage> again;
    for (const Draw& d : draws) again.push_back(frame([&](SdlCanvas& c) { draw(c, d); }));
    for (std::size_t i = 0; i < draws.size(); ++i) {
        SCOPED_TRACE(i);
        make_canvas(64, 64);  // a canvas that never turned anything
        const auto fresh = frame([&](SdlCanvas& c) { draw(c, draws[i]); });
        for (int y = 0; y < fresh.h; ++y)
            for (int x = 0; x < fresh.w; ++x) ASSERT_TRUE(near(again[i].at(x, y), fresh.at(x, y), 0)) << x << "," << y;
    }
    EXPECT_FALSE(near(again[0].at(20, 26), again[1].at(20, 26), 0) && near(again[0].at(26, 30), again[1].at(26, 30), 0))
        << "two angles, two pictures";
}

TEST_F(SpriteTest, NegativeScaleMirrorsAboutTheAnchor) {
    const auto s = bar(assets);
    auto img = frame([&](SdlCanvas& c) { c.draw_sprite_ext(s, 0, 30, 30, -1, 1, 0, engine::kWhite, 1); });
    EXPECT_PIXEL(img, 28, 30, kRed);
    EXPECT_PIXEL(img, 21, 30, kGreen);
    EXPECT_PIXEL(img, 32, 30, kOpaqueBlack);
    // Twice the size, mirrored vertically: the anchor row sits in the middle still.
    img = frame([&](SdlCanvas& c) { c.draw_sprite_ext(s, 0, 30, 30, 2, -2, 0, engine::kWhite, 1); });
    const Box b = lit_box(img);
    EXPECT_EQ(b.x0, 30);
    EXPECT_EQ(b.x1, 50);
    EXPECT_EQ(b.y0, 26);
    EXPECT_EQ(b.y1, 34);
    EXPECT_PIXEL(img, 45, 30, kGreen);
}

TEST_F(SpriteTest, TintMultipliesTheColours) {
    const auto s = assets.solid("s_white", 8, 8, 0, 0, kOpaqueWhite);
    const auto img = frame([&](SdlCanvas& c) {
        c.draw_sprite_ext(s, 0, 0, 0, 1, 1, 0, engine::Rgb{0, 128, 255}, 1);
        c.set_color(engine::Rgb{255, 0, 0});  // the drawing colour does not tint sprites
        c.draw_sprite(s, 0, 20, 0);
    });
    EXPECT_PIXEL(img, 4, 4, (Pixel{0, 128, 255, 255}));
    EXPECT_PIXEL(img, 24, 4, kOpaqueWhite);
}

TEST_F(SpriteTest, ExtAlphaIsTheSpritesOwnPlainDrawsUseTheCurrentAlpha) {
    const auto s = assets.solid("s_white", 8, 8, 0, 0, kOpaqueWhite);
    const auto img = frame([&](SdlCanvas& c) {
        c.set_alpha(0.2);
        c.draw_sprite_ext(s, 0, 0, 0, 1, 1, 0, engine::kWhite, 0.5);
        c.set_alpha(0.5);
        c.draw_sprite(s, 0, 20, 0);
        c.draw_sprite_stretched(s, 0, 40, 0, 8, 8);
        c.draw_sprite_part(s, 0, 0, 0, 8, 8, 0, 20);
        c.draw_sprite_tiled(s, 0, 20, 20, 8, 8);
    });
    const Pixel half{128, 128, 128, 255};
    for (const auto& [x, y] : {std::pair{4, 4}, {24, 4}, {44, 4}, {4, 24}, {24, 24}}) EXPECT_PIXEL(img, x, y, half);
}

TEST_F(SpriteTest, AdditiveBlendingAddsTheWeightedColour) {
    const auto s = assets.solid("s_add", 8, 8, 0, 0, Pixel{100, 50, 0, 255});
    const auto img = frame([&](SdlCanvas& c) {
        c.set_color(engine::Rgb{100, 0, 200});
        c.fill_rect(0, 0, 40, 20);
        c.set_blend(engine::Blend::Add);
        c.draw_sprite_ext(s, 0, 0, 0, 1, 1, 0, engine::kWhite, 1);
        c.draw_sprite_ext(s, 0, 20, 0, 1, 1, 0, engine::kWhite, 0.5);
        c.set_blend(engine::Blend::Normal);
        c.draw_sprite_ext(s, 0, 0, 10, 1, 1, 0, engine::kWhite, 1);
    });
    EXPECT_PIXEL(img, 4, 4, (Pixel{200, 50, 200, 255}));
    EXPECT_PIXEL(img, 24, 4, (Pixel{150, 25, 200, 255}));
    EXPECT_PIXEL(img, 4, 14, (Pixel{100, 50, 0, 255}));
}

TEST_F(SpriteTest, ScaledSpriteKeepsItsAnchor) {
    const auto s = three_frames(assets);
    const auto img = frame([&](SdlCanvas& c) { c.draw_sprite_ext(s, 1, 30, 30, 2, 3, 0, engine::kWhite, 1); });
    // Anchor (2, 3) scaled: the frame starts 4 left and 9 up, and is 16 by 18.
    const Box b = lit_box(img);
    EXPECT_EQ(b.x0, 26);
    EXPECT_EQ(b.y0, 21);
    EXPECT_EQ(b.x1, 42);
    EXPECT_EQ(b.y1, 39);
    EXPECT_PIXEL(img, 34, 30, kGreen);
}

}  // namespace

namespace {

// A layer with an empty top, a half-transparent middle and an opaque bottom,
// drawn whole, in part and faded: each band shows what blending would show,
// whether the canvas skips it, blends it or copies it.
TEST_F(SpriteTest, EmptyTranslucentAndOpaqueRowsDrawAsBlendingWould) {
    const Pixel half{0, 0, 255, 128};
    const auto layer = assets.sprite("bck_bands", 1, 16, 12, 0, 0, [&](int, int y) {
        return y < 4 ? Pixel{255, 255, 255, 0} : y < 8 ? half : kRed;
    });
    const auto img = frame([&](SdlCanvas& c) {
        c.set_color(engine::Rgb{0, 255, 0});
        c.fill_rect(0, 0, 63, 63);
        c.draw_sprite(layer, 0, 4, 4);                      // whole
        c.draw_sprite_part(layer, 0, 0, 6, 16, 6, 30, 4);  // from inside the translucent band
        c.set_alpha(0.5);
        c.draw_sprite(layer, 0, 4, 30);  // faded: every band blends
        c.set_alpha(1);
    });
    EXPECT_PIXEL(img, 8, 5, kGreen);  // empty rows leave the background
    const auto mid = img.at(8, 9);
    EXPECT_NEAR(mid.g, 127, 3);
    EXPECT_NEAR(mid.b, 128, 3);
    EXPECT_PIXEL(img, 8, 14, kRed);  // opaque rows replace it
    EXPECT_PIXEL(img, 19, 15, kRed);
    EXPECT_NEAR(img.at(34, 5).b, 128, 3);
    EXPECT_PIXEL(img, 34, 8, kRed);
    const auto faded = img.at(8, 40);
    EXPECT_NEAR(faded.r, 128, 3);
    EXPECT_NEAR(faded.g, 127, 3);
}

}  // namespace

namespace {

// Filled rectangles over a picture: opaque ones replace it with their colour
// exactly, translucent ones blend with it.
TEST_F(SpriteTest, OpaqueRectanglesReplaceAndTranslucentOnesBlend) {
    const auto s = assets.solid("s_under", 40, 20, 0, 0, Pixel{200, 100, 0, 255});
    const auto img = frame([&](SdlCanvas& c) {
        c.draw_sprite(s, 0, 0, 0);
        c.set_color(engine::Rgb{10, 20, 30});
        c.fill_rect(0, 0, 20, 20);  // opaque
        c.set_alpha(0.5);
        c.set_color(engine::Rgb{0, 0, 200});
        c.fill_rect(20, 0, 40, 20);  // half
        c.set_alpha(1);
    });
    EXPECT_PIXEL(img, 5, 5, (Pixel{10, 20, 30, 255}));
    EXPECT_PIXEL(img, 19, 19, (Pixel{10, 20, 30, 255}));
    const auto half = img.at(30, 10);
    EXPECT_NEAR(half.r, 100, 2);
    EXPECT_NEAR(half.g, 50, 2);
    EXPECT_NEAR(half.b, 100, 2);
    EXPECT_EQ(half.a, 255);
}

}  // namespace

namespace {

// A sprite drawn at a half pixel lands on whole pixels, every column and row
// of it copied once: left or above the output's edge as anywhere else. (A
// layer scrolled to -340.5 once came out a pixel wider than its image,
// resampled, every other frame.)
TEST_F(SpriteTest, AtAHalfPixelEveryColumnAndRowIsCopiedOnceWhereverItStands) {
    constexpr int kW = 20, kH = 6;
    auto colour = [](int x, int y) {
        return Pixel{static_cast<std::uint8_t>(10 + 12 * x), static_cast<std::uint8_t>(250 - 12 * x),
                     static_cast<std::uint8_t>(40 * y), 255};
    };
    const auto s = assets.sprite("s_columns", 1, kW, kH, 0, 0, colour);
    struct Case {
        double x, y;
        int left, top;  // where column 0 and row 0 land
    };
    for (const Case c : {Case{-0.5, 10, 0, 10}, {-2.5, 10, -2, 10}, {-7.5, -0.5, -7, 0}, {0.5, 10, 1, 10},
                         {3.5, -2.5, 4, -2}, {12.5, 20.5, 13, 21}, {-0.4, 9.6, 0, 10}}) {
        SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y);
        for (const bool part : {false, true}) {
            SCOPED_TRACE(part ? "part" : "whole");
            const auto img = frame([&](SdlCanvas& cv) {
                if (part)
                    cv.draw_sprite_part(s, 0, 0, 0, kW, kH, c.x, c.y);
                else
                    cv.draw_sprite(s, 0, c.x, c.y);
            });
            for (int y = -1; y <= kH; ++y)
                for (int x = -1; x <= kW; ++x) {
                    const int px = c.left + x, py = c.top + y;
                    if (px < 0 || py < 0 || px >= img.w || py >= img.h) continue;
                    const bool inside = x >= 0 && y >= 0 && x < kW && y < kH;
                    const Pixel want = inside ? colour(x, y) : kOpaqueBlack;
                    ASSERT_TRUE(near(img.at(px, py), want, 0))
                        << "column " << x << " row " << y << " at " << px << "," << py << ": got "
                        << describe(img.at(px, py)) << " want " << describe(want);
                }
        }
    }
}

}  // namespace

namespace {

// The software renderer keeps the pixels of a sprite it scaled: drawn again
// and again, a scaled sprite looks as it did when first drawn on a canvas that
// never scaled anything, whatever size, tint, opacity and blend each draw has.
// The sprite has empty, translucent and opaque rows, which a plain draw at
// full opacity resamples band by band and any other draw whole, and
// translucent columns either side of its opaque core.
TEST_F(SpriteTest, AScaledSpriteDrawnAgainLooksAsWhenFirstDrawn) {
    const auto s = assets.sprite("s_banded", 1, 12, 12, 6, 6, [](int x, int y) {
        if (y < 3) return Pixel{255, 255, 255, 0};
        if (y < 6 || x < 2 || x > 10) return Pixel{static_cast<std::uint8_t>(20 * x), 200, 40, 140};
        return Pixel{255, static_cast<std::uint8_t>(20 * y), static_cast<std::uint8_t>(20 * x), 255};
    });
    struct Draw {
        double xscale, yscale;
        engine::Rgb tint;
        double alpha;
        engine::Blend blend;
    };
    const std::vector<Draw> draws{{0.95, 0.95, engine::kWhite, 1, engine::Blend::Normal},
                                  {2.5, 1.7, engine::kWhite, 1, engine::Blend::Normal},
                                  {0.95, 0.95, engine::Rgb{0, 128, 255}, 1, engine::Blend::Normal},
                                  {0.95, 0.95, engine::kWhite, 0.5, engine::Blend::Normal},
                                  {0.95, 0.95, engine::kWhite, 0.6, engine::Blend::Add},
                                  {2.5, 1.7, engine::kWhite, 1, engine::Blend::Add},
                                  {0.95, 0.95, engine::kWhite, 1, engine::Blend::Normal}};
    auto draw = [&](SdlCanvas& c, const Draw& d, double x) {
        c.set_color(engine::Rgb{60, 90, 120});
        c.fill_rect(0, 0, 63, 63);
        c.set_blend(d.blend);
        c.draw_sprite_ext(s, 0, x, 30.4, d.xscale, d.yscale, 0, d.tint, d.alpha);
        c.set_blend(engine::Blend::Normal);
    };
    // Each draw three times, here and elsewhere: the third is drawn from what was kept.
    std::vector<engine::PixelImage> again;
    for (const Draw& d : draws) {
        frame([&](SdlCanvas& c) { draw(c, d, 40.2); });
        frame([&](SdlCanvas& c) { draw(c, d, 20.6); });
        again.push_back(frame([&](SdlCanvas& c) { draw(c, d, 30.3); }));
    }
    for (std::size_t i = 0; i < draws.size(); ++i) {
        SCOPED_TRACE(i);
        make_canvas(64, 64);  // a canvas that never scaled anything
        const auto fresh = frame([&](SdlCanvas& c) { draw(c, draws[i], 30.3); });
        for (int y = 0; y < fresh.h; ++y)
            for (int x = 0; x < fresh.w; ++x)
                ASSERT_TRUE(near(again[i].at(x, y), fresh.at(x, y), 0))
                    << x << "," << y << ": " << describe(again[i].at(x, y)) << " fresh " << describe(fresh.at(x, y));
        make_canvas(64, 64);
    }
}

}  // namespace

namespace {

// A translucent rectangle over a picture of every colour: each of its pixels,
// channel by channel, is (colour * w + under * (256 - w)) / 256 with w the
// opacity out of 256, alpha taken as opaque; wherever the row starts and
// however many pixels it has, so that every part of a row is blended alike.
TEST_F(SpriteTest, ATranslucentRectangleBlendsEveryPixelOfItsRowsAlike) {
    const auto under = assets.sprite("s_under", 1, 64, 16, 0, 0, [](int x, int y) {
        return Pixel{static_cast<std::uint8_t>(4 * x), static_cast<std::uint8_t>(255 - 3 * x),
                     static_cast<std::uint8_t>(16 * y + x), 255};
    });
    const engine::Rgb colour{200, 30, 90};
    struct Case {
        int left, width;
        double alpha;
    };
    for (const Case c : {Case{3, 1, 0.5}, {3, 4, 0.5}, {4, 5, 0.1}, {5, 11, 0.93}, {0, 64, 0.5}, {1, 7, 0.3},
                         {17, 9, 0.75}}) {
        SCOPED_TRACE(testing::Message() << "from " << c.left << ", " << c.width << " wide, at " << c.alpha);
        const engine::PixelImage img = frame([&](SdlCanvas& cv) {
            cv.draw_sprite(under, 0, 0, 0);
            cv.set_alpha(c.alpha);
            cv.set_color(colour);
            cv.fill_rect(c.left, 2, c.left + c.width - 1, 9);  // both corners inside
            cv.set_alpha(1);
        });
        const int a = static_cast<int>(std::lround(c.alpha * 255)), w = a + (a >> 7), inv = 256 - w;
        auto mix = [&](int src, int dst) { return static_cast<std::uint8_t>((src * w + dst * inv) >> 8); };
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 64; ++x) {
                const Pixel below{static_cast<std::uint8_t>(4 * x), static_cast<std::uint8_t>(255 - 3 * x),
                                  static_cast<std::uint8_t>(16 * y + x), 255};
                const bool inside = x >= c.left && x < c.left + c.width && y >= 2 && y <= 9;
                const Pixel want =
                    inside ? Pixel{mix(colour.r, below.r), mix(colour.g, below.g), mix(colour.b, below.b), 255} : below;
                ASSERT_TRUE(near(img.at(x, y), want, 0))
                    << x << "," << y << ": got " << describe(img.at(x, y)) << " want " << describe(want);
            }
    }
}

}  // namespace

namespace {

// A panel: empty top rows, a translucent rim round an opaque core of many
// colours, and opaque rows right across at the bottom. Drawn 1:1, whole or in
// part, inside the output or across its edges, every pixel shows what
// blending it would show: the core's own colours exactly, the rim blended
// with what lies under it, the empty rows nothing.
TEST_F(SpriteTest, APanelsOpaqueCoreTranslucentRimAndEmptyRowsDrawAsBlendingWould) {
    constexpr int kW = 20, kH = 14;
    auto colour = [](int x, int y) {
        if (y < 2) return Pixel{255, 255, 255, 0};
        const bool rim = y < 4 || (y < 12 && (x < 2 || x >= kW - 3));
        if (rim) return Pixel{250, 250, 10, 120};
        return Pixel{static_cast<std::uint8_t>(12 * x), static_cast<std::uint8_t>(18 * y), 200, 255};
    };
    const auto panel = assets.sprite("s_rimmed", 1, kW, kH, 0, 0, colour);
    auto under = [](int x, int y) {
        return Pixel{static_cast<std::uint8_t>(4 * x), 60, static_cast<std::uint8_t>(4 * y), 255};
    };
    const auto ground = assets.sprite("s_ground", 1, 64, 64, 0, 0, under);
    struct Case {
        const char* name;
        double x, y;
        SDL_Rect part;  // w 0: whole
    };
    for (const Case c : {Case{"whole", 10, 12, {}}, Case{"across the left and top edges", -5, -3, {}},
                         Case{"across the right and bottom edges", 52, 55, {}},
                         Case{"a part crossing the core", 30, 30, {1, 3, 12, 10}},
                         Case{"a part inside the core", 30, 5, {4, 5, 6, 4}},
                         Case{"a part of the rim and the bottom rows", 5, 40, {0, 10, 20, 4}}}) {
        SCOPED_TRACE(c.name);
        const engine::PixelImage img = frame([&](SdlCanvas& cv) {
            cv.draw_sprite(ground, 0, 0, 0);
            if (c.part.w == 0)
                cv.draw_sprite(panel, 0, c.x, c.y);
            else
                cv.draw_sprite_part(panel, 0, c.part.x, c.part.y, c.part.w, c.part.h, c.x, c.y);
        });
        const SDL_Rect part = c.part.w == 0 ? SDL_Rect{0, 0, kW, kH} : c.part;
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x) {
                const int sx = x - static_cast<int>(c.x) + part.x, sy = y - static_cast<int>(c.y) + part.y;
                const bool on = sx >= part.x && sx < part.x + part.w && sy >= part.y && sy < part.y + part.h;
                const Pixel below = under(x, y);
                Pixel want = below;
                int tol = 0;
                if (on) {
                    const Pixel p = colour(sx, sy);
                    auto mix = [&](int s8, int d8) { return static_cast<std::uint8_t>((s8 * p.a + d8 * (255 - p.a)) / 255); };
                    want = Pixel{mix(p.r, below.r), mix(p.g, below.g), mix(p.b, below.b), 255};
                    tol = p.a == 255 || p.a == 0 ? 0 : 2;
                }
                ASSERT_TRUE(near(img.at(x, y), want, tol))
                    << x << "," << y << " (sprite " << sx << "," << sy << "): got " << describe(img.at(x, y))
                    << " want " << describe(want);
            }
    }
}

}  // namespace

namespace {

// What the software renderer kept of a scaled sprite goes with the textures
// it was made from: after surfaces are lost, textures flushed, an image
// released or the device reset, a sprite drawn at the same scale shows its
// own image, drawn again or in place of one that held the same size, never
// the copy of another.
TEST_F(SpriteTest, AScaledCopyIsNeverShownForAnImageLoadedAfterItsTexturesWent) {
    const auto red = assets.solid("s_red", 16, 16, 8, 8, kRed);
    const auto blue = assets.solid("s_blue", 16, 16, 8, 8, kBlue);
    struct Case {
        const char* name;
        std::function<void(SdlCanvas&)> event;
    };
    const std::vector<Case> cases{
        {"surfaces lost", [](SdlCanvas& c) { c.lose_surfaces(); }},
        {"textures flushed", [](SdlCanvas& c) { c.flush_textures(); }},
        {"the image released", [&](SdlCanvas& c) { c.release(red); }},
        {"the device reset", [](SdlCanvas& c) { c.on_render_reset(true); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        make_canvas(64, 64);
        auto draw = [&](const engine::SpriteInfo& s) {
            return frame([&](SdlCanvas& c) { c.draw_sprite_ext(s, 0, 32, 32, 0.75, 0.75, 0, engine::kWhite, 1); });
        };
        for (int i = 0; i < 3; ++i) EXPECT_PIXEL(draw(red), 32, 32, kRed);
        k.event(*canvas);
        if (std::string(k.name) != "surfaces lost") canvas->flush_textures();  // the red image's texture is gone
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_PIXEL(draw(blue), 32, 32, kBlue);
            const auto again = draw(red);
            EXPECT_PIXEL(again, 32, 32, kRed);
            EXPECT_PIXEL(again, 26, 26, kRed);
            EXPECT_PIXEL(again, 22, 32, kOpaqueBlack);  // 12 wide, about the anchor
        }
    }
}

}  // namespace
