#include "game/run/o_slide_indicator.h"

#include <limits>

#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "game/run/o_characters.h"
#include "game/run/o_controller.h"
#include "game/shared/layout.h"
#include "game/shared/o_pause_count.h"

namespace game {

void o_slide_indicator::on_create() {
    WorldMover::on_create();
    set_sprite(kSprite);
    depth = kDepth;
    y -= sprite_height() / 2;
    image_alpha = 0;
    const o_controller* c = world().find<o_controller>();
    if (c && physics(c->kind).marker_flipped) image_yscale = -1;
    start_y = y;
}

bool o_slide_indicator::fade_step(Fading& f, double width, double creature_x, bool fades_in, bool& full) {
    full = false;
    if (f.fade == 1) {
        if (f.alpha > kEpsilon) f.alpha -= kFadeStep;
        if (f.alpha <= kEpsilon) f.alpha = 0;
        return !(f.alpha <= 0 || f.x <= -width);
    }
    // Only the first marker of a land scene is ever shown; the sea shows every one.
    if (fades_in && f.alpha < 1 - kEpsilon) {
        f.alpha += kFadeStep;
        if (f.alpha >= 1 - kEpsilon) {
            f.alpha = 1;
            full = true;
        }
    }
    if (f.x <= creature_x) f.fade = 1;
    return true;
}

void o_slide_indicator::on_step() {
    engine::World& w = world();
    if (run_paused(w)) return;
    o_controller* c = w.find<o_controller>();
    const SceneKind kind = c ? c->kind : SceneKind::Land;
    const o_characters* who = w.find<o_characters>();

    Fading f{x, image_alpha, fade};
    bool full = false;
    // Without a creature nothing reaches it.
    const double creature_x = who ? who->x : -std::numeric_limits<double>::infinity();
    const bool lives = fade_step(f, sprite_width(), creature_x, c && c->spawned_indicator == 0, full);
    image_alpha = f.alpha;
    fade = f.fade;
    if (!lives) {
        remove();
        return;
    }
    if (full && kind == SceneKind::Land) c->spawned_indicator = 1;
    bob(physics(kind).marker_flipped);
}

void o_slide_indicator::bob(bool flipped) {
    // slide_rise -1 moves down (up when flipped), so every marker first moves
    // away from its rest height toward the other bound.
    const double down = flipped ? slide_rise : -slide_rise;
    y += down * kBob;
    const double low = flipped ? start_y - kBobRange : start_y;
    const double high = flipped ? start_y : start_y + kBobRange;
    if (y >= high - kEpsilon || y <= low + kEpsilon) slide_rise = -slide_rise;
}

}  // namespace game
