#pragma once
#include <vector>

namespace synth {

// How surprising a loop's seam is. The first sample after the seam is predicted
// from the sixteen before it (linear prediction fitted on the 2048 samples leading
// up to the seam, taken round the loop), and the prediction error is divided by the
// typical error over those 2048 samples. A continuous loop scores like any moment
// inside the music (mostly below 1); a click, a jump the music does not explain,
// scores far higher. The seam is clean at a surprise of at most kCleanSurprise.
struct LoopReport {
    double seam_jump = 0;        // |first - last|
    double surprise = 0;         // at the seam
    double inside_median = 0;    // the same measure at 256 moments inside the loop
    double inside_max = 0;
    bool clean = false;
};

constexpr double kCleanSurprise = 4.0;

// Loops shorter than 4096 samples cannot be judged and are reported not clean.
LoopReport check_loop(const std::vector<float>& samples);

struct Levels {
    double peak_db = -200;  // dBFS of the largest sample
    double rms_db = -200;   // dBFS of the root mean square
};

Levels levels(const std::vector<float>& samples);

}  // namespace synth
