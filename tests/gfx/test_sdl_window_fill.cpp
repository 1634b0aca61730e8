// A window on SDL's software renderer: the dims and fades are blended into the
// window's own pixels by the canvas, as headless, and give the headless picture.
#include <SDL.h>

#include "tests/gfx/gfx_fixture.h"

namespace {

using namespace gfx_test;

class SoftwareWindow {
public:
    explicit SoftwareWindow(const std::string& asset_dir) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        video_ = true;
        window_ = SDL_CreateWindow("fill test", 0, 0, 160, 120, SDL_WINDOW_HIDDEN);
        if (!window_) return;
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        canvas = engine::SdlCanvas::for_window(window_, asset_dir);
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    }
    ~SoftwareWindow() {
        canvas.reset();
        if (window_) SDL_DestroyWindow(window_);
        if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SoftwareWindow(const SoftwareWindow&) = delete;
    SoftwareWindow& operator=(const SoftwareWindow&) = delete;

    std::unique_ptr<engine::SdlCanvas> canvas;

private:
    bool video_ = false;
    SDL_Window* window_ = nullptr;
};

// A scene under two fills: a dim over part of it, then a flash of colour.
void dimmed_scene(engine::SdlCanvas& c, const engine::SpriteInfo& s) {
    c.set_scene_size(160, 120);
    c.draw_sprite(s, 0, 20, 20);
    c.set_color(engine::kBlack);
    c.set_alpha(0.6);
    c.fill_rect(10, 10, 120, 100);
    c.set_color({250, 200, 40});
    c.set_alpha(0.25);
    c.fill_rect(40, 0, 160, 60);
    c.set_alpha(1);
}

TEST(Window, TheSoftwareRendererFillsTheWindowsPixelsItselfAndGivesTheHeadlessPicture) {
    AssetDir assets;
    const engine::SpriteInfo s = assets.solid("s_block", 80, 60, 0, 0, {40, 160, 220, 255});
    SoftwareWindow win(assets.dir());
    if (!win.canvas) GTEST_SKIP() << "no window: " << SDL_GetError();
    ASSERT_FALSE(win.canvas->accelerated());
    auto headless = engine::SdlCanvas::headless(assets.dir(), {160, 120});

    engine::PixelImage pictures[2];
    int k = 0;
    for (engine::SdlCanvas* c : {win.canvas.get(), headless.get()}) {
        c->capture_next_frame();
        c->begin_frame();
        dimmed_scene(*c, s);
        c->end_frame();
        pictures[k++] = c->picture();
    }
    EXPECT_EQ(win.canvas->cpu_fills(), 2u) << "both fills into the window's pixels";
    EXPECT_EQ(headless->cpu_fills(), 2u);
    ASSERT_EQ(pictures[0].w, 160);
    ASSERT_EQ(pictures[0].h, 120);
    int differing = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            const auto a = pictures[0].at(x, y), b = pictures[1].at(x, y);
            differing += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    EXPECT_EQ(differing, 0);
    // The dim and the flash both show: the block's blue under the dim alone.
    const auto dimmed = pictures[0].at(30, 70);
    EXPECT_NEAR(dimmed.b, 220 * 0.4, 2);
}

}  // namespace
