/*
 * Creates one balloon for each entry of o_balloon::kKinds, in table order.
 */
#include "game/story/sc_create_balloons.h"

#include "game/story/o_balloon.h"

namespace game {

void sc_create_balloons(engine::World& w) {
    for (const o_balloon::Kind& k : o_balloon::kKinds) o_balloon::create(w, k);
}

}  // namespace game
