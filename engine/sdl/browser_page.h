#pragma once
#include <SDL.h>

namespace engine {

// What the page around the game (tools/web/page.js) tells it, as the events SDL
// gives a window elsewhere: the Android back gesture is the back key, and a page
// hidden or shown again (another tab, the phone locked) is the window losing or
// gaining focus. Used in a browser only.
// `pass` runs one pass of the game's loop: a hidden page gets no more animation
// frames, so the page runs one at once, for the game to pause and save.
void attach_browser_page(SDL_Window* window, void (*pass)(void*), void* data);
// The game has ended: the page leaves, as an app ends on the back key.
void end_browser_page();
// Keeps the window at the size the page gives its canvas (the whole screen), so
// that the picture is letterboxed as in a window of that size: a size the game
// sets is taken back at the next pass.
void fit_browser_page(SDL_Window* window);

}  // namespace engine
