#include "game/loading/loading_scenes.h"

#include <utility>

#include "engine/core/world.h"
#include "game/loading/o_loading_character.h"
#include "game/shared/layout.h"
#include "game/shared/scene_role.h"

namespace game {
namespace {

// The glide's steps are a fixed length a frame, made for a start at (512, 480):
// the wide scene places the creature there too, so that it reaches the run's
// start at x 216 in the same 30 frames. The run's creature stands at 216 in
// both layouts.
engine::SceneDef loading_scene(const char* name, int width) {
    engine::SceneDef def;
    def.name = name;
    def.width = width;
    def.height = kSceneHeight;
    def.entities = {engine::place<o_loading_character>(o_loading_character::kPlaceX, o_loading_character::kPlaceY)};
    return def;
}

}  // namespace

void register_loading_scenes(engine::World& w) {
    add_scene(w, loading_scene("r_loading", kStandardWidth),
              screen_role(Screen::Loading, Layout::Standard, "r_loading_169"));
    engine::SceneDef wide = loading_scene("r_loading_169", kWideWidth);
    wide.on_start = fit_view_to_display;
    add_scene(w, std::move(wide), screen_role(Screen::Loading, Layout::Wide, "r_loading"));
}

}  // namespace game
