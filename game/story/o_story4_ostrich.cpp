/*
 * Only gives the ostrich its image and a playback speed.
 */
#include "game/story/o_story4_ostrich.h"

namespace game {

void o_story4_ostrich::on_create() {
    set_sprite("s_story4_ostrich");
    image_speed = kSpeed;
}

}  // namespace game
