// Retry and main menu: the press rule of the game-over buttons, their fade-in,
// the fades they start from every world, what each fade does at full black,
// and presses that come during a fade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "game/menus/o_main_coin.h"
#include "tests/endrun/endrun_fixture.h"

namespace {

using testing_support::EndFixture;
using testing_support::RunEnd;

// Plays a run to its end and then presses the two game-over buttons, checking the fade object each
// one starts and the scene that follows. A test calls ready() first, which leaves the panel
// standing with its buttons, then feeds presses and releases, each acted on in the next frame. A
// release on a button it was pressed on creates one o_transition_out whose type names the
// destination, and until_scene_changes() then runs that fade up to the change. The parameterized
// suites repeat the same path from several worlds.
class Buttons : public EndFixture {
protected:
    // A run over, the panel at rest with its trophy popped.
    void ready(const std::string& scene) {
        enter(scene);
        // The score is not zero, so the later checks that it is back at 0 after the fade prove a
        // reset.
        game_over(RunEnd{12, 0, 0});
        until_arrived();
        // The buttons gain 0.03 opacity a frame from the panel's arrival, so after these 10 frames
        // they stand at about 0.3: the tests press them before they are fully visible.
        frames(10);
        ASSERT_NE(mask(), nullptr);
    }
    // Frames until the scene changes; returns how many.
    int until_scene_changes() {
        const std::string from = world->scene_name();
        // A retry can lead back to a scene of the same name, as r_penguin does, so the name alone
        // would miss the change. A new controller id reveals it; a title without a controller is
        // recognised by its name.
        const auto controller = ctrl() ? ctrl()->id() : 0;
        int n = 0;
        // The limit of 40 frames keeps a fade that never completes from hanging the test; the
        // caller's check of the count then fails.
        while (world->scene_name() == from && (!ctrl() || ctrl()->id() == controller) && n < 40) {
            frame();
            ++n;
        }
        return n;
    }
};

TEST_F(Buttons, FadeInOver34FramesDrawnOverThePanelAtTheirScale) {
    enter("r_penguin");
    game_over(RunEnd{1, 0, 0});
    until_arrived();
    // The fade-in counts from the panel's arrival. Frame 33 gives 0.99 and frame 34 would give
    // 1.02, which is held at 1.
    for (int k = 1; k <= 34; ++k) {
        frame();
        EXPECT_NEAR(retry()->image_alpha, std::min(0.03 * k, 1.0), 1e-9) << k;
        EXPECT_NEAR(main_button()->image_alpha, std::min(0.03 * k, 1.0), 1e-9) << k;
    }
    EXPECT_DOUBLE_EQ(retry()->image_alpha, 1);
    const auto drawn = canvas.named("s_retry");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_DOUBLE_EQ(drawn[0].x, retry()->x);
    EXPECT_DOUBLE_EQ(drawn[0].y, retry()->y);
    EXPECT_DOUBLE_EQ(drawn[0].xscale, 0.95);
    EXPECT_DOUBLE_EQ(drawn[0].alpha, 1);
    // A higher index means a later drawing call, so the button lies on top of the panel.
    EXPECT_GT(canvas.index_of("s_main"), canvas.index_of("s_gameover"));
}

TEST_F(Buttons, APressEnlargesAReleaseElsewhereOnlyRestoresTheScale) {
    ready("r_ostrich");
    press_on(*retry());
    frame();
    EXPECT_DOUBLE_EQ(retry()->image_xscale, 1.05);
    EXPECT_DOUBLE_EQ(main_button()->image_xscale, 0.95);
    EXPECT_FALSE(played(9)) << "buttons act on the release";
    release_elsewhere();
    frame();
    EXPECT_DOUBLE_EQ(retry()->image_xscale, 0.95);
    EXPECT_DOUBLE_EQ(retry()->image_yscale, 0.95);
    EXPECT_FALSE(played(9));
    EXPECT_FALSE(world->exists<game::o_transition_out>());
    // A press that began elsewhere and ends on the button does nothing either.
    input(engine::InputEvent::Kind::Press, 2, 2);
    frame();
    release_on(*retry());
    frame();
    EXPECT_FALSE(world->exists<game::o_transition_out>());
}

// The scene a run ends in, its music track, and the scene a retry must lead to. The last two
// differ in kind: only the r_sea_outside scenes restart somewhere else, in the matching r_sea
// scene.
struct RetryCase {
    const char* scene;
    const char* track;
    const char* to;
};

class Retry : public Buttons, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(Retry, FadesAndStartsTheWorldAgainWithItsMusicPlayingOn) {
    const RetryCase c = GetParam();
    ready(c.scene);
    // The test starts the track itself and confirms that it plays, so the check after the scene
    // change has something to lose.
    audio->play_music(c.track, 1);
    audio->advance(1);
    ASSERT_TRUE(audio->track_playing(c.track));
    tap(*retry());
    EXPECT_TRUE(played(9));
    auto* fade = world->find<game::o_transition_out>();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->type, "retry");
    EXPECT_FALSE(world->exists<game::o_trophy_mask_gameover>());
    // tap() has already run the fade's first frame, in which the button was released. At 0.1 a
    // frame, nine more frames reach full opacity, hence the 9 below.
    EXPECT_NEAR(fade->image_alpha, 0.1, 1e-9);

    // Full black on the fade's 10th frame: the change, and the score back at 0.
    EXPECT_EQ(until_scene_changes(), 9);
    EXPECT_EQ(world->scene_name(), c.to);
    EXPECT_DOUBLE_EQ(game::state(*world).score, 0);
    EXPECT_FALSE(world->exists<game::o_gameover>());
    EXPECT_FALSE(world->exists<game::o_gameover_buttons>());
    EXPECT_TRUE(audio->track_playing(c.track));
    ASSERT_NE(ctrl(), nullptr);
    EXPECT_DOUBLE_EQ(ctrl()->revive_cost, 100);
    // The same fade clears the new scene in 17 frames.
    ASSERT_EQ(world->find<game::o_transition_out>(), fade);
    EXPECT_EQ(fade->fade_out, 0);
    frames(16);
    EXPECT_TRUE(world->exists<game::o_transition_out>());
    frame();
    EXPECT_FALSE(world->exists<game::o_transition_out>());
}

// The scene name becomes the test's name, so each scene may appear only once in this list.
INSTANTIATE_TEST_SUITE_P(
    Worlds, Retry,
    ::testing::Values(RetryCase{"r_penguin", "mu_penguin", "r_penguin"},
                      RetryCase{"r_penguin_iphone", "mu_penguin", "r_penguin_iphone"},
                      RetryCase{"r_ostrich", "mu_ostrich", "r_ostrich"},
                      RetryCase{"r_ostrich_iphone", "mu_ostrich", "r_ostrich_iphone"},
                      RetryCase{"r_kiwi", "mu_kiwi", "r_kiwi"}, RetryCase{"r_kiwi_iphone", "mu_kiwi", "r_kiwi_iphone"},
                      RetryCase{"r_sea", "mu_fish", "r_sea"}, RetryCase{"r_sea_iphone", "mu_fish", "r_sea_iphone"},
                      RetryCase{"r_sea_outside", "mu_fish", "r_sea"},
                      RetryCase{"r_sea_outside_iphone", "mu_fish", "r_sea_iphone"}),
    [](const auto& p) { return std::string(p.param.scene); });

// The scene a run ends in, its music track, and the title scene expected after the fade; an
// _iphone world returns to the _iphone title.
struct MainCase {
    const char* scene;
    const char* track;
    const char* title;
};

class MainMenu : public Buttons, public ::testing::WithParamInterface<MainCase> {};

TEST_P(MainMenu, FadesToTheTitleStoppingTheWorldsMusicWithTheBankFolded) {
    const MainCase c = GetParam();
    ready(c.scene);
    audio->play_music(c.track, 1);
    audio->advance(1);
    tap(*main_button());
    EXPECT_TRUE(played(9));
    ASSERT_NE(world->find<game::o_transition_out>(), nullptr);
    EXPECT_EQ(world->find<game::o_transition_out>()->type, "main");
    EXPECT_FALSE(world->exists<game::o_trophy_mask_gameover>());
    EXPECT_TRUE(audio->track_playing(c.track)) << "the music plays until full black";

    EXPECT_EQ(until_scene_changes(), 9);
    EXPECT_EQ(world->scene_name(), c.title);
    // Unlike a retry, which keeps the track going, the way to the title stops it, and only at the
    // scene change.
    EXPECT_FALSE(audio->track_playing(c.track));
    EXPECT_DOUBLE_EQ(game::state(*world).score, 0);
    const auto* bank = world->find<game::o_main_coin>();
    ASSERT_NE(bank, nullptr);
    EXPECT_DOUBLE_EQ(bank->image_alpha, 1);
    // Checked before any further frame runs, since the strip starts to grow in the very next one.
    EXPECT_DOUBLE_EQ(bank->length, 0);
    EXPECT_DOUBLE_EQ(bank->pos, 162);
    frame();
    EXPECT_NEAR(bank->length, 5.4, 1e-9) << "the strip unfolds again on the title";
}

INSTANTIATE_TEST_SUITE_P(Worlds, MainMenu,
                         ::testing::Values(MainCase{"r_penguin", "mu_penguin", "r_select"},
                                           MainCase{"r_kiwi_iphone", "mu_kiwi", "r_select_iphone"},
                                           MainCase{"r_sea_outside", "mu_fish", "r_select"}),
                         [](const auto& p) { return std::string(p.param.scene); });

TEST_F(Buttons, APressDuringAFadeIsIgnored) {
    ready("r_kiwi");
    // The fade is started directly, not through a button, so neither button has been used when the
    // presses begin.
    game::create_transition(*world, "main");
    frame();
    // The loop runs two frames per button, five in all with the one above. That stays short of
    // full black on the 10th, so the scene and these pointers last through the loop.
    const std::vector<const engine::Entity*> buttons{retry(), main_button()};
    for (const engine::Entity* b : buttons) {
        press_on(*b);
        frame();
        // The scale stays at its resting value, so the press itself is refused, not just the
        // release.
        EXPECT_DOUBLE_EQ(b->image_xscale, 0.95);
        release_on(*b);
        frame();
        EXPECT_FALSE(played(9));
    }
    EXPECT_EQ(world->count<game::o_transition_out>(), 1);
}

TEST_F(Buttons, AReleaseAfterTheBackKeyStartedAFadeDoesNotStartASecond) {
    ready("r_penguin");
    // Here the press is accepted before any fade exists, so the release has to check for a fade
    // again on its own.
    press_on(*retry());
    frame();
    ASSERT_DOUBLE_EQ(retry()->image_xscale, 1.05);
    back();
    frame();
    ASSERT_EQ(world->count<game::o_transition_out>(), 1);
    EXPECT_EQ(world->find<game::o_transition_out>()->type, "main");
    release_on(*retry());
    frame();
    EXPECT_FALSE(played(9));
    EXPECT_EQ(world->count<game::o_transition_out>(), 1);
    EXPECT_EQ(world->find<game::o_transition_out>()->type, "main");
    // The refused release still ends the press: the button shrinks back although it does nothing
    // else.
    EXPECT_DOUBLE_EQ(retry()->image_xscale, 0.95);
    until_scene_changes();
    // Reaching the title, not r_penguin again, shows that the back key's fade kept its
    // destination.
    EXPECT_EQ(world->scene_name(), "r_select");
}

}  // namespace
