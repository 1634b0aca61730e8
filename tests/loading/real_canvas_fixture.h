#pragma once
// The loading fixture with the real art and the real canvas: headless, which
// is SDL's software renderer, or a hidden window's accelerated renderer once
// a test has opened one.
#include <SDL.h>

#include <memory>

#include "engine/sdl/sdl_canvas.h"
#include "tests/loading/loading_fixture.h"

namespace loading_test {

class RealCanvasFixture : public LoadingFixture {
protected:
    void TearDown() override {
        world.reset();  // before the canvas it draws on
        real.reset();
        if (window_) SDL_DestroyWindow(window_);
        if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    std::unique_ptr<engine::Manifest> make_manifest() override {
        return std::make_unique<engine::Manifest>(engine::Manifest::load(ZANDOO_ASSET_DIR));
    }
    engine::Canvas& make_canvas(engine::Size display) override {
        world.reset();
        real.reset();  // a window takes one renderer at a time
        real = window_ ? engine::SdlCanvas::for_window(window_, *manifest)
                       : engine::SdlCanvas::headless(*manifest, display);
        return *real;
    }
    // A hidden 1024 x 768 window, whose renderer the next boot draws with;
    // false where the machine has no video.
    bool open_window(const char* title) {
        if (!video_) {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
            video_ = true;
        }
        window_ = SDL_CreateWindow(title, 0, 0, 1024, 768, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        return window_ != nullptr;
    }

    std::unique_ptr<engine::SdlCanvas> real;
    SDL_Window* window_ = nullptr;  // set: the window's accelerated renderer
    bool video_ = false;
};

}  // namespace loading_test
