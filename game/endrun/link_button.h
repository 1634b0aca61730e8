#pragma once
#include "game/shared/press_button.h"

namespace game {

// What the social page and share buttons share: the menu buttons' tap (a press
// enlarges by a tenth), without an entrance: they rest where they are placed.
// They take no press while one of the title's overlays is up. On the game-over
// panel the panel draws them over itself; elsewhere they draw themselves.
class LinkButton : public PressButton {
    ZN_ENTITY(LinkButton, PressButton)
public:
    double start_x = 0, start_y = 0;  // the resting place
    double distance = 0;              // no entrance
    double alpha = 0;                 // only the play button's text uses it

    static constexpr auto kFields = engine::field_table(
        engine::field("start_x", &LinkButton::start_x),
        engine::field("start_y", &LinkButton::start_y),
        engine::field("distance", &LinkButton::distance),
        engine::field("alpha", &LinkButton::alpha));

    static constexpr double kPressScale = 1.1;

    void on_create() override;
    void on_draw(engine::Canvas& c) override;

protected:
    double rest_scale() const override { return 1; }
    double pressed_scale() const override { return kPressScale; }
    // Only at rest, in its place and at its own size: a second press without a
    // release would otherwise grow it on.
    bool takes_press() const override;

private:
    bool overlay_up() const;
};

}  // namespace game
