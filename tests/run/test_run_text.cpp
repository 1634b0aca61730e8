// With the real art on the real (software) canvas, played by the built-in
// player: once a run's first frame has drawn, none of its texts makes a
// texture, through the greeting, coins and points with their pulses, the hit
// and its word up to the game-over panel, and the run bought back with its
// word after it; the text caches stay within their bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/frame.h"
#include "engine/core/world.h"
#include "engine/sdl/sdl_canvas.h"
#include "game/endrun/o_gameover.h"
#include "game/endrun/o_revive.h"
#include "game/menus/o_main_coin.h"
#include "game/run/autoplay.h"
#include "game/run/o_characters.h"
#include "game/shared/global.h"
#include "game/shared/o_text.h"
#include "tests/support/fakes.h"
#include "tests/support/game_fixture.h"

namespace {

struct RunCase {
    const char* scene;
    engine::Size display;
};

class RunText : public ::testing::TestWithParam<RunCase> {
protected:
    void SetUp() override {
        const RunCase& c = GetParam();
        manifest = std::make_unique<engine::Manifest>(engine::Manifest::load(ZANDOO_ASSET_DIR));
        canvas = engine::SdlCanvas::headless(*manifest, c.display);
        audio = std::make_unique<engine::Audio>(*manifest, engine::make_silent_audio_device(), log);
        save.write("ZND.ini", "[progress]\ncoins=500\n");  // the revive offer shows
        platform.dir = save.path.string();
        platform.display = c.display;
        world = std::make_unique<engine::World>(
            engine::Services{manifest.get(), canvas.get(), audio.get(), &platform, &log});
        world->view().port_w = c.display.w;
        world->view().port_h = c.display.h;
        world->random().set_replay_seed(7);
        hooks = testing_support::start_game(*world, c.scene);
    }
    void TearDown() override { world.reset(); }

    // One frame as the program runs it, the built-in player's touches first
    // if it plays.
    void frame(bool autoplay) {
        if (autoplay) {
            std::vector<engine::InputEvent> touches;
            player.play(*world, touches);
            for (engine::InputEvent& t : touches) {
                t.out_w = platform.display.w;
                t.out_h = platform.display.h;
                world->give_input(t);
            }
        }
        engine::run_frame(*world, {.draw = true, .audio_ms = 0, .record = {}});
        most_line_bytes = std::max(most_line_bytes, canvas->text_cache_bytes());
        most_glyph_bytes = std::max(most_glyph_bytes, canvas->glyph_cache_bytes());
    }
    void tap(const engine::Entity& e) {
        const engine::DisplayPoint at = world->display_point_on(e);
        const auto w = static_cast<double>(platform.display.w), h = static_cast<double>(platform.display.h);
        world->give_input({engine::InputEvent::Kind::Press, at.x, at.y, w, h});
        frame(false);
        world->give_input({engine::InputEvent::Kind::Release, at.x, at.y, w, h});
        frame(false);
    }
    game::o_characters* who() const { return world->find<game::o_characters>(); }
    const game::o_main_coin& bank() const { return *world->find<game::o_main_coin>(); }

    testing_support::TempDir save;
    std::unique_ptr<engine::Manifest> manifest;
    std::unique_ptr<engine::SdlCanvas> canvas;
    engine::FrameLog log;
    std::unique_ptr<engine::Audio> audio;
    testing_support::FakePlatform platform;
    engine::GameHooks hooks;  // owns the game state the world points at: outlives the world
    std::unique_ptr<engine::World> world;
    game::Autoplay player;
    std::size_t most_line_bytes = 0, most_glyph_bytes = 0;
};

TEST_P(RunText, NoTextTextureAfterTheRunsFirstFrame) {
    const std::string scene = GetParam().scene;
    while (world->scene_name() != scene) {
        ASSERT_LT(world->frame(), 10) << "never reached " << scene;
        frame(false);
    }
    frame(true);  // the run's first frame
    const std::uint64_t first = canvas->text_texture_creations();
    std::uint64_t made = first;
    long long first_made_at = -1;
    auto watch = [&] {
        if (canvas->text_texture_creations() != made && first_made_at < 0) first_made_at = world->frame();
        made = canvas->text_texture_creations();
    };

    // The greeting, then coins and points, each with its pulse, the score's
    // larger on every tenth point.
    bool greeted = false, count_pulsed = false, tenth_pulsed = false;
    const double coins_before = game::global(*world).coins;
    for (int f = 0; f < 3000; ++f) {
        frame(true);
        watch();
        ASSERT_EQ(who()->dead, 0) << "the built-in player was hit at frame " << world->frame();
        greeted = greeted || world->exists<game::o_text>();
        count_pulsed = count_pulsed || bank().coin_scale > 1;
        tenth_pulsed = tenth_pulsed || bank().scale > game::o_main_coin::kPointPulse;
    }
    EXPECT_TRUE(greeted);
    EXPECT_TRUE(count_pulsed);
    EXPECT_TRUE(tenth_pulsed) << "score " << game::state(*world).score;
    EXPECT_GT(game::global(*world).coins, coins_before);
    EXPECT_EQ(made, first) << "a text texture made at frame " << first_made_at;

    // Nobody plays: the creature runs into an obstacle, its word pops, and
    // the panel rises, which may make its own texts.
    bool hit_word = false;
    for (int f = 0; f < 600 && !world->exists<game::o_gameover>(); ++f) {
        frame(false);
        if (who()->dead == 1) hit_word = hit_word || world->exists<game::o_text>();
        if (!world->exists<game::o_gameover>()) watch();
    }
    ASSERT_TRUE(world->exists<game::o_gameover>());
    EXPECT_TRUE(hit_word);
    EXPECT_EQ(made, first) << "a text texture made at frame " << first_made_at;

    // Bought back: from the first frame without the panel, the run's texts,
    // its word among them, make none again.
    auto counting = [&] {
        const auto* offer = world->find<game::o_revive>();
        return offer && offer->steps > 0;
    };
    for (int f = 0; f < 120 && !counting(); ++f) frame(false);
    ASSERT_TRUE(counting());
    tap(*world->find<game::o_revive>());
    for (int f = 0; f < 60 && world->exists<game::o_gameover>(); ++f) frame(false);
    ASSERT_FALSE(world->exists<game::o_gameover>());
    made = canvas->text_texture_creations();
    first_made_at = -1;
    const std::uint64_t revived = made;
    bool revive_word = false;
    for (int f = 0; f < 600; ++f) {
        frame(true);
        watch();
        revive_word = revive_word || world->exists<game::o_text>();
    }
    EXPECT_TRUE(revive_word);
    EXPECT_EQ(made, revived) << "a text texture made at frame " << first_made_at;

    EXPECT_LE(most_line_bytes, engine::SdlCanvas::kTextCacheBytes);
    EXPECT_LE(most_glyph_bytes, engine::SdlCanvas::kGlyphCacheBytes);
    RecordProperty("glyph_bytes_most", std::to_string(most_glyph_bytes));
}

INSTANTIATE_TEST_SUITE_P(Layouts, RunText,
                         ::testing::Values(RunCase{"r_penguin", {1024, 768}}, RunCase{"r_penguin_iphone", {1365, 768}}),
                         [](const auto& p) { return std::string(p.param.scene); });

}  // namespace
