/*
 * Moves the carousel's position, held in the title's creature, by one and hands the result to the
 * play button.
 */
#include "game/menus/sc_arrow_press.h"

#include "engine/core/world.h"
#include "game/menus/o_main_character.h"
#include "game/menus/o_main_play.h"
#include "game/shared/global.h"

namespace game {

void sc_arrow_press(engine::World& w, const engine::Entity& arrow) {
    o_main_character* shown = w.find<o_main_character>();
    if (!shown) return;
    shown->image_xscale = shown->image_yscale = 0;
    shown->character += arrow.image_xscale > 0 ? -1 : 1;
    // With four creatures, a step back from 0 gives -1 and becomes 3; a step on from 3 gives 4 and
    // becomes 0.
    if (shown->character < 0) shown->character = kCreatures - 1;
    if (shown->character >= kCreatures) shown->character = 0;
    if (auto* play = w.find<o_main_play>()) play->show_creature(shown->character);
    // The animation carries on from the frame it was at.
    shown->show_sprite();
}

}  // namespace game
