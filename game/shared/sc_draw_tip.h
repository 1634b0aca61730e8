#pragma once
#include <string>

#include "engine/gfx/color.h"

namespace engine {
class Canvas;
}

namespace game {

// Where a tip bubble stands against its anchor.
enum TipDirection { kTipBelow = 0, kTipAbove = 1 };
// How the bubble sits across the anchor; the pointer always stays on the anchor.
enum TipShift { kTipShiftRight = 0, kTipCentred = 1, kTipShiftLeft = 2 };

// A rounded speech bubble with three texts, the middle one highlighted, its
// pointer at (x, y). Draws in the screen pass, in the canvas's current font.
void sc_draw_tip(engine::Canvas& c, const std::string& first, const std::string& middle, const std::string& last,
                 double x, double y, int direction, int shift);

namespace tip {
inline constexpr double kTextScale = 0.6;
inline constexpr int kSegments = 64;
inline constexpr double kOutlineRadius = 22;
inline constexpr double kFillRadius = 20.5;
inline constexpr engine::Rgb kOutline{40, 154, 178};
inline constexpr engine::Rgb kFill{155, 250, 254};
inline constexpr engine::Rgb kText{31, 114, 128};
inline constexpr engine::Rgb kHighlightShadow{238, 191, 4};
inline constexpr engine::Rgb kHighlight{252, 229, 133};
}  // namespace tip

}  // namespace game
