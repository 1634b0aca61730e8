#pragma once
#include "game/endrun/o_gameover_buttons.h"

namespace game {

// The revive offer under the game-over panel: grows in, counts down 300 frames
// with a fill sweeping across the button, the price, a coin and a pulsing
// "Revive" over it, then shrinks away. Pressed and released on while the
// countdown runs, it buys the run back.
class o_revive : public o_gameover_buttons {
    ZN_ENTITY(o_revive, o_gameover_buttons)
public:
    double scale = kLabelPulse;  // of the "Revive" label
    int time = kSeconds;         // countdown, in steps of 60 frames
    double width = 0;            // of the filled part of the button
    int steps = 0;               // frames of countdown run

    static constexpr auto kFields = engine::field_table(
        engine::field("scale", &o_revive::scale),
        engine::field("time", &o_revive::time),
        engine::field("width", &o_revive::width),
        engine::field("steps", &o_revive::steps));

    static constexpr double kGrow = 1.0 / 15;
    static constexpr int kCountdown = 300;
    static constexpr int kSeconds = 5;
    static constexpr int kSecond = 60;
    static constexpr int kPulseEvery = 45;
    static constexpr double kLabelPulse = 1.2;
    static constexpr double kLabelShrink = 1.0 / 75;
    static constexpr double kLastScale = 1.1;
    static constexpr double kShrink = kLastScale / 15;
    static constexpr double kPriceDx = 30, kPriceDy = -5;
    static constexpr double kCoinScale = 0.6;
    static constexpr double kLabelRise = 26;
    static constexpr engine::Rgb kTextColor{252, 255, 150};

    void on_create() override;
    void on_step() override;
    void on_draw_screen(engine::Canvas& c) override;

protected:
    bool takes_press() const override { return time > 0; }
    void act() override;

private:
    void count_down();
};

// Buys the run back: the panel and its buttons go, the bank pays the price, the
// price doubles and the creature comes back in its next frame.
void sc_revive(engine::World& w);

}  // namespace game
