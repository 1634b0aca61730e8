// Black around a disc, drawn as rectangles, must cover exactly the pixels a
// rasteriser leaves outside the disc's polygon: every pixel of the area once,
// none inside, whatever the disc's place, size and reach past the edges.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/gfx/disc.h"
#include "tests/support/draw_log.h"

namespace {

enum class Where { Inside, Outside, OnTheEdge };

// Where the point lies against the convex polygon (corners in either turn).
// A centre exactly on an edge is the rasteriser's tie, decided either way.
Where where(const std::vector<std::pair<double, double>>& poly, double px, double py) {
    int sign = 0;
    bool edge = false;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const auto [x0, y0] = poly[i];
        const auto [x1, y1] = poly[(i + 1) % poly.size()];
        const double cross = (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0);
        if (std::abs(cross) < 1e-9) {
            edge = true;
            continue;
        }
        const int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return Where::Outside;
        sign = s;
    }
    return edge ? Where::OnTheEdge : Where::Inside;
}

struct DiscCase {
    const char* name;
    double x, y, r;
    int segments;
};

class AroundDisc : public ::testing::TestWithParam<DiscCase> {};

TEST_P(AroundDisc, CoversEveryPixelOutsideOnceAndNoneInside) {
    const DiscCase& d = GetParam();
    constexpr int kL = 3, kT = 2, kR = 83, kB = 61;
    testing_support::DrawLog log;
    engine::fill_around_disc(log, kL, kT, kR, kB, d.x, d.y, d.r, d.segments);

    std::vector<int> hits(static_cast<std::size_t>(kR * kB), 0);
    for (const auto& o : log.shapes("rect")) {
        ASSERT_GE(o.x, kL);
        ASSERT_GE(o.y, kT);
        ASSERT_LE(o.x2, kR);
        ASSERT_LE(o.y2, kB);
        for (int y = static_cast<int>(o.y); y < static_cast<int>(o.y2); ++y)
            for (int x = static_cast<int>(o.x); x < static_cast<int>(o.x2); ++x) ++hits[static_cast<std::size_t>(y * kR + x)];
    }
    const auto poly = engine::disc_outline(d.x, d.y, d.r, d.segments);
    for (int y = kT; y < kB; ++y)
        for (int x = kL; x < kR; ++x) {
            const Where at = d.r > 0 ? where(poly, x + 0.5, y + 0.5) : Where::Outside;
            if (at == Where::OnTheEdge) {
                ASSERT_LE(hits[static_cast<std::size_t>(y * kR + x)], 1);
                continue;
            }
            const bool in = at == Where::Inside;
            ASSERT_EQ(hits[static_cast<std::size_t>(y * kR + x)], in ? 0 : 1) << "pixel " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Discs, AroundDisc,
    ::testing::Values(DiscCase{"middle", 40.3, 30.7, 17.2, 64}, DiscCase{"whole_pixel_centre", 40, 30, 10, 64},
                      DiscCase{"few_corners", 41.5, 29.5, 20, 5}, DiscCase{"past_the_left_edge", 2, 30, 15, 64},
                      DiscCase{"past_the_bottom_right", 80, 58, 12, 64}, DiscCase{"covering_all", 40, 30, 500, 64},
                      DiscCase{"outside_the_area", -40, -40, 10, 64}, DiscCase{"tiny", 20.5, 20.5, 0.3, 64},
                      DiscCase{"none", 40, 30, 0, 64}),
    [](const auto& p) { return std::string(p.param.name); });

// Rows the disc misses are one rectangle above it and one below, not a row each.
TEST(AroundDisc, RowsAboveAndBelowAreOneRectangleEach) {
    testing_support::DrawLog log;
    engine::fill_around_disc(log, 0, 0, 100, 100, 50, 50, 10, 64);
    const auto rects = log.shapes("rect");
    ASSERT_FALSE(rects.empty());
    EXPECT_DOUBLE_EQ(rects.front().y, 0);
    EXPECT_DOUBLE_EQ(rects.front().y2, 40);
    EXPECT_DOUBLE_EQ(rects.back().y, 60);
    EXPECT_DOUBLE_EQ(rects.back().y2, 100);
    EXPECT_EQ(rects.size(), 2u + 2u * 20u) << "two spans on each of the disc's 20 rows";
}

}  // namespace
