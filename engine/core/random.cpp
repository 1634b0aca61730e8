/*
 * Produces random numbers that a seed fully determines: seeding fills four state words, next()
 * steps them, and range and real shape its output.
 */
#include "engine/core/random.h"

#include <chrono>

namespace engine {
namespace {

std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must lie between 1 and 63, since a shift by 64 is undefined.
std::uint64_t rotl(std::uint64_t v, int k) { return (v << k) | (v >> (64 - k)); }

}  // namespace

Random::Random() { seed(0x5A4E444F4F); }

void Random::seed(std::uint64_t s) {
    // Each call advances the local s, so the four words differ from one another and the state is
    // never all zeros, from which the generator could not leave.
    for (auto& word : state_) word = splitmix(s);
}

void Random::seed_from_clock() {
    // Counted before the branch, so repeated seedings from one replay seed still give different
    // sequences, in the same order each run.
    ++seedings_;
    if (replay_seed_) {
        seed(*replay_seed_ ^ (seedings_ * 0xD1B54A32D192ED03ull));
        return;
    }
    // Nanoseconds never repeat between two seedings, and the counter separates
    // seedings that a coarse clock would still put on the same tick.
    auto now = std::chrono::high_resolution_clock::now().time_since_epoch();
    auto ns = static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    seed(ns ^ rotl(seedings_ * 0xD1B54A32D192ED03ull, 17));
}

// xoshiro256**
std::uint64_t Random::next() {
    const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

std::int64_t Random::range(std::int64_t lo, std::int64_t hi) {
    if (lo > hi) std::swap(lo, hi);
    const auto span = static_cast<std::uint64_t>(hi - lo) + 1;  // 0 means the full 2^64
    if (span == 0) return static_cast<std::int64_t>(next());
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t v;
    do v = next();
    while (v >= limit);
    // For a span of 10 the limit is 18446744073709551610; the six values from there up are
    // redrawn, as they would favour the low remainders.
    return lo + static_cast<std::int64_t>(v % span);
}

double Random::real(double lo, double hi) {
    // Keeps the top 53 bits, as many as a double holds exactly, so unit stays below 1.
    const double unit = static_cast<double>(next() >> 11) * 0x1.0p-53;
    return lo + (hi - lo) * unit;
}

}  // namespace engine
