#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/world.h"
#include "game/run/autoplay.h"

namespace game {

class o_loading_character;
class o_tutorial;

// The built-in player of --autoplay, with only the touches a player has. On
// the title it steps the carousel to an unlocked creature chosen by the seeded
// random source and taps play; in a run the run's player (Autoplay) flies
// and slides; in the loading scene it taps once, as soon as the tutorial says
// "TAP TO START"; on the game-over panel it taps retry or main, chosen the same
// way. So an unattended game goes round title, run, game over and back again:
// a run started from the title is played up to a score chosen at its start
// (kGoalLow to kGoalHigh), then let go. A run the program was started in
// (--scene) is played for as long as the player can, for demos and soaks.
// Every tap is a press in one frame and the release on the same spot in the
// next, as a finger makes it.
class BuiltInPlayer {
public:
    void play(engine::World& w, std::vector<engine::InputEvent>& out);

    const Autoplay& run_player() const { return run_; }

    static constexpr int kGoalLow = 1, kGoalHigh = 35;

private:
    void on_title(engine::World& w, std::vector<engine::InputEvent>& out);
    void in_run(engine::World& w, std::vector<engine::InputEvent>& out);
    void in_loading(const engine::World& w, const o_loading_character& who, std::vector<engine::InputEvent>& out);
    void over_tutorial(const engine::World& w, const o_tutorial& panel, std::vector<engine::InputEvent>& out);
    void on_gameover(engine::World& w, std::vector<engine::InputEvent>& out);
    void tap(const engine::World& w, const engine::Entity& e, std::vector<engine::InputEvent>& out);

    Autoplay run_;
    std::optional<engine::DisplayPoint> release_;  // the second half of a tap
    std::uint64_t title_ = 0;  // the title visit the choice was made for, by its entity's id
    int creature_ = 0;         // the creature chosen on it
    std::uint64_t loading_ = 0;  // the loading creature the tap was made for
    std::uint64_t panel_ = 0;  // the game-over panel the choice was made for
    bool retry_ = true;        // the answer chosen on it
    std::uint64_t run_controller_ = 0;  // the run the goal was chosen for, by its controller's id
    std::optional<int> goal_;           // the score to let go at; none for a run not begun on the title
};

}  // namespace game
