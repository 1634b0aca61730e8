#pragma once
#include "game/shared/o_parent_tween.h"

namespace game {

// The trophies button: comes in from the right; a tap opens the trophies screen
// over the title. The title places it itself, so the more panel's third slot
// stays empty.
class o_main_trophies : public o_parent_tween {
    ZN_ENTITY(o_main_trophies, o_parent_tween)
public:
    void on_create() override;

protected:
    void act() override;
};

}  // namespace game
