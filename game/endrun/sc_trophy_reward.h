#pragma once
#include <string>

namespace game {

class o_gameover;

// Ten trophies, one for each band of ten points: 10 to 19 wins trophy 0, and
// every score of 100 or more trophy 9.
inline constexpr double kFirstTrophyScore = 10;

// The trophy a run's score earns, -1 for none.
int trophy_band(double score);
// The number on the panel's tip: the score down to its ten, "100" from 100 on.
std::string trophy_threshold(double score);

// The award at game over: sets the panel's `trophy_image` and marks won (and
// writes) the band's trophy and every trophy below it not yet won, the band's
// first.
void sc_trophy_reward(o_gameover& panel);

}  // namespace game
