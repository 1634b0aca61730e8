/*
 * Handles both kinds of flash in one class, told apart by their x against the camera's and not by
 * a stored kind. A camera flash counts its frames and removes itself, first arming the camera's
 * timer when rapid is 1. A background flash alternates between that count while seen and its own
 * timer while hidden.
 */
#include "game/story/o_flash.h"

#include "engine/core/world.h"
#include "game/shared/layout.h"
#include "game/story/o_camera.h"

namespace game {

void o_flash::create_camera_flash(engine::World& w, o_camera& camera, double scale, int rapid) {
    o_flash& f = w.create<o_flash>(camera.x + kCameraDx, camera.y + kCameraDy);
    f.set_sprite("s_story2_flash1");
    f.image_xscale = f.image_yscale = scale;
    f.rapid = rapid;
}

o_flash& o_flash::create_background_flash(engine::World& w, double x, double y, bool shown) {
    o_flash& f = w.create<o_flash>(x, y);
    f.set_sprite("s_story2_flash2");
    f.step_count = 1;
    if (!shown) {
        f.image_alpha = 0;
        f.timers.arm(kHiddenTimer, kHiddenFrames);
    }
    return f;
}

void o_flash::on_create() {
    image_speed = 0;
    shown_in = static_cast<double>(world().frame());
}

bool o_flash::camera_flash() const {
    const o_camera* c = world().find<o_camera>();
    // With no camera in the world, every flash is taken for a background one.
    return c && near(x, c->x + kCameraDx);
}

void o_flash::on_step() {
    if (image_alpha <= 0 || static_cast<double>(world().frame()) == shown_in) return;
    ++step_count;
    if (camera_flash()) {
        if (step_count % kCameraFrames != 0) return;
        if (rapid == 1)
            if (o_camera* c = world().find<o_camera>()) c->timers.arm(o_camera::kFlashTimer, o_camera::kFlashGap);
        remove();
        return;
    }
    // The count starts at 1, so it reaches 9 after eight counted frames, as long as a camera flash
    // that goes from 0 to 8.
    if (step_count % kBackgroundCount != 0) return;
    toggle();
    timers.arm(kHiddenTimer, kHiddenFrames);
    step_count = 1;
}

void o_flash::on_timer(int i) {
    if (i == kHiddenTimer) toggle();
}

void o_flash::toggle() {
    image_alpha = image_alpha > 0 ? 0 : 1;
    if (image_alpha > 0) shown_in = static_cast<double>(world().frame());
}

}  // namespace game
