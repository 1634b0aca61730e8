/*
 * Grows a medal to full scale, then bobs it between its starting height and 2 pixels above by
 * flipping the sign of rise.
 */
#include "game/story/o_medal.h"

#include "engine/core/world.h"
#include "game/shared/layout.h"
#include "game/shared/page_area.h"

namespace game {

void o_medal::on_create() {
    image_speed = 0;
    image_xscale = image_yscale = 0;
    rise = 1;
    step_count = 0;
}

void o_medal::on_step() {
    if (image_xscale < 1) {
        double s = image_xscale + kGrow;
        // Ten additions of 0.1 end just under 1; without the tolerance an eleventh would overshoot
        // first.
        if (s >= 1 - kEpsilon) s = 1;
        image_xscale = image_yscale = s;
        return;
    }
    y -= kFloat * rise;
    ++step_count;
    if (step_count % kTurnEvery == 0) rise = -rise;
}

o_medal& sc_create_medal_dream(engine::World& w, double x, double y, const std::string& picture) {
    o_medal& m = w.create<o_medal>(x_value(w) + x, y);
    m.set_sprite(picture);
    return m;
}

}  // namespace game
