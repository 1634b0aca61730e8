// The cost of the frame loop itself and of finding entities by type: one step
// of a scene of 200 moving, animating, touching entities; one step of a run-like
// scene of a few hundred entities where coins look for the creature and the
// creature for obstacles; and the lookups handlers make many times a step.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "engine/audio/audio.h"
#include "engine/core/frame.h"
#include "engine/core/world.h"
#include "tests/support/fakes.h"

namespace {

const char* kManifest = "sprite s_box b.png frames=4 w=40 h=40 origin=20,20 bbox=0,0,40,40\n";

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

// The run's shape: scenery that touches nothing, obstacles of two kinds under
// one parent, coins that look for the one creature, and the creature that
// looks for every obstacle.
class Scenery : public engine::Entity {
    ZN_ENTITY(Scenery, engine::Entity)
public:
    void on_create() override { hspeed = -2; }
    void on_step() override {
        if (x < -100) x += 1500;
    }
};

class Obstacle : public Scenery {
    ZN_ENTITY(Obstacle, Scenery)
};

class LowObstacle : public Obstacle {
    ZN_ENTITY(LowObstacle, Obstacle)
};

class Creature : public engine::Entity {
    ZN_ENTITY(Creature, engine::Entity)
public:
    int hits = 0;
    std::span<const engine::TypeInfo* const> touches() const override {
        static const std::array<const engine::TypeInfo*, 1> kObstacles{&Obstacle::static_type()};
        return kObstacles;
    }
    void on_touching(engine::Entity&) override { ++hits; }
};

class Coin : public Scenery {
    ZN_ENTITY(Coin, Scenery)
public:
    int taken = 0;
    std::span<const engine::TypeInfo* const> touches() const override {
        static const std::array<const engine::TypeInfo*, 1> kCreature{&Creature::static_type()};
        return kCreature;
    }
    void on_touching(engine::Entity&) override { ++taken; }
};

constexpr int kSceneries = 140;
constexpr int kObstacles = 40;  // half of them low
constexpr int kCoins = 120;
constexpr int kRunEntities = kSceneries + kObstacles + kCoins + 1;

struct Bench {
    testing_support::FakeServices fakes{engine::Manifest::parse(kManifest, "bench")};
    engine::World world{fakes.services()};
    Bench() {
        world.add_scene({"r_bench", 1365, 768, {}, {}});
        world.start("r_bench");
    }
    const engine::SpriteInfo& box() const { return world.sprite("s_box"); }
};

// The creature comes last, so that a scan for it walks the whole scene.
struct RunScene : Bench {
    RunScene() {
        for (int i = 0; i < kSceneries; ++i) world.create<Scenery>(i * 10.0, (i * 53) % 768).sprite = &box();
        for (int i = 0; i < kObstacles; ++i) {
            const double x = 300 + i * 30.0, y = (i * 97) % 768;
            if (i % 2) world.create<LowObstacle>(x, y).sprite = &box();
            else world.create<Obstacle>(x, y).sprite = &box();
        }
        for (int i = 0; i < kCoins; ++i) world.create<Coin>(i * 11.0, (i * 29) % 768).sprite = &box();
        world.create<Creature>(216, 600).sprite = &box();
    }
};

void BM_StepOf200Entities(benchmark::State& st) {
    Bench b;
    for (int i = 0; i < 199; ++i) b.world.create<Walker>(i * 7.0, (i * 37) % 768).sprite = &b.box();
    b.world.create<Runner>(216, 600).sprite = &b.box();
    const engine::FrameRun logic_only{.draw = false, .audio_ms = 0, .record = {}};
    for (auto _ : st) engine::run_frame(b.world, logic_only);
    st.SetItemsProcessed(st.iterations() * 200);
}
BENCHMARK(BM_StepOf200Entities);
// Fixed lengths for counting instructions: the difference of two runs under
// callgrind is the cost of the extra steps alone (tools/measure.sh).
BENCHMARK(BM_StepOf200Entities)->Name("steps200/1000")->Iterations(1000);
BENCHMARK(BM_StepOf200Entities)->Name("steps200/2000")->Iterations(2000);

void BM_StepOfARunScene(benchmark::State& st) {
    RunScene s;
    for (auto _ : st) {
        s.world.step();
        s.world.end_frame();
    }
    st.SetItemsProcessed(st.iterations() * kRunEntities);
}
BENCHMARK(BM_StepOfARunScene);
BENCHMARK(BM_StepOfARunScene)->Name("run_steps/1000")->Iterations(1000);
BENCHMARK(BM_StepOfARunScene)->Name("run_steps/2000")->Iterations(2000);

void BM_FindTheOneCreature(benchmark::State& st) {
    RunScene s;
    for (auto _ : st) benchmark::DoNotOptimize(s.world.find<Creature>());
}
BENCHMARK(BM_FindTheOneCreature);

void BM_CountCoins(benchmark::State& st) {
    RunScene s;
    for (auto _ : st) benchmark::DoNotOptimize(s.world.count<Coin>());
}
BENCHMARK(BM_CountCoins);

void BM_VisitEveryObstacle(benchmark::State& st) {
    RunScene s;
    for (auto _ : st) {
        double sum = 0;
        for (const Obstacle* o : s.world.all<Obstacle>()) sum += o->x;
        benchmark::DoNotOptimize(sum);
    }
    st.SetItemsProcessed(st.iterations() * kObstacles);
}
BENCHMARK(BM_VisitEveryObstacle);

void BM_VisitEveryEntity(benchmark::State& st) {
    RunScene s;
    for (auto _ : st) {
        std::uint64_t sum = 0;
        for (const engine::Entity* e : s.world.entities()) sum += e->id();
        benchmark::DoNotOptimize(sum);
    }
    st.SetItemsProcessed(st.iterations() * kRunEntities);
}
BENCHMARK(BM_VisitEveryEntity);

}  // namespace

BENCHMARK_MAIN();
