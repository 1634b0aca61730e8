#include "game/run/world_scenes.h"

#include <string>

#include "engine/core/world.h"
#include "game/run/o_bck.h"
#include "game/run/o_characters.h"
#include "game/run/o_controller.h"
#include "game/run/world_table.h"
#include "game/shared/layout.h"

namespace game {

// Every world scene starts with its controller, which takes the world's row and
// lays the first obstacles before anything else exists; then the backdrop
// drawer; then the creature, standing at x 216 on the ground line.
//
// Depths, back to front: the far and middle layers (o_bck, 1000); obstacles
// (20), whose feet the ground strip covers; slide markers (10); the creature
// with the ground strip it draws (0); coins (-10); the controller's coin glow
// and white flash (-100, and -1000 after a revive).
void register_world_scenes(engine::World& w) {
    for (const WorldRow& row : world_rows()) {
        for (const bool wide : {false, true}) {
            engine::SceneDef def;
            def.name = std::string(row.scene) + (wide ? "_iphone" : "");
            def.width = wide ? kWideWidth : kStandardWidth;
            def.height = kSceneHeight;
            def.entities.push_back(engine::place<o_controller>(0, 0));
            def.entities.push_back(engine::place<o_bck>(0, 0));
            def.entities.push_back(engine::Placement{row.make_creature, o_characters::kX, row.max_y});
            w.add_scene(std::move(def));
        }
    }
}

}  // namespace game
