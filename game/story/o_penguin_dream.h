#pragma once
#include "game/story/o_story_parent.h"

namespace game {

// Page 2's dreaming penguin: it comes up out of a fixed line inside the dream
// bubble in 15 frames (its bottom edge stays put while more of its rows show),
// then brings in the camera. It rests where it was created (ystart). The driver draws its shown rows.
class o_penguin_dream : public o_story_parent {
    ZN_ENTITY(o_penguin_dream, o_story_parent)
public:
    double penguin_y = 0;  // rows of its image shown

    static constexpr auto kFields = engine::field_table(engine::field("penguin_y", &o_penguin_dream::penguin_y));

    static constexpr double kRiseFrames = 15;
    // Where the camera comes to rest, in story coordinates.
    static constexpr double kCameraX = 283, kCameraY = 505;

    void on_create() override;
    void on_step() override;
    void on_draw_screen(engine::Canvas&) override {}
    // Its shown rows, their top-left corner at (x - half its width, y).
    void draw_rows(engine::Canvas& c) const;
};

}  // namespace game
