#pragma once
#include "engine/core/entity.h"

namespace game {

class o_controller;

// The run's values on their way from one sea scene to the other: made by a dive
// or an escape, it outlives the scene change and is removed once the scene it
// arrives in has taken them. On removal it hands the carried revive price to the
// scene's controller. It draws nothing.
class o_sea_values : public engine::Entity {
    ZN_ENTITY(o_sea_values, engine::Entity)
public:
    double coin_count = 0;    // the run coins of the scene left
    double revive_coins = 0;  // the revive price of the scene left

    static constexpr auto kFields = engine::field_table(
        engine::field("coin_count", &o_sea_values::coin_count),
        engine::field("revive_coins", &o_sea_values::revive_coins));

    void on_create() override;
    void on_draw(engine::Canvas&) override {}
    void on_destroy() override;
    // Only a sea scene takes the values: a carrier that a change of scene has
    // taken anywhere else (the back key during a dive) goes, so that it cannot
    // pass a finished run's values to the next run.
    void on_scene_start() override;
};

// The controller's run values, carried: the carrier made for them, or the one
// already under way brought up to date.
o_sea_values& sc_carry_run_values(const o_controller& c);

}  // namespace game
