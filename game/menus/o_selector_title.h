#pragma once

#include "engine/core/entity.h"

namespace game {

// The title scene's own entity: the caption, the title music, the title artwork
// that spins and zooms in over the backdrop, and the back key that quits.
// It is the first entity of the title scene, so its back key handler runs
// before any overlay's: it decides on the state the key found.
class o_selector_title : public engine::Entity {
    ZN_ENTITY(o_selector_title, engine::Entity)
public:
    int music = -1;  // the title music of this visit, or -1 while none was started

    static constexpr auto kFields = engine::field_table(
        engine::field("music", &o_selector_title::music));

    static constexpr double kZoomTurn = -12;  // degrees a frame, clockwise
    static constexpr double kZoomGrow = 1.0 / 30;
    // The backdrop is behind everything of the title.
    static constexpr int kDepth = 1000;

    void on_create() override;
    void on_step() override;
    void on_draw(engine::Canvas& c) override;
    void on_back() override;
};

}  // namespace game
