/*
 * Gives the button its picture and opens a fixed link through the world's platform when it acts.
 */
#include "game/endrun/o_main_facebook.h"

#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "game/endrun/links.h"

namespace game {

void o_main_facebook::on_create() {
    LinkButton::on_create();
    set_sprite("s_social");
}

void o_main_facebook::act() { world().platform().open_url(links::kSocialPage); }

}  // namespace game
