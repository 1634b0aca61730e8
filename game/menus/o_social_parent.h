#pragma once
#include "engine/core/entity.h"
#include "engine/platform/platform.h"

namespace game {

class o_more;

// A press on a game-services button, wherever it stands: the click, then the
// services' screen `show` when signed in, or the signal and a sign-in when not.
using ScreenOf = void (engine::GameServices::*)();
void press_game_service(engine::World& w, ScreenOf show);

// The buttons of the more panel, riding up and down with its tab in their
// slots: the achievements button in the first, the leaderboards button in the
// second. Half opaque while the player is not signed in to the game services.
// They act on the press, and only while the tab is fully open: with the
// services' screen when signed in, otherwise by asking the services to sign in.
// The more button draws them, between its tab and itself.
class o_social_parent : public engine::Entity {
    ZN_ENTITY(o_social_parent, engine::Entity)
public:
    static constexpr double kTopGap = 7;    // from the tab's top to the first button
    static constexpr double kSlotGap = 10;  // between buttons
    static constexpr double kSignedOutAlpha = 0.5;

    void on_create() override;
    void on_step() override;
    void on_draw(engine::Canvas&) override {}
    void on_press(const engine::Touch&) override;

protected:
    virtual const char* sprite_name() const = 0;
    virtual int slot() const = 0;
    // The services' screen it opens.
    virtual ScreenOf show_screen() const = 0;

private:
    // Into its slot on the tab, at the opacity of the sign-in status.
    void follow_tab(const o_more& more);
};

class o_achievements : public o_social_parent {
    ZN_ENTITY(o_achievements, o_social_parent)
protected:
    const char* sprite_name() const override { return "s_achievements"; }
    int slot() const override { return 0; }
    ScreenOf show_screen() const override;
};

class o_leaderboards : public o_social_parent {
    ZN_ENTITY(o_leaderboards, o_social_parent)
protected:
    const char* sprite_name() const override { return "s_leaderboards"; }
    int slot() const override { return 1; }
    ScreenOf show_screen() const override;
};

}  // namespace game
