/*
 * Keeps the panel's buttons in their slots on the more button's tab and turns a press into a call
 * on the game services. The buttons have no movement of their own: each step works y out again
 * from tab_top(), so they follow a tab that reverses halfway. They remove themselves when the more
 * button is gone.
 */
#include "game/menus/o_social_parent.h"

#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "game/menus/o_more.h"
#include "game/shared/sc_sound.h"
#include "game/shared/title_overlay.h"

namespace game {

void o_social_parent::on_create() {
    set_sprite(sprite_name());
    image_speed = 0;
    if (const o_more* more = world().find<o_more>()) follow_tab(*more);
}

void o_social_parent::follow_tab(const o_more& more) {
    const double h = sprite->height;
    // With h = 60, slot 0 sits 7 + 30 = 37 below the tab's top and slot 1 another 70 lower, at
    // 107.
    y = more.tab_top() + kTopGap + h / 2 + slot() * (h + kSlotGap);
    image_alpha = world().platform().services().signed_in() ? 1 : kSignedOutAlpha;
}

void o_social_parent::on_step() {
    const o_more* more = world().find<o_more>();
    if (!more) {
        remove();
        return;
    }
    follow_tab(*more);
    // Sunk to the button's centre line, where the tab is cut off.
    if (y >= more->y) remove();
}

void o_social_parent::on_press(const engine::Touch&) {
    engine::World& w = world();
    const o_more* more = w.find<o_more>();
    if (title_inert(w) || !more || !more->fully_open()) return;
    press_game_service(w, show_screen());
}

void press_game_service(engine::World& w, ScreenOf show) {
    sc_sound(w, kSoundClick, 0);
    engine::GameServices& services = w.platform().services();
    // When the player is signed in but the services are not available, neither branch runs and the
    // press only clicks.
    if (services.available() && services.signed_in()) {
        (services.*show)();
    } else if (!services.signed_in()) {
        sc_sound(w, kSoundSignal, 0);
        services.sign_in();
    }
}

ScreenOf o_achievements::show_screen() const { return &engine::GameServices::show_achievements; }

ScreenOf o_leaderboards::show_screen() const { return &engine::GameServices::show_leaderboards; }

}  // namespace game
