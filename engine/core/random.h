#pragma once
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>

namespace engine {

// The game's random source: uniform whole numbers from an inclusive range and
// picks from a list. Seeded from a high-resolution clock mixed with a counter, so
// that two seedings within the same second never repeat a sequence; with a replay
// seed, from that seed and the counter, so that a replay plays the same game.
class Random {
public:
    Random();
    void set_replay_seed(std::optional<std::uint64_t> seed) { replay_seed_ = seed; }
    void seed_from_clock();
    void seed(std::uint64_t s);

    // Uniform in [lo, hi], both included; lo > hi swaps them.
    std::int64_t range(std::int64_t lo, std::int64_t hi);
    int irange(int lo, int hi) { return static_cast<int>(range(lo, hi)); }
    double real(double lo, double hi);  // uniform in [lo, hi)

    template <class T>
    const T& pick(std::span<const T> items) {
        return items[static_cast<std::size_t>(range(0, static_cast<std::int64_t>(items.size()) - 1))];
    }
    template <class T>
    T pick(std::initializer_list<T> items) {
        return *(items.begin() + range(0, static_cast<std::int64_t>(items.size()) - 1));
    }

    std::uint64_t next();

private:
    std::uint64_t state_[4];
    std::uint64_t seedings_ = 0;
    std::optional<std::uint64_t> replay_seed_;
};

}  // namespace engine
