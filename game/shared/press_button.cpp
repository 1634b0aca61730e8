/*
 * Turns touches into button actions, with the size of image_xscale as the only record of a press:
 * on_press enlarges, on_release acts if still enlarged, and on_release_anywhere shrinks back.
 */
#include "game/shared/press_button.h"

#include <cmath>

#include "engine/core/world.h"
#include "game/shared/layout.h"
#include "game/shared/o_transition_out.h"
#include "game/shared/sc_sound.h"

namespace game {
namespace {

// Keeps a mirrored button mirrored: scale -1 with size 1.2 gives -1.2.
double with_sign_of(double scale, double size) { return scale < 0 ? -size : size; }

}  // namespace

bool PressButton::pressed() const { return near(std::abs(image_xscale), pressed_scale()); }

void PressButton::on_press(const engine::Touch&) {
    if (world().exists<o_transition_out>() || !takes_press()) return;
    image_xscale = with_sign_of(image_xscale, pressed_scale());
    image_yscale = with_sign_of(image_yscale, pressed_scale());
}

void PressButton::on_release(const engine::Touch&) {
    if (!pressed() || world().exists<o_transition_out>()) return;
    tap();
}

void PressButton::tap() {
    sc_sound(world(), kSoundClick, 0);
    act();
}

void PressButton::on_release_anywhere(const engine::Touch&) {
    // The kEpsilon of slack keeps a rounding difference from counting as enlarged.
    if (std::abs(image_xscale) <= rest_scale() + kEpsilon) return;
    image_xscale = with_sign_of(image_xscale, rest_scale());
    image_yscale = with_sign_of(image_yscale, rest_scale());
}

}  // namespace game
