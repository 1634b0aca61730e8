#pragma once
#include <string>

namespace engine {

// Who the program is: the game hands this to the engine, which keeps no name of
// its own. Every field is used as it stands.
struct AppInfo {
    std::string program = "game";   // the command's name: prefix of every message, --version
    std::string title = "Game";     // the window's caption until the game sets its own
    std::string version = "0";      // printed by --version
    // The per-user data folder is <platform's data folder>/<org>/<folder>.
    std::string org = "game";
    std::string folder = "game";
    // The installed asset folder is <prefix>/share/<data_dir>, beside <prefix>/bin.
    std::string data_dir = "game";
    // An environment variable that, when set, names the asset folder.
    std::string asset_env = "GAME_ASSETS";
};

}  // namespace engine
