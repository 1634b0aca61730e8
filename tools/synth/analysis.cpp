/*
 * Judges buffers of float samples in two ways. check_loop scores the join between a loop's last
 * and first sample with surprise_at, then takes the same score at moments inside the loop for
 * comparison. levels measures peak and RMS on its own and shares nothing with the loop check.
 */
#include "tools/synth/analysis.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace synth {
namespace {

constexpr int kOrder = 16;
constexpr long kWindow = 2048;

// Prediction surprise of the sample at `at` in the circular buffer `s`.
double surprise_at(const std::vector<float>& s, long at) {
    const long n = static_cast<long>(s.size());
    auto x = [&](long i) { return static_cast<double>(s[static_cast<std::size_t>(((i % n) + n) % n)]); };

    // Autocorrelation of the window before `at`, for lags 0 to 16. The start moves up by k so that
    // x(i - k) stays within the window.
    std::array<double, kOrder + 1> r{};
    for (int k = 0; k <= kOrder; ++k) {
        double sum = 0;
        for (long i = at - kWindow + k; i < at; ++i) sum += x(i) * x(i - k);
        r[static_cast<std::size_t>(k)] = sum;
    }
    const double floor = 2.0 / 32768.0;  // two 16-bit steps: near-silence is judged fairly
    if (r[0] <= 0) return std::fabs(x(at)) / floor;
    r[0] *= 1.0001;  // a touch of regularisation keeps the fit stable on pure tones

    // Levinson-Durbin: the predictor a[1..p] with x[i] ~ -sum a[j] x[i-j].
    std::array<double, kOrder + 1> a{}, prev{};
    a[0] = 1;
    double err = r[0];
    for (std::size_t i = 1; i <= kOrder; ++i) {
        double acc = r[i];
        for (std::size_t j = 1; j < i; ++j) acc += a[j] * r[i - j];
        const double k = -acc / err;
        // The update at order i reads old values at both j and i - j, so it works from a copy;
        // done in place, it would mix in values already changed.
        prev = a;
        for (std::size_t j = 1; j < i; ++j) a[j] = prev[j] + k * prev[i - j];
        a[i] = k;
        err *= 1 - k * k;
        if (err <= 0) break;
    }
    auto residual = [&](long i) {
        double v = x(i);
        for (std::size_t j = 1; j <= kOrder; ++j) v += a[j] * x(i - static_cast<long>(j));
        return v;
    };
    double sum = 0;
    for (long i = at - kWindow + kOrder; i < at; ++i) sum += residual(i) * residual(i);
    const double typical = std::sqrt(sum / static_cast<double>(kWindow - kOrder));
    return std::fabs(residual(at)) / std::max(typical, floor);
}

}  // namespace

LoopReport check_loop(const std::vector<float>& samples) {
    LoopReport r;
    const auto n = static_cast<long>(samples.size());
    if (n < 2 * kWindow) return r;
    r.seam_jump = std::fabs(static_cast<double>(samples.front()) - static_cast<double>(samples.back()));
    r.surprise = surprise_at(samples, 0);
    std::vector<double> inside;
    // k * n / 257 spreads the points evenly, and k stops at 256, so none falls on the seam itself:
    // for n = 25700 they are 100, 200 and so on up to 25600.
    for (long k = 1; k <= 256; ++k) inside.push_back(surprise_at(samples, k * n / 257));
    std::sort(inside.begin(), inside.end());
    r.inside_median = inside[inside.size() / 2];
    r.inside_max = inside.back();
    r.clean = r.surprise <= kCleanSurprise;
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
