// Heap allocations in a steady run frame: each world in both layouts, played by
// the built-in player on the real art and the real software canvas. After two
// seconds of play, each of the next frames is counted whole (the player's
// touches, the step, the drawing, the music's clock). Only steady frames are
// taken: not those in which something first appears (an entity of a new type,
// a new image or texture), which may rightly make room for it, nor the first
// second of a scene the sea's fish has just crossed into. Reported per frame:
// the most and the mean, in all and from text drawing, which is counted apart.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <string>

#include "tests/support/alloc_count.h"
#include "tests/support/alloc_count_run.h"

namespace {

constexpr std::array<const char*, 10> kScenes{
    "r_penguin",        "r_ostrich",        "r_kiwi",        "r_sea",        "r_sea_outside",
    "r_penguin_iphone", "r_ostrich_iphone", "r_kiwi_iphone", "r_sea_iphone", "r_sea_outside_iphone"};

constexpr int kWarmUpFrames = 120;
constexpr int kCountedFrames = 1200;

void BM_RunFrameAllocations(benchmark::State& st) {
    const std::string scene = kScenes[static_cast<std::size_t>(st.range(0))];
    st.SetLabel(scene);
    if (!alloc_count::counting_works()) {
        st.SkipWithError("operator new is not the counting one");
        return;
    }
    for (auto _ : st) {
        alloc_count::PlayedRun run(scene, 1);
        if (!run.entered()) {
            st.SkipWithError("the scene was never entered");
            return;
        }
        for (int i = 0; i < kWarmUpFrames; ++i) run.frame();
        run.new_kind();
        std::uint64_t most = 0, most_text = 0, total = 0, total_text = 0, bytes = 0, frames = 0, skipped = 0,
                      allocating = 0;
        for (int i = 0; i < kCountedFrames && !run.hit(); ++i) {
            const alloc_count::FrameCounts c = run.counted_frame();
            if (!run.steady()) {
                ++skipped;
                continue;
            }
            ++frames;
            most = std::max(most, c.all.allocations);
            most_text = std::max(most_text, c.text.allocations);
            total += c.all.allocations;
            total_text += c.text.allocations;
            bytes += c.all.bytes;
            if (c.besides_text().allocations > 0) ++allocating;
        }
        if (run.hit()) st.SkipWithError("the built-in player was hit");
        const double n = frames > 0 ? static_cast<double>(frames) : 1.0;
        st.counters["max"] = static_cast<double>(most);
        st.counters["mean"] = static_cast<double>(total) / n;
        st.counters["max_text"] = static_cast<double>(most_text);
        st.counters["mean_text"] = static_cast<double>(total_text) / n;
        st.counters["bytes_mean"] = static_cast<double>(bytes) / n;
        st.counters["frames"] = static_cast<double>(frames);
        st.counters["frames_allocating"] = static_cast<double>(allocating);  // text aside
        st.counters["frames_unsteady"] = static_cast<double>(skipped);
        st.counters["points"] = run.score();
    }
}
BENCHMARK(BM_RunFrameAllocations)
    ->DenseRange(0, static_cast<int>(kScenes.size()) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
