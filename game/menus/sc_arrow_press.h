#pragma once

namespace engine {
class Entity;
class World;
}  // namespace engine

namespace game {

// One step of the carousel for the tapped arrow: back for the left arrow
// (horizontal scale above 0), on for the mirrored right one, wrapping round the
// four creatures. The new creature grows in again; the play button shows
// "PLAY" or the price at once.
void sc_arrow_press(engine::World& w, const engine::Entity& arrow);

}  // namespace game
