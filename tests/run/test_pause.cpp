// The run held while the player is away (the window's focus lost, minimised,
// the app in the background) and the "3, 2, 1" that hands it back: the whole
// scene stands still to the last field, touches in that time meet nothing, and
// the run goes on as if the pause had never been. Under the game-over panel and
// the tutorial nothing is held.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/json.h"
#include "game/shared/o_pause_count.h"
#include "game/shared/o_tutorial_parent.h"
#include "game/shared/gameover_panel.h"
#include "tests/endrun/endrun_fixture.h"

namespace {

using testing_support::EndFixture;

constexpr int kClick = 9;
constexpr int kNumberFrames = 60;
constexpr int kCountFrames = 3 * kNumberFrames;

// Everything the scene holds, entity by entity in creation order, built-in
// fields, timers and the type's own fields; ids left out, as the pause's own
// entity takes one. The view and the run's score and bank too. The velocities,
// animation speeds and timers are what a hold keeps aside: left out with
// `motion` false. The bank display waits with the run, its entrance and pulses included.
enum class Motion { Left, In };
std::string snapshot(const engine::World& w, Motion motion = Motion::In) {
    engine::JsonWriter j;
    j.begin_array();
    j.value(w.view().x);
    j.value(w.view().y);
    j.value(game::state(w).score);
    j.value(game::global(w).coins);
    for (const engine::Entity* e : w.entities()) {
        if (e->is<game::o_pause_count>()) continue;
        j.begin_object();
        j.key("type");
        j.value(e->entity_type().name);
        for (const auto& [name, v] : {std::pair{"x", e->x}, {"y", e->y}, {"image", e->image_index},
                                      {"angle", e->image_angle}, {"alpha", e->image_alpha},
                                      {"xscale", e->image_xscale}, {"path", e->path.distance}}) {
            j.key(name);
            j.value(v);
        }
        j.key("sprite");
        j.value(e->sprite ? std::string_view(e->sprite->name) : std::string_view());
        if (motion == Motion::In) {
            for (const auto& [name, v] : {std::pair{"hspeed", e->hspeed}, {"vspeed", e->vspeed},
                                          {"speed", e->image_speed}, {"path_speed", e->path.speed}}) {
                j.key(name);
                j.value(v);
            }
            j.key("timers");
            j.begin_array();
            for (int i = 0; i < engine::FrameTimers::kCount; ++i) j.value(e->timers.left(i));
            j.end_array();
        }
        j.key("f");
        j.begin_object();
        engine::Fields f(j);
        e->fields(f);
        j.end_object();
        j.end_object();
    }
    j.end_array();
    return j.str();
}

struct Into;

class Pause : public EndFixture {
protected:
    friend struct Into;
    game::o_pause_count* held() const { return world->find<game::o_pause_count>(); }
    void away() { hooks.on_focus(*world, false); }
    void back_key_then_title() {
        RunFixture::back();
        for (int k = 0; world->scene_name() == "r_penguin"; ++k) {
            ASSERT_LT(k, 40) << "the back key never left the run";
            frame();
        }
        EXPECT_EQ(world->scene_name(), "r_select");
        EXPECT_EQ(held(), nullptr);
    }
    void back() { hooks.on_focus(*world, true); }
    // The count's number drawn this frame at the scene's centre, 0 for none.
    int number_drawn() const {
        const double cx = world->scene_width() / 2.0, cy = world->scene_height() / 2.0;
        for (const char* n : {"1", "2", "3"})
            for (const auto& op : canvas.named(n))
                if (op.x == cx && op.y == cy) return n[0] - '0';
        return 0;
    }
    // Touches of every kind while held: a take-off, a flap, a swipe down.
    void touch_about(int k) {
        switch (k % 4) {
            case 0: press(300); break;
            case 1: move(420); break;
            case 2: release(420); break;
            default: break;
        }
    }
    // While held, frame after frame: the scene as it stood, whatever is touched.
    void stays_held(int n, const std::string& stood) {
        for (int k = 0; k < n; ++k) {
            touch_about(k);
            frame();
            ASSERT_NE(held(), nullptr) << "frame " << k;
            ASSERT_EQ(snapshot(*world, Motion::Left), stood) << "frame " << k << " of the hold";
        }
    }
    // The count after the player is back: each number for 60 frames, the
    // click with each, the scene held to the end, nothing held after it.
    void counts_down(const std::string& stood) {
        back();
        for (int k = 0; k < kCountFrames; ++k) {
            SCOPED_TRACE("frame " + std::to_string(k) + " of the count");
            touch_about(k);
            frame();
            const int number = 3 - k / kNumberFrames;
            ASSERT_NE(held(), nullptr);
            EXPECT_EQ(held()->count, number);
            EXPECT_EQ(number_drawn(), number);
            EXPECT_EQ(played(kClick), k % kNumberFrames == 0);
            ASSERT_EQ(snapshot(*world, Motion::Left), stood);
        }
        frame();
        EXPECT_EQ(held(), nullptr) << "the run goes on after the 1";
        EXPECT_EQ(number_drawn(), 0);
        EXPECT_FALSE(played(kClick));
    }
};

// --- what is held, and what is not ---

struct HoldCase {
    const char* name;
    const char* scene;
    std::function<void(Pause&)> into;  // plays into the moment the focus goes
    bool holds;
};

void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }

class FocusLost : public Pause, public ::testing::WithParamInterface<HoldCase> {
protected:
    // Reaches the case's moment from a fresh start of its scene.
    void play_into(const HoldCase& c) {
        enter(c.scene);
        c.into(*this);
    }
};

// The moments, played with the run's own touches.
struct Into {
    static void flying(Pause& p) {
        Pause& f = p;
        f.past_flash();
        f.press(300);
        f.frame();
        f.release(300);
        f.frames(4);
        ASSERT_EQ(f.who()->sprite, f.ctrl()->char_fly);
        ASSERT_LT(f.who()->vspeed, 0) << "rising";
    }
    static void sliding(Pause& p) {
        Pause& f = p;
        f.past_flash();
        f.press(300);
        f.frame();
        f.move(400);
        f.frame();
        f.release(400);
        f.frames(3);
        ASSERT_EQ(f.who()->sprite, f.ctrl()->char_slide);
    }
    static void diving(Pause& p) {
        Pause& f = p;
        f.clear_obstacles();
        f.past_flash();
        f.world->create<game::o_slide_indicator>(700, 384);
        // Up out of the water below the surface, down into it above.
        const double to = f.ctrl()->kind == game::SceneKind::SeaBelow ? 200 : 400;
        f.press(300);
        f.frame();
        f.move(to);
        f.frame();
        f.release(to);
        f.frames(2);
        ASSERT_EQ(f.who()->fish_slide, 1);
    }
    static void gameover(Pause& p) {
        Pause& f = p;
        f.hit();
        for (int k = 0; !f.world->exists<game::GameOverPanel>(); ++k) {
            ASSERT_LT(k, 40);
            f.frame();
        }
        f.frames(3);
    }
    static void upper_tutorial(Pause& p) {
        Pause& f = p;
        f.g().tutorial_outside = 0;  // the first arrival above since start-up
        f.world->restart_scene();
        f.frames(3);
        ASSERT_TRUE(f.world->exists<game::o_tutorial_parent>());
    }
};

TEST_P(FocusLost, HoldsTheRunToTheLastFieldAndItGoesOnAsIfNeverHeld) {
    const HoldCase& c = GetParam();
    constexpr int kAway = 45, kAfter = 40;
    // The same start played on, the focus kept: where the run would be.
    play_into(c);
    if (HasFatalFailure()) return;
    std::vector<std::string> kept;
    for (int k = 0; k < kAfter; ++k) {
        frame();
        kept.push_back(snapshot(*world));
    }

    play_into(c);
    if (HasFatalFailure()) return;
    const std::string stood = snapshot(*world, Motion::Left);
    away();
    if (!c.holds) {
        EXPECT_EQ(held(), nullptr);
        // Nothing changes: the scene goes on frame for frame as with the focus.
        for (int k = 0; k < kAfter; ++k) {
            if (k == kAfter / 2) back();
            frame();
            ASSERT_EQ(held(), nullptr);
            ASSERT_EQ(snapshot(*world), kept[static_cast<std::size_t>(k)]) << "frame " << k;
            EXPECT_FALSE(played(kClick));
        }
        return;
    }
    ASSERT_NE(held(), nullptr);
    EXPECT_EQ(held()->count, 0);
    stays_held(kAway, stood);
    EXPECT_EQ(number_drawn(), 0) << "no number while the player is away";
    counts_down(stood);
    // The frame after the count is the first frame the focus-kept run played.
    ASSERT_EQ(snapshot(*world), kept[0]);
    for (int k = 1; k < kAfter; ++k) {
        frame();
        ASSERT_EQ(snapshot(*world), kept[static_cast<std::size_t>(k)]) << "frame " << k << " after the count";
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, FocusLost,
                         ::testing::Values(HoldCase{"Flying", "r_penguin", Into::flying, true},
                                           HoldCase{"SlidingOstrichWide", "r_ostrich_iphone", Into::sliding, true},
                                           HoldCase{"DivingBelow", "r_sea", Into::diving, true},
                                           HoldCase{"DivingAbove", "r_sea_outside", Into::diving, true},
                                           HoldCase{"UnderTheGameOverPanel", "r_kiwi", Into::gameover, false},
                                           HoldCase{"InTheUpperSeaTutorial", "r_sea_outside", Into::upper_tutorial,
                                                    false}),
                         [](const auto& p) { return std::string(p.param.name); });

// --- the count broken off, and a run begun while the player is away ---

TEST_F(Pause, LostAgainDuringTheCountHoldsOnAndTheNextReturnCountsFrom3) {
    constexpr int kAfter = 30;
    enter("r_penguin");
    past_flash();
    std::vector<std::string> kept;
    for (int k = 0; k < kAfter; ++k) {
        frame();
        kept.push_back(snapshot(*world));
    }

    enter("r_penguin");
    past_flash();
    const std::string stood = snapshot(*world, Motion::Left);
    away();
    stays_held(20, stood);
    for (const int broken_at : {70, 5, 179}) {  // at 2, at 3, on the last frame of 1
        SCOPED_TRACE("lost again " + std::to_string(broken_at) + " frames into the count");
        back();
        frames(broken_at);
        ASSERT_NE(held(), nullptr);
        away();
        EXPECT_EQ(held()->count, 0);
        stays_held(90, stood);  // longer than what was left of the count
        EXPECT_EQ(number_drawn(), 0);
        EXPECT_FALSE(played(kClick));
    }
    counts_down(stood);
    ASSERT_EQ(snapshot(*world), kept[0]);
    for (int k = 1; k < kAfter; ++k) {
        frame();
        ASSERT_EQ(snapshot(*world), kept[static_cast<std::size_t>(k)]) << "frame " << k << " after the count";
    }
}

TEST_F(Pause, BackWithoutARunHeldDoesNothingAndAwayTwiceHoldsOnce) {
    enter("r_penguin");
    past_flash();
    back();  // the focus was never lost
    frame();
    EXPECT_EQ(held(), nullptr);
    EXPECT_FALSE(played(kClick));
    away();
    game::o_pause_count* first = held();
    ASSERT_NE(first, nullptr);
    away();
    EXPECT_EQ(held(), first);
    EXPECT_EQ(world->count<game::o_pause_count>(), 1);
}

TEST_F(Pause, ARunThatBeginsWhileThePlayerIsAwayStartsHeld) {
    enter("r_penguin");
    game_over({.score = 3, .bank = 0, .run_coins = 0});
    until_arrived();
    away();  // under the panel: nothing is held
    ASSERT_EQ(held(), nullptr);
    // The retry a script (or a click that does not bring the focus) makes.
    tap(*world->find<game::o_retry>());
    for (int k = 0; world->find<game::o_gameover>(); ++k) {
        ASSERT_LT(k, 40) << "the retry never restarted the scene";
        frame();
    }
    ASSERT_NE(held(), nullptr) << "held from the new run's first frame";
    const double bck_x = ctrl()->bck_x, y = who()->y, first_x = world->find<game::o_objects>()->x;
    // The fade from black clears over the held run, which stays where it began.
    for (int k = 0; world->exists<game::o_transition_out>(); ++k) {
        ASSERT_LT(k, 30) << "the fade never cleared";
        frame();
        ASSERT_NE(held(), nullptr);
    }
    EXPECT_EQ(ctrl()->bck_x, bck_x);
    EXPECT_EQ(who()->y, y);
    EXPECT_EQ(world->find<game::o_objects>()->x, first_x);
    const std::string stood = snapshot(*world, Motion::Left);
    stays_held(30, stood);
    counts_down(stood);
    EXPECT_NE(snapshot(*world, Motion::Left), stood) << "the run goes on";
}

TEST_F(Pause, TheBackKeyWhileHeldLeavesTheRunForTheTitle) {
    enter("r_penguin");
    past_flash();
    away();
    back_key_then_title();
}

}  // namespace
