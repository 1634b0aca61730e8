#pragma once

#include "engine/sdl/app.h"

namespace game {

// The game as the program runs it: its scenes, state, trace values and exit.
engine::GameHooks make_game();

}  // namespace game
