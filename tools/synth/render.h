#pragma once
#include <vector>

#include "tools/synth/recipe.h"

namespace synth {

// Renders a score to mono samples in [-1, 1] at score.rate, peak-normalised to
// score.peak_db. A loop is rendered as one period of its endless repetition: every
// note, echo and reverb tail that runs past the end is mixed back into the start, so
// the last sample leads into the first as any two neighbouring samples do.
std::vector<float> render(const Score& score);

}  // namespace synth
