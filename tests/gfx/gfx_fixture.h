#pragma once
// Shared set-up of the drawing tests: a throw-away asset folder filled with PNG
// strips made on the spot, and a headless canvas reading from it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/sdl/sdl_canvas.h"

namespace gfx_test {

using Pixel = engine::PixelImage::Pixel;
using PixelFn = std::function<Pixel(int x, int y)>;

inline constexpr Pixel kRed{255, 0, 0, 255};
inline constexpr Pixel kGreen{0, 255, 0, 255};
inline constexpr Pixel kBlue{0, 0, 255, 255};
inline constexpr Pixel kOpaqueWhite{255, 255, 255, 255};
inline constexpr Pixel kOpaqueBlack{0, 0, 0, 255};

// Channel by channel within `tol`.
inline bool near(Pixel a, Pixel b, int tol = 2) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
           std::abs(a.a - b.a) <= tol;
}

// Appended, not `"(" + std::to_string(...)`: GCC 12 at -O2 and above warns falsely
// (-Wrestrict) about that concatenation.
inline std::string describe(Pixel p) {
    std::string text = "(";
    for (const int channel : {p.r, p.g, p.b, p.a}) text.append(std::to_string(channel)).append(",");
    text.back() = ')';
    return text;
}

#define EXPECT_PIXEL(img, x, y, want)                                                          \
    EXPECT_TRUE(::gfx_test::near((img).at((x), (y)), (want)))                                  \
        << "at (" << (x) << "," << (y) << ") got " << ::gfx_test::describe((img).at((x), (y))) \
        << " want " << ::gfx_test::describe(want)

class AssetDir {
public:
    AssetDir() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("zandoo_gfx_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~AssetDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    AssetDir(const AssetDir&) = delete;
    AssetDir& operator=(const AssetDir&) = delete;

    std::string dir() const { return path_.string(); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

    // A PNG of w by h pixels coloured by `fn`.
    void png(const std::string& name, int w, int h, const PixelFn& fn) const {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr) << SDL_GetError();
        for (int y = 0; y < h; ++y) {
            auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < w; ++x) {
                const Pixel p = fn(x, y);
                row[x * 4 + 0] = p.r;
                row[x * 4 + 1] = p.g;
                row[x * 4 + 2] = p.b;
                row[x * 4 + 3] = p.a;
            }
        }
        ASSERT_EQ(IMG_SavePNG(s, file(name).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }

    // A strip of `frames` frames of w by h, coloured by `fn` across the whole
    // strip, and its sprite description.
    engine::SpriteInfo sprite(const std::string& name, int frames, int w, int h, int ox, int oy,
                              const PixelFn& fn) const {
        png(name + ".png", frames * w, h, fn);
        engine::SpriteInfo s;
        s.name = name;
        s.file = name + ".png";
        s.frames = frames;
        s.width = w;
        s.height = h;
        s.origin_x = ox;
        s.origin_y = oy;
        s.bbox = {0, 0, w, h};
        return s;
    }

    engine::SpriteInfo solid(const std::string& name, int w, int h, int ox, int oy, Pixel c) const {
        return sprite(name, 1, w, h, ox, oy, [c](int, int) { return c; });
    }

    // The system's DejaVu Sans copied in; empty when the machine has none.
    std::string copy_font() const {
        const std::filesystem::path src = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        std::error_code ec;
        if (!std::filesystem::exists(src, ec)) return {};
        std::filesystem::copy_file(src, path_ / "font.ttf",
                                   std::filesystem::copy_options::overwrite_existing, ec);
        return ec ? std::string{} : std::string("font.ttf");
    }

private:
    std::filesystem::path path_;
};

// A headless canvas over a fresh asset folder; `frame` draws one frame and
// returns its picture.
class CanvasTest : public ::testing::Test {
protected:
    void make_canvas(int w, int h) { canvas = engine::SdlCanvas::headless(assets.dir(), {w, h}); }

    engine::PixelImage frame(const std::function<void(engine::SdlCanvas&)>& draw) {
        canvas->begin_frame();
        draw(*canvas);
        canvas->end_frame();
        return canvas->picture();
    }

    // The box of pixels that are not black (x0, y0 inclusive; x1, y1 exclusive).
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
        double cx() const { return (x0 + x1) / 2.0; }
        double cy() const { return (y0 + y1) / 2.0; }
    };
    static Box lit_box(const engine::PixelImage& img, int threshold = 40) {
        Box b{img.w, img.h, 0, 0};
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x) {
                const Pixel p = img.at(x, y);
                if (p.r > threshold || p.g > threshold || p.b > threshold) {
                    b.x0 = std::min(b.x0, x);
                    b.y0 = std::min(b.y0, y);
                    b.x1 = std::max(b.x1, x + 1);
                    b.y1 = std::max(b.y1, y + 1);
                }
            }
        return b;
    }

    AssetDir assets;
    std::unique_ptr<engine::SdlCanvas> canvas;
};

// A canvas on an accelerated renderer in a hidden window; skipped where there is
// none (CI runs the tests under Xvfb; SDL's offscreen driver may offer one too).
class AcceleratedCanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video: " << SDL_GetError();
        video_ = true;
        window_ = SDL_CreateWindow("gfx test", 0, 0, 64, 64, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (!window_) GTEST_SKIP() << "no window: " << SDL_GetError();
        canvas_ = engine::SdlCanvas::for_window(window_, assets_.dir());
        if (!canvas_->accelerated()) GTEST_SKIP() << "no accelerated renderer";
    }
    void TearDown() override {
        canvas_.reset();
        if (window_) SDL_DestroyWindow(window_);
        if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    AssetDir assets_;
    bool video_ = false;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<engine::SdlCanvas> canvas_;
};

}  // namespace gfx_test
