/*
 * Starts each new mover at the controller's current speed, or the default without a controller.
 */
#include "game/run/world_mover.h"

#include "engine/core/world.h"
#include "game/run/o_controller.h"

namespace game {

void WorldMover::on_create() {
    const o_controller* c = world().find<o_controller>();
    hspeed = c ? c->world_speed() : o_controller::kWorldSpeed;
}

}  // namespace game
