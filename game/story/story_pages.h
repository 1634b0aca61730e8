#pragma once

namespace engine {
class Canvas;
}

namespace game {

class o_story;

// What each page adds to the story driver, one file a page
// (game/story/story_page1.cpp to story_page4.cpp):
// - set-up: run by sc_story_init once every story actor is gone;
// - step: run by the driver each frame while the page is shown;
// - draw: the page's picture and what the driver draws over it, run by the
//   driver's screen pass after the frame, under every actor.
void story_page1_setup(o_story& s);
void story_page1_step(o_story& s);
void story_page1_draw(o_story& s, engine::Canvas& c);

void story_page2_setup(o_story& s);
void story_page2_step(o_story& s);
void story_page2_draw(o_story& s, engine::Canvas& c);

void story_page3_setup(o_story& s);
void story_page3_step(o_story& s);
void story_page3_draw(o_story& s, engine::Canvas& c);
// Page 3's timers 2 to 5, each firing on the driver.
void story_page3_timer(o_story& s, int timer);

void story_page4_setup(o_story& s);
void story_page4_step(o_story& s);
void story_page4_draw(o_story& s, engine::Canvas& c);

}  // namespace game
