#include "game/run/o_slide_indicator.h"

#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "game/run/o_characters.h"
#include "game/run/o_controller.h"
#include "game/shared/layout.h"

namespace game {

void o_slide_indicator::on_create() {
    WorldMover::on_create();
    set_sprite("s_slide_indicator");
    depth = kDepth;
    y -= sprite_height() / 2;
    image_alpha = 0;
    const o_controller* c = world().find<o_controller>();
    if (c && physics(c->kind).marker_flipped) image_yscale = -1;
    start_y = y;
}

void o_slide_indicator::on_step() {
    engine::World& w = world();
    o_controller* c = w.find<o_controller>();
    const SceneKind kind = c ? c->kind : SceneKind::Land;

    if (fade == 1) {
        if (image_alpha > kEpsilon) image_alpha -= kFadeStep;
        if (image_alpha <= kEpsilon) image_alpha = 0;
        if (image_alpha <= 0 || x <= -sprite_width()) {
            remove();
            return;
        }
    } else {
        // Only the first marker of a land scene is ever shown; the sea shows every one.
        if (c && c->spawned_indicator == 0 && image_alpha < 1 - kEpsilon) {
            image_alpha += kFadeStep;
            if (image_alpha >= 1 - kEpsilon) {
                image_alpha = 1;
                if (kind == SceneKind::Land) c->spawned_indicator = 1;
            }
        }
        const o_characters* who = w.find<o_characters>();
        if (who && x <= who->x) fade = 1;
    }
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
