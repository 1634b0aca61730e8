/*
 * A menu button that leaves entrance and tap handling to its base and supplies a sprite and an
 * address.
 */
#include "game/shared/o_main_facebook.h"

#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "game/shared/links.h"

namespace game {

void o_main_facebook::on_create() {
    o_parent_tween::on_create();
    set_sprite("s_social");
}

void o_main_facebook::act() { world().platform().open_url(links::kSocialPage); }

}  // namespace game
