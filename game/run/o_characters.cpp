#include "game/endrun/o_gameover.h"
#include "game/run/o_characters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/run/o_bck.h"
#include "game/run/o_coins.h"
#include "game/run/o_controller.h"
#include "game/run/o_objects.h"
#include "game/run/o_slide_indicator.h"
#include "game/shared/global.h"
#include "game/shared/layout.h"
#include "game/shared/o_text.h"
#include "game/shared/sc_sound.h"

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
    return words[static_cast<std::size_t>(w.random().irange(0, static_cast<int>(N) - 1))];
}

// The distance between two outlines, 0 where they overlap.
double outline_distance(const engine::Entity::Box& a, const engine::Entity::Box& b) {
    const double dx = std::max({0.0, b.left - a.right, a.left - b.right});
    const double dy = std::max({0.0, b.top - a.bottom, a.top - b.bottom});
    return std::hypot(dx, dy);
}

}  // namespace

o_controller* o_characters::controller() const { return world().find<o_controller>(); }

void sc_character_fly(o_characters& who) {
    engine::World& w = who.world();
    const o_controller* c = w.find<o_controller>();
    if (!c) return;
    who.sprite = c->char_fly;
    sc_sound(w, kSoundFlap, 0);
    who.y -= physics(c->kind).lift;
    who.previous_y = who.current_y = 0;
    who.vspeed = o_characters::kFlapSpeed;
    who.timers.arm(o_characters::kFlapEnd, o_characters::kFlapFrames);
}

void o_characters::on_create() {
    image_speed = kAnimationSpeed;
    depth = kDepth;
    previous_y = current_y = 0;
    dead = stop = shake = 0;
    start_y = y;
    revive = 0;
    can_die = 1;
    steps = 0;
    show = 1;
    fish_slide = 0;
    const o_controller* c = controller();
    if (!c) return;
    sprite = c->char_run;
    // Above the surface the fish arrives with a jump out of the water.
    if (c->kind == SceneKind::SeaAbove && global(world()).tutorial_outside == 1) {
        image_angle = 10;
        sc_character_fly(*this);
    }
}

void o_characters::on_timer(int i) {
    const o_controller* c = controller();
    switch (i) {
        case kFlapEnd:
            if (dead == 0) vspeed = kFallStart;
            break;
        case kSlideEnd:
            if (dead == 0 && c) {
                sprite = c->char_run;
                image_index = 0;
                previous_y = current_y = 0;
            }
            break;
        case kGameOver:
            sc_raise_gameover(world());
            break;
        case kShakeEnd: shake = 0; break;
        default: break;
    }
}

void o_characters::on_step() {
    o_controller* c = controller();
    const bool pressed = pressed_this_frame_;
    pressed_this_frame_ = false;
    if (!c) return;
    step_shake();
    step_revive_or_blink(*c);
    if (step_hit_fall(*c)) return;
    step_landing(*c);
    step_vertical(*c);
    step_swipe(*c, pressed);
}

void o_characters::step_shake() {
    engine::View& v = world().view();
    if (shake == 1) {
        v.x = world().random().irange(-kShakeRange, kShakeRange);
        v.y = world().random().irange(-kShakeRange, kShakeRange);
        return;
    }
    if (v.x != 0 || v.y != 0) v.x = v.y = 0;
}

void o_characters::step_revive_or_blink(o_controller& c) {
    engine::World& w = world();
    if (revive == 1) {
        if (c.revive_image == c.char_fly) {
            // A flap without its sound.
            sprite = c.char_fly;
            y -= physics(c.kind).lift;
            vspeed = kFlapSpeed;
            timers.arm(kFlapEnd, kFlapFrames);
        }
        dead = 0;
        revive = 0;
        can_die = 0;
        if (c.revive_image) sprite = c.revive_image;
        c.hspeed = o_controller::kWorldSpeed;
        const std::array<const char*, 4> words{"Go!", physics(c.kind).greeting_move, "Get em!", "Start!"};
        sc_text(w, pick(w, words), kReviveColor, kReviveShadow);
        x = kX;
        image_angle = 0;
        for (auto* e : w.all<o_coins>()) e->hspeed = c.hspeed;
        for (auto* e : w.all<o_objects>()) e->hspeed = c.hspeed;
        for (auto* e : w.all<o_slide_indicator>()) e->hspeed = c.hspeed;
        return;
    }
    if (can_die == 0) {
        ++steps;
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
        if (outline_distance(mine, o->box()) <= kObstacleNear) {
            fall(kFallBeside);
            return true;
        }
    }

    // At rest when lying on (or, floating, under) the obstacle nearest below
    // (above) the body.
    const double probe_y = floats_up ? y - kRestProbe : y + kRestProbe;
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
        if (rests) stop = 1;
    }
    if (stop == 1) return true;
    fall(kFall);
    return true;
}

void o_characters::step_landing(const o_controller& c) {
    const bool down = (sprite == c.char_fly && y >= c.max_y) || y > c.max_y;
    if (!down || fish_slide == 1) return;
    if (sprite != c.char_run) sprite = c.char_run;
    image_index = 0;
    vspeed = 0;
    y = c.max_y;
    image_angle = 0;
}

void o_characters::step_vertical(const o_controller& c) {
    const bool diving = fish_slide == 1;
    if (vspeed > 0) {
        // Diving out of the upper sea scene the fish neither sinks nor tilts.
        if (c.kind == SceneKind::SeaAbove && diving) return;
        vspeed += physics(c.kind).gravity;
        if (image_angle > kFallTiltLimit) image_angle -= kFallTilt * vspeed;
    } else if (vspeed < 0) {
        // Escaping out of the lower sea scene the fish neither slows nor tilts.
        if (c.kind == SceneKind::SeaBelow && diving) return;
        vspeed += kRise;
        if (image_angle < c.angle) {
            image_angle += 1;
            if (image_angle < 0) image_angle += 1;
        }
    }
}

void o_characters::step_swipe(const o_controller& c, bool pressed) {
    const bool tracks = c.kind == SceneKind::Land ? sprite == c.char_run : fish_slide == 0;
    if (tracks) {
        const engine::World& w = world();
        if (previous_y == 0 && pressed) previous_y = w.touch().y;
        if (previous_y != 0 && w.touch_held()) current_y = w.touch().y;
        return;
    }
    if (fish_slide != 1) return;
    if (c.kind == SceneKind::SeaBelow) {
        if (image_angle < kDiveTilt) image_angle = std::min(image_angle + kDiveTurn, kDiveTilt);
    } else if (c.kind == SceneKind::SeaAbove) {
        if (image_angle > -kDiveTilt) image_angle = std::max(image_angle - kDiveTurn, -kDiveTilt);
    }
}

void o_characters::on_press_anywhere(const engine::Touch&) {
    pressed_this_frame_ = true;
    const o_controller* c = controller();
    if (!c || dead == 1 || c->flashing() || sprite == c->char_slide) return;
    if (sprite == c->char_fly) {
        // No flapping out through the top edge.
        if (y - kTopMargin <= sprite_height()) return;
        sc_sound(world(), kSoundFlap, 0);
        previous_y = current_y = 0;
        vspeed = kFlapSpeed;
        timers.arm(kFlapEnd, kFlapFrames);
    } else if (sprite == c->char_run) {
        previous_y = current_y = 0;  // a new swipe may begin
    }
}

void o_characters::on_release_anywhere(const engine::Touch&) {
    const o_controller* c = controller();
    if (!c || c->flash_above_half() || world().exists<o_gameover>()) return;
    const bool sea = c->kind != SceneKind::Land;
    if (!(sprite == c->char_run || (sea && sprite == c->char_fly))) return;

    if (!sea) {
        if (current_y - previous_y >= kSwipe) {
            sprite = c->char_slide;
            image_index = 0;
            sc_sound(world(), c->row ? c->row->slide_sound : kSoundSlide, 0);
            previous_y = current_y = 0;
            timers.arm(kSlideEnd, kSlideFrames);
        } else {
            sc_character_fly(*this);
        }
        return;
    }
    if (sprite == c->char_run) {
        sc_character_fly(*this);
        if (c->kind == SceneKind::SeaAbove) sc_sound(world(), kSoundSplash, 0);
    }
}

void o_characters::on_animation_end() {
    // The ostrich's slide plays its first frame once, then loops the rest.
    if (sprite && sprite->name == "s_ostrich_slide") image_index = 1;
}

std::span<const engine::TypeInfo* const> o_characters::touches() const {
    // Obstacles only. A point marker that no part of the game creates could also
    // be touched and removed; the slide marker is deliberately not touched, as
    // that would cut or stretch a slide to 30 frames from the marker and take
    // away the marker the sea's dive needs.
    static const std::array<const engine::TypeInfo*, 1> kObstacles{&o_objects::static_type()};
    return kObstacles;
}

void o_characters::on_touching(engine::Entity&) {
    if (dead == 0 && can_die == 1) hit();
}

void o_characters::hit() {
    engine::World& w = world();
    o_controller* c = controller();
    dead = 1;
    sc_sound(w, kSoundHit, 0);
    timers.cancel(kFlapEnd);
    timers.cancel(kSlideEnd);
    timers.arm(kGameOver, kGameOverFrames);
    shake = 1;
    timers.arm(kShakeEnd, kShakeFrames);
    sc_text(w, pick(w, kHitWords), kHitColor, kHitShadow);
    if (c) {
        c->alpha = 1;
        c->revive_image = fish_slide == 1 || sprite == c->char_fly ? c->char_fly : c->char_run;
    }
    fish_slide = 0;
    // The whole world stops, the controller's world speed with it.
    for (engine::Entity* e : w.entities()) e->hspeed = 0;
    vspeed = 0;
    before_hit_sprite();
    set_sprite(own_hit_sprite());
    image_angle = 0;
    // The world scenes have no scrolling scene backgrounds of their own to stop.
}

void o_fish::before_hit_sprite() { x += sprite_width() / 4 - kHitForwardLess; }

void o_characters::draw_ground_strip(engine::Canvas& cv, const o_controller& c) const {
    if (!c.background) return;
    cv.set_blend(engine::Blend::Normal);
    cv.set_alpha(1);
    draw_layer(cv, *c.background, c.bck_x, c.bck_y, kGroundStripHeight, world().scene_width());
}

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
