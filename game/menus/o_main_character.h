#pragma once
#include <array>

#include "engine/core/entity.h"

namespace game {

// The carousel's creature: the one the arrows chose, animated, growing in after
// each step and once the play button is halfway up; and the white flash of an
// unlock, a glowing copy that shrinks back into it. Every visit of the title
// starts on the penguin.
class o_main_character : public engine::Entity {
    ZN_ENTITY(o_main_character, engine::Entity)
public:
    int character = 0;  // the creature shown
    double scale = 1;   // the flash's glowing copy; 1 while no flash runs
    double alpha = 0;   // the flash's white cover

    static constexpr auto kFields = engine::field_table(
        engine::field("character", &o_main_character::character),
        engine::field("scale", &o_main_character::scale),
        engine::field("alpha", &o_main_character::alpha));

    static constexpr std::array<const char*, 4> kSprites{"s_main_penguin", "s_main_ostrich", "s_main_kiwi",
                                                         "s_main_fish"};
    static constexpr double kAnimation = 0.2;
    static constexpr double kGrow = 1.0 / 15;
    static constexpr double kFlashScale = 2;
    static constexpr double kFlashFade = 1.0 / 15;
    // The wide title stands it half a pixel right of where it is placed.
    static constexpr double kWideNudge = 0.5;
    // In front of the title's buttons, so that the flash covers them.
    static constexpr int kDepth = -10;

    void on_create() override;
    void on_step() override;
    void on_draw(engine::Canvas& c) override;

    // Shows the sprite of `character`, at the frame it was at.
    void show_sprite();
    // The unlock's flash.
    void flash();
};

// The creature the carousel shows; the penguin where there is no carousel.
int shown_creature(const engine::World& w);

}  // namespace game
