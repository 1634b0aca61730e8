/*
 * Carries a run's coins and revive price across a scene change in one persistent entity, which is
 * updated if it already exists.
 */
#include "game/run/o_sea_values.h"

#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "game/run/o_controller.h"
#include "game/shared/scene_role.h"

namespace game {

void o_sea_values::on_create() {
    persistent = true;
    visible = false;
}

void o_sea_values::on_destroy() {
    // Only the price is written here: the controller reads coin_count in its own on_create, which
    // also resets revive_cost, so the carrier must outlast that call.
    if (auto* c = world().find<o_controller>()) c->revive_cost = revive_coins;
}

void o_sea_values::on_scene_start() {
    const SceneRole* here = find_scene_role(world(), world().scene_name());
    const bool sea = here && here->screen == Screen::World && here->kind != SceneKind::Land;
    if (!sea) remove();
}

o_sea_values& sc_carry_run_values(const o_controller& c) {
    engine::World& w = c.world();
    o_sea_values* carrier = w.find<o_sea_values>();
    if (!carrier) carrier = &w.create<o_sea_values>(0, 0);
    carrier->coin_count = c.coins;
    carrier->revive_coins = c.revive_cost;
    return *carrier;
}

}  // namespace game
