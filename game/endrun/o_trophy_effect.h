#pragma once
#include "engine/core/entity.h"

namespace game {

// A ripple of the trophy as it pops: a copy of the trophy that grows and fades
// away in 20 frames. The game-over panel draws it; its frame timer 0, when set,
// sends out a second ripple from the same place.
class o_trophy_effect : public engine::Entity {
    ZN_ENTITY(o_trophy_effect, engine::Entity)
public:
    static constexpr double kStartAlpha = 0.8;
    static constexpr double kFade = 0.04;
    static constexpr double kGrow = 0.015;

    void on_create() override;
    void on_step() override;
    void on_timer(int i) override;
    void on_draw(engine::Canvas&) override {}
};

}  // namespace game
