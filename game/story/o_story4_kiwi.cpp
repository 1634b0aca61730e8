/*
 * Runs the kiwi as a loop of rest, lean, hold and return, steered by push and the body's angle.
 * The kiwi creates its feet and finds them again at each step, turning them in the same branch as
 * its body so they finish together. step_count serves both the rest and the hold, which is why
 * each switch of push resets it.
 */
#include "game/story/o_story4_kiwi.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/shared/layout.h"
#include "game/shared/page_area.h"

namespace game {

void o_kiwi_back_foot::on_create() {
    set_sprite("s_story4_kiwi_back_foot");
    image_speed = 0;
}

void o_kiwi_left_foot::on_create() {
    set_sprite("s_story4_kiwi_left_foot");
    image_speed = 0;
}

void o_kiwi_right_foot::on_create() {
    set_sprite("s_story4_kiwi_right_foot");
    image_speed = 0;
}

void o_kiwi_sweat::on_create() {
    set_sprite("s_story4_kiwi_sweat");
    image_speed = kSpeed;
}

void o_story4_kiwi::on_create() {
    engine::World& w = world();
    set_sprite("s_story4_kiwi");
    image_speed = 0;
    const double left = x_value(w);
    w.create<o_kiwi_back_foot>(left + kBackFootX, kBackFootY);
    w.create<o_kiwi_left_foot>(left + kLeftFootX, kLeftFootY);
    w.create<o_kiwi_right_foot>(left + kRightFootX, kRightFootY);
    push = -1;
    step_count = 0;
}

void o_story4_kiwi::on_step() {
    engine::World& w = world();
    // Counting comes before moving, so the step that ends a rest or hold also makes the first
    // move: the 20th rest step already turns the body to -1.
    if (near(image_angle, kRest)) {
        ++step_count;
        if (step_count == kSweatGoneAt) w.remove_all<o_kiwi_sweat>();
        if (step_count == kRestCounts) {
            push = 1;
            step_count = 0;
        }
    } else if (near(image_angle, kLean)) {
        if (++step_count == kLeanCounts) {
            push = -1;
            step_count = 0;
        }
    }

    o_kiwi_left_foot* left = w.find<o_kiwi_left_foot>();
    o_kiwi_back_foot* back = w.find<o_kiwi_back_foot>();
    if (push == 1) {
        if (image_angle > kLean + kEpsilon) {
            if (left) {
                // Six steps of 0.04 squash the foot to 0.76, and twelve of 0.02 restore it; its
                // angle likewise goes up 6 and back 6.
                left->image_yscale -= kLeanSquash;
                left->image_angle += kLeanTurn;
            }
            if (back) back->image_angle -= kLeanTurn;
            image_angle -= kLeanTurn;
        }
        // Runs on every step of the hold as well, so the search is what prevents a second sweat.
        if (near(image_angle, kLean) && !w.find<o_kiwi_sweat>()) w.create<o_kiwi_sweat>(x_value(w) + kSweatX, kSweatY);
    } else if (image_angle < kRest - kEpsilon) {
        if (left) {
            if (left->image_yscale < 1 - kEpsilon)
                left->image_yscale = std::min(1.0, left->image_yscale + kReturnStretch);
            left->image_angle -= kReturnTurn;
        }
        if (back) back->image_angle += kReturnTurn;
        image_angle = std::min(kRest, image_angle + kReturnTurn);
    }
}

}  // namespace game
