#pragma once
#include <string>
#include <vector>

#include "game/shared/gameover_panel.h"

namespace engine {
class World;
}

namespace game {

// The game-over panel. Created just below the screen 30 frames after the hit,
// it settles the run at once (the best score, the bank, the trophies: the
// progress file is written here and nowhere per frame), then rises over a
// darkening scene; on arrival it places retry, main menu, the revive offer when
// the bank can pay it, and the share and social page buttons. At rest it shows
// "Game Over", the score and best with a "New" badge, the run's coins and the
// band's trophy, which pops, glows and opens a tip when touched.
class o_gameover : public GameOverPanel {
    ZN_ENTITY(o_gameover, GameOverPanel)
public:
    int character = 0;        // creature index of the scene
    int new_score = 0;        // 1: the run beat the creature's best
    double h_score = 0;       // the best shown in the "Best:" box
    int show_new = 0;         // 1 once timer 0 has fired
    double rectangle_alpha = 0;  // the black layer over the screen
    double text_alpha = 0;    // "Game Over" and "Trophy"
    double alpha = kGlowStart;   // the trophy's additive glow
    int fade = 1;             // the glow's direction: 1 falling, -1 rising
    double trophy_scale = 0;
    int can_scale = 1;        // 1 until the trophy has popped
    int trophy_image = -1;    // the trophy of the run's band, -1 none

    static constexpr auto kFields = engine::field_table(
        engine::field("character", &o_gameover::character),
        engine::field("new_score", &o_gameover::new_score),
        engine::field("h_score", &o_gameover::h_score),
        engine::field("show_new", &o_gameover::show_new),
        engine::field("rectangle_alpha", &o_gameover::rectangle_alpha),
        engine::field("text_alpha", &o_gameover::text_alpha),
        engine::field("alpha", &o_gameover::alpha),
        engine::field("fade", &o_gameover::fade),
        engine::field("trophy_scale", &o_gameover::trophy_scale),
        engine::field("can_scale", &o_gameover::can_scale),
        engine::field("trophy_image", &o_gameover::trophy_image));

    static constexpr double kYScale = 0.95;
    static constexpr int kRiseSteps = 20;
    static constexpr double kRestAbove = 70;  // the panel stops this far above the middle
    static constexpr double kDim = 1.0 / 30;
    static constexpr double kDimMax = 0.5;
    static constexpr double kTextFade = 0.05;
    static constexpr double kGlowStart = 0.8;
    static constexpr double kGlowStep = 0.02;
    static constexpr double kGlowTop = 0.4;
    static constexpr double kTrophyGrow = 0.12;
    static constexpr double kTrophyPop = 1.2;
    static constexpr double kTrophySettle = 1.0 / 75;
    static constexpr int kRippleDelay = 10;
    static constexpr int kNewDelay = 12;
    // Retry and main menu stand this far either side of the centre.
    static constexpr double kButtonsApart = 400;
    static constexpr double kButtonsApartWide = 480;
    static constexpr double kButtonsBelow = 80;
    static constexpr double kReviveBelow = 92;
    // The social page and share buttons stand side by side on the panel's sand
    // band, centred under the score boxes, clear of the "New" badge on the left
    // and the trophy's inset on the right.
    static constexpr double kLinksBelow = 140;
    static constexpr double kLinksApart = 54;
    // Over the scene and the floating words, behind its own buttons.
    static constexpr int kDepth = -2000;

    // The panel's drawn height.
    double height() const;
    // Where the trophy stands (and its tap area, and its ripples).
    double trophy_x() const;
    double trophy_y() const;
    // The right edge of the "Score:" and "Best:" labels.
    double labels_right(engine::Canvas& c) const;
    bool arrived() const { return arrived_; }

    void on_create() override;
    void on_step() override;
    void on_timer(int i) override;
    void on_destroy() override;
    void on_draw(engine::Canvas&) override {}
    bool draws_in_screen_pass() const override { return true; }
    void on_draw_screen(engine::Canvas& c) override;

private:
    void settle_run();
    void arrive();
    void at_rest();
    void glow();
    void grow_trophy();
    void pop_trophy();
    void draw_scores(engine::Canvas& c);
    void draw_trophy(engine::Canvas& c);

    bool arrived_ = false;
    // The share and social page buttons it put on itself, which go with it.
    std::vector<std::uint64_t> links_;
};

// Raises the panel just below the bottom edge (the run calls it through
// sc_raise_gameover, 30 frames after the hit).
void raise_gameover_panel(engine::World& w);
// Removes the trophy's tap area and its tip (the run's back key).
void close_gameover_tips(engine::World& w);

}  // namespace game
