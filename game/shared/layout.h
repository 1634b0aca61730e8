#pragma once
#include <string>

#include "engine/platform/platform.h"
#include "engine/core/world.h"
#include "game/shared/scene_role.h"

namespace game {

// The two layouts: standard (4:3, 1024 by 768) and wide (16:9, 1365 by 768).
// The layout is chosen once per launch from the display's shape.
inline constexpr int kStandardWidth = 1024;
inline constexpr int kWideWidth = 1365;
inline constexpr int kSceneHeight = 768;
// Content placed for the standard layout moves this far right in the wide one.
inline constexpr double kWideShift = 170.5;
inline constexpr double kRatioStandard = 4.3;
inline constexpr double kRatioWide = 16.9;
// The game's ordinary numeric tolerance for equality of stepped and measured values.
inline constexpr double kEpsilon = 1e-9;

inline bool near(double a, double b) { return (a > b ? a - b : b - a) <= kEpsilon; }

// The layout test: 4:3 or 3:4 displays are standard, every other shape is wide.
bool is_standard_display(engine::Size display);

inline bool is_standard(double ratio) { return near(ratio, kRatioStandard); }

// The view's output is the display: the picture fills it, keeping its shape.
void fit_view_to_display(engine::World& w);

// The layout the global `ratio` stands for.
inline Layout layout_of(double ratio) { return is_standard(ratio) ? Layout::Standard : Layout::Wide; }
// The layout a display gets.
inline Layout layout_of(engine::Size display) {
    return is_standard_display(display) ? Layout::Standard : Layout::Wide;
}

}  // namespace game
