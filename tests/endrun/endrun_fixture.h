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
#include "game/shared/o_main_facebook.h"
#include "game/shared/o_main_twitter.h"
#include "game/endrun/o_revive.h"
#include "game/shared/o_transition_out.h"
#include "game/endrun/o_trophy_effect.h"
#include "game/endrun/o_trophy_mask_gameover.h"
#include "game/game.h"
#include "game/run/o_characters.h"
#include "game/run/o_controller.h"
#include "game/run/o_objects.h"
#include "game/shared/global.h"
#include "game/shared/progress.h"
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

// The run's fixture, with a progress file to start from and the end of a run.
class EndFixture : public RunFixture {
protected:
    // Starts the program as `--scene NAME` does, with the progress file `ini`
    // in the save folder (none when empty), and runs into the scene's first frame.
    void enter(const std::string& scene, const std::string& ini = "") {
        if (!ini.empty()) save.write("ZND.ini", ini);
        RunFixture::enter(scene);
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

    // The keys of the play counts, which every game over and revive writes with
    // the bank (tests/endrun/test_statistics.cpp); the tests of the other values
    // leave them out.
    static bool play_count_key(const std::string& key) {
        for (const auto& v : game::Progress::play_counts(game::Global{}))
            if (v.key == key) return true;
        return false;
    }
    // The [progress] section of the file in the save folder, key by value text,
    // without the play counts.
    std::map<std::string, std::string> file_keys() const {
        std::map<std::string, std::string> keys = all_file_keys();
        std::erase_if(keys, [](const auto& kv) { return play_count_key(kv.first); });
        return keys;
    }
    // The same with the play counts.
    std::map<std::string, std::string> all_file_keys() const {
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
    // writes of a panel raised since the last frame; the play counts left out.
    std::vector<std::string> keys_written() const {
        std::vector<std::string> out;
        for (const auto& w : all_writes)
            if (!play_count_key(w.key)) out.push_back(w.key);
        for (const auto& w : log.writes)
            if (!play_count_key(w.key)) out.push_back(w.key);
        return out;
    }

    game::o_gameover* panel() const { return world->find<game::o_gameover>(); }
    game::o_retry* retry() const { return world->find<game::o_retry>(); }
    game::o_main* main_button() const { return world->find<game::o_main>(); }
    game::o_revive* revive() const { return world->find<game::o_revive>(); }
    game::o_trophy_mask_gameover* mask() const { return world->find<game::o_trophy_mask_gameover>(); }
    game::o_main_twitter* share() const { return world->find<game::o_main_twitter>(); }
    game::o_main_facebook* social() const { return world->find<game::o_main_facebook>(); }
    game::Progress& progress() const { return *game::state(*world).progress; }

    int writes_before_panel = 0;
};

}  // namespace testing_support
