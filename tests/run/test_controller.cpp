// The run controller: each world scene's row, the white flash and the greeting,
// the coin glow, the scrolling layers and their seamless wrap, the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "game/shared/o_transition_out.h"
#include "game/run/o_bck.h"
#include "game/shared/o_text.h"
#include "tests/run/run_fixture.h"

namespace {

using testing_support::RunFixture;

// What a scene's controller must hold right after entry. The numbers are bck_y and bck_y2 for the
// tops of the ground and middle layers, max_y for the height at which the creature runs, and
// angle, the same limit that the flight tests see as its greatest tilt.
struct SceneCase {
    const char* scene;
    int width;
    const char* creature;
    const char* object;
    const char* object_sprite;
    const char* ground;
    const char* run;
    const char* slide;
    double bck_y, bck_y2, bck_y3, max_y, angle;
    const char* character;
};

class WorldScenes : public RunFixture, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(WorldScenes, ControllerComesFirstWithItsWorldRowThenBackdropThenCreature) {
    const SceneCase c = GetParam();
    enter(c.scene);
    EXPECT_EQ(world->scene_width(), c.width);
    EXPECT_EQ(world->scene_height(), 768);

    game::o_controller* k = ctrl();
    game::o_characters* me = who();
    auto* backdrop = world->find<game::o_bck>();
    ASSERT_NE(backdrop, nullptr);
    // Ids rise with creation, so comparing them gives the order: controller, first obstacles,
    // backdrop, creature. The creature and the backdrop read the controller's row, so a change of
    // this order deserves care.
    EXPECT_LT(k->id(), backdrop->id());
    EXPECT_LT(backdrop->id(), me->id());
    // The first layout is laid by the controller's creation, before the others exist.
    for (auto* o : world->all<game::o_objects>()) EXPECT_LT(o->id(), backdrop->id());

    EXPECT_STREQ(me->entity_type().name, c.creature);
    EXPECT_DOUBLE_EQ(me->x, 216);
    EXPECT_DOUBLE_EQ(me->start_y, c.max_y);
    // rfind with position 0 asks whether the name starts with this text. It catches the normal and
    // the wide scene above the surface, but not r_sea, which is shorter.
    if (std::string(c.scene).rfind("r_sea_outside", 0) == 0) {
        // Arriving above the surface (its tutorial seen) is a jump out of the water.
        EXPECT_EQ(me->sprite, sprite("s_fish_fly"));
        // The arrival is set up like a take-off that has not run a frame yet: 670 - 30 = 640, a
        // speed of -15, and the flap timer at its full 15.
        EXPECT_DOUBLE_EQ(me->y, c.max_y - 30);
        EXPECT_DOUBLE_EQ(me->vspeed, -15);
        EXPECT_DOUBLE_EQ(me->image_angle, 10);
        EXPECT_EQ(me->timers.left(game::o_characters::kFlapEnd), 15);
    } else {
        EXPECT_EQ(me->sprite, sprite(c.run));
        EXPECT_DOUBLE_EQ(me->y, c.max_y);
    }

    // Fatal, because the next line reads the name through this pointer.
    ASSERT_NE(k->object, nullptr);
    EXPECT_STREQ(k->object->name, c.object);
    EXPECT_EQ(k->sprite, sprite(c.object_sprite));
    EXPECT_EQ(k->background, sprite(c.ground));
    EXPECT_EQ(k->char_run, sprite(c.run));
    EXPECT_EQ(k->char_slide, sprite(c.slide));
    EXPECT_DOUBLE_EQ(k->bck_y, c.bck_y);
    EXPECT_DOUBLE_EQ(k->bck_y2, c.bck_y2);
    EXPECT_DOUBLE_EQ(k->bck_y3, c.bck_y3);
    EXPECT_DOUBLE_EQ(k->max_y, c.max_y);
    EXPECT_DOUBLE_EQ(k->angle, c.angle);
    EXPECT_DOUBLE_EQ(k->hspeed, -5);
    EXPECT_DOUBLE_EQ(k->revive_cost, 100);
    // A new run has no pose to revive in until a hit stores one, and its coin switch is at -1, so
    // coins wait until a group turns it on.
    EXPECT_EQ(k->revive_image, nullptr);
    EXPECT_EQ(k->can_spawn_coins, -1);
    EXPECT_EQ(k->spawned_indicator, 0);
    EXPECT_DOUBLE_EQ(k->coins, 0);

    ASSERT_NE(g().character, nullptr);
    EXPECT_EQ(g().character->name, c.character);
    EXPECT_EQ(g().tutorial, 1);
}

// Every scene has a wide twin whose row differs only in the width, 1365 for 1024. A change to one
// world's row has to be made in both.
INSTANTIATE_TEST_SUITE_P(
    BothLayouts, WorldScenes,
    ::testing::Values(
        SceneCase{"r_penguin", 1024, "o_penguin", "o_ice_object", "s_ice_object", "bck_penguin_ground",
                  "s_penguin_run", "s_penguin_slide", 628, 295, 0, 644, 10, "s_penguin_fly"},
        SceneCase{"r_penguin_iphone", 1365, "o_penguin", "o_ice_object", "s_ice_object", "bck_penguin_ground",
                  "s_penguin_run", "s_penguin_slide", 628, 295, 0, 644, 10, "s_penguin_fly"},
        SceneCase{"r_ostrich", 1024, "o_ostrich", "o_cactus_object", "s_cactus_object", "bck_ostrich_ground",
                  "s_ostrich_run", "s_ostrich_slide", 628, 140, 0, 644, 8, "s_ostrich_fly"},
        SceneCase{"r_ostrich_iphone", 1365, "o_ostrich", "o_cactus_object", "s_cactus_object",
                  "bck_ostrich_ground", "s_ostrich_run", "s_ostrich_slide", 628, 140, 0, 644, 8, "s_ostrich_fly"},
        SceneCase{"r_kiwi", 1024, "o_kiwi", "o_jungle_object", "s_jungle_object", "bck_kiwi_ground", "s_kiwi_run",
                  "s_kiwi_slide", 602, 253, 0, 640, 8, "s_kiwi_fly"},
        SceneCase{"r_kiwi_iphone", 1365, "o_kiwi", "o_jungle_object", "s_jungle_object", "bck_kiwi_ground",
                  "s_kiwi_run", "s_kiwi_slide", 602, 253, 0, 640, 8, "s_kiwi_fly"},
        SceneCase{"r_sea", 1024, "o_fish", "o_sea_object", "s_sea_object", "bck_sea_ground", "s_fish_run",
                  "s_fish_hit", 630, -14, 260, 610, 10, "s_fish_run"},
        SceneCase{"r_sea_iphone", 1365, "o_fish", "o_sea_object", "s_sea_object", "bck_sea_ground", "s_fish_run",
                  "s_fish_hit", 630, -14, 260, 610, 10, "s_fish_run"},
        SceneCase{"r_sea_outside", 1024, "o_fish", "o_sea_object", "s_sea_object", "bck_surface_ground",
                  "s_fish_run", "s_fish_hit", 660, 475, 0, 670, 10, "s_fish_run"},
        SceneCase{"r_sea_outside_iphone", 1365, "o_fish", "o_sea_object", "s_sea_object", "bck_surface_ground",
                  "s_fish_run", "s_fish_hit", 660, 475, 0, 670, 10, "s_fish_run"}),
    [](const ::testing::TestParamInfo<SceneCase>& p) { return std::string(p.param.scene); });

TEST_F(RunFixture, FreshRunFadesInFromWhiteInTwentyFramesWithAGreeting) {
    enter("r_penguin");
    EXPECT_DOUBLE_EQ(ctrl()->alpha, 1);
    auto* text = world->find<game::o_text>();
    ASSERT_NE(text, nullptr);
    // One of these is picked by chance, so the test accepts any of them and does not depend on the
    // seed.
    const std::set<std::string> words{"Go!", "Fly!", "Get em!", "Start!"};
    EXPECT_TRUE(words.count(text->text)) << text->text;
    for (int f = 1; f <= 21; ++f) {
        frame();
        // played() tells only of the latest frame, so the sound has to be asked for in the very
        // frame that makes it.
        if (f == 1) {
            EXPECT_TRUE(played(13)) << "the signal sounds with the greeting";
        }
        EXPECT_NEAR(ctrl()->alpha, std::max(0.0, 1 - 0.05 * f), 1e-9) << "frame " << f;
        // The flash covers the whole picture while it lasts.
        const auto flash = canvas.of("rect");
        // At frame 19 the flash is at 0.05 and still drawn; at frame 20 it reaches 0 and the
        // rectangle is no longer drawn at all, not even a transparent one.
        if (f < 20) {
            ASSERT_EQ(flash.size(), 1u) << "frame " << f;
            EXPECT_NEAR(flash[0].alpha, 1 - 0.05 * f, 1e-9);
            EXPECT_DOUBLE_EQ(flash[0].w, 1024);
            EXPECT_DOUBLE_EQ(flash[0].h, 768);
        } else {
            EXPECT_TRUE(flash.empty()) << "frame " << f;
        }
    }
    // Twenty subtractions of 0.05 can leave a tiny remainder in doubles. The creature takes
    // presses only once the flash has gone, so the end value has to be a true 0.
    EXPECT_EQ(ctrl()->alpha, 0) << "a faded flash reads exactly 0";
}

TEST_F(RunFixture, TheLowerSeaGreetsWithSwimInsteadOfFly) {
    std::set<std::string> seen;
    // Each pass enters the scene anew with another seed, which gives another draw of the greeting.
    // With fixed seeds the set of words seen is the same in every test run.
    for (std::uint64_t s = 1; s <= 24; ++s) {
        seed = s;
        enter("r_sea");
        ASSERT_NE(world->find<game::o_text>(), nullptr);
        seen.insert(world->find<game::o_text>()->text);
    }
    EXPECT_TRUE(seen.count("Swim!"));
    EXPECT_FALSE(seen.count("Fly!"));
    for (const std::string& w : seen) EXPECT_TRUE(w == "Go!" || w == "Swim!" || w == "Get em!" || w == "Start!") << w;
}

TEST_F(RunFixture, ARetryStartsWithoutFlashOrGreeting) {
    enter("r_kiwi");
    past_flash();
    game::create_transition(*world, "retry");
    // A retry enters the same scene, so the scene name cannot show when it has happened. A new
    // controller with a new id does.
    const auto first = ctrl()->id();
    bool signal = false;
    while (ctrl()->id() == first) {
        // Ends the test if the transition never arrives, where the loop would otherwise run
        // forever.
        ASSERT_LT(world->frame(), 200);
        frame();
    }
    // The greeting of a fresh run sounds in the first frame of the scene, so one frame of the new
    // scene must run before its silence means anything.
    frame();
    signal = played(13);
    EXPECT_EQ(world->scene_name(), "r_kiwi");
    EXPECT_DOUBLE_EQ(ctrl()->alpha, 0);
    EXPECT_FALSE(world->exists<game::o_text>());
    EXPECT_FALSE(signal);
}

TEST_F(RunFixture, GlowFallsToMinusATenthAndRisesBackIn36Frames) {
    enter("r_ostrich");
    // The local copy of the pulse starts at 0.26 going down. Eighteen steps of 0.02 take it to
    // -0.1 at frame 18, and eighteen more bring it back to 0.26 at frame 36.
    double expected = 0.26;
    int direction = 1;
    for (int f = 1; f <= 72; ++f) {
        frame();
        expected -= 0.02 * direction;
        // Maps the frame to 1..36 within its cycle: frame 36 stays 36 and frame 37 becomes 1. The
        // direction turns after the step, so fade already has its new sign in the frame that
        // reaches the end value.
        const int in_cycle = (f - 1) % 36 + 1;
        if (in_cycle == 18 || in_cycle == 36) direction = -direction;
        ASSERT_NEAR(ctrl()->coin_alpha, expected, 1e-9) << "frame " << f;
        ASSERT_EQ(ctrl()->fade, direction) << "frame " << f;
    }
    EXPECT_NEAR(ctrl()->coin_alpha, 0.26, 1e-9);
}

TEST_F(RunFixture, LayersScrollAtTheirSpeedsAndWrapWithoutASeam) {
    enter("r_penguin");
    // An obstacle that hit the creature would stop the layers and break the formula.
    clear_obstacles();
    // Each layer gains back one image width every time it has moved one further.
    auto expected = [](double speed, int f) { return -speed * f + 2048 * std::floor(speed * f / 2048); };
    // Long enough for the slowest layer, at 1 px a frame, to pass 2048 once. In the same time the
    // ground, at 5 px, wraps five times and the middle layer, at 1.5 px, once.
    for (int f = 1; f <= 2100; ++f) {
        frame();
        ASSERT_DOUBLE_EQ(ctrl()->bck_x, expected(5, f)) << "frame " << f;
        ASSERT_DOUBLE_EQ(ctrl()->bck_x2, expected(1.5, f)) << "frame " << f;
        ASSERT_DOUBLE_EQ(ctrl()->bck_x3, expected(1, f)) << "frame " << f;
        // An offset stays above -2048 and at most 0. At -2048 the image would start exactly at its
        // own end, which is the same picture as offset 0.
        ASSERT_GT(ctrl()->bck_x, -2048);
        ASSERT_LE(ctrl()->bck_x, 0);
    }
}

TEST_F(RunFixture, GroundOffsetRunsToMinus2045ThenWrapsToMinus2) {
    enter("r_sea_outside");
    clear_obstacles();
    // 409 * 5 = 2045. The next step gives -2050, and adding the image width of 2048 leaves -2.
    // Going back to 0 instead would make the ground jump by 2 px.
    frames(409);
    EXPECT_DOUBLE_EQ(ctrl()->bck_x, -2045);
    frame();
    EXPECT_DOUBLE_EQ(ctrl()->bck_x, -2);
}

TEST_F(RunFixture, LayersAreDrawnFarMiddleGroundAndTwiceWhereTheWindowPassesTheImageEnd) {
    enter("r_penguin");
    clear_obstacles();
    frame();
    const int far = canvas.index_of("bck_penguin_far");
    const int middle = canvas.index_of("bck_penguin_middle");
    const int ground = canvas.index_of("bck_penguin_ground");
    // index_of gives -1 for a sprite that was not drawn. With the far layer known to be there, the
    // two comparisons below prove the presence of the others as well.
    ASSERT_GE(far, 0);
    EXPECT_LT(far, middle);
    EXPECT_LT(middle, ground);
    auto parts = canvas.of("bck_penguin_ground");
    ASSERT_EQ(parts.size(), 1u);
    // The offset is -5 after one frame, so the window cuts 1024 px out of the image from its
    // column 5. The piece itself stays at x = 0.
    EXPECT_DOUBLE_EQ(parts[0].left, 5);
    EXPECT_DOUBLE_EQ(parts[0].w, 1024);
    EXPECT_DOUBLE_EQ(parts[0].h, 180);
    EXPECT_DOUBLE_EQ(parts[0].x, 0);
    EXPECT_DOUBLE_EQ(parts[0].y, 628);
    EXPECT_DOUBLE_EQ(canvas.of("bck_penguin_middle")[0].h, 628);
    EXPECT_DOUBLE_EQ(canvas.of("bck_penguin_middle")[0].y, 295);
    EXPECT_DOUBLE_EQ(canvas.of("bck_penguin_far")[0].h, 575);

    // Ground offset -1025 after 205 frames: the window runs one pixel past the end.
    frames(204);
    ASSERT_DOUBLE_EQ(ctrl()->bck_x, -1025);
    parts = canvas.of("bck_penguin_ground");
    // The window from 1025 is 1024 wide and would end at 2049, one past the image. The second
    // piece starts again at column 0 and is placed where the first runs out, at 1023.
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_DOUBLE_EQ(parts[0].left, 1025);
    EXPECT_DOUBLE_EQ(parts[0].x, 0);
    EXPECT_DOUBLE_EQ(parts[1].left, 0);
    EXPECT_DOUBLE_EQ(parts[1].x, 2048 - 1025);
    EXPECT_DOUBLE_EQ(parts[1].w, 1024);
    // The far layer, at -205, still shows from its own image alone.
    EXPECT_EQ(canvas.of("bck_penguin_far").size(), 1u);
}

TEST_F(RunFixture, AfterTheHitTheLayersStopWhileFlashAndGlowGoOn) {
    enter("r_kiwi");
    clear_obstacles();
    // With the first flash gone, an alpha of 1 after the hit can only come from the hit's own
    // flash.
    past_flash();
    obstacle(who()->x - 10, who()->y - 100, false);
    frame();
    ASSERT_EQ(who()->dead, 1);
    EXPECT_DOUBLE_EQ(ctrl()->hspeed, 0) << "the world speed stops too";
    // Read after the frame of the hit, in which the layers may still have moved; from here on they
    // must not change at all.
    const double ground = ctrl()->bck_x, middle = ctrl()->bck_x2, far = ctrl()->bck_x3;
    const double glow = ctrl()->coin_alpha;
    EXPECT_DOUBLE_EQ(ctrl()->alpha, 1);
    frames(5);
    EXPECT_DOUBLE_EQ(ctrl()->bck_x, ground);
    EXPECT_DOUBLE_EQ(ctrl()->bck_x2, middle);
    EXPECT_DOUBLE_EQ(ctrl()->bck_x3, far);
    // The flash of the hit fades at the same rate as the one at the start: 1 - 5 * 0.05.
    EXPECT_NEAR(ctrl()->alpha, 0.75, 1e-9);
    EXPECT_NE(ctrl()->coin_alpha, glow);
}

TEST_F(RunFixture, BackKeyFadesToTheTitleOnceWhateverIsPressedDuringTheFade) {
    enter("r_ostrich");
    frames(3);
    back();
    frame();
    EXPECT_TRUE(played(9));
    auto* t = world->find<game::o_transition_out>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->type, "main");
    // The second press falls into the running fade. Neither a new sound nor a second transition
    // may follow, or the title would be asked for twice.
    back();
    frame();
    EXPECT_FALSE(played(9)) << "ignored while the fade is under way";
    EXPECT_EQ(world->count<game::o_transition_out>(), 1);
    // The limit of 20 frames keeps the test from hanging if the scene does not change; the check
    // after it then fails.
    for (int f = 0; f < 20 && world->scene_name() == "r_ostrich"; ++f) frame();
    EXPECT_EQ(world->scene_name(), "r_select");
}

TEST_F(RunFixture, BackKeyInTheWideLayoutGoesToTheWideTitle) {
    // The wide twin must lead to the wide title, so the layout survives the change of scene.
    enter("r_sea_iphone");
    back();
    for (int f = 0; f < 20 && world->scene_name() == "r_sea_iphone"; ++f) frame();
    EXPECT_EQ(world->scene_name(), "r_select_iphone");
}

}  // namespace
