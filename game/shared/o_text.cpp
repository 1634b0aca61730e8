/*
 * Shows a word that shrinks, fades and removes itself, and prepares its glyphs ahead of time.
 * sc_text creates the entity and fills in word and colours; the step then drives scale and alpha,
 * which drawing reads. The same scale constants feed the warming, so changing them changes both.
 */
#include "game/shared/o_text.h"

#include <string_view>

#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/shared/bank_display.h"
#include "game/shared/global.h"
#include "game/shared/layout.h"
#include "game/shared/o_pause_count.h"
#include "game/shared/shadowed_text.h"

namespace game {

void o_text::on_create() {
    y = kY;
    image_xscale = image_yscale = kStartScale;
    image_alpha = 1;
    // The word covers the run's score, which comes back once the last word is gone.
    if (auto* bank = world().find<BankDisplay>()) bank->hide_score();
}

void o_text::on_step() {
    // A word of the run waits with it.
    if (run_paused(world())) return;
    // The shrink goes from 1.2 to 1 by 0.02, ten frames. The return holds the fade back until the
    // frame after full size is reached.
    if (image_xscale > 1 + kEpsilon) {
        image_xscale = image_yscale = image_xscale - kShrink;
        if (image_xscale < 1 + kEpsilon) image_xscale = image_yscale = 1;
        return;
    }
    // Twenty steps of 0.05 take alpha from 1 to 0; the tolerance keeps rounding from adding a
    // nearly invisible extra frame.
    if (image_alpha > kEpsilon) {
        image_alpha -= kFade;
        if (image_alpha <= kEpsilon) {
            image_alpha = 0;
            remove();
        }
    }
}

void o_text::on_draw_screen(engine::Canvas& c) {
    const double cx = world().scene_width() / 2.0;
    const double s = image_xscale * kLetterScale;
    c.set_alpha(image_alpha);
    draw_shadowed_text(c, world().font("f_main"), cx, y, text, s, {color, color_back, kShadowDrop});
    // Alpha is put back to full so that what is drawn next on this canvas does not inherit the
    // word's fade.
    c.set_alpha(1);
}

std::vector<TextWarm> text_warms(std::span<const char* const> words, engine::Rgb color, engine::Rgb shadow) {
    // Each character once, a UTF-8 sequence whole: they are made one by one ahead of a run.
    std::string chars;
    for (const std::string_view word : words) {
        for (std::size_t at = 0; at < word.size();) {
            const std::size_t end = char_end(word, at);
            const std::string_view c = word.substr(at, end - at);
            // "Go!" and "Ouch!" together give "Go!Ouch": the second "!" is already there.
            // Searching for a whole UTF-8 sequence cannot match the middle of another character.
            if (chars.find(c) == std::string::npos) chars += c;
            at = end;
        }
    }
    std::vector<TextWarm> warms;
    // One entry per colour, each with the two ends of the drawn scale: 3 at rest and 3 * 1.2 = 3.6
    // at the start.
    for (const engine::Rgb colour : {shadow, color})
        warms.push_back({chars, colour, o_text::kLetterScale, o_text::kLetterScale * o_text::kStartScale});
    return warms;
}

void sc_text_warm(engine::World& w, std::span<const char* const> words, engine::Rgb color, engine::Rgb shadow) {
    warm_texts(w, text_warms(words, color, shadow));
}

void sc_text(engine::World& w, const std::string& word, engine::Rgb color, engine::Rgb shadow) {
    // The x of 0 does not show, as drawing centres the word on the scene's width.
    auto& t = w.create<o_text>(0, o_text::kY);
    t.text = word;
    t.color = color;
    t.color_back = shadow;
}

}  // namespace game
