#include "game/shared/o_text.h"

#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/shared/bank_display.h"
#include "game/shared/global.h"
#include "game/shared/layout.h"
#include "game/shared/o_pause_count.h"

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
    if (image_xscale > 1 + kEpsilon) {
        image_xscale = image_yscale = image_xscale - kShrink;
        if (image_xscale < 1 + kEpsilon) image_xscale = image_yscale = 1;
        return;
    }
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
    c.set_font(world().font("f_main"));
    c.set_halign(engine::HAlign::Center);
    c.set_valign(engine::VAlign::Middle);
    c.set_alpha(image_alpha);
    c.set_color(color_back);
    c.draw_text_ext(cx, y + kShadowDrop, text, s, s, 0);
    c.set_color(color);
    c.draw_text_ext(cx, y, text, s, s, 0);
    c.set_alpha(1);
}

void sc_text_warm(engine::World& w, std::span<const char* const> words, engine::Rgb color, engine::Rgb shadow) {
    std::string chars;
    for (const char* word : words) chars += word;
    engine::Canvas& c = w.canvas();
    c.set_font(w.font("f_main"));
    for (const engine::Rgb colour : {shadow, color}) {
        c.set_color(colour);
        c.warm_glyphs(chars, o_text::kLetterScale, o_text::kLetterScale * o_text::kStartScale);
    }
}

void sc_text(engine::World& w, const std::string& word, engine::Rgb color, engine::Rgb shadow) {
    auto& t = w.create<o_text>(0, o_text::kY);
    t.text = word;
    t.color = color;
    t.color_back = shadow;
}

}  // namespace game
