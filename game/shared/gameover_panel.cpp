/*
 * Passes the run's requests to the end of run through hooks; an unset hook does nothing.
 */
#include "game/shared/gameover_panel.h"

#include "game/shared/global.h"

namespace game {

void sc_raise_gameover(engine::World& w) {
    if (auto raise = state(w).end_of_run.raise_panel) raise(w);
}

void sc_close_gameover_tips(engine::World& w) {
    if (auto close = state(w).end_of_run.close_tips) close(w);
}

}  // namespace game
