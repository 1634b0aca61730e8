/*
 * Both answers come from a fresh scan of the world's entities, and coverage compares Cover values
 * by their declared order, least hidden first.
 */
#include "game/shared/title_overlay.h"

#include "engine/core/world.h"
#include "game/shared/o_transition_out.h"

namespace game {

bool title_inert(const engine::World& w) { return w.exists<TitleOverlay>() || w.exists<o_transition_out>(); }

bool title_covered(const engine::World& w, TitleOverlay::Cover cover) {
    for (const TitleOverlay* o : w.all<TitleOverlay>())
        if (o->covers() >= cover) return true;
    return false;
}

}  // namespace game
