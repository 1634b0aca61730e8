#include "game/story/o_eye.h"

#include <cmath>

#include "engine/core/world.h"
#include "game/shared/layout.h"

namespace game {
namespace {

// Sixths add up short of a whole image: at one, within rounding, it is that image.
void snap_to_image(double& index) {
    const double whole = std::round(index);
    if (near(index, whole)) index = whole;
}

}  // namespace

void o_eye::on_create() {
    set_sprite("s_story1_eye");
    // The engine does not step it; on_step does, to the image.
    image_speed = 0;
    image_index = 0;
    reverse = -1;
}

void o_eye::on_step() {
    if (image_alpha == 0) return;  // between blinks
    if (reverse == -1) {
        image_index += kSpeed;
        snap_to_image(image_index);
        // Past the last image: back from image 1.
        if (image_index >= sprite->frames) {
            image_index = kBackFrom;
            reverse = 1;
        }
        return;
    }
    image_index -= kSpeed;
    snap_to_image(image_index);
    if (image_index < 0) {
        // Past image 0: closed, and gone until the next blink.
        image_index = 0;
        image_alpha = 0;
        timers.arm(kGapTimer, kGapFrames);
    }
}

void o_eye::on_timer(int i) {
    if (i != kGapTimer) return;
    image_index = 0;
    image_alpha = 1;
    reverse = -1;
}

}  // namespace game
