// Text in the headless canvas with a real TrueType font: measures, alignment of each
// line, colour, scale and turning about the anchor, and the texture cache.
#include "tests/gfx/gfx_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using namespace gfx_test;
using engine::HAlign;
using engine::SdlCanvas;
using engine::VAlign;

class TextTest : public CanvasTest {
protected:
    void SetUp() override {
        const std::string file = assets.copy_font();
        if (file.empty()) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
        font.name = "f_test";
        font.file = file;
        font.size = 20;
        make_canvas(400, 200);
        canvas->set_font(font);
    }

    engine::PixelImage draw(const std::string& text, double x, double y, HAlign h, VAlign v,
                            double xscale = 1, double yscale = 1, double angle = 0) {
        return frame([&](SdlCanvas& c) {
            c.set_halign(h);
            c.set_valign(v);
            c.draw_text_ext(x, y, text, xscale, yscale, angle);
        });
    }

    engine::FontInfo font;
};

TEST_F(TextTest, WidthGrowsWithTheTextAndHeightWithTheLines) {
    const double one = canvas->text_width("M");
    const double four = canvas->text_width("MMMM");
    EXPECT_GT(one, 5);
    EXPECT_NEAR(four, 4 * one, 2);
    EXPECT_DOUBLE_EQ(canvas->text_width(""), 0);
    EXPECT_DOUBLE_EQ(canvas->text_width("MM\nMMMM"), four);  // the widest line
    const double h1 = canvas->text_height("M"), h2 = canvas->text_height("M\nM");
    EXPECT_GT(h1, 15);
    EXPECT_GT(h2, h1 + 15);
}

TEST_F(TextTest, DrawnWidthMatchesTheMeasure) {
    const auto img = draw("HHHH", 50, 50, HAlign::Left, VAlign::Top);
    const Box b = lit_box(img);
    ASSERT_FALSE(b.empty());
    EXPECT_NEAR(b.x1 - b.x0, canvas->text_width("HHHH"), 5);
    EXPECT_NEAR(b.x0, 50, 4);
    EXPECT_GE(b.y0, 50);
    EXPECT_LE(b.y1, 50 + canvas->text_height("HHHH") + 1);
}

TEST_F(TextTest, AlignmentPutsTheTextAroundTheAnchor) {
    struct Case {
        HAlign h;
        VAlign v;
        double want_cx, want_cy;  // from the anchor, in units of the text's width and height
    };
    const double w = canvas->text_width("HHHH");
    for (const Case c : {Case{HAlign::Center, VAlign::Middle, 0, 0}, {HAlign::Right, VAlign::Bottom, -0.5, -0.5},
                         {HAlign::Left, VAlign::Top, 0.5, 0.5}}) {
        const auto img = draw("HHHH", 200, 100, c.h, c.v);
        const Box b = lit_box(img);
        ASSERT_FALSE(b.empty());
        EXPECT_NEAR(b.cx(), 200 + c.want_cx * w, 3) << static_cast<int>(c.h);
        // Capitals sit a little above the middle of the line box.
        EXPECT_NEAR(b.cy(), 100 + c.want_cy * canvas->text_height("HHHH"), 6) << static_cast<int>(c.v);
    }
}

TEST_F(TextTest, EachLineIsCentredOnItsOwn) {
    const auto img = draw("H\nHHHHHHHH", 200, 100, HAlign::Center, VAlign::Middle);
    const double skip = canvas->text_height("H\nH") - canvas->text_height("H");
    engine::PixelImage top = img, bottom = img;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            (y < 100 ? bottom : top).pixels[static_cast<std::size_t>(y * img.w + x)] = kOpaqueBlack;
    const Box a = lit_box(top), b = lit_box(bottom);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NEAR(a.cx(), 200, 2);
    EXPECT_NEAR(b.cx(), 200, 2);
    EXPECT_GT(b.x1 - b.x0, 6 * (a.x1 - a.x0));
    EXPECT_NEAR(b.cy() - a.cy(), skip, 2);
}

TEST_F(TextTest, ColourAndAlphaTintTheText) {
    const auto img = frame([&](SdlCanvas& c) {
        c.set_color(engine::Rgb{255, 0, 0});
        c.set_alpha(0.5);
        c.draw_text(10, 10, "HHHH");
    });
    int lit = 0;
    for (const Pixel& p : img.pixels) {
        EXPECT_EQ(p.g, 0);
        EXPECT_EQ(p.b, 0);
        EXPECT_LE(p.r, 129);
        lit += p.r > 120;
    }
    EXPECT_GT(lit, 20);  // the stems of the H are solid, at half strength
}

TEST_F(TextTest, LargeScaleStaysTrueToTheMeasure) {
    // The floating words of a run are drawn at about three times their size.
    const Box small = lit_box(draw("HH", 200, 100, HAlign::Center, VAlign::Middle));
    const auto img = draw("HH", 200, 100, HAlign::Center, VAlign::Middle, 3.5, 3.5);
    const Box b = lit_box(img);
    ASSERT_FALSE(b.empty());
    EXPECT_NEAR(b.x1 - b.x0, 3.5 * (small.x1 - small.x0), 6);
    EXPECT_NEAR(b.y1 - b.y0, 3.5 * (small.y1 - small.y0), 6);
    EXPECT_NEAR(b.cx(), 200, 3);
    // Crisp: the inside of a stem is fully lit, not a blur of the small size.
    int full = 0;
    for (const Pixel& p : img.pixels) full += p.r == 255;
    EXPECT_GT(full, 500);
}

TEST_F(TextTest, QuarterTurnAboutTheAnchor) {
    // Left-aligned, top-aligned text turned 90 degrees counter-clockwise runs upward
    // from the anchor, and its top edge lies along x = anchor.
    const auto img = draw("HHHH", 100, 150, HAlign::Left, VAlign::Top, 1, 1, 90);
    const Box b = lit_box(img);
    ASSERT_FALSE(b.empty());
    EXPECT_NEAR(b.y1, 150, 4);
    EXPECT_NEAR(b.y1 - b.y0, canvas->text_width("HHHH"), 5);
    EXPECT_GE(b.x0, 100 - 1);
    EXPECT_LE(b.x1, 100 + canvas->text_height("HHHH") + 1);
}

TEST_F(TextTest, TextTexturesAreCachedAndBounded) {
    frame([](SdlCanvas& c) {
        c.draw_text(0, 0, "cached");
        c.draw_text(0, 50, "cached");
    });
    EXPECT_EQ(canvas->text_texture_creations(), 1u);
    EXPECT_EQ(canvas->stats().texture_creations, 0u);  // images only
    frame([](SdlCanvas& c) {
        for (std::size_t i = 0; i < SdlCanvas::kTextCacheEntries + 10; ++i) c.draw_text(0, 0, std::to_string(i));
    });
    const auto before = canvas->text_texture_creations();
    EXPECT_EQ(before, 1 + SdlCanvas::kTextCacheEntries + 10);
    frame([](SdlCanvas& c) {
        c.draw_text(0, 0, std::to_string(SdlCanvas::kTextCacheEntries + 9));  // recent: still there
        c.draw_text(0, 0, "cached");                                        // oldest: evicted
    });
    EXPECT_EQ(canvas->text_texture_creations(), before + 1);
}

// The software renderer keeps a raster of each colour a line is drawn in, so
// that it copies text without tinting it: the picture is the white raster
// tinted, within a level, and each colour is rasterised once.
TEST_F(TextTest, EachColourHasItsOwnRasterThatLooksLikeTheWhiteOneTinted) {
    const engine::Rgb yellow{250, 220, 40};
    auto in = [&](engine::Rgb colour, double alpha) {
        return frame([&](SdlCanvas& c) {
            c.set_color(colour);
            c.set_alpha(alpha);
            c.draw_text(40, 40, "Tinted");
        });
    };
    for (const double alpha : {1.0, 0.5}) {
        SCOPED_TRACE("opacity " + std::to_string(alpha));
        const engine::PixelImage white = in(engine::kWhite, alpha), tinted = in(yellow, alpha);
        ASSERT_FALSE(lit_box(white).empty());
        int off = 0;
        for (int y = 0; y < white.h; ++y)
            for (int x = 0; x < white.w; ++x) {
                const auto w = white.at(x, y), t = tinted.at(x, y);
                const auto near = [](int got, int base, int k) { return std::abs(got - base * k / 255) <= 1; };
                off += !(near(t.r, w.r, yellow.r) && near(t.g, w.g, yellow.g) && near(t.b, w.b, yellow.b));
            }
        EXPECT_EQ(off, 0);
    }
    const auto made = canvas->text_texture_creations();
    EXPECT_EQ(made, 2u) << "one raster a colour, whatever the opacity";
    in(yellow, 1);
    in(engine::kWhite, 0.3);
    EXPECT_EQ(canvas->text_texture_creations(), made);
}

TEST_F(TextTest, TheCacheHoldsNoMoreBytesThanItsBoundHoweverLargeTheTexts) {
    // Large words, each new: far fewer than the entries bound, far more bytes.
    double largest = 0, one = 0;
    for (int i = 0; i < 120; ++i) {
        const std::string word = "LARGE WORD " + std::to_string(i);
        frame([&](SdlCanvas& c) { c.draw_text_ext(200, 100, word, 8, 8, 0); });
        largest = std::max(largest, static_cast<double>(canvas->text_cache_bytes()));
        one = std::max(one, canvas->text_width(word) * 8 * canvas->text_height(word) * 8 * 4);
    }
    ASSERT_EQ(canvas->text_texture_creations(), 120u);
    ASSERT_GT(120 * one / 4, static_cast<double>(SdlCanvas::kTextCacheBytes)) << "the words would outgrow the bound";
    // Trimmed before each text: at most the bound and the text just made.
    EXPECT_LE(largest, static_cast<double>(SdlCanvas::kTextCacheBytes) + one);
    EXPECT_GT(largest, static_cast<double>(SdlCanvas::kTextCacheBytes) / 2);
}

TEST_F(TextTest, MissingFontNamesTheFile) {
    engine::FontInfo gone = font;
    gone.file = "nowhere.ttf";
    canvas->set_font(gone);
    canvas->begin_frame();
    try {
        canvas->draw_text(0, 0, "x");
        FAIL() << "no error";
    } catch (const engine::AssetError& e) {
        EXPECT_EQ(std::string(e.what()), "missing asset file " + assets.file("nowhere.ttf"));
    }
    canvas->end_frame();
}

// A font the manifest could not have given (a FontInfo made in code), and a font file
// whose header is right and whose tables are junk, stop with one line naming the
// file instead of a crash.
TEST_F(TextTest, FontsThatCannotOpenNameTheFile) {
    {
        std::ifstream in(assets.file(font.file), std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), {}};
        for (std::size_t i = 12; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31);
        std::ofstream(assets.file("junk.ttf"), std::ios::binary) << bytes;
    }
    struct Case {
        const char* name;
        std::string file;
        int size;
        std::string want;  // the start of the message
    };
    const Case cases[] = {
        {"huge", font.file, 20000, "font " + assets.file(font.file) + ": size 20000 is not from 1 to 512"},
        {"zero", font.file, 0, "font " + assets.file(font.file) + ": size 0 is not from 1 to 512"},
        {"junk", "junk.ttf", 20, "broken asset file " + assets.file("junk.ttf") + ": cannot be opened at "},
    };
    for (const Case& c : cases) {
        engine::FontInfo bad = font;
        bad.file = c.file;
        bad.size = c.size;
        canvas->set_font(bad);
        for (const bool measure : {false, true}) {
            canvas->begin_frame();
            try {
                if (measure)
                    canvas->text_width("x");
                else
                    canvas->draw_text_ext(0, 0, "x", 2, 2, 0);
                ADD_FAILURE() << c.name << ": no error";
            } catch (const engine::AssetError& e) {
                const std::string what = e.what();
                EXPECT_EQ(what.rfind(c.want, 0), 0u) << what;
                EXPECT_EQ(what.find('\n'), std::string::npos) << what;
            }
            canvas->end_frame();
        }
    }
    canvas->set_font(font);
    EXPECT_GT(canvas->text_width("x"), 0);  // the good font still opens
}

}  // namespace
