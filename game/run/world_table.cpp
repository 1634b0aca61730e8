#include "game/run/world_table.h"

#include <array>
#include <string>

#include "engine/core/world.h"
#include "game/run/o_characters.h"
#include "game/run/o_objects.h"
#include "game/shared/sc_sound.h"

namespace game {
namespace {

template <class T>
const engine::TypeInfo& type_of() {
    return T::static_type();
}

template <class T>
o_objects& make_object(engine::World& w, double x, double y) {
    return w.create<T>(x, y);
}

template <class T>
std::unique_ptr<engine::Entity> make_creature() {
    return std::make_unique<T>();
}

constexpr double kSingleY = 560;
constexpr double kOstrichSingleY = 544;

const std::array<WorldRow, 5> kRows{{
    {"r_penguin", SceneKind::Land, type_of<o_ice_object>, make_object<o_ice_object>, "s_ice_object",
     make_creature<o_penguin>, "bck_penguin_ground", "bck_penguin_middle", "bck_penguin_far", "s_penguin_run",
     "s_penguin_slide", "s_penguin_fly", "s_penguin_hit", "s_penguin_fly",
     628, 295, 0, 644, 10, 164, kSingleY, false, kSoundSlide},
    {"r_ostrich", SceneKind::Land, type_of<o_cactus_object>, make_object<o_cactus_object>, "s_cactus_object",
     make_creature<o_ostrich>, "bck_ostrich_ground", "bck_ostrich_middle", "bck_ostrich_far", "s_ostrich_run",
     "s_ostrich_slide", "s_ostrich_fly", "s_ostrich_hit", "s_ostrich_fly",
     628, 140, 0, 644, 8, 178, kOstrichSingleY, false, kSoundOstrichSlide},
    {"r_kiwi", SceneKind::Land, type_of<o_jungle_object>, make_object<o_jungle_object>, "s_jungle_object",
     make_creature<o_kiwi>, "bck_kiwi_ground", "bck_kiwi_middle", "bck_kiwi_far", "s_kiwi_run", "s_kiwi_slide",
     "s_kiwi_fly", "s_kiwi_hit", "s_kiwi_fly",
     602, 253, 0, 640, 8, 166, kSingleY, false, kSoundSlide},
    {"r_sea", SceneKind::SeaBelow, type_of<o_sea_object>, make_object<o_sea_object>, "s_sea_object",
     make_creature<o_fish>, "bck_sea_ground", "bck_sea_middle", "bck_sea_far", "s_fish_run", "s_fish_hit",
     "s_fish_fly", "s_fish_hit", "s_fish_run",
     630, -14, 260, 610, 10, 160, 0, true, kSoundSlide},
    {"r_sea_outside", SceneKind::SeaAbove, type_of<o_sea_object>, make_object<o_sea_object>, "s_sea_object",
     make_creature<o_fish>, "bck_surface_ground", "bck_surface_middle", "bck_surface_far", "s_fish_run",
     "s_fish_hit", "s_fish_fly", "s_fish_hit", "s_fish_run",
     660, 475, 0, 670, 10, 160, 0, true, kSoundSlide},
}};

constexpr ScenePhysics kLand{30, 0.4, 1, 706, false, false, true, "Fly!"};
constexpr ScenePhysics kSeaBelow{20, 0.4, -1, 806, true, true, false, "Swim!"};
constexpr ScenePhysics kSeaAbove{30, 0.3, 1, 806, true, false, false, "Fly!"};

constexpr std::string_view kWideSuffix = "_iphone";

}  // namespace

std::span<const WorldRow> world_rows() { return kRows; }

bool is_wide_scene(std::string_view scene) {
    return scene.size() > kWideSuffix.size() && scene.substr(scene.size() - kWideSuffix.size()) == kWideSuffix;
}

const WorldRow* world_row(std::string_view scene) {
    if (is_wide_scene(scene)) scene.remove_suffix(kWideSuffix.size());
    for (const WorldRow& r : kRows)
        if (scene == r.scene) return &r;
    return nullptr;
}

const ScenePhysics& physics(SceneKind kind) {
    switch (kind) {
        case SceneKind::SeaBelow: return kSeaBelow;
        case SceneKind::SeaAbove: return kSeaAbove;
        case SceneKind::Land: break;
    }
    return kLand;
}

}  // namespace game
