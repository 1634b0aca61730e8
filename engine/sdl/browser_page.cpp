#include "engine/sdl/browser_page.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

extern "C" void zandoo_page_attached();  // tools/web/library.js
extern "C" void zandoo_page_ended();

namespace {

SDL_Window* page_window = nullptr;
void (*page_pass)(void*) = nullptr;
void* page_pass_data = nullptr;

void push_key(Uint32 type, SDL_Keycode key, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = page_window ? SDL_GetWindowID(page_window) : 0;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = code;
    SDL_PushEvent(&e);
}

}  // namespace

extern "C" {

// The page's history entry was popped (the back gesture, the browser's back button).
EMSCRIPTEN_KEEPALIVE void zandoo_page_back() {
    push_key(SDL_KEYDOWN, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK);
    push_key(SDL_KEYUP, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK);
}

// The page became hidden (0) or visible again (1). Hidden, it also goes to the
// background, where a phone's browser may end it unasked: one pass at once lets
// the game pause and save before its animation frames stop. Visible, it comes
// back to the foreground too: the player attends only when both hold again.
EMSCRIPTEN_KEEPALIVE void zandoo_page_focus(int visible) {
    if (!page_window) return;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(page_window);
    e.window.event = visible ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    SDL_Event app{};
    app.type = visible ? SDL_APP_DIDENTERFOREGROUND : SDL_APP_WILLENTERBACKGROUND;
    SDL_PushEvent(&app);
    if (!visible && page_pass) page_pass(page_pass_data);
}

}  // extern "C"

namespace engine {

void attach_browser_page(SDL_Window* window, void (*pass)(void*), void* data) {
    page_window = window;
    page_pass = pass;
    page_pass_data = data;
    zandoo_page_attached();
}

void end_browser_page() { zandoo_page_ended(); }

void fit_browser_page(SDL_Window* window) {
    double css_w = 0, css_h = 0;
    if (emscripten_get_element_css_size("#canvas", &css_w, &css_h) != EMSCRIPTEN_RESULT_SUCCESS) return;
    const int w = static_cast<int>(std::lround(css_w)), h = static_cast<int>(std::lround(css_h));
    if (w <= 0 || h <= 0) return;
    int now_w = 0, now_h = 0;
    SDL_GetWindowSize(window, &now_w, &now_h);
    if (now_w != w || now_h != h) SDL_SetWindowSize(window, w, h);
}

}  // namespace engine

#else

namespace engine {
void attach_browser_page(SDL_Window*, void (*)(void*), void*) {}
void end_browser_page() {}
void fit_browser_page(SDL_Window*) {}
}  // namespace engine

#endif
