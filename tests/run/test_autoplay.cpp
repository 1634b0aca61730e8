// The built-in player: long runs in every world without a hit, with nothing but
// the touches a player has, over the game's own art.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/frame.h"
#include "engine/audio/audio.h"
#include "engine/core/options.h"
#include "engine/core/world.h"
#include "game/game.h"
#include "game/run/autoplay.h"
#include "game/run/o_characters.h"
#include "game/run/o_controller.h"
#include "game/run/o_objects.h"
#include "game/run/o_sea_values.h"
#include "game/shared/global.h"
#include "tests/support/fakes.h"
#include "tests/support/game_fixture.h"

namespace {

using Kind = engine::InputEvent::Kind;

class AutoplayRun : public ::testing::Test {
protected:
    // Starts the program as `--scene NAME --seed S` does, on the given display,
    // and runs it into the scene.
    void enter(const std::string& scene, engine::Size display, std::uint64_t seed) {
        fakes = std::make_unique<testing_support::FakeServices>(engine::Manifest::load(ZANDOO_ASSET_DIR));
        fakes->platform.display = display;
        fakes->platform.dir = save.path.string();
        world = std::make_unique<engine::World>(fakes->services());
        world->view().port_w = display.w;
        world->view().port_h = display.h;
        world->random().set_replay_seed(seed);
        hooks = testing_support::start_game(*world, scene);
        while (world->scene_name() != scene) {
            ASSERT_LT(world->frame(), 10) << "never reached " << scene;
            frame();
        }
        ASSERT_NE(who(), nullptr);
        player = std::make_unique<game::Autoplay>();
    }
    void frame() { engine::run_frame(*world, {.draw = true, .audio_ms = 0, .record = {}}); }
    // One frame with the built-in player's touches, handed over as the program
    // hands them: in display pixels of the whole display.
    std::vector<engine::InputEvent> autoplay_frame() {
        std::vector<engine::InputEvent> touches;
        player->play(*world, touches);
        for (engine::InputEvent& t : touches) {
            t.out_w = fakes->platform.display.w;
            t.out_h = fakes->platform.display.h;
            world->give_input(t);
        }
        frame();
        return touches;
    }
    game::o_characters* who() const { return world->find<game::o_characters>(); }
    double score() const { return game::state(*world).score; }

    testing_support::TempDir save;
    std::unique_ptr<testing_support::FakeServices> fakes;
    engine::GameHooks hooks;  // owns the game state the world points at: outlives the world
    std::unique_ptr<engine::World> world;
    std::unique_ptr<game::Autoplay> player;
};

struct WorldCase {
    const char* scene;
    engine::Size display;
    double points;
    bool land;
};

class AutoplayWorlds : public AutoplayRun, public ::testing::WithParamInterface<WorldCase> {};

TEST_P(AutoplayWorlds, KeepsARunGoingWithoutAHitUsingOnlyTouches) {
    const WorldCase c = GetParam();
    enter(c.scene, c.display, 20240601);
    const engine::SpriteInfo* slide = world->find<game::o_controller>()->char_slide;
    const long long limit = static_cast<long long>(c.points) * 200;
    std::size_t early_most = 0, late_most = 0;
    int slide_frames = 0;
    int held = 0;  // frames a swipe's touch has been down
    double swipe_from = 0;
    double swipe_way = 1;  // down, or up below the sea's surface
    long long frames_played = 0;
    while (score() < c.points) {
        ASSERT_LT(frames_played, limit) << "the run stalled at " << score();
        const std::vector<engine::InputEvent> touches = autoplay_frame();
        ++frames_played;
        ASSERT_EQ(who()->dead, 0) << "hit at frame " << world->frame() << " with " << score() << " points";

        // A tap is a press and a release in one frame; a swipe a press, a move
        // at least 64 scene pixels in the next frame and a release in the one
        // after: down to slide on land or dive above the sea's surface, up to
        // escape below it.
        for (const engine::InputEvent& t : touches) {
            ASSERT_NE(t.kind, Kind::Back);
            ASSERT_GE(t.x, 0);
            ASSERT_LT(t.x, c.display.w);
            ASSERT_GE(t.y, 0);
            ASSERT_LT(t.y, c.display.h);
        }
        if (held > 0) {
            ASSERT_EQ(touches.size(), 1u);
            ASSERT_EQ(touches[0].kind, held == 1 ? Kind::Move : Kind::Release);
            if (held == 1) {
                const double scale = static_cast<double>(c.display.h) / world->scene_height();
                EXPECT_GE(swipe_way * (touches[0].y - swipe_from) / scale, 64);
            }
            held = held == 1 ? 2 : 0;
        } else if (touches.size() == 1) {
            ASSERT_EQ(touches[0].kind, Kind::Press);
            held = 1;
            swipe_from = touches[0].y;
            swipe_way = world->find<game::o_controller>()->kind == game::SceneKind::SeaBelow ? -1 : 1;
        } else if (!touches.empty()) {
            ASSERT_EQ(touches.size(), 2u);
            ASSERT_EQ(touches[0].kind, Kind::Press);
            ASSERT_EQ(touches[1].kind, Kind::Release);
        }

        if (who()->sprite == slide && c.land) ++slide_frames;
        // Obstacles, coins and markers leave by the left edge.
        (frames_played < 3000 ? early_most : late_most) =
            std::max(frames_played < 3000 ? early_most : late_most, world->entity_count());
    }
    EXPECT_EQ(player->stats().mispredicted, 0u) << "the player follows the creature's own rules frame by frame";
    EXPECT_LE(late_most, early_most + 10) << "the entity count stays flat over a long run";
    if (c.land) {
        EXPECT_GT(slide_frames, 0) << "single obstacles were slid under";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Worlds, AutoplayWorlds,
    ::testing::Values(WorldCase{"r_penguin", {1024, 768}, 300, true}, WorldCase{"r_ostrich", {1024, 768}, 300, true},
                      WorldCase{"r_kiwi", {1024, 768}, 300, true}, WorldCase{"r_sea", {1024, 768}, 300, false},
                      WorldCase{"r_sea_outside", {1024, 768}, 300, false},
                      // Scaled displays: the touches are display pixels, not scene pixels.
                      WorldCase{"r_ostrich_iphone", {1920, 1080}, 60, true},
                      WorldCase{"r_sea_iphone", {1920, 1080}, 60, false},
                      WorldCase{"r_kiwi", {2048, 1536}, 60, true}),
    [](const auto& p) {
        return std::string(p.param.scene) + "_" + std::to_string(p.param.display.w);
    });

struct FishCase {
    const char* scene;
    engine::Size display;
};

class AutoplayFish : public AutoplayRun, public ::testing::WithParamInterface<FishCase> {};

// The fish's run goes back and forth across the surface at the markers, each
// change carrying the score and the run's coins, the carrier living only
// through the dive.
TEST_P(AutoplayFish, DivesAndEscapesAcrossBothScenesWithTheRunsValues) {
    const FishCase c = GetParam();
    enter(c.scene, c.display, 7);
    const bool wide = std::string(c.scene).ends_with("_iphone");
    const std::string below = wide ? "r_sea_iphone" : "r_sea", above = wide ? "r_sea_outside_iphone" : "r_sea_outside";
    std::string here = world->scene_name();
    int changes = 0, escapes = 0;
    double points = 0, run_coins = 0;
    for (int f = 0; f < 5000; ++f) {
        autoplay_frame();
        ASSERT_EQ(who()->dead, 0) << "hit at frame " << world->frame() << " with " << score() << " points";
        const auto* run = world->find<game::o_controller>();
        if (world->scene_name() != here) {
            ++changes;
            escapes += here == below;
            EXPECT_EQ(world->scene_name(), here == below ? above : below);
            here = world->scene_name();
        }
        EXPECT_GE(score(), points);
        EXPECT_GE(run->coins, run_coins) << "frame " << world->frame();
        points = score();
        run_coins = run->coins;
        ASSERT_EQ(world->exists<game::o_sea_values>(), who()->fish_slide == 1) << "frame " << world->frame();
    }
    EXPECT_GE(changes, 4);
    EXPECT_GE(escapes, 2);
    EXPECT_GE(score(), 30);
    EXPECT_GT(run_coins, 0);
    EXPECT_EQ(player->stats().mispredicted, 0u);
}

INSTANTIATE_TEST_SUITE_P(Sea, AutoplayFish,
                         ::testing::Values(FishCase{"r_sea", {1024, 768}}, FishCase{"r_sea_outside_iphone", {1365, 768}},
                                           FishCase{"r_sea_iphone", {1920, 1080}}),
                         [](const auto& p) { return std::string(p.param.scene) + "_" + std::to_string(p.param.display.w); });

TEST_F(AutoplayRun, TheProgramsBuiltInPlayerIsThisOne) {
    enter("r_penguin", {1024, 768}, 99);
    ASSERT_TRUE(hooks.autoplay);
    while (score() < 20) {
        ASSERT_LT(world->frame(), 4000);
        std::vector<engine::InputEvent> touches;
        hooks.autoplay(*world, touches);
        for (engine::InputEvent& t : touches) {
            t.out_w = 1024;
            t.out_h = 768;
            world->give_input(t);
        }
        frame();
        ASSERT_EQ(who()->dead, 0);
    }
}

TEST_F(AutoplayRun, TouchesNothingOnceTheCreatureIsHitOrOutsideARun) {
    enter("r_kiwi", {1024, 768}, 5);
    for (int i = 0; i < 200; ++i) autoplay_frame();
    // An obstacle dropped onto the creature: the hit.
    game::o_controller* c = world->find<game::o_controller>();
    game::o_objects& o = c->row->create_object(*world, who()->x - 20, who()->y - 100);
    o.hspeed = 0;
    int after = 0;
    for (int i = 0; i < 60; ++i) {
        const bool was_dead = who()->dead == 1;
        const auto touches = autoplay_frame();
        // A swipe under way at the hit is finished; nothing new starts.
        if (was_dead && after++ >= 2) {
            EXPECT_TRUE(touches.empty()) << i;
        }
    }
    ASSERT_EQ(who()->dead, 1);

    // Start-up and the title have no creature to play.
    engine::Options o2;
    testing_support::FakeServices menu(engine::Manifest::load(ZANDOO_ASSET_DIR));
    menu.platform.dir = save.path.string();
    engine::GameHooks h = game::make_game();  // owns the state the world points at
    engine::World w(menu.services());
    h.setup(w, o2);
    h.open_storage(w);
    w.start(h.first_scene);
    game::Autoplay fresh;
    for (int i = 0; i < 5; ++i) {
        std::vector<engine::InputEvent> touches;
        fresh.play(w, touches);
        EXPECT_TRUE(touches.empty());
        engine::run_frame(w, {.draw = false, .audio_ms = 0, .record = {}});
    }
}

}  // namespace
