#pragma once
// The built program run as a user runs it, from a shell, with what it printed.
#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/game_fixture.h"

namespace program_test {

struct Result {
    int code = -1;  // the exit code; -1 when a signal ended the program
    std::string out, err;
};

inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline int lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

// Runs build/zandoo with the arguments (already quoted where needed), after
// `env` (variables, or a "cd DIR &&"); what it prints is kept in `dir`.
inline Result run(const std::string& args, const testing_support::TempDir& dir, const std::string& env = "") {
    const std::filesystem::path out = dir.path / "stdout.txt", err = dir.path / "stderr.txt";
    const std::string cmd =
        env + " " ZANDOO_BINARY_DIR "/zandoo " + args + " >" + out.string() + " 2>" + err.string();
    const int status = std::system(cmd.c_str());
    Result r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
}

// An environment variable set (or, with no value, unset) for one test and put back after it.
class EnvVar {
public:
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~EnvVar() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The fraction of a picture's pixels that are not black (-1 when it cannot be read).
inline double lit_fraction(const std::filesystem::path& png) {
    SDL_Surface* raw = IMG_Load(png.string().c_str());
    if (!raw) return -1;
    SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!img) return -1;
    long lit = 0;
    const auto* px = static_cast<const Uint8*>(img->pixels);
    for (int y = 0; y < img->h; ++y)
        for (int x = 0; x < img->w; ++x) {
            const Uint8* p = px + y * img->pitch + x * 4;
            if (p[0] > 16 || p[1] > 16 || p[2] > 16) ++lit;
        }
    const double f = static_cast<double>(lit) / (static_cast<double>(img->w) * img->h);
    SDL_FreeSurface(img);
    return f;
}

// As run(), with `limits` (shell commands: "ulimit -f 0") set for the program
// alone, and what it prints carried to the files through pipes, so that a limit
// on the size of the files it may write leaves its messages be.
inline Result run_limited(const std::string& args, const testing_support::TempDir& dir, const std::string& limits,
                          const std::string& env = "") {
    const std::filesystem::path out = dir.path / "stdout.txt", err = dir.path / "stderr.txt",
                                code = dir.path / "code.txt";
    const std::string cmd = "{ { (" + limits + "; exec env " + env + " " ZANDOO_BINARY_DIR "/zandoo " + args +
                            "); echo $? >" + code.string() + "; } 2>&1 1>&3 | cat >" + err.string() +
                            "; } 3>&1 | cat >" + out.string();
    std::system(cmd.c_str());
    Result r;
    const std::string status = slurp(code);
    r.code = status.empty() ? -1 : std::stoi(status);
    if (r.code > 128) r.code = -1;  // the shell's way of saying a signal ended it
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
}

}  // namespace program_test
