/*
 * Turns key presses into replay events that act as one finger's touches. key() sends Action to its
 * own handler and lets the other keys through only when no touch is held and no gesture is
 * running. Handlers append events to out with frames counted from the current one, and held_ and
 * busy_until_ keep gestures from overlapping.
 */
#include "game/key_touches.h"

#include "game/endrun/o_gameover_buttons.h"
#include "game/menus/o_main_arrow.h"
#include "game/menus/o_main_play.h"
#include "game/run/creature_motion.h"
#include "game/run/o_characters.h"
#include "game/tutorial/o_tutorial.h"

namespace game {
namespace {

using engine::ReplayEvent;
using Kind = ReplayEvent::Kind;

ReplayEvent at(long long frame, Kind kind, double x, double y) {
    ReplayEvent ev;
    ev.frame = frame;
    ev.kind = kind;
    ev.x = x;
    ev.y = y;
    return ev;
}

// Names an entity type as the target instead of a point, so x and y are left alone.
ReplayEvent on(long long frame, Kind kind, const char* type) {
    ReplayEvent ev;
    ev.frame = frame;
    ev.kind = kind;
    ev.on_type = true;
    ev.type = type;
    return ev;
}

// Up again where the touch went down (or last moved).
ReplayEvent lift(long long frame) {
    ReplayEvent ev;
    ev.frame = frame;
    ev.kind = Kind::Release;
    ev.at_touch = true;
    return ev;
}

}  // namespace

void KeyTouches::key(engine::World& w, engine::Key key, bool down, std::vector<ReplayEvent>& out) {
    using engine::Key;
    // Handled before the check below, which drops every key release; Action needs its release to
    // lift the finger.
    if (key == Key::Action) {
        action(w, down, out);
        return;
    }
    if (!down || held_ || w.frame() < busy_until_) return;
    switch (key) {
        case Key::Down: swipe(w, 1, out); break;
        case Key::Up: swipe(w, -1, out); break;
        case Key::Left: arrow(w, true, out); break;
        case Key::Right: arrow(w, false, out); break;
        case Key::Confirm: confirm(w, out); break;
        case Key::Action: break;
    }
}

void KeyTouches::action(engine::World& w, bool down, std::vector<ReplayEvent>& out) {
    if (!down) {
        // Only a touch that really went down is lifted, so releasing an ignored press sends
        // nothing.
        if (held_) out.push_back(lift(0));
        held_ = false;
        return;
    }
    if (held_ || w.frame() < busy_until_) return;
    if (const o_characters* who = w.find<o_characters>()) {
        const engine::DisplayPoint p = w.display_point_on(*who);
        out.push_back(at(0, Kind::Press, p.x, p.y));
    } else if (w.exists<o_tutorial>()) {
        out.push_back(on(0, Kind::Press, "o_tutorial"));
    } else {
        return;
    }
    held_ = true;
}

void KeyTouches::swipe(engine::World& w, double way, std::vector<ReplayEvent>& out) {
    const o_characters* who = w.find<o_characters>();
    if (!who) return;
    const engine::DisplayPoint p = w.display_point_on(*who);
    const engine::Entity::Box b = who->box();
    const double from = (b.top + b.bottom) / 2;
    // The spare pixel goes the same way as the swipe. With a box from 100 to 140 the middle is
    // 120, so a swipe down ends at scene y 184 plus one display pixel, and one up at 56 minus one.
    const double to = w.scene_to_display_y(from + way * CreatureMotion::kSwipe) + way * kSwipeSpare;
    out.push_back(at(0, Kind::Press, p.x, p.y));
    out.push_back(at(1, Kind::Move, p.x, to));
    out.push_back(lift(2));
    // A swipe begun at frame 100 uses 100, 101 and 102; keys work again at 103.
    busy_for(w, kSwipeFrames);
}

void KeyTouches::arrow(engine::World& w, bool left, std::vector<ReplayEvent>& out) {
    // The left arrow is drawn as it is, the right one mirrored.
    for (const o_main_arrow* a : w.all<o_main_arrow>()) {
        // A positive scale marks the left arrow; the first arrow on the wanted side takes the tap.
        if ((a->image_xscale > 0) != left) continue;
        const engine::DisplayPoint p = w.display_point_on(*a);
        out.push_back(at(0, Kind::Press, p.x, p.y));
        out.push_back(lift(1));
        busy_for(w, kTapFrames);
        return;
    }
}

void KeyTouches::confirm(engine::World& w, std::vector<ReplayEvent>& out) {
    // The first type present wins, so play comes before retry and retry before the tutorial.
    const char* type = w.exists<o_main_play>() ? "o_main_play"
                       : w.exists<o_retry>()   ? "o_retry"
                       : w.exists<o_tutorial>() ? "o_tutorial"
                                                : nullptr;
    if (!type) return;
    ReplayEvent tap = on(0, Kind::Tap, type);
    out.push_back(tap);
    busy_for(w, kTapFrames);
}

}  // namespace game
