#pragma once
#include "game/story/o_story_parent.h"

namespace game {

// A sweat drop of page 4's penguin, in story coordinates: where it is
// created, its path, its speed in pixels a frame, its rotation and its scale.
struct SweatDrop {
    double x, y;
    const char* path;
    double speed;
    double angle = 0;
    double scale = 1;
};

// Page 4's penguin, straining and sweating. It rests 20 frames on image 0,
// then plays forward at 0.2 images a frame (two drops fly off the top of its
// head), holds its last image, 2, for 8 frames (two drops run down its
// sides), and plays back at 1/7 image a frame to image 0 (two more drops fly
// off its head as it shows image 1). It steps its own images, so that each
// play ends on the frame its images say.
class o_story4_penguin : public o_story_parent {
    ZN_ENTITY(o_story4_penguin, o_story_parent)
public:
    double step_count = 0;  // frames rested on image 0

    static constexpr auto kFields = engine::field_table(engine::field("step_count", &o_story4_penguin::step_count));

    // Where page 4 places it, in story coordinates.
    static constexpr double kX = 0, kY = 82;
    static constexpr int kRestFrames = 20;
    static constexpr double kForward = 0.2;
    static constexpr double kBackward = 1.0 / 7;
    static constexpr int kHoldImage = 2;
    static constexpr int kHoldFrames = 8;
    static constexpr int kHoldTimer = 0;
    // The image on which the backward play flings the middle drops.
    static constexpr int kMiddleDropImage = 1;

    using Drop = SweatDrop;
    static constexpr Drop kTopRight{259, 159, "p_sweat_top_right", 2, 15};
    static constexpr Drop kTopLeft{229, 162, "p_sweat_top_left", 2, -15};
    static constexpr Drop kSideRight{234, 280, "p_sweat_right", 2};
    static constexpr Drop kSideLeft{86, 203, "p_sweat_left", 2, 0, 0.9};
    static constexpr Drop kMiddleRight{239, 161, "p_sweat_middle_right", 2.2, 30};
    static constexpr Drop kMiddleLeft{239, 161, "p_sweat_middle_left", 2.1, -30};

    // The play under way, in images a frame: 0 still, above 0 forward, below 0 backward.
    double playing() const { return play_; }

    void on_create() override;
    void on_step() override;
    void on_timer(int i) override;

private:
    double play_ = 0;
};

}  // namespace game
