/*
 * Makes glyphs ahead of drawing, for a whole list or one character per call. Both ways leave the
 * canvas set to the warmed font and colour.
 */
#include "game/shared/text_warm.h"

#include "engine/gfx/canvas.h"

namespace game {

namespace {

void warm(engine::World& w, const TextWarm& t, const std::string& chars) {
    engine::Canvas& c = w.canvas();
    c.set_font(w.font("f_main"));
    c.set_color(t.colour);
    c.warm_glyphs(chars, t.smallest, t.largest);
}

}  // namespace

void warm_texts(engine::World& w, std::span<const TextWarm> warms) {
    for (const TextWarm& t : warms) warm(w, t, t.chars);
}

bool warm_text_char(engine::World& w, std::span<const TextWarm> warms, int i) {
    if (i < 0) return false;
    for (const TextWarm& t : warms) {
        for (std::size_t at = 0; at < t.chars.size();) {
            const std::size_t end = char_end(t.chars, at);
            // Counts down across entries: with "ab" then "c", i = 2 passes a and b and warms c.
            if (i-- == 0) {
                warm(w, t, t.chars.substr(at, end - at));
                return true;
            }
            at = end;
        }
    }
    return false;
}

}  // namespace game
