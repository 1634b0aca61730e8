#pragma once
#include "game/shared/o_parent_tween.h"

namespace game {

// The social page button: opens the maker's social page in the browser.
class o_main_facebook : public o_parent_tween {
    ZN_ENTITY(o_main_facebook, o_parent_tween)
public:
    void on_create() override;

protected:
    void act() override;
};

}  // namespace game
