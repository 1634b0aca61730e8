#include "game/menus/o_main_story.h"

namespace game {

void o_main_story::on_create() {
    o_parent_tween::on_create();
    set_sprite("s_main_story");
    enter_from(-kOffSide, y);
}

}  // namespace game
