#pragma once
#include "game/shared/o_parent_tween.h"

namespace game {

// The more button: a tap, on the press, unrolls the tab upward out of it at 20
// px a frame while it turns half a turn, and the achievements and leaderboards
// buttons ride up with the tab; another tap or the back key rolls it back in,
// and the buttons sink with it and go. A tap reverses a tab still moving.
class o_more : public o_parent_tween {
    ZN_ENTITY(o_more, o_parent_tween)
public:
    int show_panel = -1;      // 1 open or opening, -1 closed or closing
    double panel_height = 0;  // how much of the tab shows, 0 to its height
    double panel_y = 0;       // how far the tab's top stands above the button's centre

    static constexpr auto kFields = engine::field_table(
        engine::field("show_panel", &o_more::show_panel),
        engine::field("panel_height", &o_more::panel_height),
        engine::field("panel_y", &o_more::panel_y));

    static constexpr double kUnroll = 20;     // px a frame
    static constexpr double kHalfTurn = 180;  // degrees, open
    static constexpr double kTabMargin = 6.5;  // the tab is this much wider than the button on each side

    void on_create() override;
    void on_step() override;
    void on_draw(engine::Canvas& c) override;
    // Acts on the press and never enlarges: the tap's release does nothing.
    void on_press(const engine::Touch&) override;
    void on_release(const engine::Touch&) override {}
    void on_release_anywhere(const engine::Touch&) override {}
    void on_back() override;

    // The tab's height.
    double tab_height() const;
    // The tab's top edge.
    double tab_top() const { return y - panel_y; }
    bool fully_open() const { return panel_height == tab_height(); }

protected:
    void act() override {}

private:
    void open_step();
    void close_step();
    void create_panel_buttons();
};

}  // namespace game
