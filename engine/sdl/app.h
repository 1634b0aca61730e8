#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/app_info.h"
#include "engine/core/asset_names.h"
#include "engine/core/options.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"

namespace engine {

// What a game gives the program: its scenes, its first scene, its values for the
// trace, what must happen when the program ends, and its built-in player.
struct GameHooks {
    // Registers the scenes and prepares the game's state; runs once, before the first scene.
    std::function<void(World&, const Options&)> setup;
    std::string first_scene;
    Trace::GameValues trace_values;
    // The program is ending or going to the background: save what must not be lost.
    std::function<void(World&)> on_program_end;
    // The built-in player: touches for this frame, in display pixels.
    std::function<void(World&, std::vector<InputEvent>&)> autoplay;
    // Why a --scene name cannot be used ("" when it can).
    std::function<std::string(const World&, const std::string&)> check_scene;

    // Who the program is: its name, caption, version and folders.
    AppInfo app;
    // Every asset name the game uses, checked against the manifest at start.
    AssetNames assets;
    // Whether some scene of the game has entities of this type (replay scripts
    // may name only those).
    std::function<bool(const std::string&)> has_type;
};

// Runs the program as the options say: a window, or headless for --frames frames.
// Returns the process exit code: 0, or 2 for a problem the user can act on
// (a bad option value, an unreadable file, a missing asset), with one line on stderr.
int run_app(const Options& options, GameHooks& game);

}  // namespace engine
