// The frame loop: the order of handlers within one step, deferred removal,
// scene changes, persistence, finding by type and by id, walking entities while
// handlers create and remove them, timers, paths and animation.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "tests/support/fakes.h"

namespace {

using engine::InputEvent;
using engine::World;

// The origin sits in the middle of the 20 by 20 box, so an entity at x covers x-10 to x+10; the
// tests work out overlaps from that. The path is open and 20 long: 10 to the right, then 10 down.
const char* kManifest =
    "sprite s_box box.png frames=4 w=20 h=20 origin=10,10 bbox=0,0,20,20\n"
    "path p_line closed=0 points=0,0;10,0;10,10\n";

// Handlers have no way to reach the fixture, so they log through this pointer. It is set only
// between SetUp and TearDown, and log() does not check for null, so no logging handler may run
// outside that span.
std::vector<std::string>* g_log = nullptr;
void log(const std::string& s) { g_log->push_back(s); }

// Logs every handler it receives, prefixed by its name.
class Probe : public engine::Entity {
    ZN_ENTITY(Probe, engine::Entity)
public:
    // Entities made without the fixture's helper keep this default, so several of them log the
    // same lines.
    std::string name = "p";
    // Null means that this probe asks for no touching at all; a test sets a type to get
    // on_touching.
    const engine::TypeInfo* touch_type = nullptr;

    void on_create() override { log(name + ":create"); }
    void on_step() override { log(name + ":step"); }
    void on_timer(int i) override { log(name + ":timer" + std::to_string(i)); }
    void on_draw(engine::Canvas&) override { log(name + ":draw"); }
    // Puts every probe into the screen pass, so that drawing tests can tell its lines from those
    // of the ordinary pass.
    bool draws_in_screen_pass() const override { return true; }
    void on_draw_screen(engine::Canvas&) override { log(name + ":screen"); }
    void on_press(const engine::Touch&) override { log(name + ":press_on"); }
    void on_release(const engine::Touch&) override { log(name + ":release_on"); }
    void on_press_anywhere(const engine::Touch&) override { log(name + ":press_any"); }
    void on_release_anywhere(const engine::Touch&) override { log(name + ":release_any"); }
    void on_back() override { log(name + ":back"); }
    void on_animation_end() override { log(name + ":animation_end"); }
    void on_path_end() override { log(name + ":path_end"); }
    void on_touching(engine::Entity&) override { log(name + ":touching"); }
    void on_destroy() override { log(name + ":destroy"); }
    void on_scene_start() override { log(name + ":scene_start"); }
    // The span points at the member itself and not at a copy, so it is valid as long as the probe
    // lives and shows a later change of touch_type.
    std::span<const engine::TypeInfo* const> touches() const override {
        if (!touch_type) return {};
        return {&touch_type, 1};
    }
};

// Adds nothing but a type of its own, so it logs like a Probe and is told apart only by type.
class Child : public Probe {
    ZN_ENTITY(Child, Probe)
};

// Moves when it steps, so that the movement phase shows in its position.
class Mover : public engine::Entity {
    ZN_ENTITY(Mover, engine::Entity)
public:
    // The cast drops the decimals, giving "x=10" where to_string on a double would write six
    // digits after the point.
    void on_step() override { log("mover:step x=" + std::to_string(static_cast<int>(x))); }
    void on_touching(engine::Entity&) override { log("mover:touching x=" + std::to_string(static_cast<int>(x))); }
};

// Touches the entities of one type and logs whom, by name or id.
class TypeToucher : public engine::Entity {
    ZN_ENTITY(TypeToucher, engine::Entity)
public:
    std::string name = "t";
    const engine::TypeInfo* target = &Probe::static_type();
    // When set, an entity disappears while the touching phase is still going through the others,
    // which later touchers must notice.
    bool removes_what_it_touches = false;

    std::span<const engine::TypeInfo* const> touches() const override { return {&target, 1}; }
    void on_touching(engine::Entity& other) override {
        log("touch:" + name + ">" + std::to_string(other.id()));
        if (removes_what_it_touches) other.remove();
    }
};

// Types from separate parts of a program may share a name.
namespace elsewhere {
class Probe : public engine::Entity {
    ZN_ENTITY(Probe, engine::Entity)
};
}  // namespace elsewhere

// Finding by type takes only types that declare themselves: one that leaves
// ZN_ENTITY out would answer to its parent's type and find all its siblings.
class Undeclared : public engine::Entity {};
class UndeclaredChild : public Probe {};
// These are settled while compiling: if the rule changes, this file no longer builds. A declared
// parent is not enough, as UndeclaredChild shows.
static_assert(engine::DeclaredEntity<engine::Entity>);
static_assert(engine::DeclaredEntity<Probe>);
static_assert(engine::DeclaredEntity<Child>);
static_assert(!engine::DeclaredEntity<Undeclared>);
static_assert(!engine::DeclaredEntity<UndeclaredChild>);
static_assert(!engine::DeclaredEntity<std::string>);

// Works for a view of any entity type. Ids are compared and not pointers, since an id stays
// meaningful after its entity has been freed.
template <class View>
std::vector<std::uint64_t> ids(const View& v) {
    std::vector<std::uint64_t> out;
    for (const engine::Entity* e : v) out.push_back(e->id());
    return out;
}

// Runs each test in a fresh world with two empty scenes, started in "a", and collects what the
// handlers log. Entities and touches are set up through helpers, and frame() then drives the world
// through one whole frame.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the world exists, so that any handler called from here on has somewhere to
        // log.
        g_log = &events;
        fakes = std::make_unique<testing_support::FakeServices>(engine::Manifest::parse(kManifest, "test"));
        world = std::make_unique<World>(fakes->services());
        world->add_scene({"a", 1024, 768, {}, {}});
        world->add_scene({"b", 1024, 768, {}, {}});
        world->start("a");
    }
    void TearDown() override { g_log = nullptr; }

    // Makes a probe with the box sprite and a stopped animation, so that no animation end turns up
    // unless a test sets a speed. The name is given after creation.
    Probe& probe(const std::string& name, double x, double y) {
        auto& p = world->create<Probe>(x, y);
        p.name = name;
        p.sprite = &world->sprite("s_box");
        p.image_speed = 0;
        return p;
    }
    void input(InputEvent::Kind k, double x, double y) {
        InputEvent e;
        e.kind = k;
        e.x = x;
        e.y = y;
        // The output is as large as the scene, so touch positions reach the world unscaled.
        e.out_w = 1024;
        e.out_h = 768;
        world->give_input(e);
    }
    // The order matters: drawing still shows the scene that was stepped, and end_frame then
    // carries out a requested texture flush and scene change. Entities freed by this call must not
    // be used afterwards, so tests keep ids instead.
    void frame() {
        world->step();
        world->draw();
        world->end_frame();
    }
    TypeToucher& type_toucher(const std::string& name, double x, double y) {
        auto& t = world->create<TypeToucher>(x, y);
        t.name = name;
        t.sprite = &world->sprite("s_box");
        t.image_speed = 0;
        return t;
    }
    std::vector<std::string> logged(const std::string& prefix) const {
        std::vector<std::string> out;
        // Searching backwards from position 0 tests for a prefix. An empty prefix matches every
        // event.
        for (const std::string& e : events)
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }
    // Index of the first logged event, or -1.
    int at(const std::string& s) const {
        // Only the first match counts, so tests clear the events before the frame they want to
        // look at.
        for (std::size_t i = 0; i < events.size(); ++i)
            if (events[i] == s) return static_cast<int>(i);
        return -1;
    }

    std::vector<std::string> events;
    std::unique_ptr<testing_support::FakeServices> fakes;
    std::unique_ptr<World> world;
};

TEST_F(WorldTest, OneStepRunsItsHandlersInTheGameOrder) {
    Probe& p = probe("p", 100, 100);
    // Armed with 1, the timer fires in the very next step, the one this test looks at.
    p.timers.arm(0, 1);
    p.image_speed = 4;  // the four-frame sprite wraps in this step
    p.touch_type = &Probe::static_type();
    probe("q", 100, 100);  // overlaps p
    // Both arrive before the same step, so one frame has to deliver the press and the release, in
    // that order.
    input(InputEvent::Kind::Press, 100, 100);
    input(InputEvent::Kind::Release, 100, 100);
    // Drops what creation logged, so the positions below belong to this one frame.
    events.clear();
    frame();

    // Each row: this handler runs before the next row's.
    const std::vector<std::string> order = {"p:timer0",   "p:press_on", "p:press_any",     "p:release_on",
                                            "p:release_any", "p:step",   "p:touching",      "p:animation_end",
                                            "p:draw",     "p:screen"};
    // Comparing neighbours is enough: if each row comes before the next, the whole list is in
    // order.
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        SCOPED_TRACE(order[i] + " before " + order[i + 1]);
        // A missing event has index -1 and would pass as earlier than anything, so both must be
        // shown to exist before they are compared.
        ASSERT_GE(at(order[i]), 0);
        ASSERT_GE(at(order[i + 1]), 0);
        EXPECT_LT(at(order[i]), at(order[i + 1]));
    }
}

TEST_F(WorldTest, EveryReleasedOnHandlerRunsBeforeAnyReleasedAnywhere) {
    // If each entity got both kinds of release in turn, this one, being older, would log its
    // release_any before the button's release_on. Only two separate rounds give the order checked
    // here.
    probe("first", 500, 500);  // not under the touch, created first
    probe("button", 100, 100);
    input(InputEvent::Kind::Press, 100, 100);
    input(InputEvent::Kind::Release, 100, 100);
    events.clear();
    frame();
    EXPECT_LT(at("button:release_on"), at("first:release_any"));
    EXPECT_EQ(at("first:release_on"), -1);
    EXPECT_EQ(at("first:press_on"), -1);
    EXPECT_GE(at("first:press_any"), 0);
}

TEST_F(WorldTest, MovementHappensAfterThePerFrameStepAndBeforeTouching) {
    probe("target", 40, 0);  // outline 30..50
    // A local type without ZN_ENTITY can still be created and stepped. The declaration matters for
    // finding by type, which this test does only for Probe.
    struct Toucher : Mover {
        const engine::TypeInfo* t = &Probe::static_type();
        std::span<const engine::TypeInfo* const> touches() const override { return {&t, 1}; }
    };
    auto& m = world->create<Toucher>(10, 0);  // outline x-10..x+10
    m.sprite = &world->sprite("s_box");
    m.image_speed = 0;
    m.hspeed = 5;
    frame();  // steps at 10, moves to 15
    // Outlines that merely share an edge do not touch: the mover ends at 30, just where the target
    // begins.
    frame();  // steps at 15, moves to 20: 10..30 meets nothing
    EXPECT_GE(at("mover:step x=10"), 0);
    EXPECT_EQ(at("mover:touching x=20"), -1);
    events.clear();
    // At 25 the mover covers 15 to 35 and overlaps the target by 5. The step handler still logs
    // 20, since the speed is applied after it.
    frame();  // steps at 20, moves to 25: the touching handler sees the new place
    EXPECT_LT(at("mover:step x=20"), at("mover:touching x=25"));
    EXPECT_DOUBLE_EQ(m.x, 25);
}

TEST_F(WorldTest, RemovalIsSeenAtOnceAndFreedAtTheEndOfTheStep) {
    Probe& p = probe("p", 0, 0);
    // The destroy handler runs inside this call, but the memory stays until the frame ends, so
    // using p again below is still allowed.
    p.remove();
    EXPECT_GE(at("p:destroy"), 0);
    EXPECT_FALSE(world->exists<Probe>());
    EXPECT_EQ(world->find<Probe>(), nullptr);
    p.remove();  // a second removal does nothing
    EXPECT_EQ(std::count(events.begin(), events.end(), "p:destroy"), 1);
    events.clear();
    // From here on p is freed and must not be used.
    frame();
    EXPECT_EQ(at("p:step"), -1);
    EXPECT_EQ(world->entity_count(), 0u);
}

TEST_F(WorldTest, FindingByTypeIncludesChildTypes) {
    probe("p", 0, 0);
    auto& c = world->create<Child>(0, 0);
    EXPECT_EQ(world->count<Probe>(), 2);
    EXPECT_EQ(world->count<Child>(), 1);
    EXPECT_EQ(world->find<Child>(), &c);
    // Both ways of searching give the earliest match, so the older plain probe wins over the
    // child.
    EXPECT_EQ(world->find_by_name("Probe")->id(), world->find<Probe>()->id());
    EXPECT_EQ(world->find_by_name("Child"), &c);
    EXPECT_EQ(world->find_by_name("Nothing"), nullptr);
}

TEST_F(WorldTest, EveryTypeListsItsEntitiesAndItsChildrensInCreationOrder) {
    // Ids are kept from the start because an entity of this test is freed halfway through.
    const auto p1 = probe("p1", 0, 0).id();
    const auto m1 = world->create<Mover>(0, 0).id();
    const auto c1 = world->create<Child>(0, 0).id();
    const auto p2 = probe("p2", 0, 0).id();
    const auto c2 = world->create<Child>(0, 0).id();
    using Ids = std::vector<std::uint64_t>;
    // Parents and children are merged by creation, not grouped by type: c1 stands between the two
    // plain probes, and the Mover is left out.
    EXPECT_EQ(ids(world->all<Probe>()), (Ids{p1, c1, p2, c2}));
    EXPECT_EQ(ids(world->all<Child>()), (Ids{c1, c2}));
    EXPECT_EQ(ids(world->all<Mover>()), (Ids{m1}));
    EXPECT_EQ(ids(world->all(Probe::static_type())), (Ids{p1, c1, p2, c2}));
    EXPECT_EQ(ids(world->entities()), (Ids{p1, m1, c1, p2, c2}));
    EXPECT_EQ(world->all<Probe>().size(), 4u);
    // Held across a creation and a removal on purpose. It is last read before the frame that frees
    // the removed child.
    const auto taken = world->all<Probe>();
    const auto p3 = probe("p3", 0, 0).id();
    EXPECT_EQ(ids(taken), (Ids{p1, c1, p2, c2})) << "a view ends where its type ended when it was taken";

    // Finding gives the oldest child, so this removes c1.
    world->find<Child>()->remove();
    EXPECT_EQ(ids(taken), (Ids{p1, p2, c2})) << "and skips what was removed since";
    EXPECT_EQ(world->find<Child>()->id(), c2);
    EXPECT_EQ(world->count<Child>(), 1);
    // p1, p2, c2 and the new p3: the count drops the removed child before its memory is freed.
    EXPECT_EQ(world->count<Probe>(), 4);
    frame();  // frees the removed child
    EXPECT_EQ(ids(world->all<Probe>()), (Ids{p1, p2, c2, p3}));
    EXPECT_EQ(ids(world->entities()), (Ids{p1, m1, p2, c2, p3}));
    EXPECT_EQ(world->find_by_name("Child")->id(), c2);
    EXPECT_EQ(world->entity_count(), 5u);
}

TEST_F(WorldTest, ATypeWithoutEntitiesHasAnEmptyView) {
    probe("p", 0, 0);
    EXPECT_TRUE(world->all<Mover>().empty());
    EXPECT_EQ(world->all<Mover>().size(), 0u);
    EXPECT_EQ(world->count<Mover>(), 0);
    EXPECT_EQ(world->find<Mover>(), nullptr);
    // A view that no world has filled can be used too, and is empty.
    EXPECT_TRUE(engine::EntityView<Mover>{}.empty());
    // Every one of a type removed: the list is there, its entities are not.
    world->create<Mover>(0, 0).remove();
    EXPECT_TRUE(world->all<Mover>().empty());
    EXPECT_FALSE(world->exists<Mover>());
}

// A walk that creates entities of the walked type at every visit, so that the
// index's storage grows many times under it.
struct GrowingWalk {
    const char* name;
    // A plain function pointer is enough, since the lambdas passed below capture nothing. It lets
    // one test cover both the view by type and the view of all entities.
    engine::EntityView<engine::Entity> (*view)(const World&);
};

class WalkWhileCreating : public WorldTest, public ::testing::WithParamInterface<GrowingWalk> {};

TEST_P(WalkWhileCreating, VisitsOnlyWhatWasThereWhenItBegan) {
    std::vector<std::uint64_t> before;
    for (int i = 0; i < 3; ++i) before.push_back(probe("p", 0, 0).id());
    constexpr int kMadePerVisit = 50;
    std::vector<std::uint64_t> visited;
    // Creating entities here grows the very list being walked. A view that followed the growth
    // would not end, and one that held on to the old storage would read freed memory.
    for (engine::Entity* e : GetParam().view(*world)) {
        visited.push_back(e->id());
        for (int i = 0; i < kMadePerVisit; ++i) probe("new", 0, 0);
    }
    EXPECT_EQ(visited, before);
    // Three visits make 50 each, so 3 + 150 = 153 probes exist although only three were visited.
    EXPECT_EQ(world->count<Probe>(), 3 + 3 * kMadePerVisit);
    EXPECT_EQ(GetParam().view(*world).size(), static_cast<std::size_t>(3 + 3 * kMadePerVisit));
}

// The last argument names each test after its case, so a failure shows which view broke instead of
// a number.
INSTANTIATE_TEST_SUITE_P(Views, WalkWhileCreating,
                         ::testing::Values(GrowingWalk{"ByType", [](const World& w) { return w.all(Probe::static_type()); }},
                                           GrowingWalk{"Every", [](const World& w) { return w.entities(); }}),
                         [](const ::testing::TestParamInfo<GrowingWalk>& walk) { return std::string(walk.param.name); });

TEST_F(WorldTest, EntitiesRemovedDuringAWalkAreSkippedAndGoneAtOnce) {
    std::vector<Probe*> made;
    for (int i = 0; i < 6; ++i) {
        // Appended, not "p" + ...: GCC 12 warns falsely (-Wrestrict) about that in an optimised build.
        std::string name = "p";
        name += std::to_string(i);
        made.push_back(&probe(name, 0, 0));
    }
    std::vector<std::uint64_t> visited;
    // Each visit removes the next probe: visiting 0 removes 1, then 2 removes 3 and 4 removes 5.
    // The walk must therefore see 0, 2 and 4 only.
    for (Probe* p : world->all<Probe>()) {
        visited.push_back(p->id());
        // The pointers in made stay usable even for removed probes, since nothing is freed until
        // frame() runs.
        const auto i = static_cast<std::size_t>(std::find(made.begin(), made.end(), p) - made.begin());
        if (i + 1 < made.size()) {
            Probe* next = made[i + 1];
            next->remove();
            EXPECT_EQ(world->find_by_id(next->id()), nullptr);
        }
    }
    EXPECT_EQ(visited, (std::vector<std::uint64_t>{made[0]->id(), made[2]->id(), made[4]->id()}));
    EXPECT_EQ(world->count<Probe>(), 3);
    EXPECT_EQ(world->entity_count(), 3u);

    // A walker may remove itself, and remove_all reaches every one.
    for (Probe* p : world->all<Probe>()) p->remove();
    EXPECT_FALSE(world->exists<Probe>());
    // p4 survived the first walk and removed itself in the second, so exactly one destroy is
    // expected.
    EXPECT_EQ(std::count(events.begin(), events.end(), "p4:destroy"), 1);
    frame();
    EXPECT_EQ(world->entity_count(), 0u);
}

TEST_F(WorldTest, FindingByIdFindsLiveEntitiesOnly) {
    Probe& a = probe("a", 0, 0);
    Probe& b = probe("b", 0, 0);
    Probe& keep = probe("keep", 0, 0);
    keep.persistent = true;
    // The ids are read now because b and a are freed in the frames below, after which their
    // references cannot be used.
    const auto a_id = a.id(), b_id = b.id(), keep_id = keep.id();
    EXPECT_EQ(world->find_by_id(a_id), &a);
    b.remove();
    EXPECT_EQ(world->find_by_id(b_id), nullptr) << "removed: gone at once";
    // Zero finds nothing, so it can stand for no entity.
    EXPECT_EQ(world->find_by_id(0), nullptr);
    EXPECT_EQ(world->find_by_id(keep_id + 1), nullptr) << "not made yet";
    frame();
    EXPECT_EQ(world->find_by_id(a_id), &a);
    EXPECT_EQ(world->find_by_id(keep_id), &keep);

    world->goto_scene("b");
    frame();
    EXPECT_EQ(world->find_by_id(a_id), nullptr) << "left with its scene";
    EXPECT_EQ(world->find_by_id(keep_id), &keep);
    Probe& later = probe("later", 0, 0);
    EXPECT_EQ(world->find_by_id(later.id()), &later);
    // Ids keep rising across a scene change, so an old id cannot come to mean a newer entity.
    EXPECT_GT(later.id(), keep_id);
}

TEST_F(WorldTest, FindingByNameMeetsTheEarliestOfTypesThatShareTheName) {
    // Made first on purpose: a search by name has to give this one although its type is unrelated
    // to the other Probe.
    auto& other = world->create<elsewhere::Probe>(0, 0);
    Probe& mine = probe("p", 0, 0);
    EXPECT_EQ(world->find_by_name("Probe"), &other);
    other.remove();
    EXPECT_EQ(world->find_by_name("Probe"), &mine);
    // The name of the base type matches whatever lives, so it finds the oldest entity left.
    EXPECT_EQ(world->find_by_name("entity"), &mine);
    EXPECT_EQ(world->count<Probe>(), 1) << "a type is found by what it is, not by its name";
}

TEST_F(WorldTest, TouchingReachesLiveEntitiesOfTheTypeAndItsChildren) {
    const auto p = probe("p", 100, 100).id();
    const auto c = world->create<Child>(100, 100).id();
    // Created directly and not through the helper, so it still needs the box sprite for an outline
    // to be touched.
    world->find<Child>()->sprite = &world->sprite("s_box");
    probe("far", 600, 600);
    // Overlaps every toucher but is of no type they ask for, so it must not appear in the log.
    auto& m = world->create<Mover>(100, 100);
    m.sprite = &world->sprite("s_box");
    TypeToucher& t1 = type_toucher("t1", 100, 100);
    t1.removes_what_it_touches = true;
    type_toucher("t2", 100, 100);  // comes after t1 took everything
    TypeToucher& t3 = type_toucher("t3", 100, 100);
    t3.target = &TypeToucher::static_type();  // its own kind, itself left out
    // Second in creation order among the touchers is t2, whose reference was not kept.
    const auto t1_id = t1.id(), t2_id = world->all<TypeToucher>().to_vector()[1]->id();
    events.clear();
    frame();
    const auto s = [](std::uint64_t id) { return std::to_string(id); };
    // t1 meets the probe and then the child, in creation order, and removes both. That leaves
    // nothing for t2, while t3 meets its two fellow touchers and not itself.
    const std::vector<std::string> expected = {"touch:t1>" + s(p), "touch:t1>" + s(c), "touch:t3>" + s(t1_id),
                                               "touch:t3>" + s(t2_id)};
    EXPECT_EQ(logged("touch:"), expected);
}

TEST_F(WorldTest, SceneChangeHappensAtTheEndOfTheStepAndKeepsPersistentEntities) {
    Probe& keep = probe("keep", 0, 0);
    keep.persistent = true;
    probe("drop", 0, 0);
    world->goto_scene("b");
    // Asking for a scene only notes the wish: until the frame ends, code still runs in the old
    // one.
    EXPECT_EQ(world->scene_name(), "a");
    frame();
    EXPECT_EQ(world->scene_name(), "b");
    EXPECT_EQ(world->count<Probe>(), 1);
    // It is the same object and not a copy, so pointers to persistent entities stay good across
    // the change.
    EXPECT_EQ(world->find<Probe>(), &keep);
    EXPECT_EQ(at("drop:destroy"), -1);  // leaving a scene is not a destruction
    EXPECT_GE(at("keep:scene_start"), 0);
}

TEST_F(WorldTest, AFlushAskedInAStepWaitsForItsDrawingAndComesBeforeTheSceneChange) {
    probe("old", 0, 0);
    world->flush_textures_after_frame();
    world->goto_scene("b");
    // The three parts of a frame are called one by one so that the flush count can be read between
    // drawing and the end.
    world->step();
    world->draw();
    EXPECT_EQ(fakes->canvas.flushes, 0) << "the old scene's last picture still needs its textures";
    EXPECT_GE(at("old:draw"), 0);
    world->end_frame();
    EXPECT_EQ(fakes->canvas.flushes, 1);
    EXPECT_EQ(world->scene_name(), "b");
    // Nobody asks for a flush in this second frame, so the request must have been cleared when it
    // was served.
    frame();
    EXPECT_EQ(fakes->canvas.flushes, 1) << "once";
}

TEST_F(WorldTest, SceneStartRunsAfterEveryEntityOfTheSceneExists) {
    // Two placed entities and a piece of scene code are the least that shows all three stages:
    // every creation, then the code, then every scene start.
    world->add_scene({"c",
                      1024,
                      768,
                      {engine::place<Probe>(0, 0), engine::place<Child>(0, 0)},
                      [](World&) { log("scene code"); }});
    events.clear();
    world->goto_scene("c");
    frame();
    const std::vector<std::string> expected = {"p:create", "p:create", "scene code", "p:scene_start",
                                               "p:scene_start"};
    // The whole log is compared. The frame is stepped and drawn in the empty scene "a", so only
    // the change of scene adds lines.
    EXPECT_EQ(events, expected);
}

TEST_F(WorldTest, TimersFireOnceAtZeroAndCancellingStopsThem) {
    Probe& p = probe("p", 0, 0);
    p.timers.arm(3, 3);
    p.timers.arm(4, 2);
    // Without this, timer 4 would fire on the second frame.
    p.timers.cancel(4);
    for (int f = 1; f <= 5; ++f) {
        events.clear();
        frame();
        // Compares two truths: the timer must have fired on frame 3 and on no other, so the loop
        // runs two frames longer to catch a repeat.
        EXPECT_EQ(at("p:timer3") >= 0, f == 3) << "frame " << f;
        EXPECT_EQ(at("p:timer4"), -1);
    }
}

TEST_F(WorldTest, PathsMoveAtTheirSpeedAndEndWithAnEvent) {
    Probe& p = probe("p", 0, 0);
    // At 5 a frame the 20 long path takes four frames: (5,0), (10,0), (10,5) and (10,10). The end
    // event belongs to the frame that arrives there, not to the one after.
    p.start_path(world->path("p_line"), 5, true);
    frame();
    EXPECT_DOUBLE_EQ(p.x, 5);
    frame();
    EXPECT_DOUBLE_EQ(p.x, 10);
    EXPECT_DOUBLE_EQ(p.y, 0);
    frame();
    EXPECT_DOUBLE_EQ(p.y, 5);
    EXPECT_EQ(at("p:path_end"), -1);
    frame();
    EXPECT_DOUBLE_EQ(p.y, 10);
    EXPECT_GE(at("p:path_end"), 0);

    // A moved path carries its followers along.
    world->shift_path("p_line", 170.5, 0);
    // Starting puts the probe on the path's first point at once: 0 + 170.5, with no frame run in
    // between.
    p.start_path(world->path("p_line"), 5, true);
    EXPECT_DOUBLE_EQ(p.x, 170.5);
}

TEST_F(WorldTest, TouchesMapFromTheOutputThroughTheLetterbox) {
    // A 1024 by 768 scene in a 2048 by 1536 output: twice the size.
    probe("p", 100, 100);
    InputEvent e;
    e.kind = InputEvent::Kind::Press;
    e.x = 200;
    e.y = 200;
    e.out_w = 2048;
    e.out_h = 1536;
    world->give_input(e);
    frame();
    EXPECT_GE(at("p:press_on"), 0);
    // Output position 200 at twice the size is 100 in the scene, right on the probe. Both shapes
    // are 4 to 3, so no bars shift the result.
    EXPECT_DOUBLE_EQ(world->touch().x, 100);
    // No release was given, so the touch is still down after the frame.
    EXPECT_TRUE(world->touch_held());
}

TEST_F(WorldTest, AReleaseWithoutAPressReachesNobody) {
    probe("p", 100, 100);
    // The position is right on the probe, so only the missing press can keep the handlers silent.
    input(InputEvent::Kind::Release, 100, 100);
    frame();
    EXPECT_EQ(at("p:release_on"), -1);
    EXPECT_EQ(at("p:release_any"), -1);
}

TEST_F(WorldTest, DrawingOrderFollowsDepthThenCreation) {
    Probe& back = probe("back", 0, 0);
    // A larger depth lies further back and is drawn earlier.
    back.depth = 10;
    Probe& front = probe("front", 0, 0);
    front.depth = -10;
    Probe& middle = probe("middle", 0, 0);
    middle.depth = 0;
    events.clear();
    // Only draws, so no step handler adds lines and the order comes from the sorting alone.
    world->draw();
    EXPECT_LT(at("back:draw"), at("middle:draw"));
    EXPECT_LT(at("middle:draw"), at("front:draw"));
    // The screen pass begins after the ordinary pass is finished for every entity, so even the
    // rearmost probe's screen line follows the front one's.
    EXPECT_LT(at("front:draw"), at("back:screen"));

    // The next frame sorts afresh: a new depth, a removal, an equal depth.
    front.depth = 20;
    // No step ends before the next draw, so the probe may still be in memory and drawing has to
    // leave it out by itself.
    middle.remove();
    Probe& twin = probe("twin", 0, 0);
    twin.depth = 20;
    events.clear();
    world->draw();
    const std::vector<std::string> drawn = logged("");
    // front and twin share depth 20, so the older front goes first, and back with 10 is now the
    // nearest. Both passes use the same order.
    const std::vector<std::string> expected = {"front:draw",   "twin:draw",   "back:draw",
                                               "front:screen", "twin:screen", "back:screen"};
    EXPECT_EQ(drawn, expected);
}

}  // namespace

namespace {

// Speeds that binary cannot hold exactly still land on whole images on their
// frame: the shown image and the animation's end come when the counts say.
struct AnimationCase {
    const char* name;
    double speed;
    // The speed as a whole count, so that the expected image comes from integer arithmetic without
    // rounding.
    int steps_per_image;
};

class AnimationSteps : public WorldTest, public ::testing::WithParamInterface<AnimationCase> {};

TEST_P(AnimationSteps, ShowEachImageOnItsFrameAndEndAfterTheLast) {
    const AnimationCase& c = GetParam();
    Probe& p = probe("p", 100, 100);
    p.image_speed = c.speed;
    const int frames = p.sprite->frames;
    // Runs exactly one full turn: four images at 10 steps each make 40 steps for the speed 0.1.
    for (int step = 1; step <= frames * c.steps_per_image; ++step) {
        events.clear();
        // Adding 0.1 ten times in binary gives slightly less than 1, so simply cutting off the sum
        // would show image 0 on step 10 where image 1 is due.
        world->step();
        SCOPED_TRACE("step " + std::to_string(step));
        // At a sixth per step, step 5 gives 0, step 6 gives 1, and step 24 gives 4, which wraps to
        // image 0.
        const int want = (step / c.steps_per_image) % frames;
        EXPECT_EQ(p.frame(), want);
        // The end must come on the wrapping step and on no earlier one.
        EXPECT_EQ(at("p:animation_end") >= 0, step == frames * c.steps_per_image);
    }
}

// None of these speeds has an exact binary value. The names become part of the test names.
INSTANTIATE_TEST_SUITE_P(Speeds, AnimationSteps,
                         ::testing::Values(AnimationCase{"sixth", 1.0 / 6, 6}, AnimationCase{"fifth", 0.2, 5},
                                           AnimationCase{"seventh", 1.0 / 7, 7}, AnimationCase{"tenth", 0.1, 10}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
