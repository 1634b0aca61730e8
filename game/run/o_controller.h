#pragma once
#include "engine/core/entity.h"
#include <vector>

#include "game/run/world_table.h"
#include "game/shared/text_warm.h"
#include "game/shared/world_settings.h"

namespace game {

// The run controller of a world scene: the scene's row of the world table, the
// world speed (its own horizontal velocity, which it hands to everything that
// moves with the world), the values of the current run, the scrolling of the three layers, the
// white flash that opens a run and the glow over the coins.
//
// Its sprite is the world's obstacle sprite: never drawn, its width sizes the
// obstacle placement.
class o_controller : public WorldSettings {
    ZN_ENTITY(o_controller, WorldSettings)
public:
    const engine::SpriteInfo* char_hit = nullptr;
    double bck_y = 0, bck_y2 = 0, bck_y3 = 0;
    double max_y = 0;  // the ground line
    double angle = 0;  // tilt limit
    // Scroll offsets, always in (-image width, 0].
    double bck_x = 0, bck_x2 = 0, bck_x3 = 0;
    double alpha = 0;          // the white flash
    double coin_alpha = kGlowHigh;  // the coin glow
    int fade = 1;              // the glow's direction: 1 falling, -1 rising
    double coins = 0;          // coins picked up in this run
    double revive_cost = kFirstReviveCost;
    const engine::SpriteInfo* revive_image = nullptr;
    int can_spawn_slide = 1;
    int can_spawn_coins = -1;
    int spawned_indicator = 0;

    // This scene's row and physics; null row outside the world scenes.
    const WorldRow* row = nullptr;
    SceneKind kind = SceneKind::Land;

    static constexpr auto kFields = engine::field_table(
        engine::field("char_hit", &o_controller::char_hit),
        engine::field("bck_y", &o_controller::bck_y),
        engine::field("bck_y2", &o_controller::bck_y2),
        engine::field("bck_y3", &o_controller::bck_y3),
        engine::field("max_y", &o_controller::max_y),
        engine::field("angle", &o_controller::angle),
        engine::field("bck_x", &o_controller::bck_x),
        engine::field("bck_x2", &o_controller::bck_x2),
        engine::field("bck_x3", &o_controller::bck_x3),
        engine::field("alpha", &o_controller::alpha),
        engine::field("coin_alpha", &o_controller::coin_alpha),
        engine::field("fade", &o_controller::fade),
        engine::field("coins", &o_controller::coins),
        engine::field("revive_cost", &o_controller::revive_cost),
        engine::field("revive_image", &o_controller::revive_image),
        engine::field("can_spawn_slide", &o_controller::can_spawn_slide),
        engine::field("can_spawn_coins", &o_controller::can_spawn_coins),
        engine::field("spawned_indicator", &o_controller::spawned_indicator));

    static constexpr double kWorldSpeed = -5;
    static constexpr double kFlashFade = 0.05;
    static constexpr double kGlowStep = 0.02;
    static constexpr double kGlowLow = -0.1;
    static constexpr double kGlowHigh = 0.26;
    static constexpr double kFirstReviveCost = 100;
    // In front of the run's entities, so that the glow lies over the coins and
    // the flash over the world. The revive brings it further forward.
    static constexpr int kDepth = -100;
    static constexpr int kReviveDepth = -1000;

    double world_speed() const { return hspeed; }
    // The hit stops the world (0), the revive starts it again: the controller
    // and every mover at once.
    void set_world_speed(double speed);

    // The flash, read by the creature's hit fall.
    bool flashing() const;  // above 0

    // The greeting's words, in their colours, that the run's first frame draws from glyphs.
    static std::vector<TextWarm> greeting_warms(SceneKind kind);

    void on_create() override;
    // Opens the tutorial when this kind of scene has not shown it since start-up.
    void on_scene_start() override;
    void on_step() override;

    int creature() const override { return row ? row->creature : 0; }
    // Its own sprite: the world's obstacle sprite.
    const engine::SpriteInfo* obstacle_image() const override { return sprite; }
    void on_draw(engine::Canvas& c) override;
    void on_back() override;

private:
    bool tutorial_up() const;
    void open_tutorial();
    // A live frame of the run: counted in the play counts, and the first of a
    // run that did not come across the sea's surface counts the run.
    void count_live_frame();
    void take_row();
    void warm_images() const;
    void make_room() const;
    static constexpr std::size_t kObstacleRoom = 16, kCoinRoom = 64, kMarkerRoom = 4;
    void scroll();
    void draw_glow(engine::Canvas& c) const;

    bool run_counted_ = false;
};

}  // namespace game
