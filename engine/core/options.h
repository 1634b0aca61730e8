#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/platform.h"

namespace engine {

// A picture to save: the frame it shows and the PNG file it goes to.
struct Shot {
    long long frame = 0;
    std::string file;
    friend bool operator==(const Shot&, const Shot&) = default;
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
    std::vector<Shot> shots;  // in command-line order
    std::string scene;        // checked against the scene table by the game
    bool autoplay = false;
    bool help = false;
    bool version = false;
};

// Either the options or the one-line reason they were refused (ready for
// standard error, program name first).
struct ParseResult {
    Options options;
    std::string error;
    bool ok() const { return error.empty(); }
};

// Reads argv[1..argc-1]. Values follow their option as the next argument or
// after '=' ("--frames 60", "--frames=60"); a separate value may not start with
// "--", so "--input --mute" is refused instead of reading a file called "--mute"
// (spell it "--input=--mute" if that is really meant). A single-valued option
// given twice keeps its last value, so a script can append overrides; --shot
// adds a picture each time. With --help or --version the checks between options
// (--headless without --frames) are skipped: the caller prints and exits.
ParseResult parse_options(int argc, const char* const* argv);

// The text of --help, ending with a newline.
std::string usage_text();

}  // namespace engine
