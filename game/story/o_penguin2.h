#pragma once
#include "game/story/o_story_parent.h"

namespace game {

// Page 2's rising penguin. It lives on the page-two canvas: its position is in
// canvas coordinates. It rises from below the page in 15 frames, stretches up
// and settles, then thinks: a small thought bubble at 10 frames, a second at
// 20, and at 30 the dream bubble opens. The driver draws it on the canvas
// through sc_draw_penguin2; it draws nothing by itself.
class o_penguin2 : public o_story_parent {
    ZN_ENTITY(o_penguin2, o_story_parent)
public:
    double distance = 0;  // the length of its rise
    int tween = 1;        // 1 stretching, -1 settling
    int bubbles = 0;      // thought steps taken, 0 to 3
    int step_count = 0;   // frames counted while it thinks

    static constexpr auto kFields = engine::field_table(
        engine::field("distance", &o_penguin2::distance), engine::field("tween", &o_penguin2::tween),
        engine::field("bubbles", &o_penguin2::bubbles), engine::field("step_count", &o_penguin2::step_count));

    static constexpr double kRiseFrames = 15;
    static constexpr double kStretch = 0.04, kStretchTop = 1.1, kSettle = 0.02;
    static constexpr int kThoughtEvery = 10, kThoughts = 3;
    // The thought bubbles, in canvas coordinates.
    static constexpr double kBubble1X = 201, kBubble1Y = 394;
    static constexpr double kBubble2X = 228, kBubble2Y = 364;
    // Where the dream bubble opens, in story coordinates.
    static constexpr double kDreamX = 467, kDreamY = 343;

    // Below the page's bottom edge, at the start of the page.
    static void create(engine::World& w);

    // At the bottom edge of the canvas, done rising.
    bool arrived() const;

    void on_create() override;
    void on_step() override;
    void on_draw_screen(engine::Canvas&) override {}

private:
    double bottom() const;  // the canvas's bottom edge
};

}  // namespace game
