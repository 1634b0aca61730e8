/*
 * Holds the constant rows of the world scenes and the physics of each scene kind, and answers
 * lookups into them. A scene name leads to its registered role, whose index picks the row, so both
 * layouts of a world reach the same one. Lookups by scene therefore work only after registration,
 * which itself reads the rows through world_rows. What is handed out points into static storage,
 * so callers may keep it and never free it.
 */
#include "game/run/world_table.h"

#include <array>
#include <string>

#include "engine/core/world.h"
#include "game/run/o_characters.h"
#include "game/run/o_objects.h"
#include "game/shared/global.h"
#include "game/shared/sc_sound.h"

namespace game {
namespace {

// The row keeps this function's address instead of the type info, so static_type runs only when a
// caller asks for the type.
template <class T>
const engine::TypeInfo& type_of() {
    return T::static_type();
}

// Returning the base type gives every obstacle type the same signature, so one function pointer
// field serves all rows. The world creates the obstacle; the caller gets only a reference.
template <class T>
o_objects& make_object(engine::World& w, double x, double y) {
    return w.create<T>(x, y);
}

// Each call builds a fresh creature and passes its ownership to the caller.
template <class T>
std::unique_ptr<engine::Entity> make_creature() {
    return std::make_unique<T>();
}

constexpr double kSingleY = 560;
constexpr double kOstrichSingleY = 544;

// A row's position is its identity: registration stores the index in the scene's role and
// world_row reads it back. Sea rows leave single_y at 0 because single_on_bottom_edge makes the
// spawner use the scene's height. The gap is added to the upper anchor: in the penguin's world an
// upper obstacle at 200 puts the lower one at 364.
const std::array<WorldRow, 5> kRows{{
    {.scene = "r_penguin", .wide_scene = "r_penguin_iphone", .kind = SceneKind::Land, .creature = kPenguin,
     .music = "mu_penguin", .object = type_of<o_ice_object>, .create_object = make_object<o_ice_object>,
     .object_sprite = "s_ice_object", .make_creature = make_creature<o_penguin>, .background = "bck_penguin_ground",
     .background2 = "bck_penguin_middle", .background3 = "bck_penguin_far", .char_run = "s_penguin_run",
     .char_slide = "s_penguin_slide", .char_fly = "s_penguin_fly", .char_hit = "s_penguin_hit",
     .character = "s_penguin_fly", .bck_y = 628, .bck_y2 = 295, .bck_y3 = 0, .max_y = 644, .angle = 10,
     .gap = 164, .single_y = kSingleY, .single_on_bottom_edge = false, .slide_sound = kSoundSlide},
    {.scene = "r_ostrich", .wide_scene = "r_ostrich_iphone", .kind = SceneKind::Land, .creature = kOstrich,
     .music = "mu_ostrich", .object = type_of<o_cactus_object>, .create_object = make_object<o_cactus_object>,
     .object_sprite = "s_cactus_object", .make_creature = make_creature<o_ostrich>,
     .background = "bck_ostrich_ground", .background2 = "bck_ostrich_middle", .background3 = "bck_ostrich_far",
     .char_run = "s_ostrich_run", .char_slide = "s_ostrich_slide", .char_fly = "s_ostrich_fly",
     .char_hit = "s_ostrich_hit", .character = "s_ostrich_fly", .bck_y = 628, .bck_y2 = 140, .bck_y3 = 0,
     .max_y = 644, .angle = 8, .gap = 178, .single_y = kOstrichSingleY, .single_on_bottom_edge = false,
     .slide_sound = kSoundOstrichSlide},
    {.scene = "r_kiwi", .wide_scene = "r_kiwi_iphone", .kind = SceneKind::Land, .creature = kKiwi,
     .music = "mu_kiwi", .object = type_of<o_jungle_object>, .create_object = make_object<o_jungle_object>,
     .object_sprite = "s_jungle_object", .make_creature = make_creature<o_kiwi>, .background = "bck_kiwi_ground",
     .background2 = "bck_kiwi_middle", .background3 = "bck_kiwi_far", .char_run = "s_kiwi_run",
     .char_slide = "s_kiwi_slide", .char_fly = "s_kiwi_fly", .char_hit = "s_kiwi_hit", .character = "s_kiwi_fly",
     .bck_y = 602, .bck_y2 = 253, .bck_y3 = 0, .max_y = 640, .angle = 8, .gap = 166, .single_y = kSingleY,
     .single_on_bottom_edge = false, .slide_sound = kSoundSlide},
    {.scene = "r_sea", .wide_scene = "r_sea_iphone", .kind = SceneKind::SeaBelow, .creature = kFish,
     .music = "mu_fish", .object = type_of<o_sea_object>, .create_object = make_object<o_sea_object>,
     .object_sprite = "s_sea_object", .make_creature = make_creature<o_fish>, .background = "bck_sea_ground",
     .background2 = "bck_sea_middle", .background3 = "bck_sea_far", .char_run = "s_fish_run",
     .char_slide = "s_fish_hit", .char_fly = "s_fish_fly", .char_hit = "s_fish_hit", .character = "s_fish_run",
     .bck_y = 630, .bck_y2 = -14, .bck_y3 = 260, .max_y = 610, .angle = 10, .gap = 160, .single_y = 0,
     .single_on_bottom_edge = true, .slide_sound = kSoundSlide},
    {.scene = "r_sea_outside", .wide_scene = "r_sea_outside_iphone", .kind = SceneKind::SeaAbove,
     .creature = kFish, .music = "mu_fish", .retry = "r_sea", .object = type_of<o_sea_object>,
     .create_object = make_object<o_sea_object>, .object_sprite = "s_sea_object",
     .make_creature = make_creature<o_fish>, .background = "bck_surface_ground",
     .background2 = "bck_surface_middle", .background3 = "bck_surface_far", .char_run = "s_fish_run",
     .char_slide = "s_fish_hit", .char_fly = "s_fish_fly", .char_hit = "s_fish_hit", .character = "s_fish_run",
     .bck_y = 660, .bck_y2 = 475, .bck_y3 = 0, .max_y = 670, .angle = 10, .gap = 160, .single_y = 0,
     .single_on_bottom_edge = true, .slide_sound = kSoundSlide},
}};

// Values follow the field order of ScenePhysics, so a field added in the middle shifts all three
// sets.
constexpr ScenePhysics kLand{30, 0.4, 1, 706, false, false, true, "Fly!"};
constexpr ScenePhysics kSeaBelow{20, 0.4, -1, 806, true, true, false, "Swim!"};
// Gravity is weaker here: ten falling frames add 3 to the vertical speed, against 4 in the other
// kinds.
constexpr ScenePhysics kSeaAbove{30, 0.3, 1, 806, true, false, false, "Fly!"};

}  // namespace

std::span<const WorldRow> world_rows() { return kRows; }

const WorldRow* world_row(const engine::World& w, std::string_view scene) {
    const SceneRole* role = find_scene_role(w, scene);
    // A negative index marks a scene that is not a world; it must be caught before the cast to an
    // unsigned type.
    if (!role || role->world < 0) return nullptr;
    // For example, r_kiwi and r_kiwi_iphone both carry index 2 and share the third row.
    return &kRows.at(static_cast<std::size_t>(role->world));
}

const WorldRow* world_row(const engine::World& w) { return world_row(w, w.scene_name()); }

// From r_sea_iphone the kind sought is SeaAbove and the layout is wide, which gives
// r_sea_outside_iphone.
const char* across_the_surface(const engine::World& w) {
    const WorldRow* here = world_row(w);
    if (!here || here->kind == SceneKind::Land) return nullptr;
    const SceneKind there = here->kind == SceneKind::SeaBelow ? SceneKind::SeaAbove : SceneKind::SeaBelow;
    // The current scene has a role here, since a row was found through it.
    const bool wide = scene_role(w).layout == Layout::Wide;
    for (const WorldRow& r : kRows)
        if (r.kind == there) return wide ? r.wide_scene : r.scene;
    return nullptr;
}

const ScenePhysics& physics(SceneKind kind) {
    switch (kind) {
        case SceneKind::SeaBelow: return kSeaBelow;
        case SceneKind::SeaAbove: return kSeaAbove;
        // Land leaves the switch for the final return, which also gives every path a result.
        case SceneKind::Land: break;
    }
    return kLand;
}

}  // namespace game
