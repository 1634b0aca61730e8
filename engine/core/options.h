#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/platform.h"

namespace engine {

// A picture to save: the frame it shows and the PNG file it goes to.
struct Shot {
    long long frame = 0;
    std::string file;
    friend bool operator==(const Shot&, const Shot&) = default;
};

// An option a game adds to the engine's own. A flag has no value; an option
// with a value takes any text but an empty one, and the game reads it as given.
struct OptionRule {
    std::string name;   // "--scene"
    std::string value;  // how --help and refusals show the value ("NAME"); empty for a flag
    std::string help;   // the rest of its line in --help
};

// What the command line asked for. Unset optionals mean "the platform decides"
// (display size from the desktop, seeds from the clock, frames without end).
struct Options {
    std::optional<Size> display;
    std::string save_dir;
    bool mute = false;
    bool headless = false;
    std::optional<long long> frames;
    std::optional<std::uint64_t> seed;
    std::string input_file;
    std::string trace_file;
    std::string frame_times_file;
    std::vector<Shot> shots;  // in command-line order
    // Every this many frames the graphics device is lost on purpose, just
    // before the frame's drawing: a test of the owners that remake what it took.
    std::optional<long long> lose_surfaces;
    bool help = false;
    bool version = false;
    // The game's own options that were given, by name: a flag maps to "".
    std::map<std::string, std::string, std::less<>> game;

    bool given(std::string_view name) const { return game.find(name) != game.end(); }
    // The value of a game option, "" when it was not given.
    std::string value(std::string_view name) const;
};

// Either the options or the one-line reason they were refused (without the
// program's name: report() puts it first).
struct ParseResult {
    Options options;
    std::string error;
    bool ok() const { return error.empty(); }
};

// Reads argv[1..argc-1] against the engine's options and the game's. Values
// follow their option as the next argument or after '=' ("--frames 60",
// "--frames=60"); a separate value may not start with "--", so "--input --mute"
// is refused instead of reading a file called "--mute" (spell it
// "--input=--mute" if that is really meant). A single-valued option given twice
// keeps its last value, so a script can append overrides; --shot adds a picture
// each time. With --help or --version the checks between options (--headless
// without --frames) are skipped: the caller prints and exits.
ParseResult parse_options(int argc, const char* const* argv, const std::vector<OptionRule>& game_rules = {});

// The text of --help for the program of that name, the game's options among the
// engine's, ending with a newline.
std::string usage_text(std::string_view program, const std::vector<OptionRule>& game_rules = {});

}  // namespace engine
