#pragma once

namespace engine {
class World;
}

namespace game {

// A camera flash at the camera: its small half now, the large half after a
// dark gap (the camera's timer).
void sc_camera_flash(engine::World& w);

}  // namespace game
