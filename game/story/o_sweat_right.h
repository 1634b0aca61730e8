#pragma once
#include "game/story/o_story_parent.h"

namespace game {

// A drop flung off the top of page 4's penguin's head, over its right side,
// as the penguin starts to strain: it shrinks to nothing in 20 frames (and
// stays at nothing), turning clockwise, until its path ends. Drawn in
// front of the penguin.
class o_sweat_right : public o_story_parent {
    ZN_ENTITY(o_sweat_right, o_story_parent)
public:
    static constexpr double kShrink = 0.05;
    static constexpr double kTurn = -1.8;

    void on_create() override;
    void on_step() override;
    void on_path_end() override { remove(); }
};

}  // namespace game
