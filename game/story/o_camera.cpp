/*
 * Times the dream from one counter that starts when the slide ends. The camera is set one image
 * width left of xstart and slides back; at rest it makes the scenery, then flashes and throws
 * flowers on multiples of the counter.
 */
#include "game/story/o_camera.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/shared/layout.h"
#include "game/story/o_balloon.h"
#include "game/story/o_flash.h"
#include "game/story/sc_camera_flash.h"
#include "game/story/sc_create_balloons.h"
#include "game/story/sc_create_flashes.h"
#include "game/story/sc_create_flowers.h"

namespace game {

void o_camera::on_create() {
    set_sprite("s_story2_camera");
    image_speed = 0;
    x -= sprite->width;
    step_count = 0;
}

bool o_camera::at_rest() const { return x >= xstart; }

void o_camera::on_step() {
    if (!at_rest()) {
        x = std::min(xstart, x + sprite->width / kSlideFrames);
        if (near(x, xstart)) x = xstart;
        return;
    }
    engine::World& w = world();
    // A balloon's presence stands for all three calls, which are not repeated while one exists.
    if (!w.find<o_balloon>()) {
        sc_create_balloons(w);
        sc_create_flowers(w);
        sc_create_flashes(w);
    }
    // Zero is a multiple too, so the first flash comes at once; the flowers wait for 180 because
    // their first pair was made above.
    if (step_count % kFlashEvery == 0) sc_camera_flash(w);
    if (step_count >= kFlowersEvery && step_count % kFlowersEvery == 0) sc_create_flowers(w);
    ++step_count;
}

void o_camera::on_timer(int i) {
    if (i != kFlashTimer) return;
    // The large half of the flash.
    o_flash::create_camera_flash(world(), *this, o_flash::kLargeScale, 0);
}

}  // namespace game
