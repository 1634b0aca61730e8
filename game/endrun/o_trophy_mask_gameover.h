#pragma once
#include "engine/core/entity.h"

namespace game {

// The tap area over the panel's trophy: a press opens or closes the trophy's
// tip, which bobs while open. Its outline is the trophy picture's; it draws
// nothing itself, as the panel draws the tip.
class o_trophy_mask_gameover : public engine::Entity {
    ZN_ENTITY(o_trophy_mask_gameover, engine::Entity)
public:
    int clicked = -1;  // -1 tip closed, 1 open
    double tri_y = 0;  // the tip's bobbing offset, 0 to 4
    int tri_up = 1;

    static constexpr auto kFields = engine::field_table(
        engine::field("clicked", &o_trophy_mask_gameover::clicked),
        engine::field("tri_y", &o_trophy_mask_gameover::tri_y),
        engine::field("tri_up", &o_trophy_mask_gameover::tri_up));

    static constexpr double kBob = 0.25;
    static constexpr double kBobHeight = 4;

    bool open() const { return clicked == 1; }

    void on_create() override;
    void on_step() override;
    void on_press(const engine::Touch&) override;
    void on_draw(engine::Canvas&) override {}
};

}  // namespace game
