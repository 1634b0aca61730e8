#include "game/shared/sc_draw_tip.h"

#include "engine/gfx/canvas.h"

namespace game {
namespace {

// The bubble's vertical measures from the anchor, for one direction. The two
// sets are not mirror images of each other, so each is written out.
struct TipRows {
    double outline_top, outline_bottom;
    double fill_top, fill_bottom;
    double disc;      // centre line of the rounded ends
    double pointer;   // base of the pointer, where it meets the bubble
    double tip_out;   // the outline's point, two pixels past the anchor
    double text;      // centre line of the texts
};

constexpr TipRows kAbove{-49.5, -6.5, -48, -8, -27.5, -8, 2, -29.5};
constexpr TipRows kBelow{6.5, 49.5, 8, 48, 28.5, 8, -2, 27.5};

}  // namespace

void sc_draw_tip(engine::Canvas& c, const std::string& first, const std::string& middle, const std::string& last,
                 double x, double y, int direction, int shift) {
    using namespace tip;
    const double w_first = c.text_width(first);
    const double w_middle = c.text_width(middle);
    const double tw = kTextScale * (w_first + w_middle + c.text_width(last));
    const double px = shift == kTipShiftRight ? tw / 3 : shift == kTipShiftLeft ? -tw / 3 : 0;
    const double cx = x + px;
    const double left = cx - tw / 2, right = cx + tw / 2;
    const TipRows& r = direction == kTipAbove ? kAbove : kBelow;

    c.set_color(kOutline);
    c.fill_rect(left - 2, y + r.outline_top, right + 2, y + r.outline_bottom);
    c.fill_disc(left, y + r.disc, kOutlineRadius, kSegments);
    c.fill_disc(right, y + r.disc, kOutlineRadius, kSegments);
    c.fill_triangle(x - 6, y + r.pointer, x + 6, y + r.pointer, x, y + r.tip_out);

    c.set_color(kFill);
    c.fill_rect(left, y + r.fill_top, right, y + r.fill_bottom);
    c.fill_disc(left, y + r.disc, kFillRadius, kSegments);
    c.fill_disc(right, y + r.disc, kFillRadius, kSegments);
    c.fill_triangle(x - 4, y + r.pointer, x + 4, y + r.pointer, x, y);

    c.set_halign(engine::HAlign::Left);
    c.set_valign(engine::VAlign::Middle);
    const double x_middle = left + kTextScale * w_first + 2;
    c.set_color(kText);
    c.draw_text_ext(left + 2, y + r.text, first, kTextScale, kTextScale, 0);
    // The darker copy a pixel lower is the highlighted number's shadow.
    c.set_color(kHighlightShadow);
    c.draw_text_ext(x_middle, y + r.text + 1, middle, kTextScale, kTextScale, 0);
    c.set_color(kHighlight);
    c.draw_text_ext(x_middle, y + r.text, middle, kTextScale, kTextScale, 0);
    c.set_color(kText);
    c.draw_text_ext(x_middle + kTextScale * w_middle, y + r.text, last, kTextScale, kTextScale, 0);
}

}  // namespace game
