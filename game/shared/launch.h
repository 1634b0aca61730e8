#pragma once
#include <string>

namespace engine {
class World;
struct SpriteInfo;
}  // namespace engine

namespace game {

// The creature a `character` sprite stands for (kCharacterSprites); the penguin for none.
int creature_of(const engine::SpriteInfo* character);

// The world scene a creature's run starts in, in the layout of this launch:
// its own world, below the surface for the fish.
const std::string& world_scene_for(const engine::World& w, int creature);

// The end of the launch of a run: the bank display set to slide in and unfold
// as the world starts, the floating words gone, and the world scene started.
// The world's music was started by the launch before.
void sc_go_to_level(engine::World& w, const std::string& scene);

}  // namespace game
