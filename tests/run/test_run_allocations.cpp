// A steady run frame takes nothing from the heap. The test program's operator
// new counts what this thread allocates while a scope is open
// (tests/support/alloc_count.h); outside a scope it counts nothing, so the
// other tests never notice it. With it: what keeps a run's frames off the heap
// (the entity pools, the world's draw order and kept lists, the canvas's
// sprite lookup, the built-in player's set of searched states), and every world
// in both layouts, played by the built-in player on the real art and the real
// software canvas, running its steady frames without one allocation, its
// score, bank count and words drawn from glyphs included (text is counted apart
// too, to say which it was).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <utility>
#include <random>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "engine/core/world.h"
#include "engine/sdl/sdl_canvas.h"
#include "game/run/autoplay.h"
#include "tests/gfx/gfx_fixture.h"
#include "tests/support/alloc_count.h"
#include "tests/support/alloc_count_run.h"
#include "tests/support/fakes.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC tells of AddressSanitizer through this macro, Clang through __has_feature below. Two tests
// branch on ZN_TEST_ASAN: one cannot run under the sanitizer, the other can only run there.
#define ZN_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test sits in an #if of its own because a preprocessor without __has_feature could
// not parse the call, even behind a defined() in the same condition.
#define ZN_TEST_ASAN 1
#endif
#endif

namespace {

using alloc_count::Counts;
using alloc_count::Scope;

// Where a test's allocations are seen, so that the compiler keeps them.
void* volatile g_seen = nullptr;

// Costs one allocation for the T itself plus whatever its constructor takes. A compiler may drop a
// new and delete pair whose pointer goes nowhere, so the pointer passes through the volatile
// g_seen. That global is not synchronised: two threads must not be in here at once, and the thread
// test joins its worker before its own thread calls this.
template <class T, class... Args>
void make_and_free(Args&&... args) {
    T* p = new T(std::forward<Args>(args)...);
    g_seen = p;
    delete p;
}

// --- the count itself ---

struct FormCase {
    const char* name;
    std::size_t bytes;
    std::size_t align;  // what the pointer must be aligned to
    // make and free must be the matching pair of one form: memory from an aligned new has to go
    // back through the delete that takes the same alignment.
    std::function<void*(std::size_t)> make;
    std::function<void(void*)> free;
};

// The table is built on the first call and kept, so what its vector and functions allocate falls
// outside the scopes the test opens. In the sized case the delete names 48 bytes, which must stay
// equal to that case's bytes field.
const std::vector<FormCase>& form_cases() {
    static const std::vector<FormCase> cases = {
        {"plain", 24, alignof(std::max_align_t), [](std::size_t n) { return ::operator new(n); },
         [](void* p) { ::operator delete(p); }},
        {"array", 40, alignof(std::max_align_t), [](std::size_t n) { return ::operator new[](n); },
         [](void* p) { ::operator delete[](p); }},
        {"nothrow", 24, alignof(std::max_align_t), [](std::size_t n) { return ::operator new(n, std::nothrow); },
         [](void* p) { ::operator delete(p, std::nothrow); }},
        {"array_nothrow", 40, alignof(std::max_align_t),
         [](std::size_t n) { return ::operator new[](n, std::nothrow); },
         [](void* p) { ::operator delete[](p, std::nothrow); }},
        {"aligned", 64, 64, [](std::size_t n) { return ::operator new(n, std::align_val_t{64}); },
         [](void* p) { ::operator delete(p, std::align_val_t{64}); }},
        {"array_aligned", 100, 256, [](std::size_t n) { return ::operator new[](n, std::align_val_t{256}); },
         [](void* p) { ::operator delete[](p, std::align_val_t{256}); }},
        {"aligned_nothrow", 8, 4096,
         [](std::size_t n) { return ::operator new(n, std::align_val_t{4096}, std::nothrow); },
         [](void* p) { ::operator delete(p, std::align_val_t{4096}, std::nothrow); }},
#if __cpp_sized_deallocation
        {"sized_delete", 48, alignof(std::max_align_t), [](std::size_t n) { return ::operator new(n); },
         [](void* p) { ::operator delete(p, std::size_t{48}); }},
#endif
        {"zero_bytes", 0, alignof(std::max_align_t), [](std::size_t n) { return ::operator new(n); },
         [](void* p) { ::operator delete(p); }},
    };
    return cases;
}

TEST(AllocationCount, CountsEveryFormOfNewOnceWithItsBytesAndKeepsItsAlignment) {
    ASSERT_TRUE(alloc_count::counting_works()) << "this program's operator new is not the counting one";
    for (const FormCase& c : form_cases()) {
        SCOPED_TRACE(c.name);
        Counts counted;
        // Declared outside the scope so that the checks, which may allocate themselves, run after
        // the counting has ended.
        void* p = nullptr;
        {
            const Scope scope;
            p = c.make(c.bytes);
            // Copied out while the scope is still open, as the scope object is gone at the brace.
            counted = scope.counted();
        }
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % c.align, 0u);
        // The memory is there to be written, all of it.
        std::fill_n(static_cast<unsigned char*>(p), c.bytes, 0xA5);
        c.free(p);
        EXPECT_EQ(counted.allocations, 1u);
        // The bytes counted are those asked for, not what the heap rounds them up to. For
        // zero_bytes that means one allocation of 0 bytes, with a pointer that still must not be
        // null.
        EXPECT_EQ(counted.bytes, c.bytes);
    }
}

TEST(AllocationCount, AScopeCountsItsOwnThreadOnlyAndNestedScopesCountInTheOuter) {
    // Starting a thread may allocate on the thread that starts it, so the worker is made before
    // the outer scope opens. It then waits for this flag, which places its allocations while that
    // scope is open.
    std::atomic<bool> go{false};
    Counts worker_counted;
    std::thread worker([&] {
        while (!go.load()) std::this_thread::yield();
        const Scope scope;
        // A string of 100 characters is too long to be held inside the object, so each turn makes
        // two allocations, the string and its buffer: 10 turns give the 20 expected below.
        for (int i = 0; i < 10; ++i) make_and_free<std::string>(100, 'x');  // its buffer too
        worker_counted = scope.counted();
    });
    Counts outer_counted, inner_counted;
    {
        const Scope outer;
        go = true;
        // Joined inside the outer scope, so everything the worker allocates happens while that
        // scope is counting. The join also makes worker_counted readable here without a lock.
        worker.join();
        {
            const Scope inner;
            make_and_free<int>(1);
            inner_counted = inner.counted();
        }
        make_and_free<double>(2.0);
        outer_counted = outer.counted();
    }
    EXPECT_EQ(worker_counted.allocations, 20u) << "a thread counts its own";
    EXPECT_EQ(inner_counted.allocations, 1u);
    EXPECT_EQ(outer_counted.allocations, 2u) << "nothing of the worker's, and the inner scope's too";
    // With a 4 byte int and an 8 byte double this is 12, the int having been made in the inner
    // scope.
    EXPECT_EQ(outer_counted.bytes, sizeof(int) + sizeof(double));
}

TEST(AllocationCount, TheNothrowFormsAnswerNullWhereTheOthersThrow) {
#ifdef ZN_TEST_ASAN
    GTEST_SKIP() << "AddressSanitizer stops the program at a request beyond what it can give, by design";
#else
    // Half of the whole address range is more than a heap can give. The volatile keeps the size
    // from the compiler, which could otherwise warn about the constant or settle the outcome
    // itself.
    volatile std::size_t too_much = std::numeric_limits<std::size_t>::max() / 2;
    EXPECT_EQ(::operator new(too_much, std::nothrow), nullptr);
    EXPECT_EQ(::operator new[](too_much, std::nothrow), nullptr);
    EXPECT_EQ(::operator new(too_much, std::align_val_t{64}, std::nothrow), nullptr);
    EXPECT_THROW((void)::operator new(too_much), std::bad_alloc);
    EXPECT_THROW((void)::operator new(too_much, std::align_val_t{64}), std::bad_alloc);
#endif
}

// --- the entity pools ---

class Pebble : public engine::Entity {
    ZN_ENTITY(Pebble, engine::Entity)
public:
    // Starts at 1 rather than 0, so that a test can tell a constructed Pebble from a block merely
    // handed over again.
    double weight = 1;
};

class Boulder : public engine::Entity {
    ZN_ENTITY(Boulder, engine::Entity)
public:
    std::array<double, 256> mass{};  // beyond the pools' largest block
};

// Its alignment of 128 is above what plain operator new promises, so a block from a pool of
// ordinary blocks could not serve it even where the size fits.
class alignas(128) Crystal : public engine::Entity {
    ZN_ENTITY(Crystal, engine::Entity)
public:
    double facet = 0;
};

const char* kManifest = "sprite s_box box.png frames=1 w=20 h=20 origin=10,10 bbox=0,0,20,20\n";

class EntityPools : public ::testing::Test {
protected:
    std::unique_ptr<engine::World> fresh_world() {
        return std::make_unique<engine::World>(fakes.services());
    }
    // A world that has met T already (its lists by type are made), and has
    // nothing of T's size left in the pool: other tests leave some,
    // and they go into entities of a world of their own, kept alive.
    template <class T>
    std::unique_ptr<engine::World> world_without_pooled() {
        // This first entity makes the world set up its lists for T, so that a later counted create
        // shows the block alone. The block is freed by end_frame and lands in the pool, where the
        // loop below takes it out again with the rest.
        auto w = fresh_world();
        w->create<T>(0, 0).remove();
        w->end_frame();
        while (engine::Entity::pooled_blocks(sizeof(T)) > 0) holder->create<T>(0, 0);
        return w;
    }

    // Must stay above holder: fresh_world reads it while holder is being initialised, and members
    // are destroyed in reverse, so the services outlast the world that uses them.
    testing_support::FakeServices fakes{engine::Manifest::parse(kManifest, "test")};
    // Takes up the drained blocks. Its entities live as long as the test, as removing them would
    // fill the pool again.
    std::unique_ptr<engine::World> holder = fresh_world();
};

TEST_F(EntityPools, AFreedEntityHandsItsBlockToTheNextOfItsSize) {
    auto world = world_without_pooled<Pebble>();
    Pebble& first = world->create<Pebble>(0, 0);
    // Only the address is kept for the comparison, since the reference is dangling once end_frame
    // has run.
    const void* block = &first;
    first.remove();
    world->end_frame();  // frees it
    EXPECT_EQ(engine::Entity::pooled_blocks(sizeof(Pebble)), 1u);
    Counts counted;
    const Pebble* second = nullptr;
    {
        const Scope scope;
        second = &world->create<Pebble>(5, 5);
        counted = scope.counted();
    }
    EXPECT_EQ(static_cast<const void*>(second), block);
    EXPECT_EQ(counted.allocations, 0u);
    EXPECT_EQ(second->weight, 1) << "made afresh in the old block";
    // The one block went out again, so the pool is back to empty.
    EXPECT_EQ(engine::Entity::pooled_blocks(sizeof(Pebble)), 0u);
}

TEST_F(EntityPools, RoomMadeAheadServesThatManyAndNoMore) {
    auto world = world_without_pooled<Pebble>();
    // The pool was just drained, so the three blocks found in it are the ones made here.
    world->make_room<Pebble>(3);
    EXPECT_EQ(engine::Entity::pooled_blocks(sizeof(Pebble)), 3u);
    Counts three, fourth;
    {
        const Scope scope;
        for (int i = 0; i < 3; ++i) world->create<Pebble>(i, 0);
        three = scope.counted();
        world->create<Pebble>(3, 0);
        // The scope keeps a running total, so the cost of the fourth alone is the total now less
        // the total after three.
        fourth = scope.counted() - three;
    }
    EXPECT_EQ(three.allocations, 0u);
    EXPECT_EQ(fourth.allocations, 1u) << "the pool ran dry: the block comes from the heap";
    // Room already there is not made twice.
    world->remove_all<Pebble>();
    world->end_frame();
    // Three blocks made ahead and the one from the heap: once freed, all go to the pool, wherever
    // they came from.
    EXPECT_EQ(engine::Entity::pooled_blocks(sizeof(Pebble)), 4u);
    // The number is how many blocks should be there, not how many to add: with 4 in the pool,
    // asking for 2 leaves 4.
    world->make_room<Pebble>(2);
    EXPECT_EQ(engine::Entity::pooled_blocks(sizeof(Pebble)), 4u);
}

TEST_F(EntityPools, APoolKeepsItsLimitAndGivesTheRestBackToTheHeap) {
    auto world = world_without_pooled<Pebble>();
    // Goes 40 past the limit, so that freeing them all offers the pool more than it may keep.
    const std::size_t made = engine::Entity::kPoolKeeps + 40;
    for (std::size_t i = 0; i < made; ++i) world->create<Pebble>(0, 0);
    world->remove_all<Pebble>();
    world->end_frame();
    EXPECT_EQ(engine::Entity::pooled_blocks(sizeof(Pebble)), engine::Entity::kPoolKeeps);
    // Making room is bound by the same limit: asking for twice as many does not lift the pool
    // above kPoolKeeps.
    world->make_room<Pebble>(engine::Entity::kPoolKeeps * 2);
    EXPECT_EQ(engine::Entity::pooled_blocks(sizeof(Pebble)), engine::Entity::kPoolKeeps);
}

TEST_F(EntityPools, LargeAndOverAlignedEntitiesComeFromTheHeapAsTheyNeed) {
    auto world = fresh_world();
    // Other tests may have left blocks of this size in the pool, so the check in the loop is
    // against this number and not against 0.
    const std::size_t pooled = engine::Entity::pooled_blocks(sizeof(Crystal));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Boulder& b = world->create<Boulder>(0, 0);
        Crystal& c = world->create<Crystal>(0, 0);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&c) % alignof(Crystal), 0u);
        // Writes the last of the 256 doubles, so a block cut to a smaller size would be overrun
        // here.
        b.mass.back() = 7;  // all of it is there
        c.facet = 3;
        b.remove();
        c.remove();
        world->end_frame();
        // Not kept with the blocks of its size, which the heap aligns less.
        EXPECT_EQ(engine::Entity::pooled_blocks(sizeof(Crystal)), pooled);
    }
}

TEST_F(EntityPools, AnEntityReadAfterItsBlockWentBackToThePoolIsReported) {
#ifndef ZN_TEST_ASAN
    GTEST_SKIP() << "only AddressSanitizer sees a read of freed memory";
#else
    // In this style the child process runs the test program afresh up to the death statement
    // instead of going on from a bare fork, which is the sounder way once a program has used
    // threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto world = fresh_world();
    // A pointer kept past the entity's life on purpose: the read inside EXPECT_DEATH is meant to
    // end the child process.
    Pebble* gone = &world->create<Pebble>(0, 0);
    gone->remove();
    world->end_frame();
    EXPECT_DEATH(
        {
            volatile double w = gone->weight;
            (void)w;
        },
        "use-after-poison");
#endif
}

// --- the world's drawing order and its kept lists ---

// Draws nothing, allocates nothing.
class QuietCanvas final : public engine::Canvas {
public:
    void begin_frame() override {}
    void end_frame() override {}
    void set_scene_size(int, int) override {}
    void set_view_offset(double, double) override {}
    bool save_png(const std::string&) override { return false; }
    // Alpha is the one setting kept, so code that reads it, changes it and puts it back gets its
    // own value again.
    void set_alpha(double a) override { alpha_ = a; }
    double alpha() const override { return alpha_; }
    void set_color(engine::Rgb) override {}
    void set_blend(engine::Blend) override {}
    void set_font(const engine::FontInfo&) override {}
    void set_halign(engine::HAlign) override {}
    void set_valign(engine::VAlign) override {}
    void draw_sprite(const engine::SpriteInfo&, int, double, double) override {}
    void draw_sprite_ext(const engine::SpriteInfo&, int, double, double, double, double, double, engine::Rgb,
                         double) override {}
    void draw_sprite_part(const engine::SpriteInfo&, int, double, double, double, double, double, double) override {}
    void draw_sprite_part_ext(const engine::SpriteInfo&, int, double, double, double, double, double, double, double,
                              double, engine::Rgb, double) override {}
    void draw_sprite_part_turned(const engine::SpriteInfo&, int, double, double, double, double, double, double,
                                 double, double, double, engine::Rgb, double) override {}
    void draw_sprite_stretched(const engine::SpriteInfo&, int, double, double, double, double) override {}
    void draw_sprite_tiled(const engine::SpriteInfo&, int, double, double, double, double) override {}
    void draw_text(double, double, const std::string&) override {}
    void draw_text_ext(double, double, const std::string&, double, double, double) override {}
    double text_width(const std::string&) override { return 0; }
    double text_height(const std::string&) override { return 0; }
    void fill_rect(double, double, double, double) override {}
    void fill_triangle(double, double, double, double, double, double) override {}
    void fill_disc(double, double, double, int) override {}
    // No surface ever exists here: creating one gives 0, and surface_exists answers false for
    // whatever id it is asked about.
    engine::SurfaceId create_surface(int, int) override { return 0; }
    bool surface_exists(engine::SurfaceId) const override { return false; }
    void free_surface(engine::SurfaceId) override {}
    void set_target(engine::SurfaceId) override {}
    void reset_target() override {}
    void clear_target(engine::Rgb, double) override {}
    void draw_surface(engine::SurfaceId, double, double) override {}
    void lose_surfaces() override {}
    void warm(const engine::SpriteInfo&) override {}
    void flush_textures() override {}
    engine::GfxStats stats() const override { return {}; }

private:
    double alpha_ = 1;
};

// Filled by each Layer as it is drawn, so after a draw it holds the order the world used. Clear it
// before another draw, or the two orders run together.
std::vector<const engine::Entity*> g_drawn;

class Layer : public engine::Entity {
    ZN_ENTITY(Layer, engine::Entity)
public:
    void on_draw(engine::Canvas&) override { g_drawn.push_back(this); }
};

// Presses and releases every frame, and hands in one more release from its
// press handler: an event given while events are handled waits for the next step.
class Finger : public engine::Entity {
    ZN_ENTITY(Finger, engine::Entity)
public:
    int presses = 0, releases = 0;
    // While this is on, each press handled queues another, so a test must turn it off to let the
    // presses run out.
    bool echo = false;
    void on_press_anywhere(const engine::Touch& t) override {
        ++presses;
        if (echo) world().give_input({engine::InputEvent::Kind::Press, t.x, t.y, 1024, 768});
    }
    void on_release_anywhere(const engine::Touch&) override { ++releases; }
};

class WorldRoom : public ::testing::Test {
protected:
    void SetUp() override {
        g_drawn.clear();
        // More than the 129 entities of the largest case. Layer pushes into this vector inside a
        // counted scope, and if it had to grow there the world's draw would be blamed for the
        // allocation. Clearing between draws keeps the room.
        g_drawn.reserve(512);
    }
    engine::Manifest manifest = engine::Manifest::parse(kManifest, "test");
    QuietCanvas canvas;
    testing_support::FakePlatform platform;
    engine::FrameLog log;
    // Declared last, since it is given pointers to the members above: they are built before it and
    // destroyed after it. There is no audio here, so entities in these tests must not need any.
    engine::World world{engine::Services{&manifest, &canvas, nullptr, &platform, &log}};
};

struct OrderCase {
    const char* name;
    int count;
    int depths;  // depths drawn from 0 .. depths - 1; 0: each entity deeper than the one before
    // Read only when depths is 0. False gives depths 0, -1, -2, which is creation order already;
    // true gives 0, 1, 2, so the last one made must be drawn first.
    bool ascending = false;
};

class DepthOrder : public WorldRoom, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(DepthOrder, IsDeeperFirstThenCreationOrderAndDrawingAgainAllocatesNothing) {
    const OrderCase& c = GetParam();
    // Seeded from the case itself, so a case has the same depths in each run and a failure can be
    // repeated: 33 entities over 3 depths seed with 1026.
    std::mt19937 random(static_cast<unsigned>(c.count * 31 + c.depths));
    std::vector<const engine::Entity*> made;
    for (int i = 0; i < c.count; ++i) {
        Layer& e = world.create<Layer>(0, 0);
        e.depth = c.depths == 0 ? (c.ascending ? i : -i) : static_cast<int>(random() % static_cast<unsigned>(c.depths));
        made.push_back(&e);
    }
    std::vector<const engine::Entity*> want = made;
    // A stable sort keeps entities of equal depth in creation order: depths 2, 0, 2 must be drawn
    // as first, third, second.
    std::stable_sort(want.begin(), want.end(), [](const engine::Entity* a, const engine::Entity* b) {
        return a->depth > b->depth;
    });
    // Drawn once outside any scope, so the world may allocate the room for its order here. Only
    // the draw after it has to do without.
    world.draw();
    EXPECT_EQ(g_drawn, want);

    g_drawn.clear();
    Counts counted;
    {
        const Scope scope;
        world.draw();
        counted = scope.counted();
    }
    EXPECT_EQ(g_drawn, want) << "the same order the next frame";
    EXPECT_EQ(counted.allocations, 0u);
}

// With one depth creation order alone decides, and with 100 entities over 5 depths at least 20
// must share one, so ties are certain to be tried.
INSTANTIATE_TEST_SUITE_P(Depths, DepthOrder,
                         ::testing::Values(OrderCase{"one", 1, 3}, OrderCase{"two_reversed", 2, 0, true},
                                           OrderCase{"already_in_order", 40, 0},
                                           OrderCase{"reversed", 40, 0, true}, OrderCase{"all_equal", 37, 1},
                                           OrderCase{"few_depths_odd_count", 33, 3},
                                           OrderCase{"many_ties", 100, 5}, OrderCase{"spread", 129, 1000}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(WorldRoom, AStepsTouchesAreHandledInItAndOneHandedInMeanwhileInTheNext) {
    Finger& f = world.create<Finger>(0, 0);
    auto touch = [&](engine::InputEvent::Kind k) { world.give_input({k, 10, 10, 1024, 768}); };
    // The first steps make the room; the later ones must not need more.
    Counts later;
    for (int frame = 0; frame < 6; ++frame) {
        // Opened before the touches are given, so the queue that holds them is counted along with
        // the step that handles them.
        const Scope scope;
        touch(engine::InputEvent::Kind::Press);
        touch(engine::InputEvent::Kind::Release);
        world.step();
        world.end_frame();
        // Frames 0 and 1 are left out and the last four are added up.
        if (frame >= 2) later += scope.counted();
    }
    EXPECT_EQ(f.presses, 6);
    EXPECT_EQ(f.releases, 6);
    EXPECT_EQ(later.allocations, 0u);

    f.echo = true;
    touch(engine::InputEvent::Kind::Press);
    world.step();
    EXPECT_EQ(f.presses, 7) << "the handed-in press waits";
    // Turned off before the waiting press is handled; otherwise that press would hand in another
    // and the count would still rise in the step after.
    f.echo = false;
    world.step();
    EXPECT_EQ(f.presses, 8) << "and comes in the next step";
    world.step();
    EXPECT_EQ(f.presses, 8) << "once";
}

// --- the canvas: a sprite drawn again finds its image without allocating ---

struct DrawCase {
    const char* name;
    std::function<void(engine::SdlCanvas&, const engine::SpriteInfo&)> draw;
};

class CanvasDraws : public gfx_test::CanvasTest, public ::testing::WithParamInterface<DrawCase> {
protected:
    void SetUp() override {
        make_canvas(128, 96);
        box = assets.solid("box", 24, 16, 12, 8, gfx_test::kRed);
        // Three frames side by side, each 10 wide: x runs across the whole strip, so the frames
        // come out red, green and blue.
        strip = assets.sprite("strip", 3, 10, 10, 0, 0, [](int x, int) {
            return x < 10 ? gfx_test::kRed : x < 20 ? gfx_test::kGreen : gfx_test::kBlue;
        });
    }
    // Beginning and ending the frame are part of it, so a caller's scope counts the work done
    // there as well as the draw call.
    void draw_frame(const engine::SpriteInfo& s) {
        canvas->begin_frame();
        GetParam().draw(*canvas, s);
        canvas->end_frame();
    }
    engine::SpriteInfo box, strip;
};

TEST_P(CanvasDraws, ASpriteDrawnAgainAllocatesNothing) {
    for (const engine::SpriteInfo* s : {&box, &strip}) {
        SCOPED_TRACE(s->name);
        // A turned sprite is kept from its second sighting; a stretched one at its first.
        draw_frame(*s);
        draw_frame(*s);
        Counts counted;
        {
            const Scope scope;
            draw_frame(*s);
            draw_frame(*s);
            counted = scope.counted();
        }
        EXPECT_EQ(counted.allocations, 0u);
    }
    // One decode for each of the two sprites: four frames of each were drawn, and only the first
    // had to load the image.
    EXPECT_EQ(canvas->stats().image_decodes, 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CanvasDraws,
    ::testing::Values(
        DrawCase{"sprite", [](engine::SdlCanvas& c, const engine::SpriteInfo& s) { c.draw_sprite(s, 1, 40, 40); }},
        DrawCase{"scaled_and_tinted",
                 [](engine::SdlCanvas& c, const engine::SpriteInfo& s) {
                     // The negative vertical scale mirrors the sprite, so this one case takes in
                     // scaling, flipping, tint and alpha together.
                     c.draw_sprite_ext(s, 2, 40, 40, 1.5, -1, 0, {200, 100, 50}, 0.5);
                 }},
        DrawCase{"turned",
                 [](engine::SdlCanvas& c, const engine::SpriteInfo& s) {
                     c.draw_sprite_ext(s, 0, 60, 50, 1, 1, 30, engine::kWhite, 1);
                 }},
        DrawCase{"part",
                 [](engine::SdlCanvas& c, const engine::SpriteInfo& s) { c.draw_sprite_part(s, 0, 2, 2, 6, 5, 10, 10); }},
        DrawCase{"part_scaled",
                 [](engine::SdlCanvas& c, const engine::SpriteInfo& s) {
                     c.draw_sprite_part_ext(s, 1, 0, 0, 8, 8, 10, 10, 2, 2, engine::kWhite, 0.7);
                 }},
        DrawCase{"part_turned",
                 [](engine::SdlCanvas& c, const engine::SpriteInfo& s) {
                     c.draw_sprite_part_turned(s, 0, 0, 0, 8, 8, 30, 30, 1, 1, 45, engine::kWhite, 1);
                 }},
        DrawCase{"stretched",
                 [](engine::SdlCanvas& c, const engine::SpriteInfo& s) { c.draw_sprite_stretched(s, 0, 5, 5, 70, 33); }},
        DrawCase{"tiled",
                 [](engine::SdlCanvas& c, const engine::SpriteInfo& s) { c.draw_sprite_tiled(s, 0, 0, 0, 128, 96); }}),
    [](const auto& p) { return std::string(p.param.name); });

class CanvasLookup : public gfx_test::CanvasTest {
protected:
    void SetUp() override { make_canvas(32, 32); }
    // The sprites here are 32 by 32 with their origin at the corner, as large as the canvas, so
    // any pixel of the result tells which image was drawn.
    engine::PixelImage drawn(const engine::SpriteInfo& s) {
        return frame([&](engine::SdlCanvas& c) { c.draw_sprite(s, 0, 0, 0); });
    }
};

TEST_F(CanvasLookup, ASpriteMadeAnewInThePlaceOfAnotherDrawsItsOwnImage) {
    const engine::SpriteInfo red = assets.solid("red", 32, 32, 0, 0, gfx_test::kRed);
    const engine::SpriteInfo blue = assets.solid("blue", 32, 32, 0, 0, gfx_test::kBlue);
    // On the heap so that the object keeps one address while its contents change: a lookup that
    // went by the address alone would go on drawing red.
    auto s = std::make_unique<engine::SpriteInfo>(red);
    EXPECT_PIXEL(drawn(*s), 16, 16, gfx_test::kRed);
    // The same object now names another file: a sprite made in code may take
    // the place of one gone.
    *s = blue;
    EXPECT_PIXEL(drawn(*s), 16, 16, gfx_test::kBlue);
    *s = red;
    EXPECT_PIXEL(drawn(*s), 16, 16, gfx_test::kRed);
    // Three draws but two decodes: red is still held when the object turns back to it.
    EXPECT_EQ(canvas->stats().image_decodes, 2u) << "each image decoded once";
}

TEST_F(CanvasLookup, AnImageLetGoIsLoadedAgainOnItsNextDraw) {
    const engine::SpriteInfo red = assets.solid("red", 32, 32, 0, 0, gfx_test::kRed);
    const engine::SpriteInfo green = assets.solid("green", 32, 32, 0, 0, gfx_test::kGreen);
    EXPECT_PIXEL(drawn(red), 4, 4, gfx_test::kRed);
    EXPECT_PIXEL(drawn(green), 4, 4, gfx_test::kGreen);
    canvas->release(red);
    EXPECT_PIXEL(drawn(red), 4, 4, gfx_test::kRed);
    // Red, green, and red once more after its release.
    EXPECT_EQ(canvas->stats().image_decodes, 3u);
    // Lets go of everything but green. Of the two draws that follow only red's has to decode,
    // which takes the count from 3 to 4.
    canvas->flush_textures_except({&green});
    EXPECT_PIXEL(drawn(green), 4, 4, gfx_test::kGreen);
    EXPECT_PIXEL(drawn(red), 4, 4, gfx_test::kRed);
    EXPECT_EQ(canvas->stats().image_decodes, 4u) << "the kept image stayed, the other came again";
}

// --- the built-in player's set of searched states ---

TEST(AutoplayKeySet, AnswersAsASetAcrossGrowthAndClearsAndKeepsItsRoom) {
    game::Autoplay::KeySet keys;
    // The standard set serves as the model: both sets get the same keys, and each insert must
    // agree on whether the key was new.
    std::unordered_set<std::uint64_t> want;
    std::mt19937_64 random(5);
    // Rounds of growing sizes, keys from a range narrow enough to repeat.
    for (const std::uint64_t range : {50ull, 3000ull, 40000ull, 8ull}) {
        SCOPED_TRACE(range);
        // One set serves all four rounds, so keys left over from a larger round would show as
        // wrong answers in the last one, which has only 8 different keys.
        keys.clear();
        want.clear();
        for (int i = 0; i < 20000; ++i) {
            // The factor repeats the low 16 bits in the next 16, so 3 becomes 0x30003. Every range
            // is below 65536, so different numbers still give different keys, and equal low bits
            // come with equal high ones.
            const std::uint64_t k = (random() % range) * 0x10001ull;
            ASSERT_EQ(keys.insert(k), want.insert(k).second) << "key " << k;
        }
        EXPECT_EQ(keys.size(), want.size());
    }
    keys.clear();
    EXPECT_TRUE(keys.insert(0)) << "a cleared set has nothing, 0 neither";
    EXPECT_FALSE(keys.insert(0));

    game::Autoplay::KeySet roomy;
    // Reserved before the scope opens: this is the only place where the set may go to the heap for
    // its 5000 keys.
    roomy.reserve(5000);
    Counts counted;
    {
        const Scope scope;
        for (int round = 0; round < 3; ++round) {
            // Clearing has to keep the room, or the second round would allocate again inside the
            // scope.
            roomy.clear();
            for (std::uint64_t k = 0; k < 5000; ++k) roomy.insert(k * 7919);
        }
        counted = scope.counted();
    }
    EXPECT_EQ(roomy.size(), 5000u);
    EXPECT_EQ(counted.allocations, 0u);
}

// --- the run ---

struct RunCase {
    const char* scene;
};

class RunFrameAllocations : public ::testing::TestWithParam<RunCase> {};

// Two seconds in, then six seconds counted frame by frame: groups of obstacles
// and their coins are made in them (in the wide scenes too, whose groups are
// further apart), and in the sea the fish crosses the surface.
constexpr int kWarmUpFrames = 120;
constexpr int kCountedFrames = 360;

TEST_P(RunFrameAllocations, AreNoneInASteadyFrameTextIncluded) {
    // A count that did not work would stay at 0, and a test that asks for 0 would pass without
    // having looked at anything.
    ASSERT_TRUE(alloc_count::counting_works()) << "this program's operator new is not the counting one";
    const std::string scene = GetParam().scene;
    alloc_count::PlayedRun run(scene, 3);
    ASSERT_TRUE(run.entered()) << "never reached " << scene;
    for (int i = 0; i < kWarmUpFrames; ++i) run.frame();
    run.new_kind();

    // The highest id in the world. Ids are taken to grow with each entity made, so a rise across a
    // frame means that something was created in it.
    auto newest = [&] {
        std::uint64_t id = 0;
        for (const engine::Entity* e : run.world().entities()) id = std::max(id, e->id());
        return id;
    };
    int steady = 0, creating = 0, failures = 0;
    Counts text;
    for (int i = 0; i < kCountedFrames; ++i) {
        // Read before the counted frame so that the lookup stays out of its count.
        const std::uint64_t before = newest();
        const alloc_count::FrameCounts c = run.counted_frame();
        // Stops the test at once, since what follows a hit is no longer the run to be measured.
        ASSERT_FALSE(run.hit()) << "the built-in player was hit in frame " << run.world().frame();
        // Asked after the frame has been played. A frame that is not steady may allocate and
        // enters none of the totals.
        if (!run.steady()) continue;
        ++steady;
        text += c.text;
        if (newest() > before) ++creating;
        // The increment is reached only for a frame that allocated. All such frames are counted,
        // but just the first five are written out, so a fault in every frame does not flood the
        // log.
        if (c.all.allocations != 0 && ++failures <= 5)
            ADD_FAILURE() << "frame " << run.world().frame() << " in " << run.world().scene_name() << " made "
                          << c.all.allocations << " allocations (" << c.all.bytes << " bytes), "
                          << c.text.allocations << " of them drawing text";
    }
    EXPECT_EQ(failures, 0);
    // More than 180 of the 360 frames must have been steady, or no failures would mean little.
    EXPECT_GT(steady, kCountedFrames / 2) << "too few steady frames to say anything";
    // Steady frames in which nothing new appeared would leave the pools untried.
    EXPECT_GT(creating, 0) << "no obstacle or coin was made in a counted frame";
    // Goes into the test report as a property. Text allocations are part of each frame's total, so
    // this is 0 whenever the test passes.
    RecordProperty("text_allocations", std::to_string(text.allocations));
}

// Five worlds, each in its plain and its wide layout.
INSTANTIATE_TEST_SUITE_P(Worlds, RunFrameAllocations,
                         ::testing::Values(RunCase{"r_penguin"}, RunCase{"r_ostrich"}, RunCase{"r_kiwi"},
                                           RunCase{"r_sea"}, RunCase{"r_sea_outside"}, RunCase{"r_penguin_iphone"},
                                           RunCase{"r_ostrich_iphone"}, RunCase{"r_kiwi_iphone"},
                                           RunCase{"r_sea_iphone"}, RunCase{"r_sea_outside_iphone"}),
                         [](const auto& p) { return std::string(p.param.scene); });

}  // namespace
