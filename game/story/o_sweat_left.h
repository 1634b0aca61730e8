#pragma once
#include "game/story/o_story_parent.h"

namespace game {

// A drop from the top of page 4's penguin's head, flung up and over the left side of its head as
// the penguin starts to strain: it shrinks to nothing in 20 frames, turning
// counter-clockwise, and ends at its path's end. Drawn in front of the penguin.
class o_sweat_left : public o_story_parent {
    ZN_ENTITY(o_sweat_left, o_story_parent)
public:
    static constexpr double kShrink = 0.05;
    static constexpr double kTurn = 1.7;

    void on_create() override;
    void on_step() override;
    void on_path_end() override { remove(); }
};

}  // namespace game
