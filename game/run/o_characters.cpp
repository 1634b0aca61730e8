/*
 * Turns the engine's events into steps of the creature's motion and shows what came of them. A
 * press, a release, a frame or a motion timer copies the entity's state into a CreatureMotion,
 * runs one step on the copy, writes it back and passes the step's result on for sounds, animation
 * and scene changes. The hit, the fall after it, the shake, the revive and the blinking work on
 * the entity's own fields, and in each frame they come before the motion update. The controller
 * supplies the sprites, the ground line and the flash, and takes back the world speed and the
 * sprite to revive with.
 */
#include "game/run/o_characters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/run/o_bck.h"
#include "game/run/o_controller.h"
#include "game/run/o_objects.h"
#include "game/run/o_sea_values.h"
#include "game/run/o_slide_indicator.h"
#include "game/shared/gameover_panel.h"
#include "game/shared/global.h"
#include "game/shared/layout.h"
#include "game/shared/o_text.h"
#include "game/shared/o_pause_count.h"
#include "game/shared/o_tutorial_parent.h"
#include "game/shared/sc_sound.h"
#include "game/shared/statistics.h"

namespace game {
namespace {

constexpr engine::Rgb kHitColor{255, 48, 48};
constexpr engine::Rgb kHitShadow{22, 92, 0};
constexpr engine::Rgb kReviveColor{59, 255, 0};
constexpr engine::Rgb kReviveShadow{29, 125, 0};

constexpr std::array<const char*, 13> kHitWords{"Ouch!", "Mad?",  "Smack!",    "Oops!",     "Aargh!",
                                                "Fail!", "Sorry!", "Close one!", "Head-butt!", "Wrecked!",
                                                "Lol!",  "Oh snap!", "Owned!"};

template <std::size_t N>
const char* pick(engine::World& w, const std::array<const char*, N>& words) {
    // Both ends of the range can be drawn, hence N - 1: 13 words give indexes 0 to 12. The array
    // must not be empty.
    return words[static_cast<std::size_t>(w.random().irange(0, static_cast<int>(N) - 1))];
}

// The distance between two outlines, 0 where they overlap.
double outline_distance(const engine::Entity::Box& a, const engine::Entity::Box& b) {
    // At most one difference per axis is positive. With a spanning 0 to 10 and b 14 to 20, dx is
    // 14 - 10 = 4; with a vertical gap of 3 the distance is 5.
    const double dx = std::max({0.0, b.left - a.right, a.left - b.right});
    const double dy = std::max({0.0, b.top - a.bottom, a.top - b.bottom});
    return std::hypot(dx, dy);
}

}  // namespace

o_controller* o_characters::controller() const { return world().find<o_controller>(); }

// Reads the pose back from the sprite on show, so the sprite is the one record of it. The hit
// sprite gives Other.
CreatureMotion::Pose o_characters::pose(const o_controller& c) const {
    using Pose = CreatureMotion::Pose;
    if (sprite == c.char_run) return Pose::Run;
    if (sprite == c.char_fly) return Pose::Fly;
    // The fish's slide entry is its hit sprite.
    if (c.kind == SceneKind::Land && sprite == c.char_slide) return Pose::Slide;
    return Pose::Other;
}

// A detached copy: steps run on it change nothing here until take_motion writes it back.
CreatureMotion o_characters::motion(const o_controller& c) const {
    CreatureMotion m;
    m.y = y;
    m.vspeed = vspeed;
    m.angle = image_angle;
    m.pose = pose(c);
    m.flap = timers.left(kFlapEnd);
    m.slide = timers.left(kSlideEnd);
    m.previous_y = previous_y;
    m.current_y = current_y;
    m.pressed = pressed_this_frame_;
    m.dead = dead == 1;
    m.diving = fish_slide == 1;
    return m;
}

CreatureMotion::Scene o_characters::motion_scene(const o_controller& c) const {
    CreatureMotion::Scene s;
    s.kind = c.kind;
    s.ground = c.max_y;
    s.tilt = c.angle;
    s.lift = physics(c.kind).lift;
    s.gravity = physics(c.kind).gravity;
    // The scale's sign is dropped because a mirrored sprite is still as high.
    s.fly_height = c.char_fly ? c.char_fly->height * std::abs(image_yscale) : 0;
    s.height = world().scene_height();
    return s;
}

void o_characters::take_motion(const CreatureMotion& m, const o_controller& c) {
    using Pose = CreatureMotion::Pose;
    y = m.y;
    vspeed = m.vspeed;
    image_angle = m.angle;
    // The sprite is touched just when the pose has changed, and Other names none, so a hit sprite
    // survives the round trip.
    if (m.pose != pose(c)) {
        if (m.pose == Pose::Run) sprite = c.char_run;
        else if (m.pose == Pose::Fly) sprite = c.char_fly;
        else if (m.pose == Pose::Slide) sprite = c.char_slide;
    }
    // A step starts or ends a timer by changing its count, so both counts go back each time, with
    // -1 for a timer that is off.
    timers.arm(kFlapEnd, m.flap);
    timers.arm(kSlideEnd, m.slide);
    previous_y = m.previous_y;
    current_y = m.current_y;
    pressed_this_frame_ = m.pressed;
    dead = m.dead ? 1 : 0;
    fish_slide = m.diving ? 1 : 0;
}

// Goes after take_motion, so that the frame index and the values carried across belong to the
// state after the step.
void o_characters::react(CreatureMotion::Did did, const o_controller& c) {
    using Did = CreatureMotion::Did;
    switch (did) {
        case Did::Flapped:
        case Did::TookOff: sc_sound(world(), kSoundFlap, 0); break;
        case Did::Slid:
            image_index = 0;
            sc_sound(world(), c.row ? c.row->slide_sound : kSoundSlide, 0);
            break;
        case Did::SlideEnded:
        case Did::Landed: image_index = 0; break;
        case Did::Dived: sc_carry_run_values(c); break;
        case Did::LeftScene: leave_scene(c); break;
        case Did::DiveEnded:
            image_index = 0;
            // The crossing is off, so the carrier made when the dive began goes too.
            if (auto* carrier = world().find<o_sea_values>()) carrier->remove();
            break;
        case Did::Nothing: break;
    }
}

void sc_character_fly(o_characters& who) {
    const o_controller* c = who.world().find<o_controller>();
    if (!c) return;
    CreatureMotion m = who.motion(*c);
    m.take_off(who.motion_scene(*c));
    who.take_motion(m, *c);
    who.react(CreatureMotion::Did::TookOff, *c);
}

std::vector<TextWarm> o_characters::word_warms(SceneKind kind) {
    std::vector<TextWarm> warms = text_warms(kHitWords, kHitColor, kHitShadow);
    // Keep these four the same as the words in step_revive_or_blink, or a revive may pop a text
    // that was not made ahead.
    for (TextWarm& t : text_warms(std::array{"Go!", physics(kind).greeting_move, "Get em!", "Start!"}, kReviveColor,
                                  kReviveShadow))
        warms.push_back(std::move(t));
    return warms;
}

void o_characters::on_create() {
    image_speed = kAnimationSpeed;
    depth = kDepth;
    // Taken before an arrival from above moves y: coins use it as the lowest height at which they
    // can be reached.
    start_y = y;
    const o_controller* c = controller();
    if (!c) return;
    sprite = c->char_run;
    engine::World& w = world();
    warm_texts(w, word_warms(c->kind));
    if (c->kind == SceneKind::SeaAbove && global(w).tutorial_outside == 1) {
        // Above the surface the fish arrives with a jump out of the water.
        image_angle = kJumpOutAngle;
        // The angle has to be set before this call, which copies it into the motion it steps.
        sc_character_fly(*this);
    } else if (c->kind == SceneKind::SeaBelow) {
        // Back from above, it sinks in from the top edge, and the run's values
        // are taken: the controller has read the coins, this hands over the price.
        if (auto* carrier = w.find<o_sea_values>()) {
            y = c->char_run->height;
            vspeed = kSinkInSpeed;
            image_angle = kSinkInAngle;
            sprite = c->char_fly;
            carrier->remove();
        }
    }
}

void o_characters::leave_scene(const o_controller& c) {
    // The values as they are now: coins picked up during the dive count too.
    sc_carry_run_values(c);
    leaving_ = true;
    if (const char* there = across_the_surface(world())) world().goto_scene(there);
}

void o_characters::on_timer(int i) {
    const o_controller* c = controller();
    switch (i) {
        case kFlapEnd:
        case kSlideEnd: {
            // Only a creature of a world scene, with its controller, arms these.
            if (!c) break;
            // Ending a timer is a motion step like the others, so the look-ahead and the real
            // creature share its rules.
            CreatureMotion m = motion(*c);
            CreatureMotion::Did did = CreatureMotion::Did::Nothing;
            if (i == kFlapEnd) m.end_flap();
            else did = m.end_slide();
            take_motion(m, *c);
            react(did, *c);
            break;
        }
        case kGameOver:
            sc_raise_gameover(world());
            break;
        case kShakeEnd: shake = 0; break;
        default: break;
    }
}

void o_characters::on_step() {
    // Held for the player's return: nothing moves, and no touch counts.
    if (run_paused(world())) return;
    o_controller* c = controller();
    // A press counts for this frame's update alone, even a frame the update does not run.
    const bool pressed = std::exchange(pressed_this_frame_, false);
    if (!c) return;
    step_shake();
    step_revive_or_blink(*c);
    if (step_hit_fall(*c)) return;
    CreatureMotion m = motion(*c);
    // take_motion stores the flag again after the update, so the update must leave it cleared or
    // the same press would count in the next frame.
    m.pressed = pressed;
    const engine::World& w = world();
    const CreatureMotion::Did did = m.update(motion_scene(*c), w.touch_held(), w.touch().y);
    take_motion(m, *c);
    react(did, *c);
}

void o_characters::step_shake() {
    engine::View& v = world().view();
    if (shake == 1) {
        v.x = world().random().irange(-kShakeRange, kShakeRange);
        v.y = world().random().irange(-kShakeRange, kShakeRange);
        return;
    }
    // The view's place at rest is 0, 0: outside a shake, an offset given to it elsewhere is undone
    // here.
    if (v.x != 0 || v.y != 0) v.x = v.y = 0;
}

void o_characters::step_revive_or_blink(o_controller& c) {
    engine::World& w = world();
    if (revive == 1) {
        if (c.revive_image == c.char_fly) {
            // A take-off without its sound, that keeps the swipe.
            CreatureMotion m = motion(c);
            m.lift_off(motion_scene(c));
            take_motion(m, c);
        }
        // These resets must follow take_motion, which writes back dead from a copy made before the
        // revive.
        dead = 0;
        revive = 0;
        can_die = 0;
        // Leaving the hit sprite is also what ends step_hit_fall's hold on the frame.
        if (c.revive_image) sprite = c.revive_image;
        c.set_world_speed(o_controller::kWorldSpeed);
        const std::array<const char*, 4> words{"Go!", physics(c.kind).greeting_move, "Get em!", "Start!"};
        sc_text(w, pick(w, words), kReviveColor, kReviveShadow);
        // Takes back the shift that before_hit_sprite may have made.
        x = kX;
        image_angle = 0;
        return;
    }
    if (can_die == 0) {
        ++steps;
        // 90 frames at 5 a flip make 18 flips, an even number, so show ends at 1 again. An odd
        // number would leave the creature hidden.
        if (steps % kBlinkFrames == 0) show = -show;
        if (steps % kInvulnerableFrames == 0) {
            can_die = 1;
            steps = 0;
        }
    }
}

bool o_characters::step_hit_fall(o_controller& c) {
    if (sprite != c.char_hit || stop != 0) return false;
    // The body falls only once the hit's flash has faded, and not onto the ground.
    if (c.flashing() || !(y < c.max_y - kLandMargin)) return true;

    // Here the sign of hit_fall just picks the direction; the distances are kFall and kFallBeside.
    // A floating body stops about one hit sprite's height below the top edge.
    const bool floats_up = physics(c.kind).hit_fall < 0;
    const double top = floats_up && c.char_hit ? c.char_hit->height : 0;
    auto fall = [&](double by) {
        if (!floats_up) y += by;
        else if (y > top) y -= by;
    };

    engine::World& w = world();
    const auto obstacles = c.object ? w.all(*c.object) : engine::EntityView<engine::Entity>{};
    const Box mine = box();
    for (const engine::Entity* o : obstacles) {
        // Close beside an obstacle the body slips by 3 instead of 9, and the test for rest waits
        // for a later frame.
        if (outline_distance(mine, o->box()) <= kObstacleNear) {
            fall(kFallBeside);
            return true;
        }
    }

    // At rest when lying on (or, floating, under) the obstacle nearest below
    // (above) the body.
    const double probe_y = floats_up ? y - kRestProbe : y + kRestProbe;
    // Measuring from a point 500 px ahead favours obstacles in the direction of the fall. For a
    // body at y 200 the probe is at 700: an obstacle straight below at 600 is 100 away, one above
    // at 100 is 600 away.
    const engine::Entity* nearest = nullptr;
    double best = std::numeric_limits<double>::infinity();
    for (const engine::Entity* o : obstacles) {
        const double dist = std::hypot(o->x - x, o->y - probe_y);
        if (dist < best) {
            best = dist;
            nearest = o;
        }
    }
    if (nearest) {
        const bool rests = floats_up ? (x <= nearest->x && y <= nearest->y) : (x >= nearest->x && y >= nearest->y);
        // From the next frame on, the fall no longer takes the frame and the motion update runs
        // again, with dead still set.
        if (rests) stop = 1;
    }
    if (stop == 1) return true;
    fall(kFall);
    return true;
}

void o_characters::on_press_anywhere(const engine::Touch&) {
    const o_controller* c = controller();
    if (!c || world().exists<o_tutorial_parent>() || run_paused(world())) return;
    CreatureMotion m = motion(*c);
    // The controller's alpha is the flash's strength, by which the motion decides whether the
    // touch is held back.
    const CreatureMotion::Did did = m.press(motion_scene(*c), c->alpha);
    take_motion(m, *c);
    react(did, *c);
}

void o_characters::on_release_anywhere(const engine::Touch&) {
    const o_controller* c = controller();
    engine::World& w = world();
    if (!c || w.exists<o_tutorial_parent>() || w.exists<GameOverPanel>() || run_paused(w)) return;
    CreatureMotion m = motion(*c);
    const CreatureMotion::Did did = m.release(motion_scene(*c), c->alpha, w.exists<o_slide_indicator>());
    take_motion(m, *c);
    react(did, *c);
    // This comes on top of the flap sound from react. The jump on arrival goes through
    // sc_character_fly and has no splash.
    if (did == CreatureMotion::Did::TookOff && c->kind == SceneKind::SeaAbove) sc_sound(world(), kSoundSplash, 0);
}

void o_characters::on_animation_end() {
    // The ostrich's slide plays its first frame once, then loops the rest.
    if (sprite && sprite->name == "s_ostrich_slide") image_index = 1;
}

std::span<const engine::TypeInfo* const> o_characters::touches() const {
    // Static, because the returned span points into it after the call has ended.
    static const std::array<const engine::TypeInfo*, 1> kObstacles{&o_objects::static_type()};
    return kObstacles;
}

void o_characters::on_touching(engine::Entity&) {
    // Once through the scene's edge the fish has left: what it meets in the
    // frame it leaves does not end the run it takes across.
    if (leaving_ || run_paused(world())) return;
    // Contact can last for many frames; dead lets the first one through and can_die holds all of
    // them off after a revive.
    if (dead == 0 && can_die == 1) hit();
}

// The order matters: what depends on the state before the hit is read first, then the dive, the
// speed and the sprite are reset.
void o_characters::hit() {
    engine::World& w = world();
    o_controller* c = controller();
    dead = 1;
    count_death(global(w));
    sc_sound(w, kSoundHit, 0);
    // A flap or slide ending during the fall would run a motion step on the dead body.
    timers.cancel(kFlapEnd);
    timers.cancel(kSlideEnd);
    timers.arm(kGameOver, kGameOverFrames);
    // A dive or escape cut short: the price it carried is the one the controller has.
    if (auto* carrier = w.find<o_sea_values>()) carrier->remove();
    shake = 1;
    timers.arm(kShakeEnd, kShakeFrames);
    sc_text(w, pick(w, kHitWords), kHitColor, kHitShadow);
    if (c) {
        // Starts the flash at full strength; step_hit_fall keeps the body in place until it has
        // faded.
        c->alpha = 1;
        // Must be chosen before fish_slide is cleared and the hit sprite set. A creature hit while
        // diving or flying comes back flying, otherwise running.
        c->revive_image = fish_slide == 1 || sprite == c->char_fly ? c->char_fly : c->char_run;
    }
    fish_slide = 0;
    // The whole world stops, the controller's world speed with it.
    if (c) c->set_world_speed(0);
    vspeed = 0;
    // Called while the old sprite is still set, since the fish measures its shift by that sprite's
    // width.
    before_hit_sprite();
    set_sprite(own_hit_sprite());
    image_angle = 0;
}

// A sprite 80 px wide moves forward by 80 / 4 - 10 = 10 px; one 40 px wide stays where it is.
void o_fish::before_hit_sprite() { x += sprite_width() / 4 - kHitForwardLess; }

void o_characters::draw_ground_strip(engine::Canvas& cv, const o_controller& c) const {
    if (!c.background) return;
    cv.set_blend(engine::Blend::Normal);
    cv.set_alpha(1);
    draw_layer(cv, *c.background, c.bck_x, c.bck_y, kGroundStripHeight, world().scene_width());
}

// The creature is drawn at most once, before or after the strip, as the two conditions exclude
// each other. The strip is drawn even in the frames in which blinking hides the creature.
void o_characters::on_draw(engine::Canvas& cv) {
    const o_controller* c = controller();
    if (!c) return;
    const bool diving = fish_slide == 1;
    const bool above = c->kind == SceneKind::SeaAbove;
    const bool shown = show == 1;
    // Behind the strip: diving, or swimming (or hit) above the surface.
    if (shown && (diving || (above && (sprite == c->char_run || sprite == c->char_hit)))) draw_self(cv);
    draw_ground_strip(cv, *c);
    if (shown && !diving && (!above || sprite == c->char_fly)) draw_self(cv);
}

}  // namespace game
