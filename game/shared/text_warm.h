#pragma once
#include <span>
#include <string>

#include "engine/core/world.h"

namespace game {

// A text's glyphs made ahead (engine::Canvas::warm_glyphs): its characters in
// one colour of the game's font, over the scales it is drawn at. A scene warms
// what it draws as it starts; the loading scene warms the run's a character a
// frame, so that the run's first frame finds them made.
struct TextWarm {
    std::string chars;
    engine::Rgb colour;
    double smallest = 1, largest = 1;
};

// Makes every glyph of the list now.
void warm_texts(engine::World& w, std::span<const TextWarm> warms);
// Makes the glyphs of the `i`th character of the list, counted across its
// entries; false once `i` is past its last.
bool warm_text_char(engine::World& w, std::span<const TextWarm> warms, int i);

}  // namespace game
