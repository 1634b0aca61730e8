#include "tools/synth/analysis.h"

#include <algorithm>
#include <cmath>

namespace synth {

LoopReport check_loop(const std::vector<float>& samples) {
    LoopReport r;
    const std::size_t n = samples.size();
    if (n < 16) return r;  // too short to be a loop at all: not clean
    auto x = [&](std::size_t i) { return static_cast<double>(samples[i % n]); };
    const std::size_t w = std::min<std::size_t>(2048, n / 4);

    // Indices are taken round the loop: i = n - 1 is the last sample, n is the first.
    auto step = [&](std::size_t i) { return std::fabs(x(i + 1) - x(i)); };
    auto bend = [&](std::size_t i) { return std::fabs(x(i + 1) - 2 * x(i) + x(i + n - 1)); };
    for (std::size_t k = 1; k < w; ++k) {
        r.nearby_jump = std::max({r.nearby_jump, step(n - 1 - k), step(k - 1)});
        r.nearby_bend = std::max({r.nearby_bend, bend(n - 1 - k), bend(k)});
    }
    r.seam_jump = step(n - 1);
    r.seam_bend = std::max(bend(n - 1), bend(n));
    const double floor = 2.0 / 32768.0;
    r.clean = r.seam_jump <= 1.5 * r.nearby_jump + floor && r.seam_bend <= 1.5 * r.nearby_bend + floor;
    return r;
}

Levels levels(const std::vector<float>& samples) {
    Levels l;
    if (samples.empty()) return l;
    double peak = 0, sum = 0;
    for (float s : samples) {
        const double v = s;
        peak = std::max(peak, std::fabs(v));
        sum += v * v;
    }
    const double rms = std::sqrt(sum / static_cast<double>(samples.size()));
    if (peak > 0) l.peak_db = 20 * std::log10(peak);
    if (rms > 0) l.rms_db = 20 * std::log10(rms);
    return l;
}

}  // namespace synth
