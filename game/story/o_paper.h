#pragma once
#include "game/story/o_story_parent.h"

namespace game {

// Page 1's paper: it sways between 0 and 2 degrees, 25 frames each way,
// starting upward from 0, and carries the reading penguin drawn over it.
class o_paper : public o_story_parent {
    ZN_ENTITY(o_paper, o_story_parent)
public:
    int rotate = -1;  // -1 turning up (counter-clockwise), 1 turning down

    static constexpr auto kFields = engine::field_table(engine::field("rotate", &o_paper::rotate));

    // Where page 1 places it and the penguin, in story coordinates.
    static constexpr double kX = 394, kY = 559;
    static constexpr double kPenguinX = 223, kPenguinY = 684;
    static constexpr double kTurn = 0.08;
    static constexpr double kLow = 0, kHigh = 2;

    void on_create() override;
    void on_step() override;
    void on_draw_screen(engine::Canvas& c) override;
};

}  // namespace game
