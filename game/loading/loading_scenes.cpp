#include "game/loading/loading_scenes.h"

#include <utility>

#include "engine/core/world.h"
#include "game/loading/o_loading_character.h"
#include "game/run/world_table.h"
#include "game/shared/global.h"
#include "game/shared/launch.h"
#include "game/shared/layout.h"
#include "game/shared/scene_role.h"
#include "game/tutorial/o_tutorial.h"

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

std::vector<const engine::SpriteInfo*> loading_first_images(const engine::World& w, int creature) {
    const WorldRow& row = *world_row(w, world_scene_for(w, creature));
    std::vector<const engine::SpriteInfo*> images{
        &w.sprite(kCharacterSprites[static_cast<std::size_t>(creature)]),
        &w.sprite(row.background),
        &w.sprite(row.background2),
        &w.sprite(row.background3),
        &w.sprite(row.object_sprite),
        &w.sprite(row.char_run),
        &w.sprite(row.char_slide),
        &w.sprite(row.char_fly)};
    for (const engine::SpriteInfo* s : tutorial_own_images(w, creature == kFish ? SceneKind::SeaBelow : SceneKind::Land))
        images.push_back(s);
    return images;
}

}  // namespace game
