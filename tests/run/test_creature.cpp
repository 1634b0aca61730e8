// The creature: take-off, flap and slide by touch, the flight's profile, the
// flash that holds touches back, the hit, its fall and rest test, the revive and
// the invulnerable blinking, and its place in front of or behind the ground strip.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/endrun/o_gameover.h"
#include "game/shared/o_text.h"
#include "tests/run/run_fixture.h"

namespace {

using testing_support::RunFixture;

class Creature : public RunFixture {
protected:
    // A scene with no obstacles, its flash over, the creature on the ground.
    void ready(const std::string& scene) {
        enter(scene);
        clear_obstacles();
        past_flash();
        // Above the sea the fish arrives in a jump and needs time to come down. In the other
        // scenes it is running already and the loop ends at once. The limit leaves only this
        // helper, not the test that called it.
        for (int f = 0; who()->sprite != ctrl()->char_run; ++f) {
            ASSERT_LT(f, 200) << "never landed";
            frame();
        }
        frames(31);  // the greeting has gone too
    }
    // Takes two frames, because press and release have to be seen in separate frames: a running
    // creature answers the release, a flying one the press. Tests that count frames must include
    // both.
    void tap(double y) {
        press(y);
        frame();
        release(y);
        frame();
    }
    // Puts the creature in the air without a flap. The fall begins when the flap timer fires, and
    // no timer is started here, so it stays at this height until something else acts on it.
    void hang_at(double y) {
        who()->sprite = ctrl()->char_fly;
        who()->y = y;
        who()->vspeed = 0;
    }
    // Counts only the words of a hit, so a greeting or any other text still on screen does not
    // disturb the result.
    int hit_texts() const {
        static const std::set<std::string> words{"Ouch!",  "Mad?", "Smack!",   "Oops!",      "Aargh!",
                                                 "Fail!",  "Sorry!", "Close one!", "Head-butt!", "Wrecked!",
                                                 "Lol!", "Oh snap!", "Owned!"};
        int n = 0;
        for (auto* t : world->all<game::o_text>()) n += static_cast<int>(words.count(t->text));
        return n;
    }
    // An obstacle over the creature, hanging with its lower right corner at (x, y).
    void hit_by_hanging(double x, double y) {
        // The obstacle moves 5 px left in the same frame before it counts, so the caller passes an
        // x that is 5 more than the place meant: 305 for an edge at 300.
        obstacle(x, y, true);
        frame();
        ASSERT_EQ(who()->dead, 1);
    }
};

struct LiftCase {
    const char* scene;
    double lift;
    bool splash;
};

class TakeOff : public Creature, public ::testing::WithParamInterface<LiftCase> {};

TEST_P(TakeOff, ARunningCreatureTakesOffOnReleaseAndFlapsOnPressInFlight) {
    const LiftCase c = GetParam();
    ready(c.scene);
    const double ground = ctrl()->max_y;

    // A running creature has to wait for the release, because only then is it known whether the
    // touch was a tap or a downward swipe that starts the slide.
    press(400);
    frame();
    EXPECT_EQ(who()->sprite, ctrl()->char_run) << "not on the press";
    EXPECT_DOUBLE_EQ(who()->y, ground);
    EXPECT_FALSE(played(15));

    release(400);
    frame();
    EXPECT_EQ(who()->sprite, ctrl()->char_fly);
    EXPECT_TRUE(played(15));
    EXPECT_EQ(played(11), c.splash);
    // Lifted at once, then the first frame of the rise.
    EXPECT_DOUBLE_EQ(who()->vspeed, -14);
    // For the penguin this is 644 - 30 - 14 = 600: the lift at once, plus the first frame of the
    // rise. The sea scene lifts by 20 only.
    EXPECT_DOUBLE_EQ(who()->y, ground - c.lift - 14);
    EXPECT_EQ(who()->timers.left(game::o_characters::kFlapEnd), 15);

    frames(4);
    // The climb loses 1 px a frame, so four frames after -14 the speed is -10. The flap that
    // follows puts it back to -14 whatever it was, and starts the timer afresh.
    EXPECT_DOUBLE_EQ(who()->vspeed, -10);
    press(300);
    frame();
    EXPECT_TRUE(played(15));
    EXPECT_DOUBLE_EQ(who()->vspeed, -14) << "a flap on the press";
    EXPECT_EQ(who()->timers.left(game::o_characters::kFlapEnd), 15);
    release(300);
    frame();
    EXPECT_FALSE(played(15)) << "a release in flight does nothing";
}

INSTANTIATE_TEST_SUITE_P(Scenes, TakeOff,
                         ::testing::Values(LiftCase{"r_penguin", 30, false}, LiftCase{"r_kiwi_iphone", 30, false},
                                           LiftCase{"r_sea", 20, false}, LiftCase{"r_sea_outside", 30, true}),
                         [](const auto& p) { return std::string(p.param.scene); });

// Gravity is what the fall gains in each frame, and tilt_limit the steepest nose-up angle, equal
// to the angle in the controller's row for the same world.
struct FlightCase {
    const char* scene;
    double gravity;
    double tilt_limit;
};

class Flight : public Creature, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(Flight, RisesFourteenFramesHangsOneThenFallsUnderGravityAndLands) {
    const FlightCase c = GetParam();
    ready(c.scene);
    tap(400);
    // The first entry is the height after the first frame of the rise, at speed -14. The next
    // thirteen frames climb 13, 12, down to 1, which is 91 px; the fourteenth has speed 0. In the
    // penguin scene that takes it from 600 to 509.
    std::vector<double> ys{who()->y};
    for (int f = 1; f <= 14; ++f) {
        frame();
        ys.push_back(who()->y);
    }
    for (int f = 1; f <= 13; ++f) EXPECT_LT(ys[f], ys[f - 1]) << "still rising " << f;
    EXPECT_DOUBLE_EQ(ys[14], ys[13]) << "hangs for a frame";
    EXPECT_DOUBLE_EQ(who()->vspeed, 0);
    EXPECT_DOUBLE_EQ(who()->image_angle, c.tilt_limit) << "nose up to the tilt limit";

    frame();  // timer 0 fires: the fall begins
    // The fall does not start from 0: the timer sets 3.4 and the same frame adds gravity, so the
    // first step is 3.8 px for a gravity of 0.4 and the second 4.2.
    EXPECT_NEAR(who()->vspeed, 3.4 + c.gravity, 1e-9);
    EXPECT_NEAR(who()->y, ys[14] + 3.4 + c.gravity, 1e-9);
    frame();
    EXPECT_NEAR(who()->vspeed, 3.4 + 2 * c.gravity, 1e-9);
    EXPECT_LT(who()->image_angle, c.tilt_limit);

    for (int f = 0; who()->sprite != ctrl()->char_run; ++f) {
        ASSERT_LT(f, 100);
        frame();
    }
    // The last step of the fall would seldom end on the ground by itself, so landing has to set
    // the height exactly, along with a level body and no speed.
    EXPECT_DOUBLE_EQ(who()->y, ctrl()->max_y);
    EXPECT_DOUBLE_EQ(who()->vspeed, 0);
    EXPECT_DOUBLE_EQ(who()->image_angle, 0);
}

INSTANTIATE_TEST_SUITE_P(Scenes, Flight,
                         ::testing::Values(FlightCase{"r_penguin", 0.4, 10}, FlightCase{"r_ostrich", 0.4, 8},
                                           FlightCase{"r_sea", 0.4, 10}, FlightCase{"r_sea_outside", 0.3, 10}),
                         [](const auto& p) { return std::string(p.param.scene); });

// The sound is compared only for rows that slide; a take-off leaves it at 0, unused.
struct SwipeCase {
    const char* scene;
    double dy;  // the held touch's drag, positive downward
    bool slides;
    int sound;  // of the slide
};

class Swipe : public Creature, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(Swipe, ADownwardDragOf64SlidesAnythingElseTakesOff) {
    const SwipeCase c = GetParam();
    ready(c.scene);
    const double ground = ctrl()->max_y;
    // Press, drag and release each get a frame of their own, so that the drag is seen while the
    // touch is held and the release finds its length complete.
    press(300);
    frame();
    move(300 + c.dy);
    frame();
    release(300 + c.dy);
    frame();
    if (!c.slides) {
        EXPECT_EQ(who()->sprite, ctrl()->char_fly);
        return;
    }
    EXPECT_EQ(who()->sprite, ctrl()->char_slide);
    EXPECT_TRUE(played(c.sound));
    EXPECT_DOUBLE_EQ(who()->y, ground);
    // Both touch heights are cleared when the slide starts. Left in place, the old drag could be
    // measured again at the next release.
    EXPECT_DOUBLE_EQ(who()->previous_y, 0);
    EXPECT_DOUBLE_EQ(who()->current_y, 0);
    // Neither a press nor a release disturbs the slide.
    tap(300);
    EXPECT_EQ(who()->sprite, ctrl()->char_slide);
    // The two frames of the tap belong to the slide as well: 2 + 62 = 64, and the frame after that
    // is the one that ends it.
    frames(62);
    EXPECT_EQ(who()->sprite, ctrl()->char_slide) << "64 frames into the slide";
    frame();
    EXPECT_EQ(who()->sprite, ctrl()->char_run) << "65 frames";
    EXPECT_EQ(who()->frame(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, Swipe,
    ::testing::Values(SwipeCase{"r_penguin", 63, false, 0}, SwipeCase{"r_penguin", 64, true, 16},
                      SwipeCase{"r_penguin", 250, true, 16}, SwipeCase{"r_penguin", -64, false, 0},
                      SwipeCase{"r_penguin", -400, false, 0}, SwipeCase{"r_penguin", 0, false, 0},
                      SwipeCase{"r_kiwi", 64, true, 16}, SwipeCase{"r_ostrich", 64, true, 12},
                      SwipeCase{"r_ostrich_iphone", 63, false, 0},
                      // The fish never slides; without a marker a swipe is a take-off.
                      SwipeCase{"r_sea", 100, false, 0}, SwipeCase{"r_sea", -100, false, 0}),
    [](const auto& p) {
        // A test name may hold no minus sign, so the direction becomes a word: -64 reads
        // r_penguin_up_64, and 0 reads r_penguin_still. The rows 63 and 64 stand on the two sides
        // of the limit.
        const int dy = static_cast<int>(p.param.dy);
        const std::string way = dy > 0 ? "_down_" : dy < 0 ? "_up_" : "_still";
        return std::string(p.param.scene) + way + (dy == 0 ? "" : std::to_string(dy > 0 ? dy : -dy));
    });

TEST_F(Creature, TheOstrichSlidePlaysItsFirstFrameOnceThenLoopsTheRest) {
    ready("r_ostrich");
    press(300);
    frame();
    move(400);
    frame();
    release(400);
    frame();
    ASSERT_EQ(who()->sprite, sprite("s_ostrich_slide"));
    std::vector<int> shown;
    // At a quarter frame a step, 16 steps show all four images once. The following step would go
    // back to image 0, and the slide skips to 1 there, so entry 15 is the first of the loop.
    for (int f = 0; f < 40; ++f) {
        frame();
        shown.push_back(who()->frame());
    }
    // Four frames at a quarter frame a step: 0 for the first steps, then 1, 2, 3, 1, 2, 3...
    EXPECT_EQ(shown[0], 0);
    EXPECT_EQ(shown[15], 1);
    for (std::size_t i = 15; i < shown.size(); ++i) EXPECT_NE(shown[i], 0) << i;
}

struct TopCase {
    double y;
    bool flaps;
};

class TopEdge : public Creature, public ::testing::WithParamInterface<TopCase> {};

// The limit is the sprite's height of 60 plus 22.5, so 82.5. At exactly 82.5 a flap is still
// refused; 82.75 is the first height in the table that allows it.
TEST_P(TopEdge, NoFlapWhileWithin22AndAHalfOfTheSpriteHeightFromTheTop) {
    ready("r_penguin");
    hang_at(GetParam().y);  // the fly sprite is 60 high
    press(300);
    frame();
    EXPECT_EQ(played(15), GetParam().flaps);
    // A refused flap leaves the speed at 0, because hang_at() started no timer that could begin a
    // fall.
    EXPECT_DOUBLE_EQ(who()->vspeed, GetParam().flaps ? -14 : 0);
}

INSTANTIATE_TEST_SUITE_P(Heights, TopEdge,
                         ::testing::Values(TopCase{40, false}, TopCase{82.5, false}, TopCase{82.75, true},
                                           TopCase{300, true}),
                         [](const auto& p) {
                             // 82.75 is y_82_75: a name has no point in it.
                             std::string y = std::to_string(p.param.y);
                             // to_string writes six decimals, such as 40.000000. Cutting the zeros
                             // at the end stops at the point, so 300.000000 keeps the two zeros of
                             // its 300, and the bare point is removed next.
                             y.erase(y.find_last_not_of('0') + 1);
                             if (y.back() == '.') y.pop_back();
                             for (char& ch : y)
                                 if (ch == '.') ch = '_';
                             return "y_" + y;
                         });

// The number of the frame that handles the touch, and whether each kind of touch has an effect in
// it.
struct FlashCase {
    int frame;  // of the scene, counted from 1
    bool press_acts;
    bool release_acts;
};

class DuringFlash : public RunFixture, public ::testing::WithParamInterface<FlashCase> {};

TEST_P(DuringFlash, PressesWaitForTheFlashToGoReleasesForItToHalve) {
    const FlashCase c = GetParam();
    enter("r_penguin");
    clear_obstacles();
    // The touch is judged by the flash as the frames before have left it. In frame 11 ten steps
    // have passed and the flash is at 0.5, so a release counts; in frame 10 it is at 0.55 and does
    // not. In frame 20 it is at 0.05, and a press has to wait for frame 21.
    frames(c.frame - 1);
    // A release: the running creature takes off only if the flash is at or below 0.5.
    press(300);
    release(300);
    frame();
    EXPECT_EQ(who()->sprite == ctrl()->char_fly, c.release_acts);

    // Starts over, since the first touch may have sent the creature into the air and the flash has
    // moved on by a frame.
    enter("r_penguin");
    clear_obstacles();
    frames(c.frame - 1);
    // A press has an effect only in flight, so the creature is put there by hand; on the ground
    // the result would be silence at any strength of the flash.
    who()->sprite = ctrl()->char_fly;
    who()->y = 300;
    press(300);
    frame();
    EXPECT_EQ(played(15), c.press_acts);
}

INSTANTIATE_TEST_SUITE_P(Frames, DuringFlash,
                         ::testing::Values(FlashCase{1, false, false}, FlashCase{10, false, false},
                                           FlashCase{11, false, true}, FlashCase{20, false, true},
                                           FlashCase{21, true, true}),
                         [](const auto& p) { return "frame_" + std::to_string(p.param.frame); });

TEST_F(Creature, TwoObstaclesTouchedInOneFrameMakeOneHit) {
    ready("r_penguin");
    // One hangs and one stands, and after this frame's move both cover the creature. The first
    // contact marks it dead, and the second must add neither a sound nor a text.
    obstacle(230, 620, true);
    obstacle(200, 600, false);
    frame();
    EXPECT_EQ(who()->dead, 1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 8), 1);
    EXPECT_EQ(hit_texts(), 1);
}

// The pose before the hit and what the hit makes of it. The fish is 80 wide, so it moves by 80 / 4
// - 10 = 10, from 216 to 226; the others stay at 216.
struct HitCase {
    const char* scene;
    bool flying;
    const char* hit_sprite;
    double x_after;  // the fish moves forward by a quarter of its width less 10
};

class Hit : public Creature, public ::testing::WithParamInterface<HitCase> {};

TEST_P(Hit, StopsTheWorldShakesAndRemembersThePoseToReviveIn) {
    const HitCase c = GetParam();
    ready(c.scene);
    if (c.flying) hang_at(400);
    const double y = who()->y;
    auto& o = obstacle(250, y - 20, true);
    frame();
    ASSERT_EQ(who()->dead, 1);
    EXPECT_TRUE(played(8));
    EXPECT_EQ(hit_texts(), 1);
    EXPECT_EQ(who()->sprite, sprite(c.hit_sprite));
    EXPECT_DOUBLE_EQ(who()->x, c.x_after);
    EXPECT_DOUBLE_EQ(who()->image_angle, 0);
    EXPECT_DOUBLE_EQ(who()->vspeed, 0);
    // The pose is stored by the hit, since the sprite is replaced by the hit image in the same
    // frame and the revive could not tell it any more.
    EXPECT_EQ(ctrl()->revive_image, c.flying ? ctrl()->char_fly : ctrl()->char_run);
    EXPECT_DOUBLE_EQ(ctrl()->alpha, 1);
    for (engine::Entity* e : world->entities()) EXPECT_DOUBLE_EQ(e->hspeed, 0) << e->entity_type().name;
    EXPECT_EQ(who()->timers.left(game::o_characters::kGameOver), 30);
    // Stopped with the hit: a flap timer still running would fire later and give the body the
    // speed of an ordinary fall.
    EXPECT_FALSE(who()->timers.armed(game::o_characters::kFlapEnd));

    const double ox = o.x;
    bool moved = false;
    for (int f = 1; f <= 11; ++f) {
        frame();
        const auto& v = world->view();
        EXPECT_LE(std::abs(v.x), 10);
        EXPECT_LE(std::abs(v.y), 10);
        EXPECT_EQ(v.x, std::round(v.x));
        // Gathered over all 11 frames, because a random offset may well be 0 in a single one of
        // them.
        moved = moved || v.x != 0 || v.y != 0;
    }
    EXPECT_TRUE(moved) << "the view shakes for 11 frames";
    // The twelfth frame ends the shake and must put the view back to exactly 0, or the whole
    // picture would stay shifted.
    frame();
    EXPECT_EQ(who()->shake, 0);
    EXPECT_DOUBLE_EQ(world->view().x, 0);
    EXPECT_DOUBLE_EQ(world->view().y, 0);
    EXPECT_DOUBLE_EQ(o.x, ox) << "the world stays stopped";
    // With the 12 frames above this makes 42 since the hit, well past the 30 of the game-over
    // timer.
    frames(30);
    EXPECT_EQ(who()->dead, 1);
    EXPECT_TRUE(world->exists<game::o_gameover>()) << "the game-over panel is up";
}

INSTANTIATE_TEST_SUITE_P(Poses, Hit,
                         ::testing::Values(HitCase{"r_penguin", false, "s_penguin_hit", 216},
                                           HitCase{"r_ostrich", true, "s_ostrich_hit", 216},
                                           HitCase{"r_kiwi", false, "s_kiwi_hit", 216},
                                           HitCase{"r_sea", true, "s_fish_hit", 226},
                                           HitCase{"r_sea_outside_iphone", false, "s_fish_hit", 226}),
                         [](const auto& p) {
                             return std::string(p.param.scene) + (p.param.flying ? "_flying" : "_running");
                         });

TEST_F(Creature, AHitDuringTheSlideEndsIt) {
    ready("r_kiwi");
    press(300);
    frame();
    move(380);
    frame();
    release(380);
    frame();
    ASSERT_EQ(who()->sprite, ctrl()->char_slide);
    obstacle(250, who()->y - 10, true);
    frame();
    ASSERT_EQ(who()->dead, 1);
    // More than the 65 frames of a full slide, so an end of slide left pending would have come due
    // by now and shown itself as the running sprite.
    frames(80);
    EXPECT_EQ(who()->sprite, ctrl()->char_hit) << "the slide's end does not bring the run back";
}

// The hit fall, frame by frame: still while the flash fades, 3 px a frame while
// within 2 px of an obstacle, then the rest test, then 9 px a frame.
TEST_F(Creature, OnLandTheBodyFallsBesideTheObstacleThenNineAFrameToTheGround) {
    ready("r_penguin");
    hang_at(300);  // outline 176..256 across, 240..300 down
    hit_by_hanging(305, 280);  // body 200..300 by -120..280 once moved: its anchor is right of the creature
    // The flash of the hit takes 20 frames to go from 1 to 0. The body waits through the first 19
    // and takes its first step in the twentieth.
    for (int f = 1; f <= 19; ++f) {
        frame();
        ASSERT_DOUBLE_EQ(who()->y, 300) << "still while the flash fades, frame " << f;
    }
    std::vector<double> ys;
    while (ys.size() < 60) {
        frame();
        ys.push_back(who()->y);
    }
    // 300 -> 342: outline top 282, 2 px below the obstacle: one more 3 px step.
    for (int k = 1; k <= 15; ++k) EXPECT_DOUBLE_EQ(ys[k - 1], 300 + 3 * k) << k;
    // The body is clear of the obstacle now, so the rest test runs. The anchor at 300 lies right
    // of the creature at 216, which is no place to rest, and the fast fall begins in the same
    // frame.
    EXPECT_DOUBLE_EQ(ys[15], 345 + 9);
    // Down to the first y at or below 640, where it stays.
    EXPECT_DOUBLE_EQ(ys.back(), 345 + 9 * 33);
    // 15 slow and 33 fast steps are 48 frames, so the last of the 60 heights lie well after the
    // landing. The fall is tested before each step: 633 is still above 640, and one more step
    // gives 642.
    EXPECT_DOUBLE_EQ(ys[ys.size() - 2], ys.back());
    EXPECT_EQ(who()->stop, 0);
}

TEST_F(Creature, OnLandTheBodyComesToRestRightOfAndBelowTheNearestObstacle) {
    ready("r_ostrich");
    hang_at(300);
    hit_by_hanging(205, 280);  // body 100..200 once moved: its anchor is left of the creature's x
    frames(19);
    // The slow part is the same as beside an obstacle on the other side: 300 to 345 in steps of 3.
    // Only the rest test that follows tells the two cases apart.
    for (int k = 1; k <= 15; ++k) {
        frame();
        ASSERT_DOUBLE_EQ(who()->y, 300 + 3 * k);
    }
    EXPECT_EQ(who()->stop, 0);
    frame();
    // The anchor is at (200, 280) and the body at (216, 345), so it is both right of and below it.
    // From here stop holds the body where it is, above the ground.
    EXPECT_EQ(who()->stop, 1) << "clear of the obstacle, and at or right of and below its anchor";
    EXPECT_DOUBLE_EQ(who()->y, 345) << "the frame of the rest test moves nothing";
    frames(20);
    EXPECT_DOUBLE_EQ(who()->y, 345);

    // Revived into the run (as after a hit while running), it runs on at that
    // height, with no fall.
    ctrl()->revive_image = ctrl()->char_run;
    // A request that the creature takes up in its next frame. The pose comes from revive_image,
    // which the line above sets to the run because the body was hit in flight.
    who()->revive = 1;
    frame();
    EXPECT_EQ(who()->sprite, ctrl()->char_run);
    frames(10);
    // Running has no gravity, so nothing brings the creature down to max_y from where it rested.
    EXPECT_DOUBLE_EQ(who()->y, 345);
}

TEST_F(Creature, InTheLowerSeaTheBodyFloatsUpToTheTopEdge) {
    ready("r_sea");
    hang_at(500);
    obstacle(155, 480, false);  // standing: body 150..250 from 480 down once moved
    frame();
    ASSERT_EQ(who()->dead, 1);
    ASSERT_DOUBLE_EQ(who()->x, 226);  // outline 186..266
    frames(19);
    ASSERT_DOUBLE_EQ(who()->y, 500);
    // The body's lower edge climbs from 500 towards the obstacle's top at 480. At 479 it is within
    // 2 px and takes one more step, which makes eight steps and 476.
    for (int k = 1; k <= 8; ++k) {
        frame();
        ASSERT_DOUBLE_EQ(who()->y, 500 - 3 * k) << "beside the obstacle";
    }
    // The rest test looks above: the obstacle's anchor is left of the fish, so it floats on.
    for (int k = 1; k <= 47; ++k) {
        frame();
        ASSERT_DOUBLE_EQ(who()->y, 476 - 9 * k) << k;
    }
    frames(5);
    // The float is tested before each step as well: after 46 steps the body is at 62, still more
    // than 60, so a last step takes it to 53.
    EXPECT_DOUBLE_EQ(who()->y, 476 - 9 * 47) << "no longer below the height of s_fish_hit (60)";
    // It ended by reaching the top and not by resting, so the flag stays 0.
    EXPECT_EQ(who()->stop, 0);
}

TEST_F(Creature, InTheLowerSeaTheBodyRestsLeftOfAndAboveTheNearestObstacle) {
    ready("r_sea_iphone");
    hang_at(500);
    obstacle(240, 480, false);  // anchor at 235 once moved, right of the fish's 226
    frame();
    ASSERT_EQ(who()->dead, 1);
    // The 19 frames of the flash and the 8 slow steps past the obstacle, as in the test before
    // this one.
    frames(19 + 8);
    EXPECT_DOUBLE_EQ(who()->y, 476);
    EXPECT_EQ(who()->stop, 0);
    // The mirror image of resting on land: the fish at (226, 476) is left of and above the anchor
    // at (235, 480). The test takes a frame of its own, in which the body does not move.
    frame();
    EXPECT_EQ(who()->stop, 1);
    frames(10);
    EXPECT_DOUBLE_EQ(who()->y, 476);
}

struct ReviveCase {
    const char* scene;
    bool flying;
    double lift;
};

class Revive : public Creature, public ::testing::WithParamInterface<ReviveCase> {};

TEST_P(Revive, ResumesAt216InThePoseOfTheHitAndBlinksUnhurtFor90Frames) {
    const ReviveCase c = GetParam();
    ready(c.scene);
    if (c.flying) hang_at(400);
    auto& o = obstacle(250, who()->y - 20, true);
    frame();
    ASSERT_EQ(who()->dead, 1);
    // Long enough for the shake to end and the game-over timer to fire, so the revive starts from
    // a body that has already begun to move.
    frames(40);
    const double y = who()->y;
    ctrl()->alpha = 1;  // the revive's own flash
    who()->revive = 1;
    frame();
    EXPECT_EQ(who()->dead, 0);
    EXPECT_EQ(who()->revive, 0);
    EXPECT_EQ(who()->can_die, 0);
    // For the fish this undoes the 10 px that the hit moved it forward; without that, each revive
    // would leave it further to the right.
    EXPECT_DOUBLE_EQ(who()->x, 216);
    EXPECT_DOUBLE_EQ(ctrl()->hspeed, -5);
    EXPECT_DOUBLE_EQ(o.hspeed, -5);
    EXPECT_FALSE(played(15)) << "the revive's flap is silent";
    ASSERT_NE(world->find<game::o_text>(), nullptr);
    if (c.flying) {
        EXPECT_EQ(who()->sprite, ctrl()->char_fly);
        // The flight goes on from where the body had got to, not from the height of the hit, with
        // the same lift and first step of 14 as a take-off.
        EXPECT_DOUBLE_EQ(who()->y, y - c.lift - 14);
        EXPECT_EQ(who()->timers.left(game::o_characters::kFlapEnd), 15);
    } else {
        EXPECT_EQ(who()->sprite, ctrl()->char_run);
    }

    // Still over the obstacle that hit it, it is not hurt while it blinks.
    int hidden = 0;
    for (int k = 1; k <= 90; ++k) {
        frame();
        ASSERT_EQ(who()->dead, 0) << k;
        // Visibility turns over at every multiple of 5: frames 1 to 4 are shown, 5 to 9 hidden, 10
        // to 14 shown. The hidden spans are nine of five frames, which gives the 45 below, and
        // frame 90 is a shown one.
        const int expected_show = (k / 5) % 2 == 0 ? 1 : -1;
        ASSERT_EQ(who()->show, expected_show) << k;
        hidden += who()->show == -1;
        if (who()->show == -1) {
            EXPECT_EQ(canvas.index_of(who()->sprite->name), -1) << "hidden, frame " << k;
        }
    }
    EXPECT_EQ(hidden, 45);
    // Frame 90 ends the protection and clears the counter, so that a later revive gets its full 90
    // frames again. It also ends visible, as no later frame would switch the sprite back on.
    EXPECT_EQ(who()->can_die, 1);
    EXPECT_EQ(who()->steps, 0);
    EXPECT_EQ(who()->show, 1);
}

INSTANTIATE_TEST_SUITE_P(Poses, Revive,
                         ::testing::Values(ReviveCase{"r_penguin", false, 30}, ReviveCase{"r_penguin", true, 30},
                                           ReviveCase{"r_sea", true, 20}, ReviveCase{"r_sea_outside", true, 30}),
                         [](const auto& p) {
                             return std::string(p.param.scene) + (p.param.flying ? "_flying" : "_running");
                         });

TEST_F(Creature, AHitWhileInvulnerableDoesNothing) {
    ready("r_kiwi");
    // Set without a revive, so the flag alone has to hold the hit back; the obstacle does lie over
    // the creature, just as in the hit tests.
    who()->can_die = 0;
    obstacle(250, who()->y - 20, true);
    frame();
    EXPECT_EQ(who()->dead, 0);
    EXPECT_FALSE(played(8));
}

struct DrawCase {
    const char* scene;
    const char* pose;  // sprite shown
    bool behind_strip;
};

class DrawOrder : public Creature, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(DrawOrder, TheCreatureIsDrawnInFrontOfTheGroundStripExceptSwimmingAboveTheSea) {
    const DrawCase c = GetParam();
    ready(c.scene);
    // The flying pose needs a height to go with it; on the ground the creature would land in this
    // frame and change its sprite. The other poses are simply put on where it runs.
    if (sprite(c.pose) == ctrl()->char_fly) hang_at(400);
    who()->sprite = sprite(c.pose);
    frame();
    const int me = canvas.index_of(c.pose);
    const int strip = canvas.index_of(ctrl()->background->name);
    ASSERT_GE(me, 0);
    ASSERT_GE(strip, 0);
    // A lower index means drawn earlier and so covered by what follows. Above the sea the strip
    // hides the lower part of the swimming or hit fish, while the leaping one is in front of it.
    EXPECT_EQ(me < strip, c.behind_strip);
    // Changing its place in the order must not lead to a second drawing, one behind and one in
    // front of the strip.
    EXPECT_EQ(canvas.of(c.pose).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Poses, DrawOrder,
                         ::testing::Values(DrawCase{"r_penguin", "s_penguin_run", false},
                                           DrawCase{"r_sea", "s_fish_run", false},
                                           DrawCase{"r_sea_outside", "s_fish_run", true},
                                           DrawCase{"r_sea_outside", "s_fish_hit", true},
                                           DrawCase{"r_sea_outside", "s_fish_fly", false}),
                         [](const auto& p) { return std::string(p.param.scene) + "_" + p.param.pose; });

}  // namespace
