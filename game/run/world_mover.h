#pragma once
#include "engine/core/entity.h"

namespace game {

// What moves with the world: obstacles, coins and slide markers. The run
// controller owns the world's speed; a mover takes it when it is made, and the
// controller sets it on every mover when it changes (the hit stops the world,
// the revive starts it again).
class WorldMover : public engine::Entity {
    ZN_ENTITY(WorldMover, engine::Entity)
public:
    void on_create() override;
};

}  // namespace game
