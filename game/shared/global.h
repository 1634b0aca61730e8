#pragma once
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/particles.h"
#include "engine/core/world.h"
#include "game/shared/scene_role.h"

namespace game {

class Progress;
class WorldSettings;

// Creature index: it indexes `unlocked`, `price`, `high_score` and the progress keys.
enum Creature { kPenguin = 0, kOstrich = 1, kKiwi = 2, kFish = 3 };
inline constexpr int kCreatures = 4;
inline constexpr int kTrophies = 10;
inline constexpr std::array<double, kCreatures> kPrices{0, 150, 375, 1000};
// The sprite that stands for each creature between the title and its world
// (global `character`): its flying one, the fish's swimming one.
inline constexpr std::array<const char*, kCreatures> kCharacterSprites{"s_penguin_fly", "s_ostrich_fly", "s_kiwi_fly",
                                                                       "s_fish_run"};

// Game-wide values that live as long as the process.
struct Global {
    double coins = 0;
    int sound = 1;  // 1 on, -1 off; never stored
    // The chosen creature's sprite, handed from the title to the loading scene;
    // 0 (no sprite) until the player chooses.
    const engine::SpriteInfo* character = nullptr;
    double subimage = 0;
    std::array<double, kCreatures> unlocked{1, 0, 0, 0};
    std::array<double, kCreatures> price = kPrices;
    std::array<double, kCreatures> high_score{0, 0, 0, 0};
    std::array<double, kTrophies> trophy{};
    // The player's play in all, counted where it happens and shown on the
    // statistics page (statistics.h); whole counts like the bank.
    double runs = 0;          // runs begun in a world
    double deaths = 0;        // hits that ended a life
    double coins_earned = 0;  // coins picked up in runs
    double revives = 0;       // revives bought
    double time_played = 0;   // whole seconds of live run frames
    int time_frames = 0;      // frames of the second under way; never stored
    int tutorial = 0;
    int tutorial_outside = 0;
    double ratio = 4.3;
    engine::ParticleSystem* star_particles = nullptr;
    engine::ParticleKind stars;
};

// Everything the game shares between its entities, reached through the world.
struct GameState final : engine::Context {
    Global global;
    double score = 0;  // the run's score, kept across the two sea scenes
    Progress* progress = nullptr;
    std::string direct_scene;  // --scene: where start-up goes instead of the title
    // The role of every scene of the game, by name.
    std::map<std::string, SceneRole, std::less<>> scenes;
    // The story's paths are moved for the wide layout once per launch.
    bool paths_moved = false;
    // The player is away (the window without focus, minimised, the app in the
    // background): a run that begins meanwhile starts held (o_pause_count).
    bool away = false;

    // What the run asks of the end of run, which builds on the run: the scene
    // table wires it in, so that the run never includes the end of run.
    struct EndOfRun {
        void (*raise_panel)(engine::World&) = nullptr;  // 30 frames after the hit
        void (*close_tips)(engine::World&) = nullptr;   // the back key leaves the run
    } end_of_run;
    // What the loading scene and the run ask of the tutorial, wired the same way.
    struct Tutorial {
        // The panel over the scene, demonstrating the world `reference` carries.
        void (*open)(engine::World&, WorldSettings& reference) = nullptr;
        // The loading is done: the panel says "TAP TO START" and takes the tap.
        void (*loaded)(engine::World&) = nullptr;
    } tutorial;
    // What the title asks of the loading scene, which it never includes.
    struct Loading {
        // The images the loading scene's first frame draws for the creature,
        // which the play curtain makes resident ahead.
        std::vector<const engine::SpriteInfo*> (*first_images)(const engine::World&, int creature) = nullptr;
    } loading;
};

// The game's state as the world holds it. The conversion is checked: a world
// that holds no game state (or another game's) throws std::bad_cast.
inline GameState& state(const engine::World& w) { return dynamic_cast<GameState&>(*w.context()); }
inline Global& global(const engine::World& w) { return state(w).global; }

}  // namespace game
