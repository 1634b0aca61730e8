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

std::string title_scene(double ratio) { return is_standard(ratio) ? "r_select" : "r_select_iphone"; }

std::string logo_scene(bool standard) { return standard ? "r_logo" : "r_logo_169"; }

}  // namespace game
