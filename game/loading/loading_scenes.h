#pragma once
#include <vector>

namespace engine {
class World;
struct SpriteInfo;
}

namespace game {

// The loading scene in both layouts, r_loading and r_loading_169: the chosen
// creature alone, at the place its glide starts from.
void register_loading_scenes(engine::World& w);

// What the loading scene's first frame draws for the creature: its gliding
// image, and the world's layers, creature and obstacle with the tutorial's own
// images, which the panel shows from that frame.
std::vector<const engine::SpriteInfo*> loading_first_images(const engine::World& w, int creature);

}  // namespace game
