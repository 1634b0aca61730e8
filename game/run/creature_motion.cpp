#include "game/run/creature_motion.h"

#include <algorithm>

#include "game/shared/layout.h"

namespace game {
namespace {

// A frame timer's frame: it counts down and fires once at zero.
bool count_down(int& left) {
    if (left <= 0) return false;
    if (--left == 0) {
        left = -1;
        return true;
    }
    return false;
}

}  // namespace

bool CreatureMotion::flash_holds_press(double flash) { return flash > kEpsilon; }
bool CreatureMotion::flash_holds_release(double flash) { return flash > kFlashHalf + kEpsilon; }

CreatureMotion::Did CreatureMotion::count_timers() {
    if (count_down(flap)) end_flap();
    return count_down(slide) ? end_slide() : Did::Nothing;
}

void CreatureMotion::end_flap() {
    if (!dead) vspeed = kFallStart;
}

CreatureMotion::Did CreatureMotion::end_slide() {
    if (dead) return Did::Nothing;
    pose = Pose::Run;
    forget_swipe();
    return Did::SlideEnded;
}

CreatureMotion::Did CreatureMotion::press(const Scene& s, double flash) {
    pressed = true;
    if (dead || flash_holds_press(flash) || pose == Pose::Slide) return Did::Nothing;
    if (pose == Pose::Fly) {
        // No flapping out through the top edge.
        if (y - kTopMargin <= s.fly_height) return Did::Nothing;
        forget_swipe();
        flap_up();
        return Did::Flapped;
    }
    if (pose == Pose::Run) forget_swipe();  // a new swipe may begin
    return Did::Nothing;
}

CreatureMotion::Did CreatureMotion::release(const Scene& s, double flash, bool marker) {
    if (flash_holds_release(flash)) return Did::Nothing;
    const bool sea = s.kind != SceneKind::Land;
    if (!(pose == Pose::Run || (sea && pose == Pose::Fly))) return Did::Nothing;
    if (!sea && current_y - previous_y >= kSwipe) {
        pose = Pose::Slide;
        forget_swipe();
        slide = kSlideFrames;
        return Did::Slid;
    }
    if (sea && marker && swiped_across(s)) {
        dive(s);
        return Did::Dived;
    }
    if (pose != Pose::Run) return Did::Nothing;
    take_off(s);
    return Did::TookOff;
}

// While diving the swipe is not tracked: both ends stay 0 and the test fails.
bool CreatureMotion::swiped_across(const Scene& s) const {
    const double dy = current_y - previous_y;
    if (s.kind == SceneKind::SeaBelow) return dy <= -kSwipe;
    if (s.kind == SceneKind::SeaAbove) return dy >= kSwipe;
    return false;
}

void CreatureMotion::dive(const Scene& s) {
    pose = Pose::Run;
    forget_swipe();
    diving = true;
    flap = -1;
    vspeed = s.kind == SceneKind::SeaBelow ? -kDiveSpeed : kDiveSpeed;
}

void CreatureMotion::lift_off(const Scene& s) {
    pose = Pose::Fly;
    y -= s.lift;
    flap_up();
}

void CreatureMotion::take_off(const Scene& s) {
    lift_off(s);
    forget_swipe();
}

CreatureMotion::Did CreatureMotion::update(const Scene& s, bool touch_held, double touch_y) {
    const Did landed = land(s);
    const bool left = fall_or_rise(s);
    track_swipe(s, touch_held, touch_y);
    pressed = false;
    return left ? Did::LeftScene : landed;
}

void CreatureMotion::move() { y += vspeed; }

void CreatureMotion::flap_up() {
    vspeed = kFlapSpeed;
    flap = kFlapFrames;
}

void CreatureMotion::forget_swipe() { previous_y = current_y = 0; }

// The test sees the position before this frame's move, so a falling creature
// may be drawn once below the ground line before it is put back on it.
//
// A diving fish does not land. One exception keeps an escape from sinking out
// of the lower sea for ever: a release during the escape is a take-off, and
// once its flap has ended the fish falls (the lower sea's gravity goes on
// while diving). Falling back onto the sea floor, it lands there and the
// escape is over.
CreatureMotion::Did CreatureMotion::land(const Scene& s) {
    const bool down = (pose == Pose::Fly && y >= s.ground) || y > s.ground;
    if (!down) return Did::Nothing;
    const bool fell_back = diving && s.kind == SceneKind::SeaBelow && vspeed > 0;
    if (diving && !fell_back) return Did::Nothing;
    pose = Pose::Run;
    vspeed = 0;
    y = s.ground;
    angle = 0;
    diving = false;
    return fell_back ? Did::DiveEnded : Did::Landed;
}

// A vertical speed of exactly 0 is left alone: after a flap the creature hangs
// for a frame, and falls only once the flap timer ends.
bool CreatureMotion::fall_or_rise(const Scene& s) {
    if (vspeed > 0) {
        // Diving out of the upper sea scene the fish neither sinks nor tilts:
        // it leaves once it is within 30 px of the bottom edge.
        if (s.kind == SceneKind::SeaAbove && diving) return y + kDiveEdge >= s.height;
        vspeed += s.gravity;
        if (angle > kFallTiltLimit) angle -= kFallTilt * vspeed;
    } else if (vspeed < 0) {
        // Escaping out of the lower sea scene the fish neither slows nor tilts:
        // it leaves once it is within 30 px of the top edge.
        if (s.kind == SceneKind::SeaBelow && diving) return y - kDiveEdge <= 0;
        vspeed += kRise;
        if (angle < s.tilt) {
            angle += kRiseTurn;
            if (angle < 0) angle += kRiseTurn;
        }
    }
    return false;
}

void CreatureMotion::track_swipe(const Scene& s, bool touch_held, double touch_y) {
    const bool tracks = s.kind == SceneKind::Land ? pose == Pose::Run : !diving;
    if (tracks) {
        if (previous_y == 0 && pressed) previous_y = touch_y;
        if (previous_y != 0 && touch_held) current_y = touch_y;
        return;
    }
    if (!diving) return;
    if (s.kind == SceneKind::SeaBelow) {
        if (angle < kDiveTilt) angle = std::min(angle + kDiveTurn, kDiveTilt);
    } else if (s.kind == SceneKind::SeaAbove) {
        if (angle > -kDiveTilt) angle = std::max(angle - kDiveTurn, -kDiveTilt);
    }
}

}  // namespace game
