#pragma once
#include <string>

#include "engine/gfx/canvas.h"

namespace game {

// How the game writes a line over the scene: in its font, centred on (x, y),
// over a shadow of itself `drop` pixels lower. The opacity is the caller's.
struct ShadowedText {
    engine::Rgb colour;
    engine::Rgb shadow;
    double drop;
};

inline void draw_shadowed_text(engine::Canvas& c, const engine::FontInfo& font, double x, double y,
                               const std::string& text, double scale, const ShadowedText& look) {
    c.set_font(font);
    c.set_halign(engine::HAlign::Center);
    c.set_valign(engine::VAlign::Middle);
    c.set_color(look.shadow);
    c.draw_text_ext(x, y + look.drop, text, scale, scale, 0);
    c.set_color(look.colour);
    c.draw_text_ext(x, y, text, scale, scale, 0);
}

}  // namespace game
