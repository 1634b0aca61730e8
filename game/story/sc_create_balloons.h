#pragma once

namespace engine {
class World;
}

namespace game {

// The dream's three balloons, below their resting places, run by the camera once.
void sc_create_balloons(engine::World& w);

}  // namespace game
