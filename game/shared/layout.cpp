#include "game/shared/layout.h"

#include <cmath>

namespace game {

bool is_standard_display(engine::Size display) {
    if (display.w <= 0 || display.h <= 0) return false;
    const double q = static_cast<double>(display.w) / display.h;
    // Tolerant enough for the display sizes a platform reports (2048/1536 and
    // 1024/768 are exactly 4/3 in doubles), strict enough that 1.35 is wide.
    constexpr double kShapeTolerance = 1e-6;
    return std::abs(q - 4.0 / 3.0) <= kShapeTolerance || std::abs(q - 3.0 / 4.0) <= kShapeTolerance;
}

void fit_view_to_display(engine::World& w) {
    const engine::Size d = w.platform().display_size();
    w.view().port_w = d.w;
    w.view().port_h = d.h;
}

}  // namespace game
