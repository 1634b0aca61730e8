#include "game/menus/o_main_story.h"

#include "engine/core/world.h"
#include "game/menus/o_selector_title.h"
#include "game/story/o_story.h"

namespace game {

void o_main_story::on_create() {
    o_parent_tween::on_create();
    set_sprite("s_main_story");
    enter_from(-kOffSide, y);
}

void o_main_story::act() {
    engine::World& w = world();
    // The story silences the title's track while it is up and brings it back after.
    const o_selector_title* title = w.find<o_selector_title>();
    o_story::open(w, title ? title->music : -1);
}

}  // namespace game
