#pragma once
#include "engine/core/world.h"
#include "game/shared/global.h"
#include "game/shared/layout.h"

namespace game {

// The 800 by 600 picture area that the story and the trophies screen share:
// its left edge `x_value` (the layout offset) and its top. A story position
// (a, b) is the scene position (x_value + a, b).
inline constexpr double kPageLeftStandard = 112;
inline constexpr double kPageTop = 84;

inline double x_value(const engine::World& w) {
    return is_standard(global(w).ratio) ? kPageLeftStandard : kPageLeftStandard + kWideShift;
}

}  // namespace game
