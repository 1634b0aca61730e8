#pragma once

namespace engine {
class World;
}

namespace game {

// Whether a run is under way that the player's absence would lose: a world
// scene's run from its start (its white flash too) until the hit, and again
// after a revive; running, flying, sliding or diving across the sea's surface.
// Not under the game-over panel or the tutorial, and not after the hit.
bool run_pausable(const engine::World& w);

// The player's attention changed (between frames): away, a run under way is
// held at once; back, a held run counts "3, 2, 1" and goes on.
void sc_run_focus(engine::World& w, bool attending);

// A world scene began while the player is away: its run starts held.
void sc_hold_new_run(engine::World& w);

}  // namespace game
