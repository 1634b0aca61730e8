/*
 * Turns a score into a trophy index and a tip number, and records the trophies won in the global
 * state and, if there is one, the progress file.
 */
#include "game/endrun/sc_trophy_reward.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "game/endrun/o_gameover.h"
#include "game/shared/global.h"
#include "game/shared/progress.h"

namespace game {

int trophy_band(double score) {
    if (score < kFirstTrophyScore) return -1;
    // 37 gives 3 - 1 = 2; 250 gives 24, capped at 9.
    return std::min(static_cast<int>(std::floor(score / 10)) - 1, kTrophies - 1);
}

std::string trophy_threshold(double score) {
    // 37 gives "30", and a score under 10 gives "0".
    const long long tens = std::llround(std::floor(std::min(score, 100.0) / 10)) * 10;
    return std::to_string(tens);
}

void sc_trophy_reward(o_gameover& panel) {
    engine::World& w = panel.world();
    panel.trophy_image = -1;
    const double score = state(w).score;
    if (score < kFirstTrophyScore) return;
    panel.trophy_image = trophy_band(score);

    Global& g = global(w);
    Progress* file = state(w).progress;
    auto win = [&](int n) {
        double& won = g.trophy[static_cast<std::size_t>(n)];
        // A trophy already won is skipped, so it causes no second write.
        if (won == 1) return;
        won = 1;
        if (file) file->write(Progress::trophy_key(n), 1);
    };
    // Winning a trophy grants every one below it too.
    win(panel.trophy_image);
    // A score of 37 wins trophy 2 first, then 0 and 1.
    for (int k = 0; k < panel.trophy_image; ++k) win(k);
}

}  // namespace game
