// Text on the software canvas with the game's font: a frame of the run's
// score as the bank display draws it (its shadow and itself, pulsing on each
// point, the number counting up), drawn as whole lines the way any text
// nobody warmed is drawn, from the glyphs a run makes at its start, and from
// glyphs made at two sizes only; a frame with no text beside them. A frame's
// instructions under callgrind:
//   valgrind --tool=callgrind --toggle-collect='*draw_score_frame*'
//       build/zandoo_bench --benchmark_filter='BM_ScoreText/2/'
// (the collected total over the 600 calls). And the text textures a run
// played by the built-in player makes over 20000 frames after its first, in
// both layouts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/frame.h"
#include "engine/core/world.h"
#include "engine/sdl/sdl_canvas.h"
#include "game/menus/o_main_coin.h"
#include "game/run/autoplay.h"
#include "game/shared/global.h"
#include "engine/core/options.h"
#include "game/game.h"
#include "tests/support/fakes.h"

namespace {

using game::o_main_coin;

// kScaled: glyphs made only at rest and at the pulse's largest size, which
// the rest of the pulse is scaled down from: what the sizes made between
// them save.
enum ScoreWay { kNoText = 0, kLines = 1, kGlyphs = 2, kScaled = 3 };

// Frame n of a score that gains a point every 60 frames, each tenth larger,
// pulsing down over its first 15 frames as the bank display's does.
struct ScoreAt {
    int score;
    double pulse;
};
ScoreAt score_at(std::int64_t n) {
    const auto score = static_cast<int>(100 + n / 60);
    const double top = score % 10 == 0 ? o_main_coin::kTenthPulse : o_main_coin::kPointPulse;
    const auto into = static_cast<int>(n % 60);
    const double pulse = into < o_main_coin::kPulseFrames
                             ? top - (top - 1) * (into + 1) / o_main_coin::kPulseFrames
                             : 1.0;
    return {score, pulse};
}

// One frame of the score (none for kNoText); apart, so that callgrind can
// count a frame's instructions (--toggle-collect=*draw_score_frame*).
[[gnu::noinline]] void draw_score_frame(engine::SdlCanvas& canvas, const engine::FontInfo& font, ScoreWay way,
                                         std::int64_t n) {
    const ScoreAt at = score_at(n);
    canvas.begin_frame();
    if (way != kNoText) {
        const double s = o_main_coin::kScoreLetters * at.pulse;
        const std::string text = std::to_string(at.score);
        canvas.set_font(font);
        canvas.set_halign(engine::HAlign::Center);
        canvas.set_valign(engine::VAlign::Middle);
        canvas.set_color(o_main_coin::kScoreShadow);
        canvas.draw_text_ext(682, o_main_coin::kRestY + o_main_coin::kShadowDrop, text, s, s, 0);
        canvas.set_color(at.pulse > 1 ? o_main_coin::kScorePulsing : engine::kWhite);
        canvas.draw_text_ext(682, o_main_coin::kRestY, text, s, s, 0);
    }
    canvas.end_frame();
}

void BM_ScoreText(benchmark::State& st) {
    const auto way = static_cast<ScoreWay>(st.range(0));
    const engine::Manifest manifest = engine::Manifest::load(ZANDOO_ASSET_DIR);
    auto canvas = engine::SdlCanvas::headless(manifest, {1365, 768});
    canvas->set_scene_size(1365, 768);
    const engine::FontInfo& font = manifest.font("f_main");
    canvas->set_font(font);
    const double letters = o_main_coin::kScoreLetters;
    if (way == kGlyphs || way == kScaled) {
        // As a run's scene starts.
        canvas->set_color(engine::kWhite);
        canvas->warm_glyphs("0123456789", letters, letters);
        for (const engine::Rgb c : {o_main_coin::kScorePulsing, o_main_coin::kScoreShadow}) {
            canvas->set_color(c);
            if (way == kGlyphs) {
                canvas->warm_glyphs("0123456789", letters, letters * o_main_coin::kTenthPulse);
            } else {
                canvas->warm_glyphs("0123456789", letters, letters);
                const double top = letters * o_main_coin::kTenthPulse;
                canvas->warm_glyphs("0123456789", top, top);
            }
        }
    }
    const std::uint64_t made_before = canvas->text_texture_creations();
    std::int64_t n = 0;
    for (auto _ : st) draw_score_frame(*canvas, font, way, n++);
    st.SetLabel(way == kNoText  ? "no text"
                : way == kLines ? "whole lines"
                : way == kGlyphs ? "glyphs"
                                 : "glyphs, the pulse scaled from its largest");
    st.counters["text_textures_per_frame"] =
        static_cast<double>(canvas->text_texture_creations() - made_before) / static_cast<double>(n);
}
// Ten cycles of the pulse, the same frames for each way, so that callgrind
// counts compare.
BENCHMARK(BM_ScoreText)->DenseRange(kNoText, kScaled)->Iterations(600)->Unit(benchmark::kMicrosecond);

// The program as `--headless --scene NAME --autoplay --seed 7` runs it, on the
// real canvas: the text textures made after the run's first frame.
void BM_RunTextTextures(benchmark::State& st) {
    const bool wide = st.range(0) == 1;
    const std::string scene = wide ? "r_penguin_iphone" : "r_penguin";
    const engine::Size display = wide ? engine::Size{1365, 768} : engine::Size{1024, 768};
    constexpr int kFrames = 20000;
    double made = 0, points = 0;
    for (auto _ : st) {
        const engine::Manifest manifest = engine::Manifest::load(ZANDOO_ASSET_DIR);
        auto canvas = engine::SdlCanvas::headless(manifest, display);
        engine::FrameLog log;
        engine::Audio audio(manifest, engine::make_silent_audio_device(), log);
        const std::filesystem::path save = std::filesystem::temp_directory_path() / ("zandoo-bench-text-" + scene);
        std::filesystem::create_directories(save);
        testing_support::FakePlatform platform;
        platform.dir = save.string();
        platform.display = display;
        engine::GameHooks hooks = game::make_game();  // owns the game state the world points at
        auto world =
            std::make_unique<engine::World>(engine::Services{&manifest, canvas.get(), &audio, &platform, &log});
        world->view().port_w = display.w;
        world->view().port_h = display.h;
        world->random().set_replay_seed(7);
        engine::Options o;
        o.game["--scene"] = scene;
        hooks.setup(*world, o);
        hooks.open_storage(*world);
        world->start(hooks.first_scene);
        game::Autoplay player;
        auto frame = [&] {
            std::vector<engine::InputEvent> touches;
            player.play(*world, touches);
            for (engine::InputEvent& t : touches) {
                t.out_w = display.w;
                t.out_h = display.h;
                world->give_input(t);
            }
            engine::run_frame(*world, {.draw = true, .audio_ms = 0, .record = {}});
        };
        while (world->scene_name() != scene && world->frame() < 10) frame();
        frame();
        const std::uint64_t first = canvas->text_texture_creations();
        for (int f = 0; f < kFrames; ++f) frame();
        made = static_cast<double>(canvas->text_texture_creations() - first);
        points = game::state(*world).score;
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(save, ec);
    }
    st.SetLabel(scene);
    st.counters["text_textures"] = made;
    st.counters["points"] = points;
}
BENCHMARK(BM_RunTextTextures)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
