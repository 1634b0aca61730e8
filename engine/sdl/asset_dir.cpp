/*
 * Lists the possible asset folders without touching the disk, then probes them in order for a
 * manifest.
 */
#include "engine/sdl/asset_dir.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

// What makes a folder an asset folder: the list of everything in it.
constexpr const char* kManifest = "manifest.txt";

bool holds_manifest(const std::string& dir) {
    std::error_code ec;
    // With the error code, an unreadable path counts as no manifest instead of throwing.
    return fs::is_regular_file(fs::path(dir) / kManifest, ec);
}

std::string executable_dir() {
    char* base = SDL_GetBasePath();
    std::string dir = base ? base : "";
    SDL_free(base);
    return dir;
}

}  // namespace

std::vector<std::string> asset_dir_candidates(const AppInfo& app, const std::string& exe_dir,
                                              const char* env_value) {
    // A set variable is the sole candidate, so a wrong one never falls back; an empty one counts
    // as unset.
    if (env_value && *env_value) return {env_value};
    const fs::path exe(exe_dir);
    // Text only, symlinks unresolved: "/opt/bin/" gives "/opt/bin/assets" and
    // "/opt/share/<data_dir>".
    return {(exe / "assets").lexically_normal().string(),
            (exe / ".." / "share" / app.data_dir).lexically_normal().string()};
}

std::string pick_asset_dir(const std::vector<std::string>& candidates) {
    for (const std::string& dir : candidates)
        if (holds_manifest(dir)) return dir;
    // Needs a non-empty list, which asset_dir_candidates always gives.
    return candidates.front();
}

std::string find_asset_dir(const AppInfo& app) {
    return pick_asset_dir(asset_dir_candidates(app, executable_dir(), SDL_getenv(app.asset_env.c_str())));
}

}  // namespace engine
