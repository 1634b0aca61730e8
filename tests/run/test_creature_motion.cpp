// The creature's motion stepped beside the creature, as the built-in player
// steps it to look ahead (the timers' count and the move included), in
// situations long autoplayed runs seldom or never meet: each frame gives the
// creature's own next frame, and the steps do what the rules say there.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "game/run/creature_motion.h"
#include "tests/run/run_fixture.h"

namespace {

using testing_support::RunFixture;
using Did = game::CreatureMotion::Did;
using Pose = game::CreatureMotion::Pose;
using Kind = engine::InputEvent::Kind;

struct Touch {
    int frame;  // counted from the case's start
    Kind kind;
    double y;
};

struct MotionCase {
    const char* name;
    const char* scene;
    bool past_flash;  // start once the run's opening flash has gone, on the ground
    double hang_y;    // if not 0, start from there, in flight with no speed
    int frames;
    std::vector<Touch> touches;
    std::vector<Did> did;  // what the steps did, in order, leaving out what did nothing
    bool flap_held_back;   // a press in flight that the top edge held back
};

void PrintTo(const MotionCase& c, std::ostream* os) { *os << c.name; }

std::vector<Touch> tap(int frame) { return {{frame, Kind::Press, 300}, {frame, Kind::Release, 300}}; }

// A slide's swipe: press, a move 100 down, the release.
std::vector<Touch> swipe(int press, int move, int release) {
    return {{press, Kind::Press, 300}, {move, Kind::Move, 400}, {release, Kind::Release, 400}};
}

std::vector<Touch> join(std::vector<Touch> a, const std::vector<Touch>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class CreatureMotionBeside : public RunFixture, public ::testing::WithParamInterface<MotionCase> {
protected:
    void start(const MotionCase& c) {
        enter(c.scene);
        clear_obstacles();
        if (!c.past_flash) return;
        past_flash();
        for (int f = 0; who()->sprite != ctrl()->char_run; ++f) {
            ASSERT_LT(f, 200) << "never landed";
            frame();
        }
        if (c.hang_y == 0) return;
        who()->sprite = ctrl()->char_fly;
        who()->y = c.hang_y;
        who()->vspeed = 0;
    }
    // The engine's frame for the motion: timers, the frame's touches in their
    // order, the update with the touch as it then is, the move.
    void step_model(game::CreatureMotion& m, double flash, const std::vector<Touch>& now) {
        const game::CreatureMotion::Scene s = who()->motion_scene(*ctrl());
        done(m.count_timers());
        for (const Touch& t : now) {
            touch_y_ = t.y;
            if (t.kind == Kind::Press) {
                held_ = true;
                const bool flying = m.pose == Pose::Fly;
                const Did d = m.press(s, flash);
                done(d);
                if (flying && d == Did::Nothing && !game::CreatureMotion::flash_holds_press(flash)) held_back_ = true;
            } else if (t.kind == Kind::Release) {
                held_ = false;
                done(m.release(s, flash, world->exists<game::o_slide_indicator>()));
            }
        }
        done(m.update(s, held_, touch_y_));
        m.move();
    }
    void done(Did d) {
        if (d != Did::Nothing) done_.push_back(d);
    }

    bool held_ = false;
    double touch_y_ = 0;
    std::vector<Did> done_;
    bool held_back_ = false;
};

::testing::AssertionResult same(const game::CreatureMotion& want, const game::CreatureMotion& got) {
    auto near = [](double a, double b) { return std::abs(a - b) < 1e-9; };
    const bool eq = want.pose == got.pose && near(want.y, got.y) && near(want.vspeed, got.vspeed) &&
                    near(want.angle, got.angle) && want.flap == got.flap && want.slide == got.slide &&
                    near(want.previous_y, got.previous_y) && near(want.current_y, got.current_y) &&
                    want.pressed == got.pressed;
    if (eq) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "stepped: pose " << static_cast<int>(want.pose) << " y " << want.y << " vspeed " << want.vspeed
           << " angle " << want.angle << " flap " << want.flap << " slide " << want.slide << " swipe "
           << want.previous_y << ".." << want.current_y << "; creature: pose " << static_cast<int>(got.pose)
           << " y " << got.y << " vspeed " << got.vspeed << " angle " << got.angle << " flap " << got.flap
           << " slide " << got.slide << " swipe " << got.previous_y << ".." << got.current_y;
}

TEST_P(CreatureMotionBeside, StepsToTheCreaturesOwnNextFrame) {
    const MotionCase c = GetParam();
    start(c);
    game::CreatureMotion m = who()->motion(*ctrl());
    for (int f = 0; f < c.frames; ++f) {
        std::vector<Touch> now;
        for (const Touch& t : c.touches)
            if (t.frame == f) now.push_back(t);
        // The flash as this frame's touches find it: the controller fades it in its update.
        step_model(m, ctrl()->alpha, now);
        for (const Touch& t : now) input(t.kind, 500, t.y);
        frame();
        ASSERT_EQ(who()->dead, 0);
        ASSERT_TRUE(same(m, who()->motion(*ctrl()))) << "frame " << f;
    }
    EXPECT_EQ(done_, c.did);
    EXPECT_EQ(held_back_, c.flap_held_back);
}

INSTANTIATE_TEST_SUITE_P(
    Situations, CreatureMotionBeside,
    ::testing::Values(
        // The first flap lifts it out through the top; the next press, too near the edge, does not flap.
        MotionCase{"a_press_near_the_top_edge_does_not_flap", "r_kiwi", true, 100, 90, join(tap(1), tap(3)),
                   {Did::Flapped, Did::Landed}, true},
        // Only a running bird tracks a swipe: one begun while sliding, released
        // after the slide's end, takes off.
        MotionCase{"a_swipe_begun_while_sliding_takes_off", "r_ostrich", true, 0, 130,
                   join(swipe(2, 3, 4), swipe(60, 70, 71)), {Did::Slid, Did::SlideEnded, Did::TookOff, Did::Landed},
                   false},
        // A flap in the frame of landing leaves its timer running on the ground:
        // its end drops the sliding bird below the ground line, and the landing
        // that follows turns it back to running while the slide's timer runs on.
        // A swipe under way when that timer ends loses its tracking and takes off.
        MotionCase{"a_flap_on_landing_cuts_a_later_slide_short", "r_ostrich", true, 646, 130,
                   join(join(tap(0), swipe(2, 3, 4)), swipe(67, 68, 69)),
                   {Did::Flapped, Did::Landed, Did::Slid, Did::Landed, Did::SlideEnded, Did::TookOff, Did::Landed},
                   false},
        // The run's opening flash: a swipe whose release it holds back stays
        // tracked, and a later tap, its press held back too, releases it as a slide.
        MotionCase{"a_swipe_the_flash_held_back_slides_on_a_later_release", "r_penguin", false, 0, 90,
                   join(swipe(1, 2, 3), tap(12)), {Did::Slid, Did::SlideEnded}, false}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
