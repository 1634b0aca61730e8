#pragma once
#include "game/story/o_story_parent.h"

namespace game {

// The fish's fins: each flaps through 15 degrees in 6 frames and back in 6,
// the left one first clockwise, the right one mirroring it.
class o_fish_wing_left : public o_story_parent {
    ZN_ENTITY(o_fish_wing_left, o_story_parent)
public:
    int rotate = -1;  // -1 turning clockwise, 1 back

    static constexpr auto kFields = engine::field_table(engine::field("rotate", &o_fish_wing_left::rotate));

    static constexpr double kTurn = 2.5;
    static constexpr double kFrom = -15, kTo = 0;

    void on_create() override;
    void on_step() override;
};

class o_fish_wing_right : public o_story_parent {
    ZN_ENTITY(o_fish_wing_right, o_story_parent)
public:
    int rotate = 1;  // 1 turning counter-clockwise, -1 back

    static constexpr auto kFields = engine::field_table(engine::field("rotate", &o_fish_wing_right::rotate));

    static constexpr double kTurn = 2.5;
    static constexpr double kFrom = 0, kTo = 15;

    void on_create() override;
    void on_step() override;
};

// The splash under the fish's stick.
class o_story4_fish_splash : public o_story_parent {
    ZN_ENTITY(o_story4_fish_splash, o_story_parent)
public:
    static constexpr double kSpeed = 0.125;

    void on_create() override;
};

// Page 4's fish on its stick, flapping its fins over a splash: it rocks
// between -4 and 4 degrees, 0.4 a frame, pausing 6 frames at the top.
class o_story4_fish : public o_story_parent {
    ZN_ENTITY(o_story4_fish, o_story_parent)
public:
    int rotate = -1;  // -1 tilting up (counter-clockwise), 1 tilting down
    double step_count = 0;  // frames at the top

    static constexpr auto kFields = engine::field_table(engine::field("rotate", &o_story4_fish::rotate),
                                                        engine::field("step_count", &o_story4_fish::step_count));

    // Where page 4 places it, its fins, its splash and its stick, in story coordinates.
    static constexpr double kX = 599, kY = 517;
    static constexpr double kRightFinX = 599, kRightFinY = 498;
    static constexpr double kLeftFinX = 577, kLeftFinY = 466;
    static constexpr double kSplashX = 566, kSplashY = 679;
    static constexpr double kStickX = 597, kStickY = 553;

    static constexpr double kTurn = 0.4;
    static constexpr double kLow = -4, kHigh = 4;
    static constexpr int kPauseCounts = 6;
    // The far fin lies behind the fish's body, the near one and the splash in front.
    static constexpr int kBehindDepth = o_story_parent::kDepth + 1;
    static constexpr int kFrontDepth = o_story_parent::kDepth - 1;

    void on_create() override;
    void on_step() override;
    void on_draw_screen(engine::Canvas& c) override;

private:
    static double turned(double angle, int by);
};

}  // namespace game
