#include "game/tutorial/o_hand_slide.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/shared/layout.h"
#include "game/tutorial/o_tutorial.h"

namespace game {

double o_hand_slide::start_y(SceneKind kind, double half_height) {
    return half_height - (kind == SceneKind::SeaBelow ? kSeaStartAbove : kStartAbove);
}

void o_hand_slide::on_create() {
    set_sprite("s_hand_slide");
    image_speed = 0;
    depth = kDepth;
}

const engine::SpriteInfo& o_hand_slide::trail() const {
    return world().sprite(kind_ == SceneKind::SeaBelow ? "s_hand_sea" : "s_hand_complete");
}

void o_hand_slide::begin(const o_tutorial& t) {
    engine::World& w = world();
    reference_object = t.reference_object;
    kind_ = t.kind;
    // The obstacle comes from the window's right edge to the creature's slide
    // image in this many px, at its step per frame: the hand covers its trail
    // in the same frames.
    const double run = o_tutorial::kRightWindowEnd - o_tutorial::kCreatureX - t.char_slide->width / 2.0;
    step_ = (w.sprite("s_hand_complete").height - kTrailRest) * o_tutorial::kObstacleStep / run;
    trail_step_ = (w.sprite("s_hand_sea").height - kTrailRest) * o_tutorial::kObstacleStep / run;
    restart();
}

void o_hand_slide::restart() {
    y = start_y(kind_, world().scene_height() / 2.0);
    image_alpha = 1;
    hand_y = kTrailStart;
}

void o_hand_slide::on_step() {
    const o_tutorial* t = world().find<o_tutorial>();
    if (!t) return;
    const double h2 = world().scene_height() / 2.0;
    if (t->object_x > t->slide_point() + kEpsilon) {
        const bool below = kind_ == SceneKind::SeaBelow;
        y += below ? -step_ : step_;
        if (image_xscale > kPressedScale + kEpsilon)
            image_xscale = image_yscale = std::max(kPressedScale, image_xscale - kScaleStep);
        if (!below && y >= h2 - kTrailFrom - kEpsilon && hand_y < kTrailMax - kEpsilon)
            hand_y = std::min(kTrailMax, hand_y + step_);
        if (below && y <= h2 - kSeaTrailFrom + kEpsilon && hand_y < kSeaTrailMax - kEpsilon)
            hand_y = std::min(kSeaTrailMax, hand_y + trail_step_);
    } else if (image_xscale < 1 - kEpsilon) {
        image_xscale = image_yscale = image_xscale + kScaleStep >= 1 - kEpsilon ? 1 : image_xscale + kScaleStep;
    } else if (image_alpha > kEpsilon) {
        image_alpha = 0;
        hand_y = trail().height;
    }
}

void o_hand_slide::on_draw_screen(engine::Canvas& c) {
    const o_tutorial* t = world().find<o_tutorial>();
    // The panel's content fades in: the hand and its trail with it.
    const double a = t ? t->content_alpha() : 1;
    const double top = world().scene_height() / 2.0 - kTrailTopAbove;
    const engine::SpriteInfo& tr = trail();
    // Centred under the hand by the sea trail's half width in the sea, by its own on land.
    const double half_w = (kind_ == SceneKind::Land ? tr.width : world().sprite("s_hand_sea").width) / 2.0;
    if (hand_y > kEpsilon) {
        if (kind_ == SceneKind::SeaBelow)
            c.draw_sprite_part_ext(tr, 0, 0, tr.height - hand_y, tr.width, hand_y, x - half_w, top + tr.height - hand_y,
                                   1, 1, engine::kWhite, a);
        else
            c.draw_sprite_part_ext(tr, 0, 0, 0, tr.width, hand_y, x - half_w, top, 1, 1, engine::kWhite, a);
    }
    c.draw_sprite_ext(*sprite, 0, x, y, image_xscale, image_yscale, 0, engine::kWhite, a * image_alpha);
}

}  // namespace game
