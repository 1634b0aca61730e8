#pragma once
#include <SDL.h>

#include <cstdio>
#include <string>

namespace engine {

// While one lives, what the image, font and sound libraries would print on their
// own is held back, so that a damaged asset shows the user the game's one line and
// nothing before it. libpng writes its "libpng error: ..." and "libpng warning: ..."
// lines to standard error itself, so standard error is pointed at a temporary file
// for the duration (at /dev/null where no temporary file can be made); SDL's
// libraries log through SDL_Log, whose output function is swapped for one that
// keeps the text. Both are put back when it ends. The game runs one thread, so
// nothing else of it writes to standard error meanwhile.
//
// Made around a single loading call, never across a frame.
class QuietLibraries {
public:
    QuietLibraries();
    ~QuietLibraries();
    QuietLibraries(const QuietLibraries&) = delete;
    QuietLibraries& operator=(const QuietLibraries&) = delete;

    // Ends the hold early and returns the first line the libraries said, if any,
    // trimmed and cut to a length that fits in one message ("" when they said
    // nothing): the game's message may quote it.
    std::string release();

private:
    static void keep_log(void* self, int category, SDL_LogPriority priority, const char* message);

    int saved_stderr_ = -1;
    std::FILE* held_ = nullptr;
    SDL_LogOutputFunction saved_log_ = nullptr;
    void* saved_log_data_ = nullptr;
    std::string logged_;
    bool active_ = true;
};

// Keeps the ALSA library from printing its own errors for the rest of the process.
// Without a sound card, opening the output through ALSA prints a screen of
// "ALSA lib ..." lines, and SDL's device watch asks ALSA again from its own thread
// while audio runs, so ALSA's error handler is replaced for good rather than held
// around one call. The library is found at run time, as SDL finds it: the build
// needs no ALSA headers, and it stays loaded so that the handler outlasts SDL's
// own loading and unloading of it. Returns whether ALSA is there (and now quiet).
bool quiet_alsa();

// A loader's failure as the game words it: the library's error, followed by what it
// said on its own in parentheses when that adds anything.
std::string library_reason(const std::string& error, const std::string& said);

}  // namespace engine
