/*
 * Ties the game services' buttons to the statistics page and to the sign-in state. The base class
 * does the shared work; each derived button supplies its sprite name and a member function
 * pointer, which a press hands to press_game_service.
 */
#include "game/menus/stats_service_button.h"

#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "game/menus/o_social_parent.h"
#include "game/menus/o_trophies.h"
#include "game/shared/sc_sound.h"

namespace game {

void StatsServiceButton::on_create() {
    set_sprite(sprite_name());
    image_speed = 0;
    depth = kDepth;
    follow_sign_in();
}

void StatsServiceButton::follow_sign_in() {
    image_alpha = world().platform().services().signed_in() ? 1 : kSignedOutAlpha;
}

void StatsServiceButton::on_step() {
    // Made by the statistics page for itself: gone with the page or the screen.
    const o_trophies* screen = world().find<o_trophies>();
    if (!screen || screen->panel != o_trophies::kStatisticsPage) {
        remove();
        return;
    }
    // Read again in each step, so a sign-in made while the page is up shows on the button.
    follow_sign_in();
}

void StatsServiceButton::on_press(const engine::Touch&) {
    engine::World& w = world();
    const o_trophies* screen = w.find<o_trophies>();
    // Checked here too, as the page may have changed since this button's last step.
    if (!screen || screen->panel != o_trophies::kStatisticsPage) return;
    press_game_service(w, show_screen());
}

ScreenOf o_stats_leaderboards::show_screen() const { return &engine::GameServices::show_leaderboards; }

ScreenOf o_stats_achievements::show_screen() const { return &engine::GameServices::show_achievements; }

}  // namespace game
