#pragma once
#include "game/story/o_story_parent.h"

namespace game {

// A drop flung off the top of page 4's penguin's head as the penguin starts
// to strain: it shrinks to nothing in 20 frames (and stays at nothing),
// turning its own way each frame, until its path ends. Drawn in front of the
// penguin. The two sides differ only in their turn.
class o_sweat_top : public o_story_parent {
    ZN_ENTITY(o_sweat_top, o_story_parent)
public:
    static constexpr double kShrink = 0.05;

    void on_create() override;
    void on_step() override;
    void on_path_end() override { remove(); }

protected:
    virtual double turn() const = 0;  // degrees a frame
};

// Over the penguin's right side, turning clockwise.
class o_sweat_right : public o_sweat_top {
    ZN_ENTITY(o_sweat_right, o_sweat_top)
public:
    static constexpr double kTurn = -1.8;

protected:
    double turn() const override { return kTurn; }
};

// Over its left side, turning counter-clockwise.
class o_sweat_left : public o_sweat_top {
    ZN_ENTITY(o_sweat_left, o_sweat_top)
public:
    static constexpr double kTurn = 1.7;

protected:
    double turn() const override { return kTurn; }
};

}  // namespace game
