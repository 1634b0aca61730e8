// --scene NAME: straight to a scene as if through the title and the loading scene.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio.h"
#include "game/scenes.h"
#include "game/shared/music.h"
#include "tests/run/run_fixture.h"
#include "tests/support/game_fixture.h"

namespace {

using testing_support::GameFixture;

// One row boots a display and asks for one scene by name. The name field becomes the generated
// test's suffix, so it must be unique in the suite and hold only letters, digits and underscores.
struct LayoutCase {
    const char* name;
    engine::Size display;
    const char* scene;
    const char* refusal;  // what the message names; "" when the scene is accepted
};

class DirectSceneLayout : public GameFixture, public ::testing::WithParamInterface<LayoutCase> {};

// The check answers with a string: empty means the scene may be entered, anything else is the
// message for the user. It takes the booted world, so boot has to come first.
TEST_P(DirectSceneLayout, AcceptsOnlyTheScenesOfTheDisplaysLayout) {
    const LayoutCase& c = GetParam();
    boot(c.display);
    const std::string why = game::check_direct_scene(*world, c.scene);
    if (std::string(c.refusal).empty()) {
        EXPECT_EQ(why, "");
    } else {
        // Only fragments are pinned, so the wording may change. The message must still repeat the
        // scene asked for beside the advice, such as r_penguin_iphone together with "use
        // r_penguin" on 1024x768.
        EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
        EXPECT_NE(why.find(c.scene), std::string::npos) << why;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, DirectSceneLayout,
    ::testing::Values(LayoutCase{"wide_world_on_4_3", {1024, 768}, "r_penguin_iphone", "use r_penguin"},
                      LayoutCase{"standard_world_on_16_9", {1920, 1080}, "r_sea_outside", "use r_sea_outside_iphone"},
                      LayoutCase{"wide_logo_on_4_3", {2048, 1536}, "r_logo_169", "use r_logo"},
                      LayoutCase{"standard_title_on_16_10", {1280, 800}, "r_select", "use r_select_iphone"},
                      LayoutCase{"own_layout_world", {1024, 768}, "r_kiwi", ""},
                      LayoutCase{"own_layout_wide_title", {1365, 768}, "r_select_iphone", ""},
                      LayoutCase{"initial_in_any_layout", {1920, 1080}, "r_initial", ""},
                      LayoutCase{"unknown", {1024, 768}, "r_moon", "unknown scene"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(GameFixture, AWideLogoEnteredDirectlyMovesTheStoryPathsOnlyOnce) {
    boot({1365, 768}, "r_logo_169");
    frames(3);
    ASSERT_EQ(world->scene_name(), "r_logo_169");
    for (const char* name : {"p_sweat_top_right", "p_sweat_top_left", "p_sweat_middle_right", "p_sweat_middle_left",
                             "p_sweat_right", "p_sweat_left"}) {
        // The test manifest puts the first point at x 100, and the wide layout adds (1365 - 1024)
        // / 2 = 170.5. A second shift would give 441 instead of 270.5.
        EXPECT_DOUBLE_EQ(world->path(name).points[0].x, 100 + 170.5) << name;
    }
}

class DirectWorld : public testing_support::RunFixture {};

TEST_F(DirectWorld, StartsTheWorldsMusicAsTheLaunchDoes) {
    enter("r_ostrich");
    EXPECT_TRUE(audio->track_playing("mu_ostrich"));
    // Faded in from silence over a second, as the loading scene's launch fades it.
    for (int f = 0; f < 61; ++f) frame();
    bool at_full = false;
    // The music's handle is not known here, so handles 1 to 9 are tried. The comparison is exact:
    // the finished fade must land on the gain itself, not close to it.
    for (int h = 1; h < 10 && !at_full; ++h) at_full = audio->is_playing(h) && audio->gain(h) == game::kMusicGain;
    EXPECT_TRUE(at_full);
}

}  // namespace
