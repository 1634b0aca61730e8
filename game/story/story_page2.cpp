// Page 2: a penguin rises into view and dreams. The dream is drawn on the
// screen first; the page picture, the penguin and its thoughts lie over it on
// the page-two canvas, with the dream bubble's shape cut out of it, so the
// dream shows only through the bubble.
#include <cmath>
#include <vector>

#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/shared/page_area.h"
#include "game/story/o_balloon.h"
#include "game/story/o_bubble2.h"
#include "game/story/o_camera.h"
#include "game/story/o_flash.h"
#include "game/story/o_flower.h"
#include "game/story/o_penguin2.h"
#include "game/story/o_penguin_dream.h"
#include "game/story/o_story.h"
#include "game/story/sc_draw_penguin2.h"
#include "game/story/story_pages.h"

namespace game {
namespace {

// The page picture and the penguin with its thoughts, on the canvas.
void draw_page(engine::World& w, engine::Canvas& c) {
    c.draw_sprite(w.sprite("bck_story2"), 0, 0, 0);
    if (const o_penguin2* p = w.find<o_penguin2>()) sc_draw_penguin2(c, *p);
}

// Everything the canvas's picture depends on: once the penguin has settled
// and the bubble is whole it stops changing, and the canvas is only drawn.
std::vector<double> canvas_inputs(const o_story& s, const o_penguin2* p, const o_bubble2* b) {
    std::vector<double> key{static_cast<double>(s.story2_surface)};
    if (p) key.insert(key.end(), {p->x, p->y, p->image_xscale, p->image_yscale, std::floor(p->image_index),
                                  static_cast<double>(p->bubbles)});
    if (b) key.insert(key.end(), {b->x, b->y, b->scale()});
    return key;
}

}  // namespace

void story_page2_setup(o_story& s) {
    s.ensure_story2_surface();
    o_penguin2::create(s.world());
}

void story_page2_step(o_story&) {}

void story_page2_draw(o_story& s, engine::Canvas& c) {
    engine::World& w = s.world();
    const double left = x_value(w);
    const o_bubble2* bubble = w.find<o_bubble2>();

    // The dream, under the page.
    if (bubble) bubble->draw_self(c);
    for (const o_flash* f : w.all<o_flash>())
        if (f->image_alpha > 0) f->draw_self(c);
    for (const o_balloon* b : w.all<o_balloon>()) b->draw_balloon(c);
    if (const o_penguin_dream* p = w.find<o_penguin_dream>()) p->draw_rows(c);
    if (const o_camera* cam = w.find<o_camera>()) cam->draw_self(c);
    for (const o_flower* f : w.all<o_flower>()) f->draw_self(c);

    // The page over it, with the bubble-shaped hole.
    // Lost since this frame's step (the driver's step remakes it): made here.
    s.ensure_story2_surface();
    if (!s.has_story2_surface()) return;
    std::vector<double> inputs = canvas_inputs(s, w.find<o_penguin2>(), bubble);
    if (inputs == s.story2_drawn) {
        c.draw_surface(s.story2_id(), left, kPageTop);
        return;
    }
    s.story2_drawn = std::move(inputs);
    c.set_target(s.story2_id());
    c.clear_target(engine::kBlack, 0);
    draw_page(w, c);
    if (bubble) {
        c.set_blend(engine::Blend::Subtract);
        c.draw_sprite_ext(w.sprite("s_story2_bubble"), 0, bubble->x - left, bubble->y - kPageTop, bubble->scale(),
                          bubble->scale(), 0, engine::kWhite, 1);
        c.set_blend(engine::Blend::Normal);
    }
    c.reset_target();
    c.draw_surface(s.story2_id(), left, kPageTop);
}

}  // namespace game
