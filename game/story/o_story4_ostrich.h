#pragma once
#include "game/story/o_story_parent.h"

namespace game {

// Page 4's ostrich, running on the moving stair: it animates on its own; the
// story driver carries it down with the stair and back up each time the
// stair jumps back.
class o_story4_ostrich : public o_story_parent {
    ZN_ENTITY(o_story4_ostrich, o_story_parent)
public:
    // Where page 4 places it (and the stair brings it back), in story coordinates.
    static constexpr double kX = 548, kY = 323;
    static constexpr double kSpeed = 1.0 / 6;
    // How the stair carries it each frame.
    static constexpr double kCarryX = -0.1, kCarryY = 0.5;

    void on_create() override;
};

}  // namespace game
