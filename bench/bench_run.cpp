// A run played by the built-in player over the game's own art: the cost of one
// logic step (the player's touches and the world's step, without drawing) in
// each world, and a soak of three thousand points per world.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/frame.h"
#include "engine/core/options.h"
#include "engine/core/world.h"
#include "game/game.h"
#include "game/run/autoplay.h"
#include "game/run/o_characters.h"
#include "game/shared/global.h"
#include "tests/support/fakes.h"

namespace {

// The logic of a frame without its drawing or the music's clock.
const engine::FrameRun kLogicOnly{.draw = false, .audio_ms = 0, .record = {}};

constexpr std::array<const char*, 5> kWorlds{"r_penguin", "r_ostrich", "r_kiwi", "r_sea", "r_sea_outside"};

// The program as `--headless --scene NAME --autoplay --seed S` runs it, on fakes.
class AutoplayedRun {
public:
    AutoplayedRun(const std::string& scene, std::uint64_t seed)
        : fakes_(engine::Manifest::load(ZANDOO_ASSET_DIR)),
          dir_(std::filesystem::temp_directory_path() / ("zandoo-bench-" + scene)) {
        std::filesystem::create_directories(dir_);
        fakes_.platform.dir = dir_.string();
        world_ = std::make_unique<engine::World>(fakes_.services());
        world_->view().port_w = fakes_.platform.display.w;
        world_->view().port_h = fakes_.platform.display.h;
        world_->random().set_replay_seed(seed);
        hooks_ = game::make_game();
        engine::Options o;
        o.game["--scene"] = scene;
        hooks_.setup(*world_, o);
        hooks_.open_storage(*world_);
        world_->start(hooks_.first_scene);
        while (world_->scene_name() != scene && world_->frame() < 10) step();
    }
    ~AutoplayedRun() {
        world_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    AutoplayedRun(const AutoplayedRun&) = delete;
    AutoplayedRun& operator=(const AutoplayedRun&) = delete;

    void step() {
        touches_.clear();
        player_.play(*world_, touches_);
        for (engine::InputEvent& t : touches_) {
            t.out_w = fakes_.platform.display.w;
            t.out_h = fakes_.platform.display.h;
            world_->give_input(t);
        }
        engine::run_frame(*world_, kLogicOnly);
    }
    bool hit() const {
        const auto* who = world_->find<game::o_characters>();
        return !who || who->dead == 1;
    }
    double score() const { return game::state(*world_).score; }
    const game::Autoplay& player() const { return player_; }

private:
    testing_support::FakeServices fakes_;
    std::filesystem::path dir_;
    engine::GameHooks hooks_;  // owns the game state the world points at
    std::unique_ptr<engine::World> world_;
    game::Autoplay player_;
    std::vector<engine::InputEvent> touches_;
};

void BM_AutoplayedStep(benchmark::State& st) {
    const std::string scene = kWorlds[static_cast<std::size_t>(st.range(0))];
    AutoplayedRun run(scene, 1);
    // Past the start, with obstacles coming.
    for (int i = 0; i < 600; ++i) run.step();
    for (auto _ : st) {
        run.step();
        if (run.hit()) {
            st.SkipWithError("the built-in player was hit");
            break;
        }
    }
    st.SetLabel(scene);
    st.counters["points"] = run.score();
    st.counters["sim_per_step"] = benchmark::Counter(static_cast<double>(run.player().stats().steps) /
                                                     static_cast<double>(run.player().stats().frames));
}
BENCHMARK(BM_AutoplayedStep)->DenseRange(0, static_cast<int>(kWorlds.size()) - 1);

// Three thousand points in a world, about 300000 frames; it fails on a hit.
constexpr double kSoakPoints = 3000;

void BM_AutoplaySoak(benchmark::State& st) {
    const std::string scene = kWorlds[static_cast<std::size_t>(st.range(0))];
    double points = 0;
    for (auto _ : st) {
        AutoplayedRun run(scene, static_cast<std::uint64_t>(st.iterations()) + 7);
        while (run.score() < kSoakPoints && !run.hit()) run.step();
        points = run.score();
        if (run.hit()) {
            st.SkipWithError("the built-in player was hit");
            break;
        }
    }
    st.SetLabel(scene);
    st.counters["points"] = points;
}
BENCHMARK(BM_AutoplaySoak)
    ->DenseRange(0, static_cast<int>(kWorlds.size()) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
