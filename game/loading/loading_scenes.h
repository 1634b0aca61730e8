#pragma once

namespace engine {
class World;
}

namespace game {

// The loading scene in both layouts, r_loading and r_loading_169: the chosen
// creature alone, at the place its glide starts from.
void register_loading_scenes(engine::World& w);

}  // namespace game
