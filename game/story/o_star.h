#pragma once
#include <array>

#include "game/story/o_story_parent.h"

namespace engine {
class World;
}

namespace game {

// One of page 3's six twinkling stars: a still frame of the star image whose
// opacity swings between 0.3 and 1 by 0.03 a frame, growing with it (scale
// 1 + 0.15 x opacity). The driver draws the stars, additively, over the
// page's faint star images; a star does not draw itself.
class o_star : public o_story_parent {
    ZN_ENTITY(o_star, o_story_parent)
public:
    int fade = 1;  // 1 fading, -1 brightening

    static constexpr auto kFields = engine::field_table(engine::field("fade", &o_star::fade));

    static constexpr double kStep = 0.03;
    static constexpr double kDim = 0.3, kBright = 1;
    static constexpr double kGrowth = 0.15;

    // The six stars in story coordinates, frame by frame of the image, with
    // the opacities that keep them out of step.
    struct Place {
        double x, y, opacity;
    };
    static constexpr std::array<Place, 6> kStars{{
        {643, 169, 1}, {729, 479, 0.9}, {504, 658, 0.8}, {111, 605, 0.7}, {132, 342, 0.6}, {319, 134, 0.8}}};
    // The page's faint star images under the twinkling ones.
    static constexpr double kBackAlpha = 0.8;

    void on_create() override;
    void on_step() override;
    void on_draw_screen(engine::Canvas&) override {}

    // The scale its opacity gives it.
    void fit_scale();
};

// A star at story (x, y) showing `frame` of the star image at `opacity`.
o_star& sc_create_star(engine::World& w, double x, double y, int frame, double opacity);

// The six frames of the star image at the stars' places, at opacity 0.8.
void sc_draw_stars(engine::World& w, engine::Canvas& c);

}  // namespace game
