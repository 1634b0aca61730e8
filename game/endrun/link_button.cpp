#include "game/endrun/link_button.h"

#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "game/endrun/o_gameover.h"
#include "game/shared/layout.h"

namespace game {

void LinkButton::on_create() {
    start_x = x;
    start_y = y;
    image_speed = 0;
    image_index = 0;
}

bool LinkButton::overlay_up() const {
    // The title's overlays, looked up by name: these buttons need nothing of
    // them but whether one is up.
    for (const char* overlay : {"o_transition_out_effect", "o_story", "o_trophies", "o_unlock"})
        if (world().find_by_name(overlay)) return true;
    return false;
}

bool LinkButton::takes_press() const {
    return !overlay_up() && near(x, start_x) && near(std::abs(image_xscale), rest_scale());
}

void LinkButton::on_draw(engine::Canvas& c) {
    if (!world().exists<o_gameover>()) draw_self(c);
}

}  // namespace game
