#pragma once
#include <span>
#include <string>
#include <string_view>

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

// Where the UTF-8 character starting at `at` ends: its lead byte and the
// continuation bytes after it.
inline std::size_t char_end(std::string_view text, std::size_t at) {
    std::size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    return end;
}

// Makes every glyph of the list now.
void warm_texts(engine::World& w, std::span<const TextWarm> warms);
// Makes the glyphs of the `i`th character of the list, counted across its
// entries; false once `i` is past its last.
bool warm_text_char(engine::World& w, std::span<const TextWarm> warms, int i);

}  // namespace game
