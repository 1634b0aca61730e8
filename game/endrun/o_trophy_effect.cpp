/*
 * Grows and fades one ripple until it removes itself; 0.8 of alpha at 0.04 a frame lasts 20
 * frames, by which time the scale is 1.3.
 */
#include "game/endrun/o_trophy_effect.h"

#include "engine/core/world.h"
#include "game/shared/layout.h"

namespace game {

void o_trophy_effect::on_create() {
    image_alpha = kStartAlpha;
    image_xscale = image_yscale = 1;
}

void o_trophy_effect::on_step() {
    image_alpha -= kFade;
    image_xscale += kGrow;
    image_yscale += kGrow;
    if (image_alpha <= kEpsilon) {
        image_alpha = 0;
        remove();
    }
}

void o_trophy_effect::on_timer(int i) {
    // The new ripple gets no timer here, so this alone starts no endless chain.
    if (i == 0) world().create<o_trophy_effect>(x, y);
}

}  // namespace game
