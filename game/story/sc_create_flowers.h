#pragma once

namespace engine {
class World;
}

namespace game {

// A red and a purple flower thrown up from below, run by the camera.
void sc_create_flowers(engine::World& w);

}  // namespace game
