#pragma once

#include "engine/core/entity.h"

namespace game {

// The logo scene's entity: picks the layout's ratio, moves the story's paths for
// the wide layout, warms the title's and the story's textures at frames 15, 45,
// 75 and 105, and at frame 150 fades into the title.
class o_ini : public engine::Entity {
    ZN_ENTITY(o_ini, engine::Entity)
public:
    static constexpr int kWarmFrames[4] = {15, 45, 75, 105};
    static constexpr int kEndFrame = 150;

    void on_create() override;
    void on_timer(int i) override;
    void on_back() override;
    void on_draw(engine::Canvas& c) override;
};

// Start code of r_initial and of the logo scenes.
void r_initial_start(engine::World& w);
void logo_start(engine::World& w);

}  // namespace game
