#pragma once
#include <string>
#include <vector>

#include "engine/core/app_info.h"

namespace engine {

// The folders the assets may be in, in the order they are tried: the folder the
// game's variable names when it is set (it overrides the rest), the folder beside
// the executable (a build tree), then the installed data folder,
// <exe_dir>/../share/<data_dir>. `exe_dir` may be empty when the executable's
// folder is unknown: the paths are then relative to the working folder.
std::vector<std::string> asset_dir_candidates(const AppInfo& app, const std::string& exe_dir,
                                              const char* env_value);

// The first candidate that holds a manifest, or else the first candidate, so that
// the error about the missing manifest names a place the player can look at.
std::string pick_asset_dir(const std::vector<std::string>& candidates);

// The asset folder of this run: the candidates for the running executable and
// the environment.
std::string find_asset_dir(const AppInfo& app);

}  // namespace engine
