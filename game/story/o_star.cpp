/*
 * Swings each star's opacity between two bounds and derives its scale from that opacity, so the
 * two cannot drift apart. Stars are made through sc_create_star, while sc_draw_stars paints a
 * fixed, unscaled set of the same frames without touching the entities.
 */
#include "game/story/o_star.h"

#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/shared/layout.h"
#include "game/shared/page_area.h"

namespace game {

void o_star::on_create() {
    set_sprite("s_story3_stars");
    image_speed = 0;
    fade = 1;
}

void o_star::fit_scale() { image_xscale = image_yscale = 1 + kGrowth * image_alpha; }

void o_star::on_step() {
    image_alpha += fade == 1 ? -kStep : kStep;
    // At a bound it stops there and turns.
    if (image_alpha <= kDim + kEpsilon) {
        // Steps of 0.03 do not divide the 0.7 range evenly: from 1, the 24th step lands on 0.28
        // and is pulled back to 0.3.
        image_alpha = kDim;
        fade = -1;
    } else if (image_alpha >= kBright - kEpsilon) {
        image_alpha = kBright;
        fade = 1;
    }
    fit_scale();
}

o_star& sc_create_star(engine::World& w, double x, double y, int frame, double opacity) {
    o_star& s = w.create<o_star>(x_value(w) + x, y);
    s.image_index = frame;
    s.image_alpha = opacity;
    // The opacity was set after creation, so the scale must be recomputed; 0.6 gives 1.09.
    s.fit_scale();
    return s;
}

void sc_draw_stars(engine::World& w, engine::Canvas& c) {
    const engine::SpriteInfo& image = w.sprite("s_story3_stars");
    const double left = x_value(w);
    for (std::size_t f = 0; f < o_star::kStars.size(); ++f) {
        const o_star::Place& p = o_star::kStars[f];
        c.draw_sprite_ext(image, static_cast<int>(f), left + p.x, p.y, 1, 1, 0, engine::kWhite, o_star::kBackAlpha);
    }
}

}  // namespace game
