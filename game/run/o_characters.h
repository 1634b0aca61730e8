#pragma once
#include <span>
#include <vector>

#include "engine/core/entity.h"
#include "game/run/creature_motion.h"
#include "game/shared/text_warm.h"

namespace game {

class o_controller;

// The creature the player steers: runs on the ground line, takes off on a
// release, flaps on a press, slides after a downward swipe, dies on touching an
// obstacle and, after a revive, blinks unhurt for 90 frames. It also draws the
// world's ground strip, so that it can put itself in front of it or behind it.
class o_characters : public engine::Entity {
    ZN_ENTITY(o_characters, engine::Entity)
public:
    double previous_y = 0;  // the touch's y when it went down; 0: not tracking
    double current_y = 0;   // its latest y while held
    int dead = 0;
    int stop = 0;  // the hit fall has come to rest on an obstacle
    int shake = 0;
    double start_y = 0;
    int revive = 0;  // set by the revive; taken in the next frame
    int can_die = 1;
    int steps = 0;  // frames counted while invulnerable
    int show = 1;   // 1 visible, -1 hidden
    int fish_slide = 0;  // diving between the sea scenes

    static constexpr auto kFields = engine::field_table(
        engine::field("previous_y", &o_characters::previous_y),
        engine::field("current_y", &o_characters::current_y),
        engine::field("dead", &o_characters::dead),
        engine::field("stop", &o_characters::stop),
        engine::field("shake", &o_characters::shake),
        engine::field("start_y", &o_characters::start_y),
        engine::field("revive", &o_characters::revive),
        engine::field("can_die", &o_characters::can_die),
        engine::field("steps", &o_characters::steps),
        engine::field("show", &o_characters::show),
        engine::field("fish_slide", &o_characters::fish_slide));

    enum Timer { kFlapEnd = 0, kSlideEnd = 1, kGameOver = 2, kShakeEnd = 3 };

    static constexpr double kX = 216;
    static constexpr double kAnimationSpeed = 0.25;
    static constexpr double kLandMargin = 4;
    static constexpr double kObstacleNear = 2;
    static constexpr double kFallBeside = 3;
    static constexpr double kFall = 9;
    static constexpr double kRestProbe = 500;
    static constexpr int kGameOverFrames = 30;
    static constexpr int kShakeFrames = 12;
    static constexpr int kShakeRange = 10;
    static constexpr int kBlinkFrames = 5;
    static constexpr int kInvulnerableFrames = 90;
    static constexpr int kDepth = 0;
    // Arriving above the surface: the jump out of the water starts nose-up.
    static constexpr double kJumpOutAngle = 10;
    // Arriving below it, from above: sinking in from the top edge.
    static constexpr double kSinkInSpeed = 3.2;
    static constexpr double kSinkInAngle = -1;

    // The hit sprite by the creature's own type.
    virtual const char* own_hit_sprite() const = 0;

    // The creature's motion as it stands now, and what its scene holds fixed
    // for it: what its own handlers step, and what the built-in player steps ahead.
    CreatureMotion motion(const o_controller& c) const;
    CreatureMotion::Scene motion_scene(const o_controller& c) const;

    // The words a hit and a revive pop, in their colours, made as the run starts.
    static std::vector<TextWarm> word_warms(SceneKind kind);

    void on_create() override;
    void on_step() override;
    void on_timer(int i) override;
    void on_press_anywhere(const engine::Touch& t) override;
    void on_release_anywhere(const engine::Touch& t) override;
    void on_animation_end() override;
    std::span<const engine::TypeInfo* const> touches() const override;
    void on_touching(engine::Entity& other) override;
    void on_draw(engine::Canvas& c) override;

protected:
    // The fish moves forward a little before it shows its hit sprite.
    virtual void before_hit_sprite() {}

private:
    friend void sc_character_fly(o_characters& who);

    o_controller* controller() const;
    CreatureMotion::Pose pose(const o_controller& c) const;
    void take_motion(const CreatureMotion& m, const o_controller& c);
    // The frame index and the sounds that go with what a step of the motion did.
    void react(CreatureMotion::Did did, const o_controller& c);
    void step_shake();
    void step_revive_or_blink(o_controller& c);
    bool step_hit_fall(o_controller& c);  // true: the hit fall took the frame
    void hit();
    // The dive has reached the scene's edge: on across the surface.
    void leave_scene(const o_controller& c);
    void draw_ground_strip(engine::Canvas& c, const o_controller& ctrl) const;

    bool pressed_this_frame_ = false;
    bool leaving_ = false;  // the scene change across the surface has been asked for
};

class o_penguin : public o_characters {
    ZN_ENTITY(o_penguin, o_characters)
public:
    const char* own_hit_sprite() const override { return "s_penguin_hit"; }
};

class o_ostrich : public o_characters {
    ZN_ENTITY(o_ostrich, o_characters)
public:
    const char* own_hit_sprite() const override { return "s_ostrich_hit"; }
};

class o_kiwi : public o_characters {
    ZN_ENTITY(o_kiwi, o_characters)
public:
    const char* own_hit_sprite() const override { return "s_kiwi_hit"; }
};

class o_fish : public o_characters {
    ZN_ENTITY(o_fish, o_characters)
public:
    static constexpr double kHitForwardLess = 10;
    const char* own_hit_sprite() const override { return "s_fish_hit"; }

protected:
    void before_hit_sprite() override;
};

// Take-off: the fly sprite, the flap sound, a lift off the ground and an upward flap.
void sc_character_fly(o_characters& who);

}  // namespace game
