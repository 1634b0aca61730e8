/*
 * Plays the game unattended by turning what stands in the world into touch events, appended to the
 * caller's list. Each call to play first pays off a release owed from the last tap, and otherwise
 * hands over to one handler, picked by which entity exists. The handlers share release_, which
 * carries the second half of a tap to the next call. Random choices are kept beside the id of the
 * entity they were made for, so they are drawn once per title visit, run or panel and not on every
 * call.
 */
#include "game/built_in_player.h"

#include <array>

#include "game/endrun/o_gameover.h"
#include "game/endrun/o_gameover_buttons.h"
#include "game/loading/o_loading_character.h"
#include "game/menus/o_main_arrow.h"
#include "game/menus/o_main_character.h"
#include "game/menus/o_main_play.h"
#include "game/menus/o_selector_title.h"
#include "game/menus/o_unlock.h"
#include "game/run/o_controller.h"
#include "game/shared/global.h"
#include "game/shared/layout.h"
#include "game/shared/title_overlay.h"
#include "game/tutorial/o_tutorial.h"

namespace game {
namespace {

using Kind = engine::InputEvent::Kind;

engine::InputEvent touch(Kind kind, engine::DisplayPoint at) {
    engine::InputEvent e;
    e.kind = kind;
    e.x = at.x;
    e.y = at.y;
    return e;
}

// The comparison is exact: a button a fraction away from its start still counts as moving, and
// on_title waits for it.
bool at_rest(const o_parent_tween& b) { return b.x == b.start_x && b.y == b.start_y; }

}  // namespace

// release_ keeps the spot and not the entity, so the release lands where the press did even if the
// entity has moved or gone by then.
void BuiltInPlayer::tap(const engine::World& w, const engine::Entity& e, std::vector<engine::InputEvent>& out) {
    const engine::DisplayPoint at = w.display_point_on(e);
    out.push_back(touch(Kind::Press, at));
    release_ = at;
}

void BuiltInPlayer::play(engine::World& w, std::vector<engine::InputEvent>& out) {
    if (release_) {
        out.push_back(touch(Kind::Release, *release_));
        release_.reset();
        return;
    }
    // The first match wins, so the order matters: a tutorial panel over a run gets its tap before
    // in_run is reached.
    if (w.exists<o_selector_title>()) on_title(w, out);
    else if (const o_loading_character* who = w.find<o_loading_character>()) in_loading(w, *who, out);
    else if (w.exists<o_gameover>()) on_gameover(w, out);
    else if (const o_tutorial* panel = w.find<o_tutorial>()) over_tutorial(w, *panel, out);
    else in_run(w, out);
}

// The panel over a run (above the sea, the first time): a tap anywhere once it
// has faded in, as a player who has read it.
void BuiltInPlayer::over_tutorial(const engine::World& w, const o_tutorial& panel,
                                  std::vector<engine::InputEvent>& out) {
    if (panel.loaded != 1 || panel.alpha < o_tutorial::kFadeTop - kEpsilon) return;
    tap(w, panel, out);
}

void BuiltInPlayer::in_run(engine::World& w, std::vector<engine::InputEvent>& out) {
    const o_controller* run = w.find<o_controller>();
    if (run && run->id() != run_controller_) {
        run_controller_ = run->id();
        // A new goal with each new run; the sea's second scene carries the score on.
        if (title_ != 0 && state(w).score == 0) goal_ = w.random().irange(kGoalLow, kGoalHigh);
    }
    // At the goal the input stops, but a swipe already under way is played on first, so that no
    // gesture is cut off halfway.
    if (goal_ && state(w).score >= *goal_ && !run_.mid_swipe()) return;
    run_.play(w, out);
}

void BuiltInPlayer::in_loading(const engine::World& w, const o_loading_character& who,
                               std::vector<engine::InputEvent>& out) {
    // One tap, anywhere: on the creature itself.
    if (who.id() == loading_ || !who.ready() || !who.launchable()) return;
    // Noted so that a creature still ready on later calls is not tapped again.
    loading_ = who.id();
    tap(w, who, out);
}

void BuiltInPlayer::on_title(engine::World& w, std::vector<engine::InputEvent>& out) {
    const o_selector_title* title = w.find<o_selector_title>();
    if (title->id() != title_) {
        title_ = title->id();
        std::vector<int> open;
        for (int c = 0; c < kCreatures; ++c)
            if (global(w).unlocked[static_cast<std::size_t>(c)] == 1) open.push_back(c);
        creature_ = w.random().pick(std::span<const int>(open));
    }
    if (w.exists<o_unlock>()) {
        out.push_back(touch(Kind::Back, {}));
        return;
    }
    const o_main_character* shown = w.find<o_main_character>();
    const o_main_play* play = w.find<o_main_play>();
    if (title_inert(w) || !shown || !play || !at_rest(*play)) return;
    // The choice holds for the whole visit, so each call either plays or steps the carousel once
    // more until the creature shown is the chosen one.
    if (shown->character == creature_) {
        tap(w, *play, out);
        return;
    }
    // Forward with the mirrored arrow.
    for (const o_main_arrow* arrow : w.all<o_main_arrow>()) {
        if (arrow->image_xscale < 0 && at_rest(*arrow)) {
            tap(w, *arrow, out);
            return;
        }
    }
}

void BuiltInPlayer::on_gameover(engine::World& w, std::vector<engine::InputEvent>& out) {
    const o_gameover* panel = w.find<o_gameover>();
    if (panel->id() != panel_) {
        panel_ = panel->id();
        retry_ = w.random().range(0, 1) == 0;
    }
    if (title_inert(w)) return;
    // o_gameover creates both buttons only when it arrives. While it rises the lookup gives null,
    // nothing is sent, and the next call looks again with the same answer.
    const engine::Entity* button = retry_ ? static_cast<const engine::Entity*>(w.find<o_retry>()) : w.find<o_main>();
    // Once it has faded in, as a player would wait for it.
    if (button && button->image_alpha >= 1) tap(w, *button, out);
}

}  // namespace game
