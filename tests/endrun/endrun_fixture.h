#pragma once
// A world scene on fakes, entered as --scene enters it, with the end-of-run art
// at the sizes of the game's own manifest, a canvas that records every drawing
// call with its colour, alignment and opacity, and helpers that end a run the
// way the creature does: a hit, then the panel 30 frames later.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/options.h"
#include "engine/core/world.h"
#include "game/endrun/o_gameover.h"
#include "game/endrun/o_gameover_buttons.h"
#include "game/endrun/o_main_facebook.h"
#include "game/endrun/o_main_twitter.h"
#include "game/endrun/o_revive.h"
#include "game/endrun/o_transition_out.h"
#include "game/endrun/o_trophy_effect.h"
#include "game/endrun/o_trophy_mask_gameover.h"
#include "game/game.h"
#include "game/run/o_characters.h"
#include "game/run/o_controller.h"
#include "game/run/o_objects.h"
#include "game/shared/global.h"
#include "game/startup/progress.h"
#include "tests/run/run_fixture.h"
#include "tests/support/fakes.h"
#include "tests/support/game_fixture.h"

namespace testing_support {


// What a run ends with: the score, the bank, the run's coins.
struct RunEnd {
    double score = 0;
    double bank = 0;
    double run_coins = 0;
};

class EndFixture : public ::testing::Test {
protected:
    // Starts the program as `--scene NAME` does, with the progress file `ini`
    // in the save folder (none when empty), and runs into the scene's first frame.
    void enter(const std::string& scene, const std::string& ini = "") {
        if (!ini.empty()) save.write("ZND.ini", ini);
        const bool wide = scene.size() > 7 && scene.substr(scene.size() - 7) == "_iphone";
        const engine::Size display{wide ? 1365 : 1024, 768};
        manifest = std::make_unique<engine::Manifest>(engine::Manifest::parse(
            startup_manifest() + run_manifest(RunArt{}), "endrun-test-manifest"));
        audio = std::make_unique<engine::Audio>(*manifest, engine::make_silent_audio_device(), log);
        platform.display = display;
        platform.dir = save.path.string();
        world = std::make_unique<engine::World>(
            engine::Services{manifest.get(), &canvas, audio.get(), &platform, &log});
        world->view().port_w = display.w;
        world->view().port_h = display.h;
        world->random().set_replay_seed(1234);
        hooks = testing_support::start_game(*world, scene);
        while (world->scene_name() != scene) {
            ASSERT_LT(world->frame(), 10) << "never reached " << scene;
            frame();
        }
        ASSERT_NE(ctrl(), nullptr);
        ASSERT_NE(who(), nullptr);
    }

    // One frame as the program runs it; `sounds`, `writes` and `opened` hold
    // what it started, wrote and opened.
    void frame() {
        world->step();
        world->draw();
        sounds = log.sounds;
        writes = log.writes;
        opened = log.opened;
        all_writes.insert(all_writes.end(), log.writes.begin(), log.writes.end());
        log.clear();
        world->end_frame();
        audio->advance(1000.0 / 60);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    void input(engine::InputEvent::Kind k, double x, double y) {
        world->give_input(engine::InputEvent{k, x, y, static_cast<double>(platform.display.w),
                                             static_cast<double>(platform.display.h)});
    }
    static double centre_x(const engine::Entity& e) { return (e.box().left + e.box().right) / 2; }
    static double centre_y(const engine::Entity& e) { return (e.box().top + e.box().bottom) / 2; }
    void press_on(const engine::Entity& e) { input(engine::InputEvent::Kind::Press, centre_x(e), centre_y(e)); }
    void release_on(const engine::Entity& e) { input(engine::InputEvent::Kind::Release, centre_x(e), centre_y(e)); }
    // Press on the entity in one frame, release there in the next.
    void tap(const engine::Entity& e) {
        const double x = centre_x(e), y = centre_y(e);
        input(engine::InputEvent::Kind::Press, x, y);
        frame();
        input(engine::InputEvent::Kind::Release, x, y);
        frame();
    }
    // A release on the scene's top-left corner, where no button stands.
    void release_elsewhere() { input(engine::InputEvent::Kind::Release, 2, 2); }
    void back() { input(engine::InputEvent::Kind::Back, 0, 0); }

    // The creature hits an obstacle hanging over it; the frame of the hit runs.
    void hit() {
        world->remove_all<game::o_objects>();
        while (ctrl()->flashing()) frame();
        game::o_objects& o = ctrl()->row->create_object(*world, 250, who()->y - 20);
        o.image_angle = 180;
        o.spawn = 1;  // it must not score: the tests set the score
        frame();
        ASSERT_EQ(who()->dead, 1);
    }
    // A run that ends as `end` says: the hit, then 30 frames later the panel,
    // raised as the creature's frame timer 2 raises it.
    void game_over(const RunEnd& end) {
        hit();
        game::state(*world).score = end.score;
        g().coins = end.bank;
        ctrl()->coins = end.run_coins;
        // The panel is raised here, so the creature's own timer must not also raise one.
        who()->timers.cancel(game::o_characters::kGameOver);
        frames(29);
        raise();
    }
    // Raises the panel where the 30th frame after the hit would: before its step.
    void raise() {
        writes_before_panel = progress().writes();
        game::sc_raise_gameover(*world);
        ASSERT_NE(panel(), nullptr);
    }
    // Runs frames until the panel has arrived; returns how many.
    int until_arrived() {
        int n = 0;
        while (!panel()->arrived()) {
            EXPECT_LT(n, 60) << "the panel never arrived";
            if (n >= 60) break;
            frame();
            ++n;
        }
        return n;
    }

    // The [progress] section of the file in the save folder, key by value text.
    std::map<std::string, std::string> file_keys() const {
        std::map<std::string, std::string> keys;
        std::istringstream in(save.read("ZND.ini"));
        std::string line;
        bool inside = false;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty() && line.front() == '[') {
                inside = line == "[progress]";
                continue;
            }
            const auto eq = line.find('=');
            if (inside && eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
        }
        return keys;
    }
    // Every key written to the progress file so far, in order, with the
    // writes of a panel raised since the last frame.
    std::vector<std::string> keys_written() const {
        std::vector<std::string> out;
        for (const auto& w : all_writes) out.push_back(w.key);
        for (const auto& w : log.writes) out.push_back(w.key);
        return out;
    }

    game::o_controller* ctrl() const { return world->find<game::o_controller>(); }
    game::o_characters* who() const { return world->find<game::o_characters>(); }
    game::o_gameover* panel() const { return world->find<game::o_gameover>(); }
    game::o_retry* retry() const { return world->find<game::o_retry>(); }
    game::o_main* main_button() const { return world->find<game::o_main>(); }
    game::o_revive* revive() const { return world->find<game::o_revive>(); }
    game::o_trophy_mask_gameover* mask() const { return world->find<game::o_trophy_mask_gameover>(); }
    game::o_main_twitter* share() const { return world->find<game::o_main_twitter>(); }
    game::o_main_facebook* social() const { return world->find<game::o_main_facebook>(); }
    game::Global& g() const { return game::global(*world); }
    game::Progress& progress() const { return *game::state(*world).progress; }
    bool played(int sound) const {
        for (int s : sounds)
            if (s == sound) return true;
        return false;
    }

    TempDir save;
    std::unique_ptr<engine::Manifest> manifest;
    DrawLog canvas;
    FakePlatform platform;
    engine::FrameLog log;
    std::unique_ptr<engine::Audio> audio;
    engine::GameHooks hooks;  // owns the game state the world points at: outlives the world
    std::unique_ptr<engine::World> world;
    std::vector<int> sounds;
    std::vector<engine::StoreWrite> writes;
    std::vector<engine::StoreWrite> all_writes;
    std::vector<std::string> opened;
    int writes_before_panel = 0;
};

}  // namespace testing_support
