#pragma once
#include <string>

#include "game/shared/overlay_part.h"

namespace game {

// A tap area of the trophies screen's first page that opens a bobbing tip: a
// press closes every other tip and opens or closes its own, with a click. Only
// one tip is open at a time. Each draws its own open tip over the page.
class TipMask : public OverlayPart {
    ZN_ENTITY(TipMask, OverlayPart)
public:
    int clicked = -1;  // 1 while the tip is open, -1 while closed
    double tri_y = 0;  // the bob toward the item, 0 to 4
    int tri_up = 1;    // 1 while the bob grows, -1 while it shrinks

    static constexpr auto kFields = engine::field_table(engine::field("clicked", &TipMask::clicked),
                                                        engine::field("tri_y", &TipMask::tri_y),
                                                        engine::field("tri_up", &TipMask::tri_up));

    static constexpr double kBob = 0.25;
    static constexpr double kBobHeight = 4;
    static constexpr double kTipGap = 8;  // from the item's edge to the pointer
    // Over the page and under the arrows and the exit button.
    static constexpr int kDepth = -200;

    bool open() const { return clicked == 1; }
    void close() { clicked = -1; }

    void on_step() override;
    void on_press(const engine::Touch&) override;
    void on_draw(engine::Canvas&) override {}
    bool draws_in_screen_pass() const override { return true; }
    void on_draw_screen(engine::Canvas& c) override;

protected:
    virtual void draw_tip(engine::Canvas& c) const = 0;
};

// Over a trophy not yet won: "earn <points> points", above a trophy of the top
// row and below one of the bottom row.
class o_trophy_mask : public TipMask {
    ZN_ENTITY(o_trophy_mask, TipMask)
public:
    int image = 0;       // the trophy, 0 to 9
    std::string points;  // the score that wins it
    int pos = 1;         // 1 the top row (tip above), 0 the bottom row (tip below)
    int tri_x = 0;       // the bubble's shift across the trophy

    static constexpr auto kFields = engine::field_table(
        engine::field("image", &o_trophy_mask::image), engine::field("points", &o_trophy_mask::points),
        engine::field("pos", &o_trophy_mask::pos), engine::field("tri_x", &o_trophy_mask::tri_x));

    // The bubble's shift for each trophy: right of the first columns, centred
    // on the middle one, left of the last.
    // Trophy k is won by a run of (k + 1) times this.
    static constexpr int kPointsPerTrophy = 10;
    static constexpr int kShift[10] = {0, 0, 1, 2, 2, 0, 0, 1, 2, 2};

    // Sets the fields for trophy k.
    void show_trophy(int k);
    void on_create() override;

protected:
    void draw_tip(engine::Canvas& c) const override;
};

// Over the angry chicken: "collect all the trophies", above it.
class o_chicken_mask : public TipMask {
    ZN_ENTITY(o_chicken_mask, TipMask)
public:
    void on_create() override;

protected:
    void draw_tip(engine::Canvas& c) const override;
};

}  // namespace game
