#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/app_info.h"
#include "engine/core/asset_names.h"
#include "engine/core/options.h"
#include "engine/core/replay.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"

union SDL_Event;

namespace engine {

// What a key of the keyboard or a button of a gamepad is for, whatever the
// device: Action (Space, the gamepad's A), the four directions (the arrow keys,
// the gamepad's pad) and Confirm (Enter, the gamepad's Start).
enum class Key { Action, Up, Down, Left, Right, Confirm };

// An SDL event as the program takes it from the keyboard and the gamepad: a
// key the game gives a meaning (down or up), the back key (Escape, Backspace,
// the gamepad's B), the window's fullscreen switch (F11, Alt+Enter), or nothing
// of these. A key held down repeating is nothing.
struct DeviceInput {
    enum class Kind { None, Key, Back, Fullscreen };
    Kind kind = Kind::None;
    Key key = Key::Action;
    bool down = false;
    friend bool operator==(const DeviceInput&, const DeviceInput&) = default;
};
DeviceInput device_input(const SDL_Event& e);

// What a game gives the program: who it is, its options, its scenes, its first
// scene, its values for the trace, what must happen when the program ends, and
// its built-in player.
struct GameHooks {
    // The game's own command-line options, listed by --help after the engine's;
    // their values reach `setup` in Options::game.
    std::vector<OptionRule> options;
    // Registers the scenes and prepares the game's state from the options. It
    // opens no file and creates nothing on disk: the program may still refuse
    // to run after it. Throws UserError for an option value the game refuses
    // (a scene it does not have).
    std::function<void(World&, const Options&)> setup;
    // Opens the game's storage in the platform's storage folder (creating it);
    // runs once every check has passed, before the first scene.
    std::function<void(World&)> open_storage;
    // The files the game keeps in the storage folder: no file the program
    // writes on request (the trace, the frame times, pictures) may be one.
    std::vector<std::string> storage_files;
    std::string first_scene;
    Trace::GameValues trace_values;
    // The program is ending or going to the background: save what must not be lost.
    std::function<void(World&)> on_program_end;
    // The player's attention, told between frames and only when it changes:
    // false when the window loses the focus, is minimised or hidden, or the app
    // goes to the background; true when it has all of them back. Headless, only
    // a replay script's "focus lost" and "focus gained" tell it.
    std::function<void(World&, bool attending)> on_focus;
    // A key going down or up, as the touches it stands for: the game appends
    // script events whose frames count from 0, the coming frame; the program
    // plays them as it plays a replay script's (on a type, at the last touch,
    // taps expanded), so they meet the same handlers as a finger. Left empty,
    // the keys do nothing.
    std::function<void(World&, Key, bool down, std::vector<ReplayEvent>&)> keys;
    // The built-in player: touches for this frame, in display pixels.
    std::function<void(World&, std::vector<InputEvent>&)> autoplay;
    // Whether the built-in player plays from the first frame (a replay script
    // can turn it on and off later).
    std::function<bool(const Options&)> autoplay_at_start;

    // Who the program is: its name, caption, version and folders.
    AppInfo app;
    // Every asset name the game uses, checked against the manifest at start.
    AssetNames assets;
    // Whether some scene of the game has entities of this type (replay scripts
    // may name only those). Left empty, every type is taken as known.
    std::function<bool(const std::string&)> has_type;
};

// Runs the program as the options say: a window, or headless for --frames frames.
// Every check comes before the first frame, and a refused start leaves nothing
// behind (no trace file, no save folder). Returns the process exit code: 0, or 2
// when the program stopped, with one line on stderr through report(): a problem
// the user can act on (a bad option value, an unreadable file, a missing asset,
// a full disk) or any other failure.
int run_app(const Options& options, GameHooks& game);

}  // namespace engine
