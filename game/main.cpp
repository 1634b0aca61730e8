// zandoo: parses the command line and runs the game.
#include <cstdio>

#include "engine/core/options.h"
#include "engine/sdl/app.h"
#include "game/game.h"

int main(int argc, char** argv) {
    const engine::ParseResult parsed = engine::parse_options(argc, argv);
    if (!parsed.ok()) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(engine::usage_text().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("zandoo %s\n", ZANDOO_VERSION);
        return 0;
    }
    engine::GameHooks game = game::make_game();
    return engine::run_app(parsed.options, game);
}
