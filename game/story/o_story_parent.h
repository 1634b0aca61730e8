#pragma once
#include "game/shared/overlay_part.h"

namespace engine {
class Canvas;
}

namespace game {

// Every story actor: created by a page's set-up or by another actor of its
// page, removed all at once when the page changes or the story closes. An
// actor draws its image in the screen pass, over the driver's page picture,
// unless its type says otherwise.
class o_story_parent : public OverlayPart {
    ZN_ENTITY(o_story_parent, OverlayPart)
public:
    // In front of the driver, behind the page arrows and the exit button.
    static constexpr int kDepth = -110;

    o_story_parent() { depth = kDepth; }

    void on_draw(engine::Canvas&) override {}
    bool draws_in_screen_pass() const override { return true; }
    void on_draw_screen(engine::Canvas& c) override { draw_self(c); }
};

}  // namespace game
