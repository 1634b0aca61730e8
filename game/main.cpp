// zandoo: parses the command line and runs the game.
#include <cstdio>

#include "engine/core/options.h"
#include "engine/core/report.h"
#include "engine/sdl/app.h"
#include "game/game.h"

// The exit status is 2 for a rejected command line, 0 after help or version, and otherwise
// whatever run_app returns.
int main(int argc, char** argv) {
    engine::GameHooks game = game::make_game();
    // Set before parsing, so that the name is in place when a parse error is reported.
    engine::set_report_program(game.app.program);
    const engine::ParseResult parsed = engine::parse_options(argc, argv, game.options);
    if (!parsed.ok()) {
        engine::report(parsed.error);
        return 2;
    }
    // Help is tested before version: given both, only the usage is printed.
    if (parsed.options.help) {
        std::fputs(engine::usage_text(game.app.program, game.options).c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("%s %s\n", game.app.program.c_str(), game.app.version.c_str());
        return 0;
    }
    return engine::run_app(parsed.options, game);
}
