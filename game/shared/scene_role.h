#pragma once
#include <string>
#include <string_view>

#include "engine/core/world.h"

namespace game {

// The two layouts: standard (4:3, 1024 by 768) and wide (16:9, 1365 by 768).
enum class Layout { Standard, Wide };

// What a scene is for.
enum class Screen { Initial, Logo, Title, Loading, World };

// The land worlds (penguin, ostrich, kiwi) and the two sea scenes, below and
// above the surface. Physics, markers and drawing order differ by kind.
enum class SceneKind { Land, SeaBelow, SeaAbove };

// A scene's role, held beside its definition in the scene table: everything the
// game knows of a scene besides its entities, so that no code reads it from the
// scene's name.
struct SceneRole {
    Screen screen = Screen::Initial;
    Layout layout = Layout::Standard;
    std::string twin;  // the scene of the same role in the other layout; "" for none

    // World scenes only.
    int world = -1;     // the row of the world table
    int creature = -1;  // the creature index
    SceneKind kind = SceneKind::Land;
    std::string music;  // the world's track
    std::string retry;  // where a retry goes: the scene itself, or below the sea from above it
};

// The role of a scene that is no world: what it is for, its layout and its twin.
SceneRole screen_role(Screen screen, Layout layout, std::string twin);

// Registers a scene with the world and its role with the game.
void add_scene(engine::World& w, engine::SceneDef def, SceneRole role);

// The current scene's role.
const SceneRole& scene_role(const engine::World& w);
// A scene's role by name; nullptr for a name the game has no scene of.
const SceneRole* find_scene_role(const engine::World& w, std::string_view scene);
// The scene of a role in a layout (the title, the logo scene).
const std::string& scene_for(const engine::World& w, Screen screen, Layout layout);

}  // namespace game
