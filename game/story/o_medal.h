#pragma once
#include <string>

#include "game/story/o_story_parent.h"

namespace engine {
class World;
}

namespace game {

// Page 3's medal, the end of a bubble chain: it grows from nothing to full
// size in 10 frames, then floats, 0.1 a frame, up first, turning every 20
// frames.
class o_medal : public o_story_parent {
    ZN_ENTITY(o_medal, o_story_parent)
public:
    int rise = 1;        // 1 up, -1 down
    int step_count = 0;  // frames floated

    static constexpr auto kFields = engine::field_table(engine::field("rise", &o_medal::rise),
                                                        engine::field("step_count", &o_medal::step_count));

    static constexpr double kGrow = 0.1;
    static constexpr double kFloat = 0.1;
    static constexpr int kTurnEvery = 20;

    void on_create() override;
    void on_step() override;
};

// A medal showing `picture` at story (x, y).
o_medal& sc_create_medal_dream(engine::World& w, double x, double y, const std::string& picture);

}  // namespace game
