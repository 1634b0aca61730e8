#pragma once
#include <span>
#include <vector>

#include "game/run/world_mover.h"

namespace game {

class o_objects;

// A coin laid around an obstacle: grows in, scrolls with the world and goes
// into the bank (and the run's coins) when the creature touches it.
class o_coins : public WorldMover {
    ZN_ENTITY(o_coins, WorldMover)
public:
    double value = 1;  // coins added to the bank

    static constexpr auto kFields = engine::field_table(
        engine::field("value", &o_coins::value));

    static constexpr double kGrow = 0.02;
    static constexpr int kDepth = -10;  // in front of the creature

    bool grown() const;  // fully grown: the glow draws only these

    void on_create() override;
    void on_step() override;
    std::span<const engine::TypeInfo* const> touches() const override;
    void on_touching(engine::Entity& other) override;
};

// Which obstacle of a group a pattern is laid on.
enum class ObstacleRole { Single, Upper, Lower };

// What a pattern is laid from: W the obstacle sprite's width, w and h the
// coin's size, bck_y the ground strip's y (the bottom of a column of coins).
struct CoinGeometry {
    double W = 0, w = 0, h = 0, bck_y = 0;
};

struct CoinSpot {
    double x = 0, y = 0;
};

// Where pattern 0 to 9 puts its coins around an obstacle anchored at (x, y),
// in the order they are created.
std::vector<CoinSpot> coin_pattern(ObstacleRole role, int pattern, double x, double y, const CoinGeometry& g);

// Lays one obstacle's part of a group's coin pattern, while the controller's
// `can_spawn_coins` is 1.
void sc_spawn_coins(o_objects& obstacle, int pattern);

}  // namespace game
