#include "game/run/world_scenes.h"

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/world.h"
#include "game/run/o_bck.h"
#include "game/run/o_characters.h"
#include "game/run/o_controller.h"
#include "game/run/world_table.h"
#include "game/shared/layout.h"
#include "game/shared/scene_role.h"

namespace game {

// Every world scene starts with its controller, which takes the world's row and
// lays the first obstacles before anything else exists; then the backdrop
// drawer; then the creature, standing at x 216 on the ground line.
//
// Depths, back to front: the far and middle layers (o_bck, 1000); obstacles
// (20), whose feet the ground strip covers; slide markers (10); the creature
// with the ground strip it draws (0); coins (-10); the bank display (-50); the
// controller's coin glow and white flash (-100, and -1000 after a revive), so
// that every flash covers the whole picture of the world pass.
void register_world_scenes(engine::World& w) {
    const std::span<const WorldRow> rows = world_rows();
    auto row_named = [&](const char* scene) {
        for (const WorldRow& r : rows)
            if (std::string_view(r.scene) == scene) return &r;
        throw std::logic_error(std::string("no world row for ") + scene);
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const WorldRow& row = rows[i];
        const WorldRow& retry = row.retry ? *row_named(row.retry) : row;
        for (const Layout layout : {Layout::Standard, Layout::Wide}) {
            const bool wide = layout == Layout::Wide;
            engine::SceneDef def;
            def.name = wide ? row.wide_scene : row.scene;
            def.width = wide ? kWideWidth : kStandardWidth;
            def.height = kSceneHeight;
            def.entities.push_back(engine::place<o_controller>(0, 0));
            def.entities.push_back(engine::place<o_bck>(0, 0));
            def.entities.push_back(engine::Placement{row.make_creature, o_characters::kX, row.max_y});
            SceneRole role;
            role.screen = Screen::World;
            role.layout = layout;
            role.twin = wide ? row.scene : row.wide_scene;
            role.world = static_cast<int>(i);
            role.creature = row.creature;
            role.kind = row.kind;
            role.music = row.music;
            role.retry = wide ? retry.wide_scene : retry.scene;
            add_scene(w, std::move(def), std::move(role));
        }
    }
}

}  // namespace game
