#pragma once
#include <vector>

namespace synth {

// How a loop's last sample meets its first, compared with the steps between
// neighbouring samples just before and just after the seam. A click is a jump (or a
// sudden change of slope) far larger than anything the music around it does.
struct LoopReport {
    double seam_jump = 0;    // |first - last|
    double nearby_jump = 0;  // largest |x[i+1] - x[i]| within the windows around the seam
    double seam_bend = 0;    // largest second difference across the seam
    double nearby_bend = 0;  // largest second difference within the windows
    bool clean = false;
};

// Window: up to 2048 samples either side of the seam. Allowance: 1.5 times the
// nearby figure plus two 16-bit steps, so near-silence is judged fairly.
LoopReport check_loop(const std::vector<float>& samples);

struct Levels {
    double peak_db = -200;  // dBFS of the largest sample
    double rms_db = -200;   // dBFS of the root mean square
};

Levels levels(const std::vector<float>& samples);

}  // namespace synth
