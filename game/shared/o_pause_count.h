#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/entity.h"

namespace game {

// A run held while the player is away (the window lost its focus, was
// minimised, the app went to the background), and the "3, 2, 1" that hands it
// back. While one exists the whole scene stands still: every entity's
// velocities, animation, path and frame timers are held here, the run's own
// per-frame steps wait (run_paused), and the creature takes no touch. The
// last number gives everything back at the start of a frame, so that the run
// goes on from exactly where it stood.
class o_pause_count : public engine::Entity {
    ZN_ENTITY(o_pause_count, engine::Entity)
public:
    int count = 0;  // the number shown: 3, 2, 1; 0 while the player is away

    static constexpr auto kFields = engine::field_table(engine::field("count", &o_pause_count::count));

    static constexpr int kFirstNumber = 3;
    static constexpr int kNumberFrames = 60;
    static constexpr double kDim = 0.35;  // the black over the held run
    static constexpr double kLetterScale = 4;
    static constexpr double kShadowDrop = 6;
    static constexpr engine::Rgb kColor = engine::kWhite;
    static constexpr engine::Rgb kShadow{40, 40, 40};
    // Over the run and its bank display, under the fade between scenes.
    static constexpr int kDepth = -5000;

    enum Timer { kNextNumber = 0 };

    void on_create() override;
    void on_timer(int i) override;
    bool draws_in_screen_pass() const override { return true; }
    void on_draw(engine::Canvas&) override {}
    void on_draw_screen(engine::Canvas& c) override;

    // The player is away again: the count stops and the run stays held.
    void away();
    // The player is back: the count starts from 3. Told between frames.
    void back();

private:
    struct Held {
        std::uint64_t id;
        double hspeed, vspeed, image_speed, path_speed;
        engine::FrameTimers timers;
    };
    void hold_scene();
    void release_scene();

    std::vector<Held> held_;
};

// Whether the run stands held for the player's return.
bool run_paused(const engine::World& w);

}  // namespace game
