#pragma once
#include "game/shared/o_parent_tween.h"

namespace game {

// The story button: comes in from the left; a tap opens the story over the title.
class o_main_story : public o_parent_tween {
    ZN_ENTITY(o_main_story, o_parent_tween)
public:
    void on_create() override;

protected:
    void act() override;
};

}  // namespace game
