#pragma once
#include "engine/core/fixed_step.h"

namespace game {

struct Global;

// What the statistics page shows: the player's play over every launch, each a
// whole count from 0 to kMaxCount (counts.h).
struct Statistics {
    double runs = 0;          // runs played: a retry is a new run, a revive is not
    double deaths = 0;        // hits that ended a life: a revived run can die twice
    double best_score = 0;    // the best of the creatures' best scores
    double coins_earned = 0;  // coins picked up in runs, whatever they bought later
    double revives = 0;       // revives bought
    double time_played = 0;   // whole seconds of runs while they were live
};

// The page's values as the global state holds them now.
Statistics statistics(const Global& g);

// The counting, each where the play happens.
//
// A run is counted at its first live frame, so a scene left or restarted under
// its tutorial before the run began counts none; a run carried across the sea's
// surface is the same run.
void count_run(Global& g);
void count_death(Global& g);
void count_coins_earned(Global& g, double coins);
void count_revive(Global& g);
// One frame of a live run: the creature alive, no tutorial over the world, so
// neither the frames after a hit nor those under the game-over panel count.
// Every kFramesPerSecond of them make a second of `time_played`; the frames of
// the second under way stay in memory, so that writes in between lose none.
inline constexpr int kFramesPerSecond = static_cast<int>(engine::FixedStep::kStepsPerSecond);
void count_run_frame(Global& g);

}  // namespace game
