// The loading scene: the creature's glide to the run's start and its switch to
// the run image, the layers sliding in, the world's images made resident at
// their frames, the tutorial told at frame 179, and the launch: the opening
// growing over 60 frames, the iris mask kept and released, and the world scene
// with the bank display set to slide in.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game/built_in_player.h"
#include "game/menus/o_main_coin.h"
#include "game/run/world_table.h"
#include "game/scenes.h"
#include "game/shared/o_text.h"
#include "game/shared/sc_sound.h"
#include "tests/loading/loading_fixture.h"

namespace {

using engine::InputEvent;
using game::o_loading_character;
using loading_test::LoadingFixture;

constexpr const char* kCreatureNames[] = {"penguin", "ostrich", "kiwi", "fish"};

// The test art (RunArt): every creature sprite is 80 by 60, anchored at the
// middle of its bottom edge, in 4 frames.
constexpr double kCreatureH = 60;
constexpr int kCreatureFrames = 4;

struct Trip {
    int creature;
    bool wide;
    const char* image;  // the global `character` handed over
    const char* run;    // the run image it ends with
    double ground;      // the world's ground line
    const char* world;  // the scene it opens onto
    const char* music;
};

std::string trip_name(const Trip& t) {
    return std::string(kCreatureNames[t.creature]) + (t.wide ? "_wide" : "_standard");
}

const Trip kPenguin{0, false, "s_penguin_fly", "s_penguin_run", 644, "r_penguin", "mu_penguin"};
const Trip kOstrich{1, false, "s_ostrich_fly", "s_ostrich_run", 644, "r_ostrich", "mu_ostrich"};
const Trip kKiwi{2, false, "s_kiwi_fly", "s_kiwi_run", 640, "r_kiwi", "mu_kiwi"};
const Trip kFish{3, false, "s_fish_run", "s_fish_run", 610, "r_sea", "mu_fish"};
const Trip kPenguinWide{0, true, "s_penguin_fly", "s_penguin_run", 644, "r_penguin_iphone", "mu_penguin"};
const Trip kOstrichWide{1, true, "s_ostrich_fly", "s_ostrich_run", 644, "r_ostrich_iphone", "mu_ostrich"};
const Trip kKiwiWide{2, true, "s_kiwi_fly", "s_kiwi_run", 640, "r_kiwi_iphone", "mu_kiwi"};
const Trip kFishWide{3, true, "s_fish_run", "s_fish_run", 610, "r_sea_iphone", "mu_fish"};

class Loading : public LoadingFixture {
protected:
    // The last drawing of the creature in the last frame.
    testing_support::DrawLog::Op creature_drawn() const {
        testing_support::DrawLog::Op found;
        found.name = "(none)";
        for (const auto& o : canvas.log.ops)
            if (o.what == "sprite" && o.name == who()->sprite->name) found = o;
        return found;
    }
};

// --- the glide and the switch to the run image ---

class Glide : public Loading, public ::testing::WithParamInterface<Trip> {};

TEST_P(Glide, ReachesTheRunsStartInThirtyFramesDrawnCentredThenStandsOnTheGroundLine) {
    const Trip& t = GetParam();
    ASSERT_NO_FATAL_FAILURE(through_title(t.creature, t.wide));
    o_loading_character& c = *who();
    const bool bird = std::string(t.image) != t.run;
    // Handed over by the curtain: the creature's image and the carousel's frame.
    EXPECT_EQ(c.sprite->name, t.image);
    EXPECT_EQ(c.sprite, g().character);
    EXPECT_DOUBLE_EQ(c.image_index, g().subimage);
    EXPECT_DOUBLE_EQ(c.x, 512);
    EXPECT_DOUBLE_EQ(c.y, 480);
    EXPECT_DOUBLE_EQ(c.origin_x, c.sprite->origin_x);
    EXPECT_DOUBLE_EQ(c.origin_y, c.sprite->origin_y);
    EXPECT_DOUBLE_EQ(c.start_x, 216);
    const double start_y = bird ? t.ground - kCreatureH / 2 : t.ground;
    EXPECT_DOUBLE_EQ(c.start_y, start_y);

    const double subimage = g().subimage;
    for (int f = 1; f <= 40; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        frame();
        EXPECT_NEAR(c.image_index, std::fmod(subimage + f / 3.0, kCreatureFrames), 1e-9);
        const auto drawn = creature_drawn();
        ASSERT_EQ(drawn.name, c.sprite->name);
        EXPECT_DOUBLE_EQ(drawn.angle, 0);
        if (f < 30) {
            EXPECT_NEAR(c.x, 512 - f * (512.0 - 216) / 30, 1e-9);
            EXPECT_NEAR(c.y, 480 + f * (start_y - 480) / 30, 1e-9);
            EXPECT_EQ(c.sprite->name, t.image);
            EXPECT_EQ(c.centred, 1);
        } else {
            // Exactly there, and switched in the frame of arrival.
            EXPECT_EQ(c.x, 216);
            EXPECT_EQ(c.y, bird ? t.ground : 610);
            EXPECT_EQ(c.sprite->name, t.run);
            EXPECT_EQ(c.centred, bird ? 0 : 1);
        }
        // Centred, the frame's middle is on the position: the anchor sits half
        // the frame's height below it. A bird with its run image stands on its
        // own anchor, on the ground line.
        const bool centred = f < 30 || !bird;
        EXPECT_NEAR(drawn.x, c.x, 1e-9);
        EXPECT_NEAR(drawn.y, centred ? c.y + kCreatureH / 2 : c.y, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Creatures, Glide, ::testing::Values(kPenguin, kOstrich, kKiwi, kFish, kKiwiWide, kFishWide),
                         [](const auto& p) { return trip_name(p.param); });

// --- the layers ---

class Layers : public Loading, public ::testing::WithParamInterface<bool> {};

TEST_P(Layers, SlideInFromBothSidesInThirtyFramesAndAreNotDrawnBeforeTheLaunch) {
    const bool wide = GetParam();
    boot(loading_test::display_for(wide), wide ? "r_loading_169" : "r_loading");
    while (!who()) frame();
    scene_frame = 0;
    const double w = width();
    EXPECT_EQ(w, wide ? 1365 : 1024);
    EXPECT_DOUBLE_EQ(who()->bck_x, w);
    EXPECT_DOUBLE_EQ(who()->bck_x2, -w);
    for (int f = 1; f <= 35; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        frame();
        if (f < 30) {
            EXPECT_NEAR(who()->bck_x, w - f * w / 30, 1e-9);
            EXPECT_NEAR(who()->bck_x2, -w + f * w / 30, 1e-9);
        } else {
            EXPECT_EQ(who()->bck_x, 0);
            EXPECT_EQ(who()->bck_x2, 0);
        }
        for (const std::string& call : canvas.calls) {
            EXPECT_EQ(call.rfind("part:", 0), std::string::npos) << call;
            EXPECT_NE(call, "surface");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, Layers, ::testing::Bool(),
                         [](const auto& p) { return p.param ? std::string("wide") : std::string("standard"); });

// --- making the world resident ---

class WarmUp : public Loading, public ::testing::WithParamInterface<Trip> {};

TEST_P(WarmUp, LayersAtFramesFiveFiftyFiveAndOneHundredFiveTheRestOneAFrameBeforeTheTap) {
    const Trip& t = GetParam();
    ASSERT_NO_FATAL_FAILURE(through_title(t.creature, t.wide));
    // The image it shows from its first frame, at its creation.
    ASSERT_FALSE(canvas.warmed.empty());
    EXPECT_EQ(canvas.warmed.back().name, t.image);
    canvas.warmed.clear();
    to_frame(178);

    const game::WorldRow& row = *game::world_row(*world, t.world);
    EXPECT_EQ(canvas.warmed_in(5), (std::vector<std::string>{row.background, "s_coin"}));
    EXPECT_EQ(canvas.warmed_in(55), std::vector<std::string>{row.background2});
    EXPECT_EQ(canvas.warmed_in(105), std::vector<std::string>{row.background3});
    // Everything the world's controller makes resident at the world's start,
    // each in a frame of its own after the layers.
    std::set<std::string> world_images{row.object_sprite, row.background, row.background2, row.background3,
                                       row.char_run, row.char_slide, row.char_fly, row.char_hit};
    for (const char* name : game::kRunImages) world_images.insert(name);
    std::set<std::string> warmed;
    std::set<int> rest_frames;
    for (const auto& w : canvas.warmed) {
        warmed.insert(w.name);
        if (w.frame == 5 || w.frame == 55 || w.frame == 105) continue;
        EXPECT_GT(w.frame, 105) << w.name;
        EXPECT_TRUE(rest_frames.insert(w.frame).second) << "two images in frame " << w.frame;
    }
    for (const std::string& name : world_images) EXPECT_TRUE(warmed.count(name)) << name << " never made resident";
    // Nothing more once everything is resident.
    canvas.warmed.clear();
    frames(100);
    EXPECT_TRUE(canvas.warmed.empty());
}

INSTANTIATE_TEST_SUITE_P(Creatures, WarmUp, ::testing::Values(kPenguin, kOstrich, kKiwiWide, kFish),
                         [](const auto& p) { return trip_name(p.param); });

// --- ready at frame 179 ---

TEST_F(Loading, OpensTheTutorialAtCreationAndTellsItAtFrame179ATapBeforeChangesNothing) {
    boot({1024, 768}, "r_loading");
    while (!who()) frame();
    scene_frame = 0;
    EXPECT_EQ(loading_test::StandInTutorial::opened, 1);
    auto* panel = world->find<loading_test::StandInTutorial>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->reference, who());
    for (const int at : {1, 60, 177}) {  // each tap takes this frame and the next
        tap_in_frame(at);
        EXPECT_EQ(who()->spawn, 0) << "tap in frame " << at;
        EXPECT_TRUE(music.empty());
    }
    to_frame(178);
    EXPECT_FALSE(who()->ready());
    EXPECT_EQ(panel->loaded, 0);
    EXPECT_TRUE(who()->launchable());
    // A tap in the frame of the timer counts: the timers run before the touches.
    input(InputEvent::Kind::Press, {500, 300});
    frame();
    EXPECT_EQ(scene_frame, 179);
    EXPECT_TRUE(who()->ready());
    EXPECT_EQ(who()->spawn, 1);
    EXPECT_FALSE(who()->launchable());
    EXPECT_FALSE(world->exists<game::o_tutorial_parent>());
    EXPECT_EQ(loading_test::StandInTutorial::opened, 1);
}

// --- the launch ---

struct MusicCase {
    const char* name;
    int sound;
    bool fades_in;
};

class LaunchMusic : public Loading, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(LaunchMusic, TheTapStopsEverySoundAndStartsTheWorldsTrackFadingInOnlyWithTheSoundOn) {
    const MusicCase& m = GetParam();
    ASSERT_NO_FATAL_FAILURE(through_title(game::kKiwi, false, m.sound));
    world->audio().play_sound(game::kSoundClick, 0);  // still playing when the tap comes
    tap_in_frame(200);
    ASSERT_EQ(tap_music.size(), m.fades_in ? 4u : 3u);
    EXPECT_EQ(tap_music[0].op, "stop_all");
    EXPECT_EQ(tap_music[1].op, "play");
    EXPECT_EQ(tap_music[1].track, "mu_kiwi");
    EXPECT_EQ(tap_music[2].op, "gain");
    EXPECT_DOUBLE_EQ(tap_music[2].to, 0);
    EXPECT_DOUBLE_EQ(tap_music[2].ms, 0);
    if (m.fades_in) {
        EXPECT_EQ(tap_music[3].op, "gain");
        EXPECT_DOUBLE_EQ(tap_music[3].to, game::kMusicGain);
        EXPECT_DOUBLE_EQ(tap_music[3].ms, game::kWorldFadeInMs);
    }
    EXPECT_TRUE(audio->track_playing("mu_kiwi"));
}

INSTANTIATE_TEST_SUITE_P(Sound, LaunchMusic,
                         ::testing::Values(MusicCase{"on", 1, true}, MusicCase{"off", -1, false}),
                         [](const auto& p) { return std::string(p.param.name); });

class Launch : public Loading, public ::testing::WithParamInterface<Trip> {};

TEST_P(Launch, OpensOverSixtyFramesAndStartsTheWorldWithTheBankDisplaySetToSlideIn) {
    const Trip& t = GetParam();
    ASSERT_NO_FATAL_FAILURE(through_title(t.creature, t.wide));
    const double w = width();
    ASSERT_EQ(w, t.wide ? 1365 : 1024);
    EXPECT_DOUBLE_EQ(who()->range, 0);
    const int mask = who()->mask;
    ASSERT_NE(mask, 0);
    EXPECT_EQ(canvas.live, std::vector<engine::SurfaceId>{static_cast<engine::SurfaceId>(mask)});
    const int created = canvas.created;

    tap_in_frame(190);
    // Pressed in frame 190, the opening grows from that frame on; 191 ran too.
    EXPECT_EQ(who()->spawn, 1);
    EXPECT_NEAR(who()->range, 2 * w / 59, 1e-9);
    for (int f = 2; f < 60; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f) + " after the tap");
        if (f == 45) game::sc_text(*world, "Hey", engine::kWhite, engine::kBlack);  // a floating word
        frame();
        ASSERT_EQ(world->scene_name(), t.wide ? "r_loading_169" : "r_loading");
        EXPECT_NEAR(who()->range, (f + 1) * w / 59, 1e-9);
    }
    EXPECT_NE(canvas.index_of("text:Hey"), -1);
    // The 60th frame after the tap ends the launch and starts the world.
    frame();
    EXPECT_EQ(world->scene_name(), t.world);
    EXPECT_EQ(canvas.index_of("text:Hey"), -1) << "the floating words go at the launch's end";
    EXPECT_EQ(canvas.freed, std::vector<engine::SurfaceId>{static_cast<engine::SurfaceId>(mask)});
    EXPECT_TRUE(canvas.live.empty()) << "the mask is released, and not made again in the last frame";
    EXPECT_EQ(canvas.created, created);
    const auto* bank = world->find<game::o_main_coin>();
    ASSERT_NE(bank, nullptr);
    EXPECT_DOUBLE_EQ(bank->image_alpha, 1);
    EXPECT_DOUBLE_EQ(bank->x, -world->sprite("s_main_coin").width / 2.0);
    EXPECT_DOUBLE_EQ(bank->length, 0);
    EXPECT_DOUBLE_EQ(bank->pos, 162);
    EXPECT_TRUE(audio->track_playing(t.music));
}

INSTANTIATE_TEST_SUITE_P(Trips, Launch,
                         ::testing::Values(kPenguin, kOstrich, kKiwi, kFish, kPenguinWide, kOstrichWide, kKiwiWide,
                                           kFishWide),
                         [](const auto& p) { return trip_name(p.param); });

TEST_F(Loading, ASecondTapChangesNothingAndTheWorldStillStartsSixtyFramesAfterTheFirst) {
    ASSERT_NO_FATAL_FAILURE(through_title(game::kOstrich, false));
    tap_in_frame(179);
    tap_in_frame(185);
    EXPECT_TRUE(tap_music.empty());
    EXPECT_NEAR(who()->range, 8 * 1024.0 / 59, 1e-9);
    to_frame(238);
    ASSERT_EQ(world->scene_name(), "r_loading");
    frame();  // 179 + 60
    EXPECT_EQ(world->scene_name(), "r_ostrich");
}

// What the world pass draws once launched, back to front.
class LaunchDrawing : public Loading, public ::testing::WithParamInterface<Trip> {};

TEST_P(LaunchDrawing, LayersThenTheMaskWithTheOpeningCutOutThenTheCreature) {
    const Trip& t = GetParam();
    ASSERT_NO_FATAL_FAILURE(through_title(t.creature, t.wide));
    tap_in_frame(180);
    frames(8);
    const o_loading_character& c = *who();
    const double w = width();
    const game::WorldRow& row = *game::world_row(*world, t.world);
    const std::vector<std::string> order{"part:" + std::string(row.background3), "part:" + std::string(row.background2),
                                         "part:" + std::string(row.background), "target", "clear", "disc", "reset",
                                         "surface", "sprite:" + std::string(t.run)};
    std::vector<std::string> got;
    for (const std::string& call : canvas.calls)
        if (call.rfind("text:", 0) != 0) got.push_back(call);
    EXPECT_EQ(got, order);

    struct Layer {
        const char* image;
        double x, y, h;
    };
    for (const Layer& l : {Layer{row.background3, 0, row.bck_y3, 575}, Layer{row.background2, 0, row.bck_y2, 628},
                           Layer{row.background, 0, row.bck_y, 180}}) {
        SCOPED_TRACE(l.image);
        const auto parts = canvas.log.of(l.image);
        ASSERT_EQ(parts.size(), 1u);
        EXPECT_DOUBLE_EQ(parts[0].left, 0);
        EXPECT_DOUBLE_EQ(parts[0].top, 0);
        EXPECT_DOUBLE_EQ(parts[0].w, w);  // its left W columns
        EXPECT_DOUBLE_EQ(parts[0].h, l.h);
        EXPECT_DOUBLE_EQ(parts[0].x, l.x);
        EXPECT_DOUBLE_EQ(parts[0].y, l.y);
        EXPECT_EQ(parts[0].blend, engine::Blend::Normal);
    }
    // The mask: opaque black, a white 64-sided disc of the opening's radius
    // taken out of it around the creature, drawn over the whole scene.
    EXPECT_EQ(canvas.target, static_cast<engine::SurfaceId>(c.mask));
    EXPECT_EQ(canvas.cleared_with, engine::kBlack);
    EXPECT_DOUBLE_EQ(canvas.cleared_alpha, 1);
    const auto discs = canvas.log.shapes("disc");
    ASSERT_EQ(discs.size(), 1u);
    EXPECT_DOUBLE_EQ(discs[0].x, 216);
    EXPECT_DOUBLE_EQ(discs[0].y, t.ground);
    EXPECT_DOUBLE_EQ(discs[0].radius, c.range);
    EXPECT_EQ(discs[0].segments, 64);
    EXPECT_EQ(discs[0].blend, engine::Blend::Subtract);
    EXPECT_EQ(discs[0].color, engine::kWhite);
    EXPECT_DOUBLE_EQ(discs[0].alpha, 1);
    EXPECT_EQ(canvas.drawn_surface, static_cast<engine::SurfaceId>(c.mask));
    EXPECT_DOUBLE_EQ(canvas.surface_x, 0);
    EXPECT_DOUBLE_EQ(canvas.surface_y, 0);
    EXPECT_EQ(canvas.surface_blend, engine::Blend::Normal);
    EXPECT_DOUBLE_EQ(canvas.surface_alpha, 1);
}

INSTANTIATE_TEST_SUITE_P(Trips, LaunchDrawing, ::testing::Values(kKiwi, kFishWide),
                         [](const auto& p) { return trip_name(p.param); });

// --- the mask surface lost with the graphics context ---

TEST_F(Loading, ALostMaskIsMadeAgainInTheNextFrameBeforeAndDuringTheLaunch) {
    ASSERT_NO_FATAL_FAILURE(through_title(game::kPenguin, false));
    to_frame(50);
    canvas.lose_surfaces();
    const int first = who()->mask;
    frame();
    EXPECT_NE(who()->mask, first);
    EXPECT_TRUE(canvas.surface_exists(static_cast<engine::SurfaceId>(who()->mask)));
    EXPECT_EQ(canvas.live.size(), 1u);

    tap_in_frame(200);
    frames(10);
    canvas.lose_surfaces();
    const int second = who()->mask;
    frame();
    const auto remade = static_cast<engine::SurfaceId>(who()->mask);
    EXPECT_NE(who()->mask, second);
    EXPECT_TRUE(canvas.surface_exists(remade));
    // Drawn into and shown in the same frame, the opening intact.
    EXPECT_EQ(canvas.target, remade);
    EXPECT_EQ(canvas.drawn_surface, remade);
    EXPECT_EQ(canvas.log.shapes("disc").size(), 1u);
    EXPECT_EQ(canvas.live.size(), 1u) << "one mask at a time";

    to_frame(259);  // 200 + 59, the launch's end in the next frame
    canvas.lose_surfaces();
    const int made = canvas.created;
    frame();
    EXPECT_EQ(world->scene_name(), "r_penguin");
    EXPECT_EQ(canvas.created, made) << "not made again for the frame that hands over to the world";
    EXPECT_TRUE(canvas.live.empty());
}

// --- without the tutorial ---

TEST_F(Loading, WithoutATutorialTheLoadingRunsAndNoTapLaunches) {
    tutorial = false;
    boot({1024, 768}, "r_loading");
    while (!who()) frame();
    scene_frame = 0;
    to_frame(178);
    EXPECT_FALSE(who()->ready());
    frame();
    EXPECT_TRUE(who()->ready());
    EXPECT_TRUE(who()->launchable());
    for (int i = 0; i < 5; ++i) tap_anywhere();
    frames(100);
    EXPECT_EQ(world->scene_name(), "r_loading");
    EXPECT_EQ(who()->spawn, 0);
    EXPECT_TRUE(music.empty());
}

// --- straight in with --scene ---

class DirectLoading : public Loading, public ::testing::WithParamInterface<bool> {};

TEST_P(DirectLoading, StartsAsThePlayCurtainLeavesItWithThePenguin) {
    const bool wide = GetParam();
    const std::string scene = wide ? "r_loading_169" : "r_loading";
    boot(loading_test::display_for(wide), scene);
    while (world->scene_name() != scene) {
        ASSERT_LT(world->frame(), 5);
        frame();
    }
    ASSERT_NE(who(), nullptr);
    EXPECT_EQ(g().character, &world->sprite("s_penguin_fly"));
    EXPECT_EQ(g().subimage, 0);
    EXPECT_EQ(who()->sprite, g().character);
    EXPECT_DOUBLE_EQ(who()->x, 512);
    EXPECT_DOUBLE_EQ(who()->y, 480);
    EXPECT_EQ(game::world_scene_for(*world, who()->creature()), wide ? "r_penguin_iphone" : "r_penguin");
    // The tutorial sets its own flags; the title's textures are let go; the
    // bank display is hidden, its count faded in for the world.
    EXPECT_EQ(g().tutorial, 0);
    EXPECT_EQ(g().tutorial_outside, 0);
    EXPECT_GE(canvas.flushes, 1);
    const auto* bank = world->find<game::o_main_coin>();
    ASSERT_NE(bank, nullptr);
    EXPECT_DOUBLE_EQ(bank->image_alpha, 0);
    EXPECT_DOUBLE_EQ(bank->alpha, 1);
    // And the scene goes on as from the title.
    scene_frame = 0;
    tap_in_frame(179);
    to_frame(238);
    frame();
    EXPECT_EQ(world->scene_name(), wide ? "r_penguin_iphone" : "r_penguin");
    // The other layout's scene is refused on this display.
    EXPECT_NE(game::check_direct_scene(*world, wide ? "r_loading" : "r_loading_169")
                  .find(std::string("use ") + scene),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Layouts, DirectLoading, ::testing::Bool(),
                         [](const auto& p) { return p.param ? std::string("wide") : std::string("standard"); });

// --- the built-in player ---

class PlayerInLoading : public Loading, public ::testing::WithParamInterface<bool> {
protected:
    // One frame with the player's touches; the frames it pressed in.
    void played_frame() {
        std::vector<InputEvent> touches;
        hooks.autoplay(*world, touches);
        for (InputEvent& e : touches) {
            e.out_w = platform.display.w;
            e.out_h = platform.display.h;
            world->give_input(e);
            if (e.kind == InputEvent::Kind::Press) presses.push_back(scene_frame + 1);
        }
        frame();
    }
    std::vector<int> presses;
};

TEST_P(PlayerInLoading, TapsOnceAsSoonAsTheTutorialSaysTapToStart) {
    tutorial = GetParam();
    boot({1024, 768}, "r_loading");
    while (!who()) frame();
    scene_frame = 0;
    for (int f = 0; f < 400 && world->scene_name() == "r_loading"; ++f) played_frame();
    // It sees the loading done after frame 179 and presses in the next.
    EXPECT_EQ(presses, std::vector<int>{180});
    EXPECT_EQ(world->scene_name(), tutorial ? "r_penguin" : "r_loading");
}

INSTANTIATE_TEST_SUITE_P(Tutorial, PlayerInLoading, ::testing::Bool(),
                         [](const auto& p) { return p.param ? std::string("with_tutorial") : std::string("none"); });

}  // namespace
