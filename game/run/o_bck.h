#pragma once
#include "engine/core/entity.h"

namespace game {

// Draws the far and the middle layer at the controller's scroll offsets, behind
// everything else of the run.
class o_bck : public engine::Entity {
    ZN_ENTITY(o_bck, engine::Entity)
public:
    static constexpr int kDepth = 1000;

    void on_create() override;
    void on_draw(engine::Canvas& c) override;
};

// Draws a scrolling layer: the scene-wide window of the image starting at
// -offset, and its start again where the window runs past the image's end.
void draw_layer(engine::Canvas& c, const engine::SpriteInfo& image, double offset, double y, double height,
                double scene_width);

}  // namespace game
