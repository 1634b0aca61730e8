/*
 * Takes an obstacle from creation to removal. In each step that is not paused, its x decides what
 * happens: a single obstacle nearing the creature puts out its marker, a hanging one scores and
 * has the controller spawn the next group, and one past the left edge is removed. The indicator
 * and spawn flags keep the first two from repeating.
 */
#include "game/run/o_objects.h"

#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "game/run/o_characters.h"
#include "game/run/o_controller.h"
#include "game/run/o_slide_indicator.h"
#include "game/run/sc_spawn.h"
#include "game/shared/counts.h"
#include "game/shared/bank_display.h"
#include "game/shared/global.h"
#include "game/shared/layout.h"
#include "game/shared/o_pause_count.h"
#include "game/shared/sc_sound.h"

namespace game {

bool o_objects::hanging() const { return near(image_angle, kHanging); }

double o_objects::body_width() const { return sprite ? sprite->width : 0; }

void o_objects::on_create() {
    WorldMover::on_create();
    set_sprite(own_sprite());
    depth = kDepth;
}

void o_objects::on_step() {
    engine::World& w = world();
    if (run_paused(w)) return;
    const o_controller* c = w.find<o_controller>();
    const o_characters* who = w.find<o_characters>();
    const double W = body_width();
    const double threshold = physics(c ? c->kind : SceneKind::Land).marker_threshold;

    if (top == 1 && indicator == 0 && who && x > who->x && x - W <= threshold) put_out_marker();
    // A hanging body reaches left from its anchor, so x - W is its left edge: with W 100 it scores
    // once x has come down to 316.
    if (hanging() && spawn == 0 && x - W <= kScoreX) score();
    if (x < -W) remove();
}

void o_objects::put_out_marker() {
    engine::World& w = world();
    indicator = 1;
    const engine::SpriteInfo& arrow = w.sprite(o_slide_indicator::kSprite);
    auto& marker = w.create<o_slide_indicator>(x - kMarkerBack - arrow.width - kMarkerGap, y);
    const o_controller* c = w.find<o_controller>();
    if (c && physics(c->kind).marker_mid_height) {
        // The marker bobs between bounds taken from start_y, so the rest height has to move
        // together with y.
        marker.y = w.scene_height() / 2.0;
        marker.start_y = marker.y;
    }
}

void o_objects::score() {
    engine::World& w = world();
    double& points = state(w).score;
    points = add_count(points, 1);
    sc_sound(w, kSoundPoint, 0);
    spawn = 1;
    if (auto* c = w.find<o_controller>()) sc_spawn(*c);
    if (auto* bank = w.find<BankDisplay>()) bank->pulse_score(points);
}

void o_objects::on_draw(engine::Canvas& c) {
    // Nothing to draw while the body lies wholly right of the scene.
    const double left_edge = hanging() ? x - body_width() : x;
    if (left_edge > world().scene_width()) return;
    draw_self(c);
}

}  // namespace game
