/*
 * Uses the logo's time on screen to load images: creation arms five timers and queues the
 * decoding, four of the timers each turn one batch into textures, and the fifth starts the
 * transition to "main". The two start functions fit the view to the display; logo_start also sizes
 * the window, seeds the random numbers and puts the game's globals in their opening state.
 */
#include "game/startup/o_ini.h"

#include <array>
#include <string_view>
#include <utility>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "engine/platform/platform.h"
#include "game/shared/o_transition_out.h"
#include "game/shared/global.h"
#include "game/shared/layout.h"
#include "game/shared/progress.h"
#include "game/shared/title_images.h"

namespace game {
namespace {

// The story's sweat-drop paths, authored for the standard layout.
constexpr std::array<const char*, 6> kSweatPaths{"p_sweat_top_right", "p_sweat_top_left", "p_sweat_middle_right",
                                                 "p_sweat_middle_left", "p_sweat_right", "p_sweat_left"};

constexpr int kSoundChannels = 32;

}  // namespace

void o_ini::on_create() {
    engine::World& w = world();
    w.platform().hide_system_bars();
    const bool standard = is_standard_display(w.platform().display_size());
    global(w).ratio = standard ? kRatioStandard : kRatioWide;
    // Once per launch, though --scene r_logo_169 enters the logo scene twice.
    if (!standard && !std::exchange(state(w).paths_moved, true)) {
        // exchange returns the old flag while setting it, so only the first wide entry gets here;
        // a second pass would move the paths by kWideShift again. On a standard display the flag
        // stays untouched.
        for (const char* p : kSweatPaths) w.shift_path(p, kWideShift, 0);
    }
    set_sprite("s_logo");
    image_speed = 0;
    x = w.scene_width() / 2.0;
    y = w.scene_height() / 2.0;
    // The timer's number is also the index of its batch in kTitleWarmUp, so the two tables must
    // keep the same order and length; timer 4 is left for the exit.
    for (int i = 0; i < 4; ++i) timers.arm(i, kWarmFrames[i]);
    timers.arm(4, kEndFrame);
    // Decoded away from the frame loop from now on: each warm-up then only
    // makes the textures.
    for (const engine::SpriteInfo* s : title_images(w)) w.canvas().prefetch(*s);
}

void o_ini::on_timer(int i) {
    engine::World& w = world();
    if (i >= 0 && i < 4) {
        // Batches with fewer than eight names end in empty ones, which the check skips.
        for (std::string_view name : kTitleWarmUp[static_cast<std::size_t>(i)])
            if (!name.empty()) w.canvas().warm(w.sprite(std::string(name)));
        return;
    }
    if (i == 4) create_transition(w, "main");
}

void o_ini::on_draw(engine::Canvas& c) {
    constexpr engine::Rgb kLogoBackdrop{255, 248, 231};
    c.set_alpha(1);
    c.set_color(kLogoBackdrop);
    c.fill_rect(0, 0, world().scene_width(), world().scene_height());
    draw_self(c);
}

void o_ini::on_back() { world().end_program(); }

void r_initial_start(engine::World& w) {
    fit_view_to_display(w);
    w.goto_scene(scene_for(w, Screen::Logo, layout_of(w.platform().display_size())));
}

void logo_start(engine::World& w) {
    GameState& s = state(w);
    Global& g = s.global;
    fit_view_to_display(w);
    w.platform().set_window_size(w.scene_width(), w.scene_height());
    w.random().seed_from_clock();
    w.platform().set_double_tap_as_second_button(false);
    w.audio().set_channels(kSoundChannels);
    s.progress->read_into(g);
    // Comes before the assignments below, so that they win over whatever it puts in the same
    // fields.
    g.sound = 1;
    g.subimage = 0;
    g.character = nullptr;
    g.price = kPrices;
    g.tutorial = 0;
    g.tutorial_outside = 0;
}

}  // namespace game
