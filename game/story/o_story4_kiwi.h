#pragma once
#include "game/story/o_story_parent.h"

namespace game {

// Page 4's kiwi feet: placed by the kiwi and moved by it, with no behaviour
// of their own.
class o_kiwi_back_foot : public o_story_parent {
    ZN_ENTITY(o_kiwi_back_foot, o_story_parent)
public:
    void on_create() override;
};

class o_kiwi_left_foot : public o_story_parent {
    ZN_ENTITY(o_kiwi_left_foot, o_story_parent)
public:
    void on_create() override;
};

class o_kiwi_right_foot : public o_story_parent {
    ZN_ENTITY(o_kiwi_right_foot, o_story_parent)
public:
    void on_create() override;
};

// The sweat over the kiwi while it leans into its push.
class o_kiwi_sweat : public o_story_parent {
    ZN_ENTITY(o_kiwi_sweat, o_story_parent)
public:
    static constexpr double kSpeed = 0.1;

    void on_create() override;
};

// Page 4's kiwi, pushing: it rests 20 frames, leans clockwise to -6 degrees
// in 6 frames while its left foot squashes to 0.76 and tips and its back foot
// tips the other way, holds 15 frames with its sweat showing, and returns in
// 12 frames; the sweat goes 8 frames into the next rest. The right foot
// never moves.
class o_story4_kiwi : public o_story_parent {
    ZN_ENTITY(o_story4_kiwi, o_story_parent)
public:
    double step_count = 0;
    int push = -1;  // 1 leaning, -1 returning

    static constexpr auto kFields = engine::field_table(engine::field("step_count", &o_story4_kiwi::step_count),
                                                        engine::field("push", &o_story4_kiwi::push));

    // Where page 4 places it, its feet and its sweat, in story coordinates.
    static constexpr double kX = 68, kY = 517;
    static constexpr double kBackFootX = 29, kBackFootY = 575;
    static constexpr double kLeftFootX = 178, kLeftFootY = 641;
    static constexpr double kRightFootX = 227, kRightFootY = 578;
    static constexpr double kSweatX = 298, kSweatY = 478;

    static constexpr double kRest = 0, kLean = -6;
    static constexpr int kRestCounts = 20, kLeanCounts = 15;
    // Counted into the rest, the sweat goes.
    static constexpr int kSweatGoneAt = 8;
    // Each frame of the lean, and of the return.
    static constexpr double kLeanTurn = 1, kLeanSquash = 0.04;
    static constexpr double kReturnTurn = 0.5, kReturnStretch = 0.02;

    void on_create() override;
    void on_step() override;
};

}  // namespace game
