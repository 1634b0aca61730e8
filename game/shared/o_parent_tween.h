#pragma once
#include "game/shared/press_button.h"

namespace game {

// Every menu button of the title (and the social page and share buttons, which
// the game-over panel shows too): an entrance that slides it from outside the
// screen to where it was placed in 30 frames, the tap of every button (a press
// enlarges it by a tenth, a release over it while enlarged acts with the
// click, a release anywhere gives it back its size), and nothing while the
// title is inert: under an overlay, a fade, or before the button is at rest.
class o_parent_tween : public PressButton {
    ZN_ENTITY(o_parent_tween, PressButton)
public:
    double start_x = 0, start_y = 0;  // the resting place, where it was created
    double distance = 0;              // the length of the entrance
    double alpha = 0;                 // the play button's text; the others leave it at 0

    static constexpr auto kFields = engine::field_table(
        engine::field("start_x", &o_parent_tween::start_x),
        engine::field("start_y", &o_parent_tween::start_y),
        engine::field("distance", &o_parent_tween::distance),
        engine::field("alpha", &o_parent_tween::alpha));

    static constexpr double kPressScale = 1.1;
    static constexpr int kEntranceFrames = 30;
    // Where the entrances start, beyond the screen's edges.
    static constexpr double kOffSide = 100;
    static constexpr double kOffBottom = 200;

    void on_create() override;
    void on_step() override;
    // On the game-over panel the panel draws its social page and share buttons
    // over itself; everywhere else a menu button draws itself.
    void on_draw(engine::Canvas& c) override;

protected:
    double rest_scale() const override { return 1; }
    double pressed_scale() const override { return kPressScale; }
    bool takes_press() const override;
    // At rest once the entrance has ended; the play button, which rises, tells
    // by its height.
    virtual bool at_rest() const;
    // Moves the button to where its entrance starts.
    void enter_from(double from_x, double from_y);
};

}  // namespace game
