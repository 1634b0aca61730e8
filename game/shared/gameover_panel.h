#pragma once
#include "engine/core/entity.h"

namespace engine {
class World;
}

namespace game {

// The game-over panel as the rest of the game sees it: whether one is up and
// where it lies. The end of run's o_gameover is the one kind.
class GameOverPanel : public engine::Entity {
    ZN_ENTITY(GameOverPanel, engine::Entity)
};

// Raises the game-over panel (the creature's frame timer 2, 30 frames after the hit).
void sc_raise_gameover(engine::World& w);

// The back key leaves a run: the panel's trophy tip goes with it.
void sc_close_gameover_tips(engine::World& w);

}  // namespace game
