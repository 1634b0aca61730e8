#pragma once
#include "engine/gfx/color.h"
#include "game/shared/press_button.h"
#include "game/shared/title_overlay.h"

namespace game {

// The unlock dialog over the title: "Would you like to unlock?", the creature
// and its price, over a dark cover, with its two answer buttons below it.
class o_unlock : public TitleOverlay {
    ZN_ENTITY(o_unlock, TitleOverlay)
public:
    static constexpr double kXScale = 0.7, kYScale = 0.8;
    static constexpr double kAnimation = 1.0 / 3;
    static constexpr double kCoverAlpha = 0.95;
    static constexpr double kNoDx = -130, kYesDx = 120, kButtonsBelow = 40;
    // In front of the title, behind the bank display, whose red count is the
    // only answer to a refused unlock.
    static constexpr int kDepth = -40;
    static constexpr engine::Rgb kPriceColour{255, 205, 37};
    // The dialog's contents, from its centre.
    static constexpr double kQuestionDy = -127, kLineScale = 0.75;
    static constexpr double kCreatureDy = -10, kCreatureScale = 0.8;
    static constexpr double kPriceLineDy = 127, kLabelDx = 78;
    static constexpr double kBoxDx = 88, kBoxGap = 2, kBoxXScale = 0.6;
    static constexpr double kCoinDx = 126, kCoinScale = 0.5;
    static constexpr double kPriceDx = 113, kPriceScale = 0.7;

    Cover covers() const override { return Cover::Carousel; }
    void on_create() override;
    void on_draw(engine::Canvas& c) override;
};

// An answer of the unlock dialog: "No" left of the dialog's centre, "Yes" right
// of it. Only these react while the dialog is up.
class o_button_unlock : public PressButton {
    ZN_ENTITY(o_button_unlock, PressButton)
public:
    static constexpr double kPressScale = 1.1;
    static constexpr engine::Rgb kYesTint{0, 255, 0};
    static constexpr engine::Rgb kYesColour{255, 205, 37};
    static constexpr double kYesShrink = 0.05, kNoShrink = 0.2;
    static constexpr int kDepth = -45;
    static constexpr double kTextDy = -5;

    void on_create() override;
    void on_draw(engine::Canvas& c) override;
    void on_back() override;

    bool yes() const;

protected:
    double rest_scale() const override { return 1; }
    double pressed_scale() const override { return kPressScale; }
    // Each answer makes its own sounds.
    void tap() override;
    void act() override {}

private:
    void pay(int creature);
};

// Closes the dialog with both its buttons.
void close_unlock(engine::World& w);

}  // namespace game
