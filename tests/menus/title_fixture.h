#pragma once
// The title scene on fakes, reached as the program reaches it: through the logo
// and its fade, or straight (--scene) for tests that begin at rest. Every
// drawing call is recorded; taps go where a finger on an entity would land.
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
#include "tests/support/draw_log.h"
#include "tests/support/fakes.h"
#include "tests/support/game_fixture.h"

namespace testing_support {

class TitleFixture : public ::testing::Test {
protected:
    // Starts the program and runs it until the title's first frame: through the
    // logo (the fade from it still clearing), or straight in; with the sound
    // switch as the player left it before the title (1 on, -1 off).
    void open(bool through_logo = false, engine::Size display = {1024, 768}, int sound = 1) {
        world.reset();  // a second opening: the old world goes before what it uses
        const bool wide = display.w * 3 != display.h * 4;
        scene = wide ? "r_select_iphone" : "r_select";
        manifest = std::make_unique<engine::Manifest>(
            engine::Manifest::parse(startup_manifest() + run_manifest({}), "title-test-manifest"));
        audio = std::make_unique<engine::Audio>(*manifest, engine::make_silent_audio_device(), log);
        platform.display = display;
        platform.dir = save.path.string();
        world = std::make_unique<engine::World>(
            engine::Services{manifest.get(), &canvas, audio.get(), &platform, &log});
        world->view().port_w = display.w;
        world->view().port_h = display.h;
        world->random().set_replay_seed(seed);
        hooks = start_game(*world, through_logo ? "" : scene);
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

    // One frame as the program runs it; the sounds, music operations and
    // writes of the frame are kept.
    void frame() {
        engine::run_frame(*world, {.record = [this](engine::World&, const engine::FrameLog& done) {
                                       sounds = done.sounds;
                                       music = done.music;
                                       writes = done.writes;
                                   }});
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    void input(engine::InputEvent::Kind k, engine::DisplayPoint at) {
        world->give_input(engine::InputEvent{k, at.x, at.y, static_cast<double>(platform.display.w),
                                             static_cast<double>(platform.display.h)});
    }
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
        input(engine::InputEvent::Kind::Back, {});
        frame();
    }
    bool played(int sound) const {
        for (int s : sounds)
            if (s == sound) return true;
        return false;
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
    game::Global& g() const { return game::global(*world); }

    std::uint64_t seed = 99;
    std::string scene;
    TempDir save;
    std::unique_ptr<engine::Manifest> manifest;
    DrawLog canvas;
    FakePlatform platform;
    engine::FrameLog log;
    std::unique_ptr<engine::Audio> audio;
    engine::GameHooks hooks;  // owns the game state the world points at: outlives the world
    std::unique_ptr<engine::World> world;
    std::vector<int> sounds;
    std::vector<engine::MusicOp> music;
    std::vector<engine::StoreWrite> writes;
    // Links handed to the browser: platform.urls.
};

}  // namespace testing_support
