#pragma once
#include <string>

#include "engine/platform/platform.h"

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

// The scene of the given role in the layout of `ratio` ("r_select" or "r_select_iphone"...).
std::string title_scene(double ratio);
std::string logo_scene(bool standard);

}  // namespace game
