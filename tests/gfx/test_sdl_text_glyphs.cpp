// Text drawn from glyphs, against the same text drawn as whole lines: the
// same picture within a pixel's edge, kerning and alignment included, and no
// texture once the glyphs are warmed, whatever the string and the scale; what
// the glyphs lack goes on as whole lines; the glyph cache keeps to its bound.
#include "tests/gfx/gfx_fixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace gfx_test;
using engine::HAlign;
using engine::SdlCanvas;
using engine::VAlign;

constexpr int kW = 720, kH = 360;

// The lit box of a picture and how two pictures differ.
struct Diff {
    std::array<int, 4> edges{};  // left, top, right, bottom: the first picture's minus the second's
    int lit = 0;                 // pixels lit in either picture
    int off = 0;                 // of those, pixels more than a few levels apart
};

std::array<int, 4> lit_edges(const engine::PixelImage& img) {
    std::array<int, 4> b{img.w, img.h, 0, 0};
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            const Pixel p = img.at(x, y);
            if (std::max({p.r, p.g, p.b}) > 40) {
                b[0] = std::min(b[0], x);
                b[1] = std::min(b[1], y);
                b[2] = std::max(b[2], x + 1);
                b[3] = std::max(b[3], y + 1);
            }
        }
    return b;
}

// `b` moved by (dx, dy) against `a`.
Diff diff(const engine::PixelImage& a, const engine::PixelImage& b, int dx = 0, int dy = 0) {
    Diff d;
    const auto ea = lit_edges(a), eb = lit_edges(b);
    for (std::size_t i = 0; i < 4; ++i) d.edges[i] = ea[i] - eb[i] - (i % 2 == 0 ? dx : dy);
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            const Pixel p = a.at(x, y), q = b.at(x - dx, y - dy);
            if (std::max({p.r, p.g, p.b, q.r, q.g, q.b}) <= 40) continue;
            ++d.lit;
            d.off += !near(p, q, 24);
        }
    return d;
}

std::string describe(const Diff& d) {
    std::string s = "edges";
    for (const int e : d.edges) s += " " + std::to_string(e);
    return s + ", " + std::to_string(d.off) + " of " + std::to_string(d.lit) + " lit pixels apart";
}

struct Style {
    HAlign h = HAlign::Left;
    VAlign v = VAlign::Top;
    double scale = 1;
    engine::Rgb colour = engine::kWhite;
    double angle = 0;
    double view_x = 0, view_y = 0;  // the world pass's view
    int scene_w = kW, scene_h = kH;  // fitted into the output
};

engine::PixelImage draw(SdlCanvas& c, const std::string& text, double x, double y, const Style& s) {
    c.begin_frame();
    c.set_scene_size(s.scene_w, s.scene_h);
    c.set_view_offset(s.view_x, s.view_y);
    c.set_halign(s.h);
    c.set_valign(s.v);
    c.set_color(s.colour);
    c.draw_text_ext(x, y, text, s.scale, s.scale, s.angle);
    c.end_frame();
    return c.picture();
}

struct FontCase {
    const char* name;
    std::string file;  // empty: the system's DejaVu Sans
    int size;
};

// Two headless canvases over the same font: one draws whole lines, the other
// glyphs once they are warmed.
class Glyphs : public ::testing::TestWithParam<FontCase> {
protected:
    void SetUp() override {
        const FontCase& f = GetParam();
        if (f.file.empty()) {
            font.file = assets.copy_font();
            if (font.file.empty()) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
        } else {
            std::error_code ec;
            std::filesystem::copy_file(f.file, assets.file("game.otf"), ec);
            ASSERT_FALSE(ec) << f.file << ": " << ec.message();
            font.file = "game.otf";
        }
        font.name = "f_test";
        font.size = f.size;
        lines = SdlCanvas::headless(assets.dir(), {kW, kH});
        glyphs = SdlCanvas::headless(assets.dir(), {kW, kH});
        lines->set_font(font);
        glyphs->set_font(font);
    }
    void warm(const std::string& chars, engine::Rgb colour, double smallest, double largest, int scene_w = kW,
              int scene_h = kH) {
        glyphs->set_scene_size(scene_w, scene_h);
        glyphs->set_color(colour);
        glyphs->warm_glyphs(chars, smallest, largest);
    }

    AssetDir assets;
    engine::FontInfo font;
    std::unique_ptr<SdlCanvas> lines, glyphs;
};

struct TextCase {
    const char* name;
    std::string text;
    Style style;
};

TEST_P(Glyphs, MatchTheWholeLineRaster) {
    const engine::Rgb yellow{252, 255, 150}, blue{69, 122, 167};
    const TextCase cases[] = {
        {"digits", "0123456789", {}},
        {"kerned_pairs", "AV To", {HAlign::Center, VAlign::Middle, 3}},
        {"kerned_right", "Wave To AVA", {HAlign::Right, VAlign::Bottom, 2, yellow}},
        {"score", "1280", {HAlign::Center, VAlign::Middle, 4, blue}},
        {"lines", "To\nAV 42\n\n1", {HAlign::Center, VAlign::Middle, 1.5}},
        {"accents", "Déjà vu, ñ", {HAlign::Left, VAlign::Middle, 2}},
        {"shaken_view", "Ouch! 47", {HAlign::Center, VAlign::Middle, 2, engine::kWhite, 0, 3.4, -2.7}},
        {"fitted_scene", "Smack! 19", {HAlign::Center, VAlign::Middle, 2.5, yellow, 0, 0, 0, 960, 480}},
        {"turned", "AV To", {HAlign::Center, VAlign::Middle, 2, engine::kWhite, 30}},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Style& s = c.style;
        const double x = s.scene_w / 2.0 + (s.h == HAlign::Left ? -250 : s.h == HAlign::Right ? 250 : 0);
        const double y = s.scene_h / 2.0 + (s.v == VAlign::Top ? -120 : s.v == VAlign::Bottom ? 120 : 0);
        const engine::PixelImage want = draw(*lines, c.text, x, y, s);
        warm(c.text, s.colour, s.scale, s.scale, s.scene_w, s.scene_h);
        const auto made = glyphs->text_texture_creations();
        const engine::PixelImage got = draw(*glyphs, c.text, x, y, s);
        EXPECT_EQ(glyphs->text_texture_creations(), made) << "drawn as a whole line, not from glyphs";
        const Diff d = diff(got, want);
        ASSERT_GT(d.lit, 200);
        for (const int e : d.edges) EXPECT_LE(std::abs(e), 1) << describe(d);
        // Turned glyph by glyph, each is resampled on its own.
        EXPECT_LE(d.off, d.lit / (s.angle == 0 ? 100 : 10)) << describe(d);
    }
}

// The score's pulse: a new scale every frame and a new number every few, all
// drawn from the glyphs a run warms at its start, which the software renderer
// makes at the resting size only. At rest (and within a few per cent of it)
// each picture is exactly a whole line rasterised at a size near the scale
// drawn, placed within a pixel of it; the larger sizes of the pulse are the
// resting glyphs scaled, which differ from a line rasterised at that size only
// in the resampled soft edges.
TEST_P(Glyphs, APulseIsDrawnFromTheRestingGlyphsAndMakesNoTexture) {
    const int base = GetParam().size;
    const engine::Rgb yellow{252, 255, 150};
    warm("0123456789", yellow, 3, 4.2);
    const auto made = glyphs->text_texture_creations();
    const std::size_t bytes = glyphs->glyph_cache_bytes();
    const Style at_rest{HAlign::Center, VAlign::Middle, 3, yellow};
    for (int step = 0; step <= 15; ++step) {
        Style s = at_rest;
        s.scale = 3 * (1.4 - 0.4 * step / 15);
        const std::string text = std::to_string(95 + step);
        SCOPED_TRACE(text + " at " + std::to_string(s.scale));
        const engine::PixelImage got = draw(*glyphs, text, kW / 2.0, kH / 2.0, s);
        ASSERT_EQ(glyphs->text_texture_creations(), made);
        const double points = s.scale * base;
        if (points > 3 * base * 1.06) {
            // The resting picture enlarged about the point it is centred on:
            // its lit box and its lit area grow by the pulse's ratio.
            const engine::PixelImage rest = draw(*glyphs, text, kW / 2.0, kH / 2.0, at_rest);
            const double r = s.scale / at_rest.scale;
            const auto want = lit_edges(rest), box = lit_edges(got);
            for (std::size_t i = 0; i < 4; ++i) {
                const double centre = i % 2 == 0 ? kW / 2.0 : kH / 2.0;
                EXPECT_NEAR(box[i], centre + (want[i] - centre) * r, 1.5) << "edge " << i;
            }
            const double lit_rest = diff(rest, rest).lit, lit = diff(got, got).lit;
            ASSERT_GT(lit_rest, 200);
            EXPECT_NEAR(lit / (lit_rest * r * r), 1, 0.15);
            continue;
        }
        bool found = false;
        std::string tried;
        for (int q = static_cast<int>(std::ceil(points * 0.94 / 2)) * 2; q <= points * 1.06 && !found; q += 2) {
            Style raster = s;
            raster.scale = static_cast<double>(q) / base;
            const engine::PixelImage line = draw(*lines, text, kW / 2.0, kH / 2.0, raster);
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const Diff d = diff(got, line, dx, dy);
                    found = d.lit > 200 && d.edges == std::array<int, 4>{} && d.off <= d.lit / 100;
                    if (dx == 0 && dy == 0) tried += " " + std::to_string(q) + ": " + describe(d) + ";";
                }
        }
        EXPECT_TRUE(found) << "no raster size near " << points << " points gives this picture:" << tried;
    }
    EXPECT_EQ(glyphs->glyph_cache_bytes(), bytes) << "the pulse made glyphs of its own";
}

// A score counts far past the lines whose layouts a set keeps: each number is
// laid out again when its entry has gone to a later one, and looks as its
// whole line does, the first and the last alike.
TEST_P(Glyphs, NumbersBeyondTheKeptLayoutsAreLaidOutAsTheirLines) {
    // Letters of unlike widths before the number, so that one line's pen
    // positions would misplace another's glyphs.
    auto text_of = [](int n) { return std::string(n % 3 == 0 ? "W" : n % 3 == 1 ? "il" : "lW") + std::to_string(n); };
    warm("0123456789Wil", engine::kWhite, 2, 2);
    const Style s{HAlign::Center, VAlign::Middle, 2};
    const int past = static_cast<int>(engine::GlyphSet::kLayoutsKept) * 2 + 7;
    for (int n = 1; n <= past; ++n) draw(*glyphs, text_of(n), kW / 2.0, kH / 2.0, s);
    for (const int n : {1, 2, past / 2, past - 1, past}) {
        const std::string text = text_of(n);
        SCOPED_TRACE(text);
        const Diff d = diff(draw(*glyphs, text, kW / 2.0, kH / 2.0, s), draw(*lines, text, kW / 2.0, kH / 2.0, s));
        ASSERT_GT(d.lit, 200);
        for (const int e : d.edges) EXPECT_LE(std::abs(e), 1) << describe(d);
        EXPECT_LE(d.off, d.lit / 100) << describe(d);
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, Glyphs,
                         ::testing::Values(FontCase{"dejavu", "", 20},
                                           FontCase{"game", std::string(ZANDOO_ASSET_DIR) + "/menus/f_main.otf", 24}),
                         [](const auto& p) { return std::string(p.param.name); });

class GlyphTest : public CanvasTest {
protected:
    void SetUp() override {
        font.file = assets.copy_font();
        if (font.file.empty()) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
        font.name = "f_test";
        font.size = 20;
        make_canvas(kW, kH);
        canvas->set_font(font);
    }
    engine::FontInfo font;
};

// Digits warmed in white at scale 1: what they do not cover is drawn as whole
// lines (a texture each), just as without glyphs; a scale they were not made
// for is scaled from them.
TEST_F(GlyphTest, WhatTheGlyphsLackIsDrawnAsWholeLines) {
    std::filesystem::copy_file(assets.file(font.file), assets.file("other.ttf"));
    engine::FontInfo other = font;
    other.file = "other.ttf";
    struct Case {
        const char* name;
        std::string text;
        engine::Rgb colour;
        const engine::FontInfo* font;
        double scale;
        bool glyphs;
    };
    const Case cases[] = {
        {"warmed", "2048", engine::kWhite, &font, 1, true},
        {"a letter", "20a48", engine::kWhite, &font, 1, false},
        {"a colour", "2048", {250, 220, 40}, &font, 1, false},
        {"a font file", "2048", engine::kWhite, &other, 1, false},
        {"a larger scale", "2048", engine::kWhite, &font, 2, true},
    };
    canvas->set_color(engine::kWhite);
    canvas->warm_glyphs("0123456789", 1, 1);
    const Box unit = lit_box(frame([](SdlCanvas& c) { c.draw_text(100, 100, "2048"); }));
    ASSERT_FALSE(unit.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = canvas->text_texture_creations();
        const auto img = frame([&](SdlCanvas& cv) {
            cv.set_font(*c.font);
            cv.set_color(c.colour);
            cv.draw_text_ext(100, 100, c.text, c.scale, c.scale, 0);
        });
        EXPECT_EQ(canvas->text_texture_creations() - before, c.glyphs ? 0u : 1u);
        const Box b = lit_box(img);
        ASSERT_FALSE(b.empty());
        EXPECT_NEAR(b.x0, 100, 3);
        EXPECT_NEAR(b.y1 - b.y0, c.scale * (unit.y1 - unit.y0), 2);
    }
}

TEST_F(GlyphTest, WarmingGlyphsOfAMissingFontNamesTheFile) {
    engine::FontInfo gone = font;
    gone.file = "nowhere.ttf";
    canvas->set_font(gone);
    try {
        canvas->warm_glyphs("0123", 1, 2);
        FAIL() << "no error";
    } catch (const engine::AssetError& e) {
        EXPECT_EQ(std::string(e.what()), "missing asset file " + assets.file("nowhere.ttf"));
    }
}

// Large glyphs in many colours outgrow the bound: the least recently drawn
// sets go first, and a text whose set went is drawn as whole lines again.
TEST_F(GlyphTest, TheGlyphCacheKeepsToItsBoundLettingTheLeastRecentlyDrawnGo) {
    std::string chars = "0123456789";
    for (char c = 'A'; c <= 'Z'; ++c) chars += c;
    for (char c = 'a'; c <= 'z'; ++c) chars += c;
    constexpr int kColours = 64;
    auto colour = [](int i) { return engine::Rgb{static_cast<std::uint8_t>(4 * i), 200, 255}; };
    auto draw_in = [&](int i) {
        const auto before = canvas->text_texture_creations();
        frame([&](SdlCanvas& c) {
            c.set_color(colour(i));
            c.draw_text_ext(10, 10, "Kept", 4, 4, 0);
        });
        return canvas->text_texture_creations() - before;
    };
    std::size_t one = 0;
    // At four times the font's size, the largest a raster is made at.
    for (int i = 0; i < kColours; ++i) {
        canvas->set_color(colour(i));
        const std::size_t before = canvas->glyph_cache_bytes();
        canvas->warm_glyphs(chars, 4, 4);
        one = std::max(one, canvas->glyph_cache_bytes() - std::min(before, canvas->glyph_cache_bytes()));
        ASSERT_LE(canvas->glyph_cache_bytes(), SdlCanvas::kGlyphCacheBytes) << i;
        ASSERT_EQ(draw_in(0), 0u) << "the set drawn every time stays, " << i;
    }
    ASSERT_GT(kColours * one, 2 * SdlCanvas::kGlyphCacheBytes) << "the sets would outgrow the bound";
    EXPECT_GT(canvas->glyph_cache_bytes(), SdlCanvas::kGlyphCacheBytes / 2);
    EXPECT_EQ(draw_in(kColours - 1), 0u) << "the last warmed stays";
    EXPECT_EQ(draw_in(1), 1u) << "never drawn since it was warmed: let go first";
}

// The graphics card draws glyphs made white and tinted, scaled from the
// line's own raster size: the same picture as the line within a pixel's edge.
class AcceleratedGlyphs : public AcceleratedCanvasTest {};

TEST_F(AcceleratedGlyphs, MatchTheLineAtEveryScaleOfAPulseWithoutTextures) {
    engine::FontInfo font;
    font.file = assets_.copy_font();
    if (font.file.empty()) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
    font.name = "f_test";
    font.size = 20;
    SdlCanvas& c = *canvas_;
    c.set_font(font);
    const engine::Rgb blue{69, 122, 167};
    const double scales[] = {3, 3.2, 3.6, 4.2};
    // A scene of 32 by 32 on the 64 by 64 window: the output doubles it.
    auto draw_at = [&](const std::string& text, double s) {
        c.capture_next_frame();
        c.begin_frame();
        c.set_scene_size(32, 32);
        c.set_halign(HAlign::Center);
        c.set_valign(VAlign::Middle);
        c.set_color(blue);
        c.draw_text_ext(16, 16, text, s / 4, s / 4, 0);
        c.end_frame();
        return c.picture();
    };
    std::vector<engine::PixelImage> want;
    for (const double s : scales) want.push_back(draw_at("47", s));
    c.set_scene_size(32, 32);
    c.set_color(blue);
    c.warm_glyphs("0123456789", 3.0 / 4, 4.2 / 4);
    const auto made = c.text_texture_creations();
    for (std::size_t i = 0; i < std::size(scales); ++i) {
        SCOPED_TRACE(scales[i]);
        const Diff d = diff(draw_at("47", scales[i]), want[i]);
        ASSERT_GT(d.lit, 50);
        for (const int e : d.edges) EXPECT_LE(std::abs(e), 1) << describe(d);
        EXPECT_LE(d.off, d.lit / 20) << describe(d);
    }
    EXPECT_EQ(c.text_texture_creations(), made);
}

}  // namespace
