#pragma once
#include "engine/core/manifest.h"
#include "game/shared/o_tutorial_parent.h"
#include "game/shared/scene_role.h"

namespace game {

class o_tutorial;

// The hand of the tutorial's right window: it swipes down (up below the sea)
// along its trail image while the obstacle comes in, pressed a little smaller,
// arriving just as the obstacle reaches the creature; then it lifts back to
// full size and vanishes, leaving the whole trail, until the next obstacle.
// Its scale and opacity are its own; `hand_y` is how much of the trail shows.
class o_hand_slide : public o_tutorial_parent {
    ZN_ENTITY(o_hand_slide, o_tutorial_parent)
public:
    double hand_y = kTrailStart;
    // Copied from the tutorial: the entity that carries the world's settings.
    double reference_object = 0;

    static constexpr auto kFields = engine::field_table(
        engine::field("hand_y", &o_hand_slide::hand_y),
        engine::field("reference_object", &o_hand_slide::reference_object));

    static constexpr double kX = 674;  // standard layout; in the sea one fish height further right
    // Start heights above the scene's middle: on land and above the sea, and below it.
    static constexpr double kStartAbove = 170, kSeaStartAbove = 76;
    static constexpr double kTrailStart = 45;
    // The hand travels its trail image's height less this, from its ring to the arrow's head.
    static constexpr double kTrailRest = 43.5;
    static constexpr double kPressedScale = 0.8;
    static constexpr double kScaleStep = 0.02;
    // The trail grows behind the hand once the hand has passed this height
    // (above the middle) and until it shows this many rows.
    static constexpr double kTrailFrom = 132, kTrailMax = 77;
    static constexpr double kSeaTrailFrom = 103, kSeaTrailMax = 89;
    static constexpr double kTrailTopAbove = 191;  // the trail's top (before it grows upward below the sea)
    // In front of the panel.
    static constexpr int kDepth = -3001;

    static double start_y(SceneKind kind, double half_height);

    // Takes the demonstration's kind and the world's slide image from the panel.
    void begin(const o_tutorial& t);
    // Back to its start for the next obstacle.
    void restart();

    // The trail image of the kind.
    const engine::SpriteInfo& trail() const;
    double step() const { return step_; }

    void on_create() override;
    void on_step() override;
    void on_draw(engine::Canvas&) override {}
    bool draws_in_screen_pass() const override { return true; }
    void on_draw_screen(engine::Canvas& c) override;

private:
    SceneKind kind_ = SceneKind::Land;
    double step_ = 0;        // px per frame along the trail
    double trail_step_ = 0;  // the trail's growth per frame below the sea
};

}  // namespace game
