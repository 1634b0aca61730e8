/*
 * Maps a character sprite to a creature index and that index to the name of a world scene, then
 * opens a scene by name for a run. The scene choice depends on the global ratio as well as the
 * creature, so the same creature gets a different scene in each layout.
 */
#include "game/shared/launch.h"

#include <stdexcept>

#include "engine/core/world.h"
#include "game/shared/bank_display.h"
#include "game/shared/global.h"
#include "game/shared/layout.h"
#include "game/shared/o_text.h"
#include "game/shared/scene_role.h"

namespace game {

int creature_of(const engine::SpriteInfo* character) {
    if (!character) return kPenguin;
    for (int c = 0; c < kCreatures; ++c)
        if (character->name == kCharacterSprites[static_cast<std::size_t>(c)]) return c;
    return kPenguin;
}

const std::string& world_scene_for(const engine::World& w, int creature) {
    const Layout layout = layout_of(global(w).ratio);
    // The first matching entry wins. SeaAbove scenes also have a world role, so they are passed
    // over here to keep a run from starting in one.
    for (const auto& [name, role] : state(w).scenes)
        if (role.screen == Screen::World && role.layout == layout && role.creature == creature &&
            role.kind != SceneKind::SeaAbove)
            return name;
    // No match means the table itself is incomplete, so this throws rather than opening a wrong
    // scene.
    std::string why = "the scene table has no world scene for creature ";
    why += std::to_string(creature);
    throw std::logic_error(why);
}

void sc_go_to_level(engine::World& w, const std::string& scene) {
    if (auto* bank = w.find<BankDisplay>()) bank->reveal_for_run();
    w.remove_all<o_text>();
    w.goto_scene(scene);
}

}  // namespace game
