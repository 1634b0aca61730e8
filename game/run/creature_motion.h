#pragma once
#include <cstdint>

#include "game/run/world_table.h"

namespace game {

// The creature's motion as its own rules move it: everything that decides its
// next frames, and those rules as steps of one frame. The creature runs these
// steps on itself in the order the engine runs its handlers (frame timers,
// touches, the per-frame update, then the engine's move by velocity), and the
// built-in player runs the same steps, with the move and the timers' count,
// to see the frames to come.
struct CreatureMotion {
    enum class Pose : std::uint8_t { Run, Fly, Slide, Other };
    // What a step did that the creature shows or sounds besides its motion.
    // Dived: the swipe at a marker that starts a dive or an escape; LeftScene:
    // the diving fish has reached the scene's edge, and the run goes on across
    // the surface; DiveEnded: an escape given up fell back onto the sea floor.
    enum class Did : std::uint8_t { Nothing, Flapped, TookOff, Slid, SlideEnded, Landed, Dived, LeftScene, DiveEnded };

    // What the scene holds fixed for the creature.
    struct Scene {
        SceneKind kind = SceneKind::Land;
        double ground = 0;      // the ground line
        double tilt = 0;        // the tilt limit while rising, degrees nose-up
        double lift = 0;        // px lifted at take-off
        double gravity = 0;     // added to a falling vertical speed each frame
        double fly_height = 0;  // the fly sprite's height as drawn
        double height = 0;      // the scene's: a dive leaves through its bottom edge
    };

    double y = 0, vspeed = 0, angle = 0;
    // The swipe: the touch's y when it went down and its latest y while held; 0: not tracking.
    double previous_y = 0, current_y = 0;
    int flap = -1;   // frames left on the flap timer, -1 off
    int slide = -1;  // frames left on the slide timer, -1 off
    Pose pose = Pose::Other;
    bool pressed = false;  // a touch went down this frame
    bool dead = false;
    bool diving = false;  // between the sea scenes

    static constexpr double kFlapSpeed = -15;
    static constexpr int kFlapFrames = 15;
    static constexpr double kFallStart = 3.4;
    static constexpr double kRise = 1;
    static constexpr double kRiseTurn = 1;
    static constexpr double kFallTilt = 0.1;
    static constexpr double kFallTiltLimit = -14;
    static constexpr int kSlideFrames = 65;
    static constexpr double kSwipe = 64;
    static constexpr double kTopMargin = 22.5;
    static constexpr double kDiveTurn = 5;
    static constexpr double kDiveTilt = 60;
    static constexpr double kFlashHalf = 0.5;
    // The dive's speed (down out of the upper sea, up out of the lower), and how
    // near the edge the fish's position is when it leaves through it.
    static constexpr double kDiveSpeed = 30;
    static constexpr double kDiveEdge = 30;

    // The flash that opens a run, or a revive, holds touches back: a press
    // until it has gone, a release until it has faded to half.
    static bool flash_holds_press(double flash);
    static bool flash_holds_release(double flash);

    // One frame of the flap and slide timers as the engine counts frame
    // timers, each ending as its timer handler ends it; what the ends did.
    Did count_timers();
    void end_flap();
    Did end_slide();

    Did press(const Scene& s, double flash);
    // `marker`: a slide marker is in the scene (visible or fading), which lets
    // a swipe in the sea dive or escape.
    Did release(const Scene& s, double flash, bool marker);
    // A take-off's lift and flap; the take-off also forgets the swipe.
    void lift_off(const Scene& s);
    void take_off(const Scene& s);

    // The per-frame update: landing, the vertical speed and tilt, and the
    // swipe's tracking (or the dive's turn), with the touch as it is now; a
    // dive that reaches the scene's edge says LeftScene.
    Did update(const Scene& s, bool touch_held, double touch_y);
    // The engine's move by velocity.
    void move();

private:
    void flap_up();
    void forget_swipe();
    // The swipe that dives (downward above the surface) or escapes (upward below it).
    bool swiped_across(const Scene& s) const;
    void dive(const Scene& s);
    Did land(const Scene& s);
    bool fall_or_rise(const Scene& s);  // true: the dive has reached the scene's edge
    void track_swipe(const Scene& s, bool touch_held, double touch_y);
};

}  // namespace game
