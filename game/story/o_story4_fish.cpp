#include "game/story/o_story4_fish.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/shared/layout.h"
#include "game/shared/page_area.h"

namespace game {
namespace {

// One flap step: turn, then reverse at either bound (stopping on it).
template <class Fin>
void flap(Fin& f) {
    f.image_angle += f.rotate * Fin::kTurn;
    if (f.image_angle <= Fin::kFrom + kEpsilon) {
        f.image_angle = Fin::kFrom;
        f.rotate = 1;
    } else if (f.image_angle >= Fin::kTo - kEpsilon) {
        f.image_angle = Fin::kTo;
        f.rotate = -1;
    }
}

}  // namespace

void o_fish_wing_left::on_create() {
    set_sprite("s_story4_fish_fin_left");
    image_speed = 0;
    depth = o_story4_fish::kBehindDepth;
}

void o_fish_wing_left::on_step() { flap(*this); }

void o_fish_wing_right::on_create() {
    set_sprite("s_story4_fish_fin_right");
    image_speed = 0;
    depth = o_story4_fish::kFrontDepth;
}

void o_fish_wing_right::on_step() { flap(*this); }

void o_story4_fish_splash::on_create() {
    set_sprite("s_story4_fish_splash");
    image_speed = kSpeed;
    depth = o_story4_fish::kFrontDepth;
}

void o_story4_fish::on_create() {
    engine::World& w = world();
    set_sprite("s_story4_fish");
    image_speed = 0;
    const double left = x_value(w);
    w.create<o_fish_wing_right>(left + kRightFinX, kRightFinY);
    w.create<o_fish_wing_left>(left + kLeftFinX, kLeftFinY);
    w.create<o_story4_fish_splash>(left + kSplashX, kSplashY);
    rotate = -1;
    step_count = 0;
}

// The angle `by` turns on from `angle`, a whole number of turns from level:
// the same on the way up as on the way down, where a sum of steps would drift
// by a rounding error and the fish would never be turned twice to quite the
// same angle.
double o_story4_fish::turned(double angle, int by) { return (std::round(angle / kTurn) + by) * kTurn; }

void o_story4_fish::on_step() {
    if (rotate == -1) {
        if (image_angle < kHigh - kEpsilon) image_angle = std::fmin(kHigh, turned(image_angle, 1));
    } else {
        image_angle = turned(image_angle, -1);
    }
    if (near(image_angle, kHigh)) image_angle = kHigh;
    if (near(image_angle, kLow)) image_angle = kLow;
    if (image_angle >= kHigh) {
        ++step_count;
        if (static_cast<int>(step_count) % kPauseCounts == 0) rotate = 1;
    } else if (image_angle <= kLow) {
        step_count = 0;
        rotate = -1;
    }
}

void o_story4_fish::on_draw_screen(engine::Canvas& c) {
    engine::World& w = world();
    c.draw_sprite(w.sprite("s_story4_stick"), 0, x_value(w) + kStickX, kStickY);
    draw_self(c);
}

}  // namespace game
