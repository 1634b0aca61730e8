/*
 * Raises the play counts in the global state and copies them out for display. Increments go
 * through add_count, and frames gather in time_frames until they make a second.
 */
#include "game/shared/statistics.h"

#include <algorithm>

#include "game/shared/counts.h"
#include "game/shared/global.h"

namespace game {

Statistics statistics(const Global& g) {
    Statistics s;
    s.runs = g.runs;
    s.deaths = g.deaths;
    // Derived, not stored: right for a file of any version, and never behind a best.
    s.best_score = *std::max_element(g.high_score.begin(), g.high_score.end());
    s.coins_earned = g.coins_earned;
    s.revives = g.revives;
    s.time_played = g.time_played;
    return s;
}

void count_run(Global& g) { g.runs = add_count(g.runs, 1); }

void count_death(Global& g) { g.deaths = add_count(g.deaths, 1); }

void count_coins_earned(Global& g, double coins) { g.coins_earned = add_count(g.coins_earned, coins); }

void count_revive(Global& g) { g.revives = add_count(g.revives, 1); }

// If a second had 3 frames, two calls would return early and the third would reset the count and
// add one second.
void count_run_frame(Global& g) {
    if (++g.time_frames < kFramesPerSecond) return;
    g.time_frames = 0;
    g.time_played = add_count(g.time_played, 1);
}

}  // namespace game
