#pragma once
// The title scene on fakes, reached as the program reaches it: through the logo
// and its fade, or straight (--scene) for tests that begin at rest. Taps go
// where a finger on an entity would land.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/frame.h"
#include "engine/core/world.h"
#include "game/game.h"
#include "game/menus/o_main_arrow.h"
#include "game/menus/o_main_character.h"
#include "game/menus/o_main_coin.h"
#include "game/menus/o_main_play.h"
#include "game/menus/o_main_sound.h"
#include "game/menus/o_more.h"
#include "game/menus/o_selector_title.h"
#include "game/shared/global.h"
#include "game/shared/o_parent_tween.h"
#include "game/shared/o_transition_out.h"
#include "tests/run/run_fixture.h"
#include "tests/support/fake_game.h"
#include "tests/support/game_fixture.h"

namespace testing_support {

class TitleFixture : public FakeGame {
protected:
    // Starts the program and runs it until the title's first frame: through the
    // logo (the fade from it still clearing), or straight in; with the sound
    // switch as the player left it before the title (1 on, -1 off).
    void open(bool through_logo = false, engine::Size display = {1024, 768}, int sound = 1) {
        const bool wide = display.w * 3 != display.h * 4;
        scene = wide ? "r_select_iphone" : "r_select";
        boot(startup_manifest() + run_manifest({}), display, through_logo ? "" : scene);
        while (world->scene_name() != scene) {
            ASSERT_LT(world->frame(), 400) << "never reached " << scene;
            frame();
            // Start-up has turned the sound on by now.
            if (world->scene_name() != scene) game::global(*world).sound = sound;
        }
    }
    // Straight in, then until every button has come in and the play button's
    // text has faded in.
    void open_at_rest(engine::Size display = {1024, 768}) {
        open(false, display);
        frames(game::o_parent_tween::kEntranceFrames + 10);
        ASSERT_DOUBLE_EQ(play()->alpha, 1);
    }

    using FakeGame::input;
    void input(engine::InputEvent::Kind k, engine::DisplayPoint at) { input(k, at.x, at.y); }
    engine::DisplayPoint on(const engine::Entity& e) const { return world->display_point_on(e); }
    // Press in one frame, release on the same spot in the next.
    void tap(const engine::Entity& e) {
        const engine::DisplayPoint at = on(e);
        input(engine::InputEvent::Kind::Press, at);
        frame();
        input(engine::InputEvent::Kind::Release, at);
        frame();
    }
    // A press with nothing under it: the top of the screen's middle.
    engine::DisplayPoint nowhere() const { return {platform.display.w / 2.0, 2}; }
    void back() {
        input(engine::InputEvent::Kind::Back, engine::DisplayPoint{});
        frame();
    }

    game::o_selector_title* title() const { return world->find<game::o_selector_title>(); }
    game::o_main_play* play() const { return world->find<game::o_main_play>(); }
    game::o_main_character* creature() const { return world->find<game::o_main_character>(); }
    game::o_main_sound* sound_button() const { return world->find<game::o_main_sound>(); }
    game::o_more* more() const { return world->find<game::o_more>(); }
    game::o_main_coin* bank() const { return world->find<game::o_main_coin>(); }
    // The arrow that steps back (left) or on (right, mirrored).
    game::o_main_arrow* arrow(bool right) const {
        for (game::o_main_arrow* a : world->all<game::o_main_arrow>())
            if ((a->image_xscale < 0) == right) return a;
        return nullptr;
    }

    std::string scene;
};

}  // namespace testing_support
