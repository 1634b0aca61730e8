#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/replay.h"
#include "engine/core/world.h"
#include "engine/sdl/app.h"

namespace game {

// The keys and gamepad buttons as the touches of one finger, which meet the
// game's own touch handlers:
// - Action (Space, A): a touch at the creature, held while the key is held (a
//   take-off on its release, a flap while flying); over a tutorial with no
//   creature, a touch on the panel.
// - Down, Up: a swipe of 64 scene pixels from the creature, down or up: the
//   slide, the dive and the escape. A press in one frame, the move in the next,
//   the release in the one after, as a finger makes it.
// - Left, Right: on the title, a tap on the carousel arrow of that side.
// - Confirm (Enter, Start): a tap on play on the title, on retry on the
//   game-over panel, on the tutorial's panel where it waits for a tap.
// One finger: while a key's touch is down, or its swipe or tap under way, the
// other keys wait for nothing and do nothing.
class KeyTouches {
public:
    void key(engine::World& w, engine::Key key, bool down, std::vector<engine::ReplayEvent>& out);

    // Beyond the swipe's length, in display pixels, so that rounding between
    // the display and the scene never leaves it a hair short.
    static constexpr double kSwipeSpare = 1;
    static constexpr int kSwipeFrames = 3;  // press, move, release
    static constexpr int kTapFrames = 2;    // press, release

private:
    void action(engine::World& w, bool down, std::vector<engine::ReplayEvent>& out);
    void swipe(engine::World& w, double way, std::vector<engine::ReplayEvent>& out);
    void arrow(engine::World& w, bool left, std::vector<engine::ReplayEvent>& out);
    void confirm(engine::World& w, std::vector<engine::ReplayEvent>& out);
    void busy_for(const engine::World& w, int frames) { busy_until_ = w.frame() + frames; }

    bool held_ = false;            // the Action key's touch is down
    std::int64_t busy_until_ = 0;  // a swipe or tap runs until this frame of the world
};

}  // namespace game
