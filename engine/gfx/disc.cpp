/*
 * Approximates a disc by a polygon, finds the pixel columns each row of it covers, and paints the
 * rest of a rectangle with plain fill_rect calls. fill_around_disc builds the outline once, then
 * cuts each row by its span.
 */
#include "engine/gfx/disc.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/gfx/canvas.h"

namespace engine {

std::vector<std::pair<double, double>> disc_outline(double x, double y, double r, int segments) {
    const int n = std::max(3, segments);
    std::vector<std::pair<double, double>> pts;
    pts.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = 2 * std::numbers::pi * i / n;
        pts.emplace_back(x + r * std::cos(t), y + r * std::sin(t));
    }
    return pts;
}

std::pair<int, int> disc_row_span(const std::vector<std::pair<double, double>>& outline, int row) {
    const double yc = row + 0.5;
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto [x0, y0] = outline[i];
        const auto [x1, y1] = outline[(i + 1) % n];
        // Half-open in y, so a corner exactly on the centre line counts once.
        if ((y0 <= yc) == (y1 <= yc)) continue;
        // The edge's ends lie on opposite sides of yc, so y1 - y0 is never zero here.
        const double x = x0 + (yc - y0) * (x1 - x0) / (y1 - y0);
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    // With no crossing, lo and hi are still infinite; leaving here keeps them out of the int
    // casts.
    if (!(lo < hi)) return {0, 0};
    // Centres i + 0.5 in [lo, hi).
    const int from = static_cast<int>(std::ceil(lo - 0.5));
    const int to = static_cast<int>(std::ceil(hi - 0.5));
    // For lo = 2.5 and hi = 5.5 this gives [2, 5): centre 2.5 is in, 5.5 is out.
    return from < to ? std::pair{from, to} : std::pair{0, 0};
}

void fill_around_disc(Canvas& c, int l, int t, int r, int b, double x, double y, double radius, int segments) {
    if (r <= l || b <= t) return;
    // Negated so that a NaN radius also fills the whole rectangle.
    if (!(radius > 0)) {
        c.fill_rect(l, t, r, b);
        return;
    }
    const auto outline = disc_outline(x, y, radius, segments);
    // Rows from `band` down to the current one are missed by the disc.
    int band = t;
    auto close_band = [&](int row) {
        if (row > band) c.fill_rect(l, band, r, row);
    };
    for (int row = t; row < b; ++row) {
        auto [from, to] = disc_row_span(outline, row);
        // A span wholly beside the rectangle collapses to empty here, so its row joins the band.
        from = std::clamp(from, l, r);
        to = std::clamp(to, l, r);
        if (from >= to) continue;
        close_band(row);
        band = row + 1;
        if (from > l) c.fill_rect(l, row, from, row + 1);
        if (to < r) c.fill_rect(to, row, r, row + 1);
    }
    // Fills the rows left below the disc, or the whole rectangle if no row was cut.
    close_band(b);
}

}  // namespace engine
