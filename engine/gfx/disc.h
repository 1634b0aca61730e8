#pragma once
#include <utility>
#include <vector>

namespace engine {

class Canvas;

// The polygon every canvas fills for a disc: `segments` corners (at least 3)
// on the circle, the first at angle 0, going round towards positive y.
std::vector<std::pair<double, double>> disc_outline(double x, double y, double r, int segments);

// The columns of row `row` (pixel centres at row + 0.5) that lie inside the
// disc's polygon, as [from, to); empty (from == to) when the row misses it.
// A pixel is inside when its centre is, as rasterisers decide.
std::pair<int, int> disc_row_span(const std::vector<std::pair<double, double>>& outline, int row);

// Fills the rectangle (l, t)-(r, b), in whole pixels, except the disc, in the
// canvas's current colour, opacity and blend: the picture of an opaque mask
// with the disc cut out, drawn without a mask. Rows the disc misses are
// filled as one rectangle above it and one below.
void fill_around_disc(Canvas& c, int l, int t, int r, int b, double x, double y, double radius, int segments);

}  // namespace engine
