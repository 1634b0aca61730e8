// The window's clock: whole steps of 1/60 s whatever the display's refresh, and
// a stall that costs at most a few steps.
#include <gtest/gtest.h>

#include "engine/core/fixed_step.h"

namespace {

using engine::FixedStep;

struct RefreshCase {
    double hz;
    int seconds;
};

class Refresh : public ::testing::TestWithParam<RefreshCase> {};

TEST_P(Refresh, SameStepsForTheSameElapsedTime) {
    FixedStep clock;
    const double frame_ms = 1000.0 / GetParam().hz;
    const int drawings = static_cast<int>(GetParam().hz) * GetParam().seconds;
    long steps = 0;
    int most = 0;
    for (int i = 0; i < drawings; ++i) {
        const int n = clock.advance(frame_ms);
        steps += n;
        most = std::max(most, n);
    }
    // Rounding may leave the last step pending, never more.
    EXPECT_GE(steps, 60L * GetParam().seconds - 1);
    EXPECT_LE(steps, 60L * GetParam().seconds);
    EXPECT_LE(most, GetParam().hz < 60 ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Displays, Refresh,
                         ::testing::Values(RefreshCase{30, 10}, RefreshCase{60, 10}, RefreshCase{120, 10},
                                           RefreshCase{144, 10}),
                         [](const auto& p) { return std::to_string(static_cast<int>(p.param.hz)) + "_hz"; });

TEST(FixedStep, SixtyHertzRunsExactlyOneStepPerDrawing) {
    FixedStep clock;
    for (int i = 0; i < 600; ++i) ASSERT_EQ(clock.advance(1000.0 / 60), 1) << "drawing " << i;
}

struct StallCase {
    double stall_ms;
    int steps;
};

class Stall : public ::testing::TestWithParam<StallCase> {};

TEST_P(Stall, IsCutShortInsteadOfBurstingIntoCatchUpSteps) {
    FixedStep clock;
    for (int i = 0; i < 10; ++i) clock.advance(1000.0 / 60);
    EXPECT_EQ(clock.advance(GetParam().stall_ms), GetParam().steps);
    // The time beyond the cap is dropped: the next drawing runs a normal step.
    EXPECT_EQ(clock.advance(1000.0 / 60), 1);
}

INSTANTIATE_TEST_SUITE_P(Stalls, Stall,
                         ::testing::Values(StallCase{250, FixedStep::kMaxSteps}, StallCase{1000, FixedStep::kMaxSteps},
                                           StallCase{50, 3}, StallCase{0, 0}, StallCase{-5, 0}),
                         [](const auto& p) {
                             const int ms = static_cast<int>(p.param.stall_ms);
                             return (ms < 0 ? "minus_" : "") + std::to_string(ms < 0 ? -ms : ms) + "_ms";
                         });

}  // namespace
