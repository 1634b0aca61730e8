#pragma once
#include "game/shared/o_parent_tween.h"

namespace game {

// A carousel arrow. The one placed left of the scene's centre points left and
// steps back; the one right of it is mirrored (horizontal scale -1) and steps on.
class o_main_arrow : public o_parent_tween {
    ZN_ENTITY(o_main_arrow, o_parent_tween)
public:
    void on_create() override;
    void on_draw(engine::Canvas& c) override;

protected:
    void act() override;
};

}  // namespace game
