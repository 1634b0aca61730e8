#pragma once
#include "game/story/o_story_parent.h"

namespace game {

// Puts a sweat drop at the first point of the named path and sets it
// following it at `speed` pixels a frame; the drop ends at the path's end.
void start_sweat_path(engine::Entity& drop, const char* path, double speed);

// A sweat drop flung from page 4's penguin, along its path: it shrinks
// (slowly, or fast and then it is gone) and spins clockwise right of the
// penguin's middle line and counter-clockwise left of it. It lies behind the
// penguin until the penguin shows its middle image, then in front of it.
class o_sweat : public o_story_parent {
    ZN_ENTITY(o_sweat, o_story_parent)
public:
    int shrink = 0;  // 0 slow, 1 fast (and removed at nothing)

    static constexpr auto kFields = engine::field_table(engine::field("shrink", &o_sweat::shrink));

    static constexpr double kSlowShrink = 0.01, kFastShrink = 0.05;
    static constexpr double kTurn = 4;
    // The penguin's middle line, in story x.
    static constexpr double kMiddleX = 234;
    // Behind the penguin, in front of the page picture; and in front of it.
    static constexpr int kBehindDepth = o_story_parent::kDepth + 5;
    static constexpr int kFrontDepth = o_story_parent::kDepth - 5;
    // The penguin's image from which the drops lie in front of it.
    static constexpr int kFrontFromImage = 1;

    bool in_front() const { return depth == kFrontDepth; }
    void to_front() { depth = kFrontDepth; }

    void on_create() override;
    void on_step() override;
    void on_path_end() override { remove(); }

private:
    // In front once the penguin shows its middle image.
    void watch_penguin();
};

}  // namespace game
