/*
 * Starts a small-scale flash from the camera found in the world; without one, nothing happens.
 */
#include "game/story/sc_camera_flash.h"

#include "engine/core/world.h"
#include "game/story/o_camera.h"
#include "game/story/o_flash.h"

namespace game {

void sc_camera_flash(engine::World& w) {
    if (o_camera* c = w.find<o_camera>()) o_flash::create_camera_flash(w, *c, o_flash::kSmallScale, 1);
}

}  // namespace game
