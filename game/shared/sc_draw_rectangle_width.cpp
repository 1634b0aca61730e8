#include "game/shared/sc_draw_rectangle_width.h"

#include "engine/gfx/canvas.h"

namespace game {
namespace {

// How far the horizontal lines run past the left and the right edge.
constexpr double kPastLeft = 3;
constexpr double kPastRight = 2;

}  // namespace

void sc_draw_rectangle_width(engine::Canvas& c, double x1, double y1, double x2, double y2, double w) {
    const double half = w / 2;
    // A line of width w along an axis is the rectangle centred on it.
    c.fill_rect(x1 - kPastLeft, y1 - half, x2 + kPastRight, y1 + half);  // top
    c.fill_rect(x2 - half, y1, x2 + half, y2);                         // right
    c.fill_rect(x1 - half, y1, x1 + half, y2);                         // left
    c.fill_rect(x1 - kPastLeft, y2 - half, x2 + kPastRight, y2 + half);  // bottom
}

}  // namespace game
