#include "game/endrun/link_button.h"

#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "game/endrun/o_gameover.h"
#include "game/shared/o_transition_out.h"
#include "game/shared/layout.h"
#include "game/shared/sc_sound.h"

namespace game {

void LinkButton::on_create() {
    start_x = x;
    start_y = y;
    distance = 0;
    alpha = 0;
    image_speed = 0;
    image_index = 0;
}

bool LinkButton::held_back() const {
    const engine::World& w = world();
    if (w.exists<o_transition_out>()) return true;
    // The title's overlays, looked up by name: these buttons need nothing of
    // them but whether one is up.
    for (const char* overlay : {"o_transition_out_effect", "o_story", "o_trophies", "o_unlock"})
        if (w.find_by_name(overlay)) return true;
    return false;
}

void LinkButton::on_press(const engine::Touch&) {
    if (held_back() || !near(x, start_x)) return;
    // Once per press: a second press without a release would otherwise grow it on.
    if (!near(std::abs(image_xscale), 1)) return;
    image_xscale *= kPressScale;
    image_yscale *= kPressScale;
}

void LinkButton::on_release(const engine::Touch&) {
    if (!near(std::abs(image_xscale), kPressScale)) return;
    // A press taken before a fade began does not act under it.
    if (world().exists<o_transition_out>()) return;
    sc_sound(world(), kSoundClick, 0);
    act();
}

void LinkButton::on_release_anywhere(const engine::Touch&) {
    if (near(std::abs(image_xscale), 1)) return;
    image_xscale /= kPressScale;
    image_yscale /= kPressScale;
}

void LinkButton::on_draw(engine::Canvas& c) {
    if (!world().exists<o_gameover>()) draw_self(c);
}

void LinkButton::fields(engine::Fields& f) const {
    f.num("start_x", start_x);
    f.num("start_y", start_y);
    f.num("distance", distance);
    f.num("alpha", alpha);
}

}  // namespace game
