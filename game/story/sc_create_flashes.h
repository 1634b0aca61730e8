#pragma once

namespace engine {
class World;
}

namespace game {

// The dream's two background flashes, run by the camera once: the first seen
// at once, the second 80 frames later, each then seen 8 frames in 88.
void sc_create_flashes(engine::World& w);

}  // namespace game
