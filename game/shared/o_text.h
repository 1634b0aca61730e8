#pragma once
#include <span>
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "game/shared/text_warm.h"

namespace game {

// A word popped at the top centre of a run ("Go!", "Ouch!"): ten frames shrinking
// at full opacity, twenty frames fading, then gone.
class o_text : public engine::Entity {
    ZN_ENTITY(o_text, engine::Entity)
public:
    std::string text;
    engine::Rgb color = engine::kWhite;
    engine::Rgb color_back = engine::kBlack;

    static constexpr auto kFields = engine::field_table(
        engine::field("text", &o_text::text),
        engine::field("color", &o_text::color),
        engine::field("color_back", &o_text::color_back));

    static constexpr double kY = 100;
    static constexpr double kStartScale = 1.2;
    static constexpr double kShrink = 0.02;
    static constexpr double kFade = 0.05;
    static constexpr double kLetterScale = 3;
    static constexpr double kShadowDrop = 5;

    void on_create() override;
    void on_step() override;
    bool draws_in_screen_pass() const override { return true; }
    void on_draw(engine::Canvas&) override {}
    void on_draw_screen(engine::Canvas& c) override;
};

// Creates one floating text with its word and colours.
void sc_text(engine::World& w, const std::string& word, engine::Rgb color, engine::Rgb shadow);
// Makes the glyphs of the words ahead, in both colours, at every scale a
// floating text takes: called as a run's scene starts, so that its words make
// no texture when they pop.
void sc_text_warm(engine::World& w, std::span<const char* const> words, engine::Rgb color, engine::Rgb shadow);
// What sc_text_warm makes, for a scene that makes it ahead.
std::vector<TextWarm> text_warms(std::span<const char* const> words, engine::Rgb color, engine::Rgb shadow);

}  // namespace game
