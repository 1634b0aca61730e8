// With the real art and the real canvas: once a world scene's first frame has
// drawn, no frame of the run decodes an image or creates a texture, through the
// hit, the game-over panel and the revive offer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include <memory>

#include "engine/core/frame.h"
#include "engine/audio/audio.h"
#include "engine/core/options.h"
#include "engine/core/world.h"
#include "engine/sdl/sdl_canvas.h"
#include "game/endrun/o_gameover.h"
#include "game/game.h"
#include "game/run/o_characters.h"
#include "game/run/o_objects.h"
#include "game/run/o_slide_indicator.h"
#include "game/shared/global.h"
#include "tests/support/fakes.h"
#include "tests/support/game_fixture.h"

namespace {

// The program started straight into a scene with the real art on the real
// (software) canvas, on a display of that size, with the progress file given.
struct RealGame {
    RealGame(const std::string& scene, engine::Size display, const std::string& ini = "")
        : manifest(engine::Manifest::load(ZANDOO_ASSET_DIR)),
          canvas(engine::SdlCanvas::headless(manifest, display)),
          audio(manifest, engine::make_silent_audio_device(), log) {
        if (!ini.empty()) save.write("ZND.ini", ini);
        platform.dir = save.path.string();
        platform.display = display;
        world = std::make_unique<engine::World>(engine::Services{&manifest, canvas.get(), &audio, &platform, &log});
        world->view().port_w = display.w;
        world->view().port_h = display.h;
        hooks = testing_support::start_game(*world, scene);
    }

    testing_support::TempDir save;
    engine::Manifest manifest;
    std::unique_ptr<engine::SdlCanvas> canvas;
    engine::FrameLog log;
    engine::Audio audio;
    testing_support::FakePlatform platform;
    engine::GameHooks hooks;  // owns the game state the world points at: outlives the world
    std::unique_ptr<engine::World> world;
};

class Residency : public ::testing::TestWithParam<const char*> {};

TEST_P(Residency, NoDecodeOrTextureAfterTheRunsFirstFrame) {
    const std::string scene = GetParam();
    RealGame game(scene, scene.ends_with("_iphone") ? engine::Size{1365, 768} : engine::Size{1024, 768},
                  "[progress]\ncoins=500\n");  // the revive offer shows too
    engine::World& world = *game.world;
    engine::SdlCanvas* canvas = game.canvas.get();

    auto frame = [&] { engine::run_frame(world, {.draw = true, .audio_ms = 0, .record = {}}); };
    while (world.scene_name() != GetParam()) frame();
    frame();  // the world's first frame makes its images resident
    const engine::GfxStats first = canvas->stats();
    // Nobody touches: the creature runs into the first obstacle, the panel
    // rises 30 frames later and the revive offer counts down.
    bool panel = false;
    for (int f = 0; f < 400; ++f) {
        frame();
        panel = panel || world.exists<game::o_gameover>();
    }
    ASSERT_TRUE(panel) << "the run should have ended in the panel";
    EXPECT_EQ(canvas->stats().image_decodes, first.image_decodes);
    EXPECT_EQ(canvas->stats().texture_creations, first.texture_creations);
    // One world and its menus stay within 32 MB of decoded images.
    EXPECT_LE(canvas->stats().decoded_bytes_resident, 32u * 1000 * 1000);
}

INSTANTIATE_TEST_SUITE_P(Worlds, Residency,
                         ::testing::Values("r_penguin", "r_ostrich", "r_kiwi", "r_sea", "r_sea_outside",
                                           "r_sea_iphone"),
                         [](const auto& p) { return std::string(p.param); });

// Below, above and below again: each sea scene's images are made resident as
// it starts, the return below decodes nothing, and both scenes together stay
// within 32 MB of decoded images.
TEST(SeaResidency, BothSeaScenesStayResidentWithin32MB) {
    const engine::Size display{1024, 768};
    RealGame game("r_sea", display);
    engine::World& world = *game.world;
    engine::SdlCanvas* canvas = game.canvas.get();

    std::uint64_t most = 0;
    auto frame = [&] {
        // Nothing in the fish's way: this is about the images, not the play.
        world.remove_all<game::o_objects>();
        engine::run_frame(world, {.draw = true, .audio_ms = 0, .record = {}});
        most = std::max(most, canvas->stats().decoded_bytes_resident);
    };
    auto touch = [&](engine::InputEvent::Kind k, double y) {
        world.give_input(engine::InputEvent{k, 500, y, static_cast<double>(display.w), static_cast<double>(display.h)});
    };
    // At a marker, the swipe across the surface (up below, down above), and the
    // dive to the edge; returns after the new scene's first frame.
    auto cross = [&] {
        const std::string here = world.scene_name();
        const double dy = here == "r_sea" ? -100 : 100;
        world.create<game::o_slide_indicator>(700, 384);
        touch(engine::InputEvent::Kind::Press, 300);
        frame();
        touch(engine::InputEvent::Kind::Move, 300 + dy);
        frame();
        touch(engine::InputEvent::Kind::Release, 300 + dy);
        for (int f = 0; f < 60 && world.scene_name() == here; ++f) frame();
        ASSERT_NE(world.scene_name(), here);
        frame();
    };
    auto settle = [&] {
        for (int f = 0; f < 120; ++f) frame();
    };
    while (world.scene_name() != "r_sea") frame();
    frame();
    settle();
    cross();
    ASSERT_EQ(world.scene_name(), "r_sea_outside");
    const engine::GfxStats above = canvas->stats();
    settle();
    EXPECT_EQ(canvas->stats().image_decodes, above.image_decodes) << "above: everything resident from its start";
    cross();
    ASSERT_EQ(world.scene_name(), "r_sea");
    settle();
    EXPECT_EQ(canvas->stats().image_decodes, above.image_decodes) << "back below: nothing decoded again";
    EXPECT_EQ(canvas->stats().texture_creations, above.texture_creations);
    RecordProperty("decoded_bytes_most", std::to_string(most));
    EXPECT_LE(most, 32u * 1000 * 1000);
}

}  // namespace
