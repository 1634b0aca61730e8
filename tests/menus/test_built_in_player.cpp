// The built-in player in the menus: with only touches, it picks an unlocked
// creature on the title, plays the run to its goal, and answers the game-over
// panel with retry or main, round and round.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/endrun/o_gameover.h"
#include "game/run/o_characters.h"
#include "game/run/o_sea_values.h"
#include "game/shared/o_tutorial_parent.h"
#include "game/shared/scene_role.h"
#include "tests/menus/title_fixture.h"

namespace {

using testing_support::TitleFixture;

class MenuPlayer : public TitleFixture {
protected:
    // One frame with the player's touches, as the program gives them.
    void played_frame() {
        std::vector<engine::InputEvent> touches;
        hooks.autoplay(*world, touches);
        for (engine::InputEvent& t : touches) {
            t.out_w = platform.display.w;
            t.out_h = platform.display.h;
            world->give_input(t);
            if (t.kind != engine::InputEvent::Kind::Back) ++taps;
        }
        frame();
    }
    int taps = 0;
};

TEST_F(MenuPlayer, PlaysOnlyUnlockedCreaturesAndGoesRoundTitleRunAndGameOver) {
    save.write("ZND.ini", "[progress]\nunlocked2=1\n");  // the penguin and the kiwi
    open(/*through_logo=*/true);
    std::vector<std::string> runs;  // the world of each run, in order
    std::set<std::string> answers;  // how each game over was left: "retry" or "main"
    std::uint64_t creature = 0;
    bool panel = false;
    for (int f = 0; f < 40000 && runs.size() < 12; ++f) {
        played_frame();
        if (const auto* c = world->find<game::o_characters>(); c && c->id() != creature) {
            creature = c->id();
            runs.push_back(world->scene_name());
        }
        if (world->exists<game::o_gameover>()) panel = true;
        if (panel && !world->exists<game::o_gameover>()) {
            panel = false;
            const auto* fade = world->find<game::o_transition_out>();
            ASSERT_NE(fade, nullptr) << "the panel is left by a fade";
            answers.insert(*fade->type);
        }
    }
    ASSERT_EQ(runs.size(), 12u) << "the runs end and the player goes round";
    for (const std::string& r : runs) EXPECT_TRUE(r == "r_penguin" || r == "r_kiwi") << r;
    EXPECT_EQ(answers, (std::set<std::string>{"retry", "main"}));
    EXPECT_GT(taps, 0);
}

TEST_F(MenuPlayer, TheSeedDecidesWhichUnlockedCreatureItSteersTo) {
    std::set<std::string> first_runs;
    for (std::uint64_t s = 1; s <= 8; ++s) {
        seed = s;
        save.write("ZND.ini", "[progress]\nunlocked3=1\n");  // the penguin and the fish
        open(/*through_logo=*/true);
        while (!world->exists<game::o_characters>()) {
            ASSERT_LT(world->frame(), 600) << "seed " << s << ": no run started";
            played_frame();
        }
        first_runs.insert(world->scene_name());
    }
    EXPECT_EQ(first_runs, (std::set<std::string>{"r_penguin", "r_sea"}));
}

}  // namespace

namespace {

TEST_F(MenuPlayer, TapsTheTutorialAboveTheSeaOnceItHasFadedInAndSwimsOn) {
    boot(testing_support::startup_manifest() + testing_support::run_manifest({}), {1024, 768}, "r_sea");
    while (world->scene_name() != "r_sea") frame();
    g().tutorial_outside = 0;  // as after start-up: the first arrival above shows the panel
    bool panel_seen = false;
    int frames_with_panel = 0;
    for (int f = 0; f < 20000 && !(panel_seen && !world->exists<game::o_tutorial_parent>()); ++f) {
        played_frame();
        if (world->exists<game::o_tutorial_parent>()) {
            panel_seen = true;
            ++frames_with_panel;
        }
    }
    ASSERT_TRUE(panel_seen) << "the player never escaped above the surface";
    EXPECT_EQ(world->scene_name(), "r_sea_outside");
    // It waits for the fade-in (15 frames), then taps: the press restarts the scene.
    EXPECT_GE(frames_with_panel, 15);
    EXPECT_LE(frames_with_panel, 20);
    // The restarted scene took the carried values and the run goes on.
    played_frame();
    EXPECT_FALSE(world->exists<game::o_sea_values>());
    for (int f = 0; f < 300; ++f) played_frame();
    EXPECT_FALSE(world->exists<game::o_tutorial_parent>()) << "shown once";
}

}  // namespace
