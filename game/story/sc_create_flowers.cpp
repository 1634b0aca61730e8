/*
 * Creates one red and one purple flower on each call.
 */
#include "game/story/sc_create_flowers.h"

#include "game/story/o_flower.h"

namespace game {

void sc_create_flowers(engine::World& w) {
    o_flower::create(w, o_flower::kRed);
    o_flower::create(w, o_flower::kPurple);
}

}  // namespace game
