#include "game/story/o_story4_penguin.h"

#include <cmath>

#include "engine/core/world.h"
#include "game/shared/layout.h"
#include "game/shared/page_area.h"
#include "game/story/o_sweat.h"
#include "game/story/o_sweat_top.h"

namespace game {
namespace {

// Fractions of an image add up short of a whole one: at one, within
// rounding, it is that image.
void snap_to_image(double& index) {
    const double whole = std::round(index);
    if (near(index, whole)) index = whole;
}

template <class T>
T& fling(engine::World& w, const o_story4_penguin::Drop& d) {
    T& drop = w.create<T>(x_value(w) + d.x, d.y);
    drop.image_angle = d.angle;
    drop.image_xscale = drop.image_yscale = d.scale;
    start_sweat_path(drop, d.path, d.speed);
    return drop;
}

o_sweat& fling_sweat(engine::World& w, const o_story4_penguin::Drop& d, int shrink) {
    o_sweat& drop = fling<o_sweat>(w, d);
    drop.shrink = shrink;
    return drop;
}

}  // namespace

void o_story4_penguin::on_create() {
    set_sprite("s_story4_penguin");
    // The engine does not step it; on_step does, to the image.
    image_speed = 0;
    image_index = 0;
    step_count = 0;
    play_ = 0;
}

void o_story4_penguin::on_step() {
    engine::World& w = world();
    if (play_ == 0 && image_index == 0 && ++step_count >= kRestFrames) {
        step_count = 0;
        play_ = kForward;
        fling<o_sweat_right>(w, kTopRight);
        fling<o_sweat_left>(w, kTopLeft);
    }
    if (play_ > 0) {
        image_index += play_;
        snap_to_image(image_index);
        // Past the last image: it holds image 2, and sweat runs down its sides.
        if (image_index >= sprite->frames) {
            image_index = kHoldImage;
            play_ = 0;
            timers.arm(kHoldTimer, kHoldFrames);
            fling_sweat(w, kSideRight, 0);
            // This one runs down the near side, in front from the start.
            fling_sweat(w, kSideLeft, 0).to_front();
        }
    } else if (play_ < 0) {
        const int before = frame();
        image_index += play_;
        snap_to_image(image_index);
        if (frame() == kMiddleDropImage && before != kMiddleDropImage) {
            fling_sweat(w, kMiddleRight, 1);
            fling_sweat(w, kMiddleLeft, 1);
        }
        // At image 0 it stops, and rests again.
        if (image_index < 1) {
            image_index = 0;
            play_ = 0;
        }
    }
}

void o_story4_penguin::on_timer(int i) {
    if (i == kHoldTimer) play_ = -kBackward;
}

}  // namespace game
