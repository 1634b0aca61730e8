/*
 * Decides whether a run can be held, and creates or notifies its o_pause_count as the player
 * leaves and returns.
 */
#include "game/run/run_pause.h"

#include "engine/core/world.h"
#include "game/run/o_characters.h"
#include "game/run/o_controller.h"
#include "game/shared/gameover_panel.h"
#include "game/shared/global.h"
#include "game/shared/o_pause_count.h"
#include "game/shared/o_tutorial_parent.h"

namespace game {

bool run_pausable(const engine::World& w) {
    const o_controller* c = w.find<o_controller>();
    const o_characters* who = w.find<o_characters>();
    if (!c || !c->row || !who) return false;
    if (w.exists<GameOverPanel>() || w.exists<o_tutorial_parent>()) return false;
    return who->dead == 0;
}

void sc_run_focus(engine::World& w, bool attending) {
    // Kept even when no run can be held now, so that sc_hold_new_run can hold one that starts
    // during the absence.
    state(w).away = !attending;
    o_pause_count* held = w.find<o_pause_count>();
    if (attending) {
        if (held) held->back();
        return;
    }
    // A hold already under way hears of the new absence; no second one is created.
    if (held) held->away();
    else if (run_pausable(w)) w.create<o_pause_count>(0, 0);
}

void sc_hold_new_run(engine::World& w) {
    if (state(w).away && !run_paused(w) && run_pausable(w)) w.create<o_pause_count>(0, 0);
}

}  // namespace game
