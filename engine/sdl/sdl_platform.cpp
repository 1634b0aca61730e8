/*
 * Carries the game's platform requests to an SDL window. Without a window, setters only remember
 * values or do nothing, and getters answer from what was remembered. With one, the size is read
 * back from SDL, so it may differ from the size requested.
 */
#include "engine/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

SdlPlatform::SdlPlatform(SDL_Window* window, Size display, FrameLog& log)
    : window_(window), display_(display), log_(log), headless_window_(display) {}

void SdlPlatform::set_caption(const std::string& caption) {
    caption_ = caption;
    if (window_) SDL_SetWindowTitle(window_, caption.c_str());
}

void SdlPlatform::set_window_size(int w, int h) {
    headless_window_ = {w, h};
    if (!window_) return;
    // Never larger than the desktop's usable area: the picture is fitted anyway.
    SDL_Rect usable{0, 0, w, h};
    const int index = SDL_GetWindowDisplayIndex(window_);
    // If either query fails, the requested size is applied unscaled.
    if (index >= 0 && SDL_GetDisplayUsableBounds(index, &usable) == 0) {
        // One factor for both sides keeps the proportions, and 1.0 prevents enlargement: 1600x900
        // in a usable 1280x1000 gives 0.8, hence 1280x720.
        const double scale = std::min({1.0, usable.w / static_cast<double>(w), usable.h / static_cast<double>(h)});
        w = static_cast<int>(w * scale);
        h = static_cast<int>(h * scale);
    }
    SDL_SetWindowSize(window_, w, h);
    // Centred after resizing, since SDL computes the centre from the current size.
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

Size SdlPlatform::window_size() const {
    if (!window_) return headless_window_;
    Size s;
    SDL_GetWindowSize(window_, &s.w, &s.h);
    return s;
}

void SdlPlatform::set_power_saving(bool on) {
    if (!window_) return;
    if (on) SDL_EnableScreenSaver();
    else SDL_DisableScreenSaver();
}

bool SdlPlatform::open_url(const std::string& url) {
    // Logged before the attempt, so failed openings are recorded too.
    log_.opened.push_back(url);
    if (!window_) return true;  // headless runs never start a browser
    // SDL hands the address to the system's opener directly, without a shell.
    return SDL_OpenURL(url.c_str()) == 0;
}

std::string SdlPlatform::default_storage_dir(const AppInfo& app) {
    char* p = SDL_GetPrefPath(app.org.c_str(), app.folder.c_str());
    if (!p) return "";
    std::string dir(p);
    // SDL allocated the path, so it is released once copied.
    SDL_free(p);
    return dir;
}

}  // namespace engine
