// The cost of the frame loop itself: one step of a scene of 200 moving,
// animating, touching entities, without drawing.
#include <benchmark/benchmark.h>

#include "engine/audio/audio.h"
#include "engine/core/frame.h"
#include "engine/core/world.h"
#include "tests/support/fakes.h"

namespace {

class Walker : public engine::Entity {
    ZN_ENTITY(Walker, engine::Entity)
public:
    int touched = 0;
    void on_create() override {
        hspeed = -5;
        image_speed = 0.25;
        timers.arm(0, 30);
    }
    void on_step() override {
        if (x < -100) x += 1400;
    }
    void on_timer(int) override { timers.arm(0, 30); }
    void on_touching(engine::Entity&) override { ++touched; }
};

class Runner : public Walker {
    ZN_ENTITY(Runner, Walker)
public:
    const engine::TypeInfo* target = &Walker::static_type();
    std::span<const engine::TypeInfo* const> touches() const override { return {&target, 1}; }
};

void BM_StepOf200Entities(benchmark::State& st) {
    testing_support::FakeServices fakes(
        engine::Manifest::parse("sprite s_box b.png frames=4 w=40 h=40 origin=20,20 bbox=0,0,40,40\n", "bench"));
    engine::World world(fakes.services());
    world.add_scene({"r_bench", 1365, 768, {}, {}});
    world.start("r_bench");
    const auto& box = world.sprite("s_box");
    for (int i = 0; i < 199; ++i) world.create<Walker>(i * 7.0, (i * 37) % 768).sprite = &box;
    world.create<Runner>(216, 600).sprite = &box;
    const engine::FrameRun logic_only{.draw = false, .audio_ms = 0, .record = {}};
    for (auto _ : st) engine::run_frame(world, logic_only);
    st.SetItemsProcessed(st.iterations() * 200);
}
BENCHMARK(BM_StepOf200Entities);
// Fixed lengths for counting instructions: the difference of two runs under
// callgrind is the cost of the extra steps alone (tools/measure.sh).
BENCHMARK(BM_StepOf200Entities)->Name("steps200/1000")->Iterations(1000);
BENCHMARK(BM_StepOf200Entities)->Name("steps200/2000")->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
