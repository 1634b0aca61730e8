/*
 * Keeps a table of scene roles by name in the game state, filled by add_scene beside the engine's
 * own scene list. Lookups go from name to role, or in scene_for from role back to name.
 */
#include "game/shared/scene_role.h"

#include <stdexcept>
#include <utility>

#include "game/shared/global.h"

namespace game {

SceneRole screen_role(Screen screen, Layout layout, std::string twin) {
    SceneRole r;
    r.screen = screen;
    r.layout = layout;
    r.twin = std::move(twin);
    return r;
}

void add_scene(engine::World& w, engine::SceneDef def, SceneRole role) {
    // The role goes in first because the next line moves def, and its name with it. A name added
    // twice keeps the later role.
    state(w).scenes.insert_or_assign(def.name, std::move(role));
    w.add_scene(std::move(def));
}

const SceneRole* find_scene_role(const engine::World& w, std::string_view scene) {
    const auto& scenes = state(w).scenes;
    const auto it = scenes.find(scene);
    return it == scenes.end() ? nullptr : &it->second;
}

const SceneRole& scene_role(const engine::World& w) {
    const SceneRole* role = find_scene_role(w, w.scene_name());
    if (!role) throw std::logic_error("the scene " + w.scene_name() + " has no role in the scene table");
    return *role;
}

const std::string& scene_for(const engine::World& w, Screen screen, Layout layout) {
    // Returns the first match in table order, by reference to the table's own key.
    for (const auto& [name, role] : state(w).scenes)
        if (role.screen == screen && role.layout == layout) return name;
    throw std::logic_error("the scene table has no scene of that role");
}

}  // namespace game
