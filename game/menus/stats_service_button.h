#pragma once
#include "game/menus/o_social_parent.h"
#include "game/shared/overlay_part.h"

namespace game {

// The game services' buttons on the trophies screen's statistics page, beside
// the "Leaderboards:" and "Achievements:" labels: the more panel's buttons
// without its tab. Half opaque while the player is not signed in. A press acts
// at once, and only while the statistics page is shown: the services' screen
// when signed in, otherwise a sign-in. They live while that page is shown.
class StatsServiceButton : public OverlayPart {
    ZN_ENTITY(StatsServiceButton, OverlayPart)
public:
    static constexpr double kSignedOutAlpha = 0.5;
    // Over the page, with the tips' areas.
    static constexpr int kDepth = -200;

    void on_create() override;
    void on_step() override;
    void on_press(const engine::Touch&) override;
    void on_draw(engine::Canvas&) override {}
    bool draws_in_screen_pass() const override { return true; }
    void on_draw_screen(engine::Canvas& c) override { draw_self(c); }

protected:
    virtual const char* sprite_name() const = 0;
    // The services' screen it opens.
    virtual ScreenOf show_screen() const = 0;

private:
    void follow_sign_in();
};

class o_stats_leaderboards : public StatsServiceButton {
    ZN_ENTITY(o_stats_leaderboards, StatsServiceButton)
protected:
    const char* sprite_name() const override { return "s_leaderboards"; }
    ScreenOf show_screen() const override;
};

class o_stats_achievements : public StatsServiceButton {
    ZN_ENTITY(o_stats_achievements, StatsServiceButton)
protected:
    const char* sprite_name() const override { return "s_achievements"; }
    ScreenOf show_screen() const override;
};

}  // namespace game
