#pragma once

namespace engine {
class World;
}

namespace game {

// The ten world scenes, five worlds in both layouts.
void register_world_scenes(engine::World& w);

}  // namespace game
