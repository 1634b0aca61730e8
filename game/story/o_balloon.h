#pragma once
#include <array>
#include <string_view>

#include "game/story/o_story_parent.h"

namespace game {

// A balloon in the dream: it rises from below to its resting place (the red in
// 15 frames, the green in 20, the blue in 25), then drifts 4.5 pixels down and
// up, turning every 18 frames. The red shows whole from its first frame, the
// blue unrolls from its top over 10 frames; the driver draws them.
class o_balloon : public o_story_parent {
    ZN_ENTITY(o_balloon, o_story_parent)
public:
    double start_y = 0;    // resting y
    double distance = 0;   // length of the rise
    int stop = 0;          // 0 rising, 1 at rest
    double balloon_y = 0;  // rows of the image shown (red and blue)
    int step_count = 0;    // frames at rest
    int fly_top = -1;      // -1 drifting down, 1 up

    static constexpr auto kFields = engine::field_table(
        engine::field("start_y", &o_balloon::start_y), engine::field("distance", &o_balloon::distance),
        engine::field("stop", &o_balloon::stop), engine::field("balloon_y", &o_balloon::balloon_y),
        engine::field("step_count", &o_balloon::step_count), engine::field("fly_top", &o_balloon::fly_top));

    enum class Rows { All, Whole, Unroll };  // shown at once, drawn whole, unrolled
    struct Kind {
        std::string_view image;
        double x, y;        // resting place, in story coordinates
        double from_y;      // starting y
        double rise_frames;
        Rows rows;
    };
    static constexpr std::array<Kind, 3> kKinds{{
        {"s_story2_red_balloon", 538, 122, 450, 15, Rows::All},
        {"s_story2_green_balloon", 235, 169, 470, 20, Rows::Whole},
        {"s_story2_blue_balloon", 654, 373, 590, 25, Rows::Unroll},
    }};
    static constexpr double kUnrollFrames = 10;
    static constexpr double kDrift = 0.25;
    static constexpr int kDriftTurn = 18;

    // Made at its resting place, then moved down to its starting y.
    static o_balloon& create(engine::World& w, const Kind& k);

    const Kind& kind() const;

    void on_step() override;
    void on_draw_screen(engine::Canvas&) override {}
    // The green whole, the others as their top rows, the top-left corner at
    // (x - half the image's width, y).
    void draw_balloon(engine::Canvas& c) const;
};

}  // namespace game
