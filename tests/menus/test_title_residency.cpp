// With the real art and the real canvas: the title decodes each of its images
// once, however much of it the player uses, the story its own once however
// its pages are turned, closing it lets them go, and the play curtain lets go
// of the title's before the run, whose images its first frame decodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/frame.h"
#include "engine/core/world.h"
#include "engine/sdl/sdl_canvas.h"
#include "game/loading/loading_scenes.h"
#include "game/menus/o_main_arrow.h"
#include "game/menus/o_main_play.h"
#include "game/menus/o_main_story.h"
#include "game/menus/o_more.h"
#include "game/menus/o_unlock.h"
#include "game/shared/global.h"
#include "game/shared/o_story_buttons.h"
#include "game/shared/o_transition_out.h"
#include "game/shared/title_images.h"
#include "game/story/o_story.h"
#include "tests/support/fakes.h"
#include "tests/support/game_fixture.h"

namespace {

class TitleResidency : public ::testing::TestWithParam<engine::Size> {
protected:
    void SetUp() override { open(""); }
    // The program started on this display, straight into `scene` if one is named.
    void open(const std::string& scene) {
        world.reset();
        manifest = std::make_unique<engine::Manifest>(engine::Manifest::load(ZANDOO_ASSET_DIR));
        const engine::Size display = GetParam();
        canvas = engine::SdlCanvas::headless(*manifest, display);
        audio = std::make_unique<engine::Audio>(*manifest, engine::make_silent_audio_device(), log);
        platform.dir = save.path.string();
        platform.display = display;
        world = std::make_unique<engine::World>(
            engine::Services{manifest.get(), canvas.get(), audio.get(), &platform, &log});
        world->view().port_w = display.w;
        world->view().port_h = display.h;
        hooks = testing_support::start_game(*world, scene);
    }
    void frame() { engine::run_frame(*world, {.draw = true, .audio_ms = 0, .record = {}}); }
    void tap(const engine::Entity& e) {
        const engine::DisplayPoint at = world->display_point_on(e);
        const auto w = static_cast<double>(platform.display.w), h = static_cast<double>(platform.display.h);
        world->give_input({engine::InputEvent::Kind::Press, at.x, at.y, w, h});
        frame();
        world->give_input({engine::InputEvent::Kind::Release, at.x, at.y, w, h});
        frame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    game::o_main_arrow* right_arrow() const {
        for (game::o_main_arrow* a : world->all<game::o_main_arrow>())
            if (a->image_xscale < 0) return a;
        return nullptr;
    }
    // Everything the title shows: each creature, the unlock dialog, the more
    // panel open and closed again.
    void use_the_whole_title() {
        for (int i = 0; i < game::kCreatures; ++i) {
            tap(*right_arrow());
            frames(16);
            if (!world->exists<game::o_unlock>() && game::global(*world).unlocked[static_cast<std::size_t>(i + 1) % 4] == 0) {
                tap(*world->find<game::o_main_play>());
                frames(5);
                ASSERT_TRUE(world->exists<game::o_unlock>());
                world->give_input({engine::InputEvent::Kind::Back, 0, 0, 1, 1});
                frame();
            }
        }
        tap(*world->find<game::o_more>());
        frames(15);
        tap(*world->find<game::o_more>());
        frames(15);
    }

    testing_support::TempDir save;
    std::unique_ptr<engine::Manifest> manifest;
    std::unique_ptr<engine::SdlCanvas> canvas;
    engine::FrameLog log;
    std::unique_ptr<engine::Audio> audio;
    testing_support::FakePlatform platform;
    engine::GameHooks hooks;
    std::unique_ptr<engine::World> world;
};

TEST_P(TitleResidency, EachImageOfTheTitleIsDecodedOnceAndTheCurtainLetsThemGo) {
    while (!world->exists<game::o_main_play>()) frame();
    frames(45);  // every button at rest
    use_the_whole_title();
    const engine::GfxStats first = canvas->stats();
    use_the_whole_title();
    EXPECT_EQ(canvas->stats().image_decodes, first.image_decodes) << "an image of the title decoded twice";
    EXPECT_EQ(canvas->stats().texture_creations - first.texture_creations, 0u);

    tap(*world->find<game::o_main_play>());  // the penguin, on the carousel after four steps
    while (world->find<game::o_main_play>()) frame();
    const std::string run_scene = world->scene_name();
    frame();
    std::set<std::string> held;
    for (const auto& [name, sprite] : manifest->sprites())
        if (canvas->holds(sprite)) held.insert(name);
    // Made resident under the curtain: the loading panel's images, some of
    // which its first frame does not draw yet.
    std::set<std::string> ahead;
    for (const engine::SpriteInfo* s : game::loading_first_images(*world, game::kPenguin)) ahead.insert(s->name);

    // What the next scene's first frame holds when the program starts in it,
    // and the panel's images: the title left nothing of its own behind.
    open(run_scene);
    while (world->scene_name() != run_scene) frame();
    frame();
    for (const std::string& name : held)
        EXPECT_TRUE(ahead.count(name) || canvas->holds(world->sprite(name))) << name << " left behind by the title";
}

// The story decodes each of its images once however its pages are turned, and
// closing it leaves resident exactly what the title held before it opened.
TEST_P(TitleResidency, TheStoryDecodesItsImagesOnceAndClosingLeavesTheTitlesOwn) {
    while (!world->exists<game::o_main_play>()) frame();
    frames(45);
    use_the_whole_title();
    const engine::GfxStats before = canvas->stats();
    std::set<std::string> held_before;
    for (const auto& [name, sprite] : manifest->sprites())
        if (canvas->holds(sprite)) held_before.insert(name);
    auto forward = [&] {
        for (game::o_story_buttons* b : world->all<game::o_story_buttons>())
            if (b->image_xscale < 0) return b;
        return static_cast<game::o_story_buttons*>(nullptr);
    };
    auto backward = [&] {
        for (game::o_story_buttons* b : world->all<game::o_story_buttons>())
            if (b->image_xscale > 0) return b;
        return static_cast<game::o_story_buttons*>(nullptr);
    };
    tap(*world->find<game::o_main_story>());
    frames(25);  // the arrows come in
    for (int page = 2; page <= 4; ++page) {
        tap(*forward());
        frames(120);  // long enough for each page's actors to appear
    }
    const engine::GfxStats seen = canvas->stats();
    EXPECT_GT(seen.image_decodes, before.image_decodes);
    for (int page = 3; page >= 1; --page) {
        tap(*backward());
        frames(120);
    }
    for (int page = 2; page <= 4; ++page) {
        tap(*forward());
        frames(120);
    }
    EXPECT_EQ(canvas->stats().image_decodes, seen.image_decodes) << "a story image decoded twice";

    world->give_input({engine::InputEvent::Kind::Back, 0, 0, 1, 1});
    frames(2);
    ASSERT_FALSE(world->exists<game::o_story>());
    // Nothing of the story stays (start-up made some of its images resident
    // too); everything the title held before stays.
    for (const auto& [name, sprite] : manifest->sprites()) {
        const auto& all = game::o_story::kStoryImages;
        const bool story = std::find(all.begin(), all.end(), name) != all.end();
        SCOPED_TRACE(name);
        if (story) {
            EXPECT_FALSE(canvas->holds(sprite));
        } else if (held_before.count(name)) {
            EXPECT_TRUE(canvas->holds(sprite));
        }
    }
    // Opened again, the story decodes its images again, once.
    tap(*world->find<game::o_main_story>());
    frames(5);
    EXPECT_GT(canvas->stats().image_decodes, seen.image_decodes);
}

// Back to the title from a run: the dark frames make the title's images
// resident, and at full black the run's are let go, so that the title's
// first frame makes no texture and the run's images do not stay behind it.
// Straight into a world, the title's images the logo began decoding are let
// go with the flush that enters it: nothing holds their pictures for good.
TEST_P(TitleResidency, AStartStraightIntoAWorldKeepsNoDecodeOfTheTitle) {
    const std::string run = GetParam().w == 1365 ? "r_penguin_iphone" : "r_penguin";
    open(run);
    while (world->scene_name() != run) frame();
    frame();
    for (const engine::SpriteInfo* s : game::title_images(*world)) EXPECT_FALSE(canvas->decoding(*s)) << s->name;
    EXPECT_FALSE(canvas->holds(world->sprite("bck_title")));
}

// From the logo, the story's images it made resident stay through the fade.
TEST_P(TitleResidency, TheLogosFadeKeepsTheStorysImagesItMadeResident) {
    const std::string title = GetParam().w == 1365 ? "r_select_iphone" : "r_select";
    while (world->scene_name() != title) frame();
    for (const engine::SpriteInfo* s : game::title_images(*world, true)) EXPECT_TRUE(canvas->holds(*s)) << s->name;
}

TEST_P(TitleResidency, TheFadeToTheTitleMakesItsImagesResidentAndLetsTheRunsGo) {
    const bool wide = GetParam().w == 1365;
    const std::string run = wide ? "r_penguin_iphone" : "r_penguin";
    const std::string title = wide ? "r_select_iphone" : "r_select";
    open(run);
    while (world->scene_name() != run) frame();
    frames(60);
    const engine::SpriteInfo& layer = world->sprite("bck_penguin_far");
    ASSERT_TRUE(canvas->holds(layer));
    game::create_transition(*world, "main");  // as the game over panel's main button does
    while (world->scene_name() != title) {
        ASSERT_LT(world->frame(), 400) << "never reached the title";
        frame();
    }
    for (const engine::SpriteInfo* s : game::title_images(*world, false)) EXPECT_TRUE(canvas->holds(*s)) << s->name;
    EXPECT_FALSE(canvas->holds(layer)) << "a run's image kept behind the title";
    // The story's images, which the story itself makes resident, stay out.
    for (std::string_view name : game::kStoryInWarmUp) {
        EXPECT_FALSE(canvas->holds(world->sprite(std::string(name)))) << name;
        const auto& own = game::o_story::kStoryImages;
        EXPECT_NE(std::find(own.begin(), own.end(), name), own.end()) << name << " is not the story's";
    }
    const engine::GfxStats before = canvas->stats();
    frame();  // the title's first frame
    EXPECT_EQ(canvas->stats().texture_creations, before.texture_creations);
    EXPECT_EQ(canvas->stats().image_decodes, before.image_decodes);
}

INSTANTIATE_TEST_SUITE_P(Layouts, TitleResidency, ::testing::Values(engine::Size{1024, 768}, engine::Size{1365, 768}),
                         [](const auto& p) { return p.param.w == 1024 ? std::string("standard") : std::string("wide"); });

}  // namespace
