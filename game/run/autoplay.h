#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/world.h"
#include "game/run/creature_motion.h"

namespace game {

class o_characters;
class o_controller;

// The built-in player. It has only the touches a player has: each frame it may
// press, move and release, in display pixels. It plays by looking ahead: it
// steps the creature's motion frame by frame with the creature's own steps
// (CreatureMotion), knows where every obstacle will be, and searches the touches of
// the coming frames for a path that keeps the creature's outline clear of every
// obstacle by a margin: taking off, flapping through the gaps, and swiping down
// to slide under low obstacles on land. In the sea it swims through the gaps
// and over the low obstacles, and changes scene at the slide markers: a swipe
// up below the surface escapes, a swipe down above it dives (see play()).
//
// It searches again every frame, trying its last plan first, so that a plan
// changes only when a new obstacle asks for it; when the last plan cannot be
// carried on it searches broadly, frame by frame over many paths at once.
class Autoplay {
public:
    // Appends this frame's touches; called before the frame's step.
    void play(engine::World& w, std::vector<engine::InputEvent>& out);

    struct Stats {
        std::uint64_t frames = 0;        // frames played with a live creature
        std::uint64_t mispredicted = 0;  // frames whose creature the model got wrong
        std::uint64_t unsafe = 0;        // frames without a plan clear to the horizon
        std::uint64_t broad = 0;         // frames that needed the broad search
        std::uint64_t steps = 0;         // creature frames simulated, in all
        std::uint64_t max_steps = 0;     // creature frames simulated in the costliest frame
    };
    const Stats& stats() const { return stats_; }
    // Whether a swipe is under way (a slide, a dive or an escape): its move and
    // release are still to come.
    bool mid_swipe() const { return gesture_ > 0; }

    // How far ahead the player looks, in frames.
    static constexpr int kHorizon = 100;
    // The room it keeps from obstacles, and the least it settles for when a
    // tight gap leaves no more.
    static constexpr double kMargin = 3;
    static constexpr double kTightMargin = 0.5;
    // After a gap too tight for the full margin, the frames it goes on with the
    // least, rather than searching in vain each frame.
    static constexpr int kTightFrames = 30;
    // Nodes the search along the last plan may spend; states the broad search
    // keeps per frame.
    static constexpr int kNodeBudget = 40;
    static constexpr int kBeamWidth = 48;
    // Where the touches go, in scene pixels; a swipe moves by kSwipeLength: down
    // for a slide or a dive, up for an escape.
    static constexpr double kTouchX = 0.5;  // of the scene's width
    static constexpr double kTouchY = 300;
    static constexpr double kSwipeLength = 100;

    // A touch: a tap (press and release in one frame), or the press that
    // begins a swipe, moved in the next frame and released in the one after.
    enum class Act : std::uint8_t { None, Tap, Swipe };

    // The creature as the search follows it, with the touches of a swipe under way.
    struct Body {
        CreatureMotion motion;
        int gesture = 0;    // frames of a swipe still to come: 2 the move, 1 the release
        bool left = false;  // a dive has taken it through the scene's edge: safe from here on
    };

    // The states a search has met, by key: a set that forgets them all at once
    // and keeps its room, so that searching frame after frame allocates nothing.
    class KeySet {
    public:
        // True when the key was not in the set yet.
        bool insert(std::uint64_t key);
        void clear();
        void reserve(std::size_t keys);
        std::size_t size() const { return size_; }

    private:
        struct Slot {
            std::uint64_t key = 0;
            std::uint32_t generation = 0;  // the slot holds a key of this generation
        };
        void grow(std::size_t slots);
        std::vector<Slot> slots_;  // a power of two of them, at most half in use
        std::uint32_t generation_ = 1;
        std::size_t size_ = 0;
    };

private:
    struct Obstacle {
        engine::Entity::Box box;  // now
        double hspeed;
        bool from_above;  // hangs from the top, as opposed to standing up from below
    };
    // Obstacles that overlap in x form one gate: the creature passes between
    // what comes from above and what stands below.
    struct Gate {
        double left, right, hspeed;
        double floor;  // the highest top of what stands below; none: +infinity
        int out = -1;  // the last frame it is not yet behind the creature
    };
    struct Step {
        int frame;  // from now
        Act act;
    };
    struct Node {
        Body body;
        int parent;
        Act act;
        double score;
    };

    // Room for everything a frame's searches keep, made when a run begins.
    void make_room();
    bool read_world(engine::World& w, const o_characters& who, const o_controller& c);
    void read_gates(const engine::Entity::Box& me);
    void read_markers(engine::World& w, const o_characters& who, const o_controller& c);
    bool dive_clear(const Body& now);
    bool can(const Body& b, int frame, Act act) const;
    // One frame of the creature with the touch of that frame; false if it hits.
    bool advance(Body& b, int frame, Act act) const;
    bool clear(const Body& b, int frame) const;
    double score(int frame) const;
    bool search(const Body& b, int frame);
    bool broad_search(const Body& now);
    std::uint64_t key(const Body& b, int frame, double unit) const;
    void plan(const Body& now, std::int64_t at);
    void emit(engine::World& w, engine::InputEvent::Kind kind, double scene_y, std::vector<engine::InputEvent>& out);

    // --- what the current frame's search knows ---
    const engine::SpriteInfo* run_ = nullptr;
    const engine::SpriteInfo* fly_ = nullptr;
    const engine::SpriteInfo* slide_ = nullptr;
    double x_ = 0, xscale_ = 1, yscale_ = 1;
    CreatureMotion::Scene scene_;
    double ground_bottom_ = 0;  // the running creature's outline bottom
    double margin_ = kMargin;
    double swipe_dy_ = kSwipeLength;  // the scene's swipe: down, or up below the surface
    std::vector<double> flash_;  // the controller's flash as each frame's touches find it
    // Whether a slide marker is in the scene as each frame's touches find it.
    std::vector<char> marker_;
    std::vector<Obstacle> obstacles_;
    std::vector<const Obstacle*> by_x_;  // the obstacles from left to right
    std::vector<Gate> gates_;
    // Per frame, the lowest the creature's outline should reach on its way to
    // the next gate: what the search tries first.
    std::vector<double> target_;
    mutable engine::Entity probe_;
    mutable double last_bottom_ = 0;
    mutable bool last_left_ = false;  // the last frame simulated took the fish out of the scene
    mutable std::uint64_t steps_ = 0;

    // --- the searches ---
    std::vector<Step> path_, best_path_;
    int best_reach_ = -1;
    int nodes_ = 0;
    KeySet seen_;
    const std::vector<Step>* hint_ = nullptr;
    std::vector<Step> hint_steps_;  // the last plan, from this frame on
    std::vector<Node> pool_;
    std::vector<int> frontier_, next_;
    std::vector<Step> traced_;  // the broad search's best path, traced back
    const engine::SpriteInfo* marker_sprite_ = nullptr;

    // --- across frames ---
    std::uint64_t creature_ = 0;  // the creature played, by id
    std::vector<Step> plan_;      // frames counted from plan_at_
    std::int64_t plan_at_ = 0;
    std::int64_t tight_until_ = -1;
    int gesture_ = 0;  // frames of a swipe still to come
    double swipe_to_ = 0;  // where the swipe under way moves to and is released
    bool predicted_ = false;
    Body prediction_;
    Stats stats_;
};

}  // namespace game
