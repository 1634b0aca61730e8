#pragma once
#include "game/story/o_story_parent.h"

namespace game {

// A flower thrown up in the dream: it rises to where it was made in 15
// frames, turning slowly, then tumbles down and is gone below its line (the
// red at y 600, the purple at 610). Thrown in pairs by the camera; the driver
// draws them.
class o_flower : public o_story_parent {
    ZN_ENTITY(o_flower, o_story_parent)
public:
    double start_y = 0;   // the top of its throw, where it was made
    double distance = 0;  // length of the throw
    int stop = 0;         // 0 thrown up, 1 falling

    static constexpr auto kFields = engine::field_table(engine::field("start_y", &o_flower::start_y),
                                                        engine::field("distance", &o_flower::distance),
                                                        engine::field("stop", &o_flower::stop));

    struct Kind {
        const char* image;
        double x, y;     // made at, in story coordinates
        double from_y;   // then moved down to
        double rise_turn;
        double gone_y;   // removed once at or below
    };
    static constexpr Kind kRed{"s_story2_red_flower", 367, 357, 620, 1, 600};
    static constexpr Kind kPurple{"s_story2_purple_flower", 597, 309, 660, -1, 610};
    static constexpr double kRiseFrames = 15, kFallFrames = 35;
    // The red tumbles one way all through its fall; the purple one way for the
    // first third of its fall, then slowly the other.
    static constexpr double kRedFallTurn = 3.5, kPurpleFirstTurn = -3, kPurpleThenTurn = 1;

    static o_flower& create(engine::World& w, const Kind& k);

    bool red() const;

    void on_step() override;
    void on_draw_screen(engine::Canvas&) override {}
};

}  // namespace game
