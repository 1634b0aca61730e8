// Counts read from the progress file, or summed by the game, stay whole and in range.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/shared/counts.h"

namespace {

using game::kMaxCount;

TEST(Counts, ClampKeepsWholeNumbersInRange) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double in, out;
    } cases[] = {
        {0, 0},
        {1, 1},
        {150, 150},
        {kMaxCount, kMaxCount},
        {kMaxCount + 1, kMaxCount},
        {1e20, kMaxCount},  // "coins=99999999999999999999"
        {inf, kMaxCount},
        {-50, 0},
        {-inf, 0},
        {-0.0, 0},
        {12.7, 12},  // floor: never a coin the file did not hold
        {0.99, 0},
        {kMaxCount - 0.5, kMaxCount - 1},
        {std::nan(""), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(game::clamp_count(c.in), c.out) << c.in;
        EXPECT_FALSE(std::signbit(game::clamp_count(c.in))) << c.in;
    }
}

TEST(Counts, AddSaturatesAtBothEnds) {
    const struct {
        double count, amount, out;
    } cases[] = {
        {10, 5, 15},
        {kMaxCount - 2, 5, kMaxCount},
        {kMaxCount, kMaxCount, kMaxCount},
        {100, -150, 0},  // a payment larger than the bank
        {400, -375, 25},
        {7, std::nan(""), 7},
        {-3, 2, 0},  // an out-of-range count is brought in before anything else
    };
    for (const auto& c : cases) EXPECT_EQ(game::add_count(c.count, c.amount), c.out) << c.count << " + " << c.amount;
}

TEST(Counts, OnlyExactlyOneIsAFlagThatIsSet) {
    EXPECT_EQ(game::clamp_flag(1), 1);
    for (const double other : {0.0, 2.0, -1.0, 0.5, 1.0000001, 1e300, std::nan("")})
        EXPECT_EQ(game::clamp_flag(other), 0) << other;
}

}  // namespace
