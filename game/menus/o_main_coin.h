#pragma once
#include <string>

#include "game/shared/bank_display.h"

namespace game {

// The bank display: the coin icon with the strip that slides out from under it
// and the bank's count on it, on the title and during runs; during runs also the
// score, large, at the top centre. One entity for the whole process: it is made
// once before the first title scene and survives every scene change. Other
// entities drive it through its fields, the run through its pulses.
class o_main_coin : public BankDisplay {
    ZN_ENTITY(o_main_coin, BankDisplay)
public:
    double length = 0;   // how much of the strip shows, 0 to 162
    double pos = kStripWidth;  // left edge of the part shown inside s_main_bank: 162 - length
    double alpha = 0;    // opacity of the count
    double start_x = 0;  // resting x, taken at creation
    int unavailable = 0;  // 1 while the count is red after a refused unlock
    double scale = 1;       // score pulse
    double coin_scale = 1;  // count pulse
    double score_alpha = 1;

    static constexpr auto kFields = engine::field_table(
        engine::field("length", &o_main_coin::length),
        engine::field("pos", &o_main_coin::pos),
        engine::field("alpha", &o_main_coin::alpha),
        engine::field("start_x", &o_main_coin::start_x),
        engine::field("unavailable", &o_main_coin::unavailable),
        engine::field("scale", &o_main_coin::scale),
        engine::field("coin_scale", &o_main_coin::coin_scale),
        engine::field("score_alpha", &o_main_coin::score_alpha));

    static constexpr double kStripWidth = 162;
    static constexpr double kStripHeight = 56;
    static constexpr double kUnfold = kStripWidth / 30;  // 5.4 a frame
    static constexpr int kEntranceFrames = 15;
    static constexpr int kPulseFrames = 15;
    static constexpr double kTenthPulse = 1.4;
    static constexpr double kPointPulse = 1.2;
    static constexpr double kCoinPulse = 1.1;
    static constexpr double kScoreFade = 1.0 / 15;
    static constexpr int kRedFrames = 10;
    static constexpr double kCountDx = 60, kCountDy = -2;
    static constexpr double kShadowDrop = 5;
    static constexpr double kScoreLetters = 3;
    static constexpr engine::Rgb kScoreShadow{69, 122, 167};
    static constexpr engine::Rgb kScorePulsing{252, 255, 150};
    static constexpr engine::Rgb kRefused{255, 0, 0};

    // The resting place, top left of the scene in both layouts: the display is
    // corner furniture, and the wide scene shows its whole width, so it stays in
    // the corner rather than moving with the content placed for 1024 px. Its y
    // leaves room above for the run's score, drawn three times larger on the
    // same line.
    static constexpr double kRestX = 64;
    static constexpr double kRestY = 72;
    // In front of the run's world (obstacles, creature, coins) and the title's,
    // but behind the run controller, whose white flashes cover the whole picture
    // of the world pass, the display included.
    static constexpr int kDepth = -50;

    void on_create() override;
    void on_step() override;
    void on_timer(int i) override;
    void on_draw(engine::Canvas& c) override;

    void pulse_score(double new_score) override;
    void pulse_count() override;
    void hide_score() override;

    void fold() override;
    void reveal_for_run() override;
    std::vector<TextWarm> run_text_warms() const override;
    // A refused unlock: the count turns red for ten frames, counted again on each refusal.
    void refuse();

private:
    void unfold();
    void run_step();
};

// The one bank display, made once and kept for the whole process.
o_main_coin& create_main_coin(engine::World& w);

}  // namespace game
