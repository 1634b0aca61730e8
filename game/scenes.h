#pragma once
#include <string>

namespace engine {
class World;
}

namespace game {

// Registers every scene of the game with its size, entities and start code.
void register_scenes(engine::World& w);

// Why a scene cannot be entered directly ("" if it can).
std::string check_direct_scene(const engine::World& w, const std::string& name);

// Goes straight to a scene after start-up, as if the player had come there
// through the title and the loading scene.
void enter_directly(engine::World& w, const std::string& name);

}  // namespace game
