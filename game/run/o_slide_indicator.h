#pragma once
#include <string>

#include "game/run/world_mover.h"

namespace game {

// The arrow that bobs in front of a single obstacle: a hint to slide on land,
// the place to dive or escape in the sea. Its opacity is its own image opacity.
class o_slide_indicator : public WorldMover {
    ZN_ENTITY(o_slide_indicator, WorldMover)
public:
    int fade = 0;         // fading out
    int slide_rise = -1;  // bobbing direction
    double start_y = 0;   // rest height of the bobbing

    static constexpr auto kFields = engine::field_table(
        engine::field("fade", &o_slide_indicator::fade),
        engine::field("slide_rise", &o_slide_indicator::slide_rise),
        engine::field("start_y", &o_slide_indicator::start_y));

    static constexpr double kFadeStep = 0.05;
    static constexpr double kBob = 1.5;
    static constexpr double kBobRange = 30;
    static constexpr int kDepth = 10;  // in front of the obstacles, behind the creature
    // Its sprite's name, made once: too long for a short string, a name made
    // at each lookup would take memory from the heap every time.
    static inline const std::string kSprite = "s_slide_indicator";

    // What decides how long a marker lives: where it is, its opacity, whether it fades out.
    struct Fading {
        double x = 0;
        double alpha = 0;
        int fade = 0;
    };
    // One step of a marker's opacity by its rules (before its move): it fades in
    // while `fades_in` (the controller has not yet shown a land scene's first
    // marker), fades out once it has reached the creature's x, and is gone once
    // faded or past the left edge. False: it removes itself in this step; `full`:
    // it has just become fully opaque.
    static bool fade_step(Fading& f, double width, double creature_x, bool fades_in, bool& full);

    void on_create() override;
    void on_step() override;

private:
    void bob(bool flipped);
};

}  // namespace game
