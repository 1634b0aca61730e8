// The title scene: its start (caption, zoom, music), the buttons' entrances and
// taps, the sound switch, the play button and its curtain into the loading
// scene, and the back key with the overlays it closes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/loading/o_loading_character.h"
#include "game/menus/o_main_story.h"
#include "game/menus/o_main_trophies.h"
#include "game/menus/o_transition_out_effect.h"
#include "game/menus/o_unlock.h"
#include "game/shared/launch.h"
#include "game/shared/o_main_facebook.h"
#include "game/shared/o_main_twitter.h"
#include "game/shared/sc_sound.h"
#include "game/tutorial/o_tutorial.h"
#include "tests/menus/title_fixture.h"
#include "tests/menus/trophies_fixture.h"

namespace {

using testing_support::TitleFixture;

TEST_F(TitleFixture, StartsWithTheCaptionTheScreenAwakeAndTheTitleZoomingInOneClockwiseTurn) {
    open();
    EXPECT_EQ(platform.caption_, "Zandoo");
    EXPECT_FALSE(platform.power_saving);
    const game::o_selector_title& t = *title();
    for (int f = 1; f <= 31; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        frame();
        if (f < 30) {
            EXPECT_NEAR(t.image_xscale, f / 30.0, 1e-9);
            EXPECT_NEAR(t.image_angle, -12.0 * f, 1e-9);
        } else {
            EXPECT_EQ(t.image_xscale, 1);
            EXPECT_EQ(t.image_yscale, 1);
            EXPECT_EQ(t.image_angle, 0);
        }
    }
}

}  // namespace

namespace {

using testing_support::TitleFixture;
using Kind = engine::InputEvent::Kind;

// --- entrances ---

struct Entrance {
    const char* type;
    bool from_right;  // comes in from beyond the right edge (else the left)
};

TEST_F(TitleFixture, EveryButtonComesInFromBeyondItsEdgeInThirtyFrames) {
    open();
    const double width = world->scene_width();
    struct Seen {
        const game::o_parent_tween* button;
        double start_x;
    };
    std::vector<Seen> sliding;
    for (const Entrance& e : std::vector<Entrance>{{"o_main_sound", true},
                                                   {"o_main_story", false},
                                                   {"o_main_trophies", true},
                                                   {"o_more", true}}) {
        SCOPED_TRACE(e.type);
        const auto* b = static_cast<const game::o_parent_tween*>(world->find_by_name(e.type));
        ASSERT_NE(b, nullptr);
        EXPECT_DOUBLE_EQ(b->x, e.from_right ? width + 100 : -100);
        EXPECT_DOUBLE_EQ(b->distance, std::abs(b->x - b->start_x));
        sliding.push_back({b, b->x});
    }
    ASSERT_NE(arrow(false), nullptr);
    EXPECT_DOUBLE_EQ(arrow(false)->x, -100);
    EXPECT_DOUBLE_EQ(arrow(true)->x, width + 100);
    EXPECT_DOUBLE_EQ(play()->y, world->scene_height() + 200);
    EXPECT_DOUBLE_EQ(play()->distance, play()->y - play()->start_y);

    for (int f = 1; f <= 30; ++f) {
        frame();
        SCOPED_TRACE("frame " + std::to_string(f));
        for (const Seen& s : sliding) {
            const double expected =
                f < 30 ? s.start_x + (s.button->start_x - s.start_x) * f / 30.0 : s.button->start_x;
            EXPECT_NEAR(s.button->x, expected, 1e-9);
            EXPECT_EQ(s.button->x == s.button->start_x, f == 30) << "at rest in the 30th frame, not before";
        }
        EXPECT_EQ(play()->y == play()->start_y, f == 30);
        // The text starts to fade in with the frame the button comes to rest.
        EXPECT_NEAR(play()->alpha, f < 30 ? 0 : 0.1, 1e-9) << "the text waits for the button to rest";
    }
    // The text in 10 frames, and the bank's count with it (a frame behind: the
    // bank display, made long before, copies it before the button steps).
    for (int f = 2; f <= 11; ++f) {
        const double before = play()->alpha;
        frame();
        EXPECT_NEAR(play()->alpha, f < 10 ? f / 10.0 : 1, 1e-9) << f;
        EXPECT_DOUBLE_EQ(bank()->alpha, before);
    }
    // The social page and share buttons rest where they are placed from the first frame.
    for (const char* type : {"o_main_facebook", "o_main_twitter"}) {
        const auto* b = static_cast<const game::o_parent_tween*>(world->find_by_name(type));
        ASSERT_NE(b, nullptr) << type;
        EXPECT_DOUBLE_EQ(b->distance, 0) << type;
    }
}

// --- the press rule ---

TEST_F(TitleFixture, APressDuringTheFadeFromTheLogoOrAnEntranceDoesNothing) {
    open(/*through_logo=*/true);
    ASSERT_TRUE(world->exists<game::o_transition_out>()) << "the fade from the logo is still clearing";
    const game::o_main_story* story = world->find<game::o_main_story>();
    // Every frame until the buttons rest: a press on the story button never enlarges it.
    while (story->x != story->start_x) {
        input(Kind::Press, on(*story));
        frame();
        EXPECT_DOUBLE_EQ(story->image_xscale, 1) << "frame " << world->frame();
        input(Kind::Release, nowhere());
        frame();
    }
    EXPECT_FALSE(world->exists<game::o_transition_out>()) << "the fade ends before the entrances";
    tap(*story);
    EXPECT_TRUE(played(game::kSoundClick)) << "at rest, after the fade, the tap clicks";
}

// A press on a button at rest under each of the title's overlays and a fade.
struct Cover {
    const char* name;
    void (*make)(engine::World&);
};

class UnderOverlays : public TitleFixture, public ::testing::WithParamInterface<Cover> {};

TEST_P(UnderOverlays, AButtonAtRestTakesNoPress) {
    open_at_rest();
    GetParam().make(*world);
    frame();
    for (const char* type : {"o_main_sound", "o_main_story", "o_main_trophies", "o_main_facebook", "o_main_play"}) {
        SCOPED_TRACE(type);
        engine::Entity* b = world->find_by_name(type);
        ASSERT_NE(b, nullptr);
        input(Kind::Press, on(*b));
        frame();
        EXPECT_DOUBLE_EQ(b->image_xscale, 1);
        input(Kind::Release, on(*b));
        frame();
        EXPECT_TRUE(sounds.empty());
        EXPECT_TRUE(platform.urls.empty());
    }
    EXPECT_EQ(g().sound, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Title, UnderOverlays,
    ::testing::Values(
        // The fade into the title, clearing (it takes 17 frames: longer than the presses).
        Cover{"fade",
              [](engine::World& w) {
                  game::o_transition_out& fade = game::create_transition(w, "main");
                  fade.fade_out = 0;
                  fade.image_alpha = 1;
              }},
        Cover{"play_curtain", [](engine::World& w) { w.create<game::o_transition_out_effect>(w.scene_width(), 0); }},
        Cover{"unlock_dialog", [](engine::World& w) { w.create<game::o_unlock>(512, 384); }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TitleFixture, APressReleasedElsewhereOnlyShrinksTheButtonBack) {
    open_at_rest();
    game::o_main_sound& s = *sound_button();
    input(Kind::Press, on(s));
    frame();
    EXPECT_NEAR(s.image_xscale, 1.1, 1e-12);
    EXPECT_NEAR(s.image_yscale, 1.1, 1e-12);
    input(Kind::Release, nowhere());
    frame();
    EXPECT_DOUBLE_EQ(s.image_xscale, 1);
    EXPECT_DOUBLE_EQ(s.image_yscale, 1);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(g().sound, 1) << "no toggle";
    // The mirrored arrow keeps its mirror through a press.
    game::o_main_arrow& right = *arrow(true);
    input(Kind::Press, on(right));
    frame();
    EXPECT_NEAR(right.image_xscale, -1.1, 1e-12);
    input(Kind::Release, nowhere());
    frame();
    EXPECT_DOUBLE_EQ(right.image_xscale, -1);
    EXPECT_EQ(creature()->character, 0);
}

// --- the sound switch ---

// Gains the frame's music operations set on the title track.
std::vector<std::string> ops(const std::vector<engine::MusicOp>& music) {
    std::vector<std::string> out;
    for (const auto& m : music) {
        std::string s = m.op;
        if (m.op == "gain") {
            s += " ";
            s += std::to_string(static_cast<int>(std::lround(m.to * 10)));
            s += "/10 ";
            s += std::to_string(static_cast<int>(m.ms));
        }
        out.push_back(s);
    }
    return out;
}

// Each tap of the sound button, from a title entered with the sound on or off.
struct Toggled {
    bool clicks;
    std::vector<std::string> music;  // the frame's operations on the title music
    int frame;                       // the button's frame after it: 0 on, 1 off
};
struct Toggles {
    const char* name;
    int sound_before;  // the sound switch as the title was entered
    std::vector<std::string> music_at_start;
    std::vector<Toggled> taps;
};

class TitleSoundButton : public TitleFixture, public ::testing::WithParamInterface<Toggles> {};

TEST_P(TitleSoundButton, TogglesTheSoundAndSilencesTheMusicWithoutEverStoppingIt) {
    const Toggles& t = GetParam();
    open(false, {1024, 768}, t.sound_before);
    frame();
    EXPECT_EQ(ops(music), t.music_at_start);
    EXPECT_EQ(sound_button()->frame(), t.sound_before == 1 ? 0 : 1);
    frames(40);
    for (std::size_t i = 0; i < t.taps.size(); ++i) {
        SCOPED_TRACE("tap " + std::to_string(i + 1));
        const Toggled& want = t.taps[i];
        tap(*sound_button());
        EXPECT_EQ(played(game::kSoundClick), want.clicks);
        EXPECT_EQ(ops(music), want.music);
        EXPECT_EQ(sound_button()->frame(), want.frame);
        EXPECT_EQ(g().sound, want.frame == 0 ? 1 : -1);
        if (title()->music != -1) {
            EXPECT_TRUE(audio->is_playing(title()->music)) << "silenced, never stopped";
        }
        frames(40);  // past the ramp
    }
    EXPECT_NEAR(audio->gain(title()->music), t.taps.back().frame == 0 ? 0.6 : 0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Title, TitleSoundButton,
    ::testing::Values(
        // Off clicks (the switch is still on), on is silent; the music plays on at gain 0.
        Toggles{"entered_with_sound_on",
                1,
                {"play", "gain 0/10 0", "gain 6/10 300"},
                {{true, {"gain 0/10 500"}, 1}, {false, {"gain 6/10 500"}, 0}, {true, {"gain 0/10 500"}, 1}}},
        // No music until the sound comes on: then it starts from its beginning,
        // once; later taps only ramp it.
        Toggles{"entered_with_sound_off",
                -1,
                {},
                {{false, {"play", "gain 0/10 0", "gain 6/10 500"}, 0},
                 {true, {"gain 0/10 500"}, 1},
                 {false, {"gain 6/10 500"}, 0}}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace

namespace {
using testing_support::TitleFixture;
using testing_support::TrophiesFixture;
using Kind = engine::InputEvent::Kind;

// --- play: the curtain and the way into the run ---

struct Launch {
    int creature;
    bool wide;
    const char* flying;   // handed to the loading scene
    const char* scene;    // the world the loading scene opens onto
    const char* loading;  // where the curtain goes
    const char* music;    // the world's, started only by the loading scene's tap
};

class PlayCurtain : public TitleFixture, public ::testing::WithParamInterface<Launch> {};

TEST_P(PlayCurtain, SweepsInTwentyFramesAndHandsTheCreatureToTheLoadingScene) {
    const Launch& l = GetParam();
    save.write("ZND.ini", "[progress]\nunlocked1=1\nunlocked2=1\nunlocked3=1\ncoins=40\n");
    open_at_rest(l.wide ? engine::Size{1365, 768} : engine::Size{1024, 768});
    for (int i = 0; i < l.creature; ++i) tap(*arrow(true));
    frames(20);  // the creature grown in again
    ASSERT_EQ(creature()->character, l.creature);
    const double width = world->scene_width();
    g().tutorial = 0;  // as start-up leaves it; the title entered with --scene counts it as shown

    tap(*play());
    ASSERT_TRUE(played(game::kSoundClick));
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].track, "mu_main");
    EXPECT_EQ(music[0].op, "stop");
    const auto* curtain = world->find<game::o_transition_out_effect>();
    ASSERT_NE(curtain, nullptr);
    EXPECT_EQ(curtain->sprite->name, l.flying);
    // Created at the right edge and moved in the frame of the tap.
    EXPECT_NEAR(curtain->x, width - width / 20, 1e-9);
    const auto rects = canvas.shapes("rect");
    ASSERT_FALSE(rects.empty());
    EXPECT_NEAR(rects.back().x, curtain->x, 1e-9);
    EXPECT_EQ(rects.back().color, engine::kBlack);

    // 19 more frames; the last closes it over the whole title.
    for (int f = 2; f < 20; ++f) {
        frame();
        ASSERT_EQ(world->scene_name(), scene) << "frame " << f;
        EXPECT_NEAR(curtain->x, width - width * f / 20, 1e-9);
    }
    // The carousel's frame as the curtain closes, before this frame's animation.
    const int shown = creature()->frame();
    frame();
    EXPECT_EQ(world->scene_name(), l.loading);
    EXPECT_EQ(g().character->name, std::string(l.flying));
    EXPECT_EQ(g().subimage, shown);
    // The loading scene's creature is the chosen one, bound for its world.
    const auto* loading = world->find<game::o_loading_character>();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->sprite, g().character);
    EXPECT_EQ(game::world_scene_for(*world, loading->creature()), l.scene);
    // The loading scene's tutorial is up, counting itself as shown; its tap
    // starts the world's music: the curtain starts none.
    EXPECT_TRUE(world->exists<game::o_tutorial>());
    EXPECT_EQ(g().tutorial, 1);
    EXPECT_TRUE(music.empty());
    EXPECT_FALSE(audio->track_playing(l.music));
    // The bank display stays hidden through the loading scene.
    EXPECT_DOUBLE_EQ(bank()->image_alpha, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Title, PlayCurtain,
    ::testing::Values(Launch{0, false, "s_penguin_fly", "r_penguin", "r_loading", "mu_penguin"},
                      Launch{1, false, "s_ostrich_fly", "r_ostrich", "r_loading", "mu_ostrich"},
                      Launch{2, true, "s_kiwi_fly", "r_kiwi_iphone", "r_loading_169", "mu_kiwi"},
                      Launch{3, false, "s_fish_run", "r_sea", "r_loading", "mu_fish"},
                      Launch{3, true, "s_fish_run", "r_sea_iphone", "r_loading_169", "mu_fish"}),
    [](const auto& p) { return std::string(p.param.scene); });

TEST_F(TrophiesFixture, TheTrophiesButtonClicksAndOpensTheTrophiesScreen) {
    open_title();
    ASSERT_EQ(world->find_by_name("o_trophies"), nullptr);
    tap(*world->find_by_name("o_main_trophies"));
    EXPECT_EQ(sounds, std::vector<int>{game::kSoundClick});
    EXPECT_NE(world->find_by_name("o_trophies"), nullptr);
    EXPECT_NE(world->find_by_name("o_story_exit"), nullptr);
}

// --- the back key ---

TEST_F(TitleFixture, BackKeyOnTheBareTitleQuitsAndTheBankReachesTheFile) {
    save.write("ZND.ini", "[progress]\ncoins=10\n");
    open_at_rest();
    g().coins = 12;  // as a run left with the back key would leave it, unsaved
    back();
    EXPECT_TRUE(world->quit_requested());
    hooks.on_program_end(*world);
    EXPECT_EQ(save.read("ZND.ini"), "[progress]\ncoins=12\n");
}

TEST_F(TitleFixture, BackKeyClosesAnOpenOrOpeningMorePanelAndOnlyThenQuits) {
    for (const int open_frames : {3, 20}) {  // still unrolling; fully open
        SCOPED_TRACE(open_frames);
        open_at_rest();
        input(Kind::Press, on(*more()));
        frame();
        input(Kind::Release, on(*more()));
        frames(open_frames);
        ASSERT_EQ(more()->show_panel, 1);
        back();
        EXPECT_EQ(sounds, std::vector<int>{game::kSoundClick}) << "one click";
        EXPECT_EQ(more()->show_panel, -1);
        EXPECT_FALSE(world->quit_requested());
        frames(20);  // rolled in
        back();
        EXPECT_TRUE(world->quit_requested());
        EXPECT_TRUE(sounds.empty());
    }
}

TEST_F(TitleFixture, BackKeyWithTheUnlockDialogUpClosesItWithOneClickAndStays) {
    open_at_rest();
    tap(*arrow(true));  // the ostrich, locked
    frames(20);
    tap(*play());
    ASSERT_TRUE(world->exists<game::o_unlock>());
    back();
    EXPECT_EQ(sounds, std::vector<int>{game::kSoundClick});
    EXPECT_FALSE(world->exists<game::o_unlock>());
    EXPECT_FALSE(world->exists<game::o_button_unlock>());
    EXPECT_FALSE(world->quit_requested());
}

}  // namespace
