#pragma once
// The game on fakes as the program runs it, over a manifest given as text:
// start-up (straight into a scene, as --scene does, or from the logo), then
// frame by frame, with every drawing call recorded and what each frame started,
// played and wrote kept for the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/frame.h"
#include "engine/core/manifest.h"
#include "engine/core/world.h"
#include "game/game.h"
#include "game/shared/global.h"
#include "tests/support/draw_log.h"
#include "tests/support/fakes.h"
#include "tests/support/game_fixture.h"

namespace testing_support {

class FakeGame : public ::testing::Test {
protected:
    // Starts the program on a display of that size; the display maps 1:1 onto
    // the scene. A second start replaces the first world.
    void boot(const std::string& manifest_text, engine::Size display, const std::string& direct_scene) {
        world.reset();  // the old world goes before what it uses
        manifest = std::make_unique<engine::Manifest>(engine::Manifest::parse(manifest_text, "test-manifest"));
        audio = std::make_unique<engine::Audio>(*manifest, engine::make_silent_audio_device(), log);
        platform.display = display;
        platform.dir = save.path.string();
        world = std::make_unique<engine::World>(
            engine::Services{manifest.get(), &canvas, audio.get(), &platform, &log});
        world->view().port_w = display.w;
        world->view().port_h = display.h;
        world->random().set_replay_seed(seed);
        hooks = start_game(*world, direct_scene);
    }

    // One frame as the program runs it; `sounds`, `music` and `writes` hold
    // what it started and wrote. Sounds of a scene's creation (at the end of
    // the frame before) count with its first frame, as the trace records them.
    void frame() {
        engine::run_frame(*world, {.record = [this](engine::World&, const engine::FrameLog& done) {
                                       sounds = done.sounds;
                                       music = done.music;
                                       writes = done.writes;
                                       all_writes.insert(all_writes.end(), done.writes.begin(), done.writes.end());
                                   }});
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    // A touch at display pixels, as the platform reports it.
    void input(engine::InputEvent::Kind k, double x, double y) {
        world->give_input(engine::InputEvent{k, x, y, static_cast<double>(platform.display.w),
                                             static_cast<double>(platform.display.h)});
    }
    bool played(int sound) const {
        for (int s : sounds)
            if (s == sound) return true;
        return false;
    }
    game::Global& g() const { return game::global(*world); }

    std::uint64_t seed = 1234;
    TempDir save;
    std::unique_ptr<engine::Manifest> manifest;
    DrawLog canvas;
    FakePlatform platform;  // links handed to the browser: platform.urls
    engine::FrameLog log;
    std::unique_ptr<engine::Audio> audio;
    engine::GameHooks hooks;  // owns the game state the world points at: outlives the world
    std::unique_ptr<engine::World> world;
    std::vector<int> sounds;
    std::vector<engine::MusicOp> music;
    std::vector<engine::StoreWrite> writes, all_writes;
};

}  // namespace testing_support
