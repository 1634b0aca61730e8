#pragma once
#include "engine/core/entity.h"

namespace game {

// The tutorial panel and its two hands: removed together, and while any is up
// the run stands frozen and the creature takes no touch.
class o_tutorial_parent : public engine::Entity {
    ZN_ENTITY(o_tutorial_parent, engine::Entity)
};

}  // namespace game
