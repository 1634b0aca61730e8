#pragma once
// The world table: what each world scene is made of (obstacle type, layer images,
// the creature's sprites) and every number that differs between worlds or between
// the three kinds of world scene. The scenes of both layouts share a row.
#include <array>
#include <memory>
#include <span>
#include <string_view>

#include "game/shared/scene_role.h"

namespace engine {
class Entity;
class World;
struct TypeInfo;
}  // namespace engine

namespace game {

class o_objects;

struct WorldRow {
    const char* scene;       // in the standard layout
    const char* wide_scene;  // its twin in the wide layout
    SceneKind kind;
    int creature;       // the creature index
    const char* music;  // the world's track
    // The standard scene a retry starts; nullptr: this row's own.
    const char* retry = nullptr;

    // The world's obstacle type, and how to make one of it.
    const engine::TypeInfo& (*object)();
    o_objects& (*create_object)(engine::World& w, double x, double y);
    const char* object_sprite;
    // The world's creature type, placed by the scene.
    std::unique_ptr<engine::Entity> (*make_creature)();

    const char* background;   // ground strip
    const char* background2;  // middle layer
    const char* background3;  // far layer
    const char* char_run;
    const char* char_slide;  // the fish never slides: its entry is its hit sprite
    const char* char_fly;
    const char* char_hit;
    // The sprite the title hands to the loading scene for this creature.
    const char* character;

    double bck_y;   // y of the ground strip
    double bck_y2;  // y of the middle layer
    double bck_y3;  // y of the far layer
    double max_y;   // the ground line
    double angle;   // tilt limit while rising, degrees nose-up

    double gap;  // between the two obstacles of a pair, upper anchor to lower anchor
    // Anchor y of a single group's hanging obstacle; in the sea it stands on the
    // bottom edge instead, whatever the scene's height.
    double single_y;
    bool single_on_bottom_edge;
    int slide_sound;
};

// Images every run may draw besides its row's: coins, markers, the bank display
// and the game-over panel. The controller makes them resident with the row's at
// the scene's start, so that no frame of the run waits for a decode.
inline constexpr std::array<const char*, 12> kRunImages{
    "s_coin",   "s_slide_indicator", "s_main_coin", "s_main_bank", "s_gameover", "s_score_area",
    "s_revive", "s_retry",           "s_main",      "s_social",    "s_twitter",  "s_trophies_enabled"};

// How the creature and the slide markers behave in each kind of scene.
struct ScenePhysics {
    double lift;              // px the creature is lifted at take-off
    double gravity;           // added to a falling creature's vertical speed each frame
    double hit_fall;          // 1: the dead creature falls down; -1: it floats up
    double marker_threshold;  // a single obstacle's left edge puts out its marker at this x
    bool marker_mid_height;   // markers stand at half the scene's height
    bool marker_flipped;      // drawn upside down, bobbing upward first
    bool can_slide;
    const char* greeting_move;  // the second word of the greeting: "Fly!" or "Swim!"
};

// The first layout of the upper sea scene uses its own, fixed gap.
inline constexpr double kSeaAboveFirstGap = 178;
inline constexpr double kSeaAboveFirstUpperY = 400;

// Layer drawing: heights of the parts drawn, and how far each layer scrolls a frame.
inline constexpr double kGroundStripHeight = 180;
inline constexpr double kMiddleLayerHeight = 628;
inline constexpr double kFarLayerHeight = 575;
inline constexpr double kGroundScroll = 5;
inline constexpr double kMiddleScroll = 1.5;
inline constexpr double kFarScroll = 1;

// Every world row, in the order penguin, ostrich, kiwi, sea below, sea above.
std::span<const WorldRow> world_rows();
// The row of the current scene; nullptr outside the world scenes.
const WorldRow* world_row(const engine::World& w);
// The row of a scene by name; nullptr for any scene that is not a world.
const WorldRow* world_row(const engine::World& w, std::string_view scene);
const ScenePhysics& physics(SceneKind kind);
// The sea scene on the other side of the surface from the current one, in its
// layout: where a dive or an escape goes. nullptr outside the sea.
const char* across_the_surface(const engine::World& w);

}  // namespace game
