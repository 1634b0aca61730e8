#pragma once
#include <string>

#include "engine/gfx/color.h"
#include "game/shared/o_parent_tween.h"

namespace engine {
class Canvas;
}

namespace game {

// The play button under the carousel: rises from below the screen, then fades
// in its text. "PLAY" (frame 0) for an unlocked creature, whose tap sweeps the
// play curtain over the title; the price with a coin (frame 1) for a locked
// one, whose tap opens the unlock dialog.
class o_main_play : public o_parent_tween {
    ZN_ENTITY(o_main_play, o_parent_tween)
public:
    static constexpr int kFrameUnlocked = 0, kFrameLocked = 1;
    static constexpr double kTextFade = 0.1;
    static constexpr double kTextDy = -5;
    static constexpr double kPlayAngle = 1;   // degrees, counter-clockwise
    static constexpr double kPriceDx = 30;
    static constexpr double kCoinShrink = 0.4;  // the coin is this much smaller than the button
    static constexpr engine::Rgb kPlayColour{252, 255, 150};
    static constexpr engine::Rgb kPriceColour{255, 205, 37};

    void on_create() override;
    void on_step() override;
    void on_draw(engine::Canvas& c) override;

    // The look of the creature the carousel shows: frame 0 unlocked, 1 locked.
    void show_creature(int creature);
    // Whether the entrance has covered half its rise (the carousel's creature
    // grows in from then on). Fifteen steps of a thirtieth can leave the button
    // a hair below the mark, so the test allows for the rounding.
    bool halfway_up() const;
    // Where the coin icon stands beside a price of that width: further left
    // for a wider price, by the width of "100" at scale 1.
    static double coin_x(double x, double price_width, double hundred_width, double xscale);

protected:
    bool at_rest() const override { return y == start_y; }
    void act() override;

private:
    void draw_price(engine::Canvas& c, int creature);
};

}  // namespace game
