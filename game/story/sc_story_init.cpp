/*
 * Switches the story to a page by clearing its actors and running that page's set-up on the
 * driver.
 */
#include "game/story/sc_story_init.h"

#include "engine/core/world.h"
#include "game/story/o_story.h"
#include "game/story/o_story_parent.h"
#include "game/story/story_pages.h"

namespace game {

void sc_story_init(engine::World& w, int page) {
    // Comes before the driver and page checks, so the actors go even when no set-up follows.
    w.remove_all<o_story_parent>();
    o_story* s = w.find<o_story>();
    if (!s) return;
    switch (page) {
        case 1: story_page1_setup(*s); break;
        case 2: story_page2_setup(*s); break;
        case 3: story_page3_setup(*s); break;
        case 4: story_page4_setup(*s); break;
        default: break;
    }
}

}  // namespace game
