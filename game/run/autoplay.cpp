#include "game/run/autoplay.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/run/o_characters.h"
#include "game/run/o_controller.h"
#include "game/run/o_objects.h"
#include "game/run/world_table.h"
#include "game/shared/layout.h"

namespace game {
namespace {

using Kind = engine::InputEvent::Kind;

// The flash as the creature's touch handlers test it.
bool flash_blocks_press(double flash) { return flash > kEpsilon; }
bool flash_blocks_release(double flash) { return flash > 0.5 + kEpsilon; }

std::uint64_t bits(double v, double unit, double offset, int width) {
    const auto q = static_cast<std::int64_t>(std::llround(v / unit + offset));
    const std::int64_t top = (std::int64_t{1} << width) - 1;
    return static_cast<std::uint64_t>(std::clamp<std::int64_t>(q, 0, top));
}

}  // namespace

Autoplay::Body Autoplay::body_of(const o_characters& who, const o_controller& c) const {
    Body b;
    b.y = who.y;
    b.vspeed = who.vspeed;
    b.angle = who.image_angle;
    if (who.dead == 1 || who.fish_slide == 1) b.pose = Pose::Other;
    else if (who.sprite == c.char_fly) b.pose = Pose::Fly;
    else if (who.sprite == c.char_run) b.pose = Pose::Run;
    else if (land_ && who.sprite == c.char_slide) b.pose = Pose::Slide;
    b.flap = who.timers.armed(o_characters::kFlapEnd) ? who.timers.left(o_characters::kFlapEnd) : -1;
    b.slide = who.timers.armed(o_characters::kSlideEnd) ? who.timers.left(o_characters::kSlideEnd) : -1;
    return b;
}

bool Autoplay::read_world(engine::World& w, const o_characters& who, const o_controller& c) {
    if (!c.row || !c.char_run || !c.char_fly || !c.object) return false;
    run_ = c.char_run;
    fly_ = c.char_fly;
    slide_ = c.char_slide;
    x_ = who.x;
    xscale_ = who.image_xscale;
    yscale_ = who.image_yscale;
    ground_ = c.max_y;
    tilt_ = c.angle;
    land_ = c.kind == SceneKind::Land;
    const ScenePhysics& p = physics(c.kind);
    lift_ = p.lift;
    gravity_ = p.gravity;
    fly_height_ = fly_->height * std::abs(yscale_);

    // The flash fades in the controller's update, after the frame's touches.
    flash_.assign(kHorizon + 1, 0);
    double a = c.alpha;
    for (double& f : flash_) {
        f = a;
        if (a > kEpsilon) {
            a -= o_controller::kFlashFade;
            if (a <= kEpsilon) a = 0;
        }
    }

    // Only what comes within reach of the creature's column before the horizon.
    const engine::Entity::Box me = who.box();
    const double reach_left = me.left - 200, reach_right = me.right + 200;
    obstacles_.clear();
    for (engine::Entity* e : w.all(*c.object)) {
        if (!e->has_box()) continue;
        const engine::Entity::Box b = e->box();
        const double travel = e->hspeed * (kHorizon + 1);
        if (std::min(b.left, b.left + travel) > reach_right || std::max(b.right, b.right + travel) < reach_left)
            continue;
        const auto* o = static_cast<const o_objects*>(e);
        // A single obstacle of the sea stands up from the bottom edge.
        const bool from_above = o->hanging() && !(!land_ && o->top == 1);
        obstacles_.push_back({b, e->hspeed, from_above});
    }
    read_gates(me);
    return true;
}

void Autoplay::read_gates(const engine::Entity::Box& me) {
    std::vector<const Obstacle*> by_x;
    for (const Obstacle& o : obstacles_) by_x.push_back(&o);
    std::sort(by_x.begin(), by_x.end(), [](const Obstacle* a, const Obstacle* b) { return a->box.left < b->box.left; });
    gates_.clear();
    constexpr double kInfinity = 1e18;
    for (const Obstacle* o : by_x) {
        if (gates_.empty() || o->box.left >= gates_.back().right) gates_.push_back({o->box.left, o->box.right, o->hspeed, kInfinity});
        Gate& g = gates_.back();
        g.right = std::max(g.right, o->box.right);
        if (!o->from_above) g.floor = std::min(g.floor, o->box.top);
    }
    // The creature's outline turns as it tilts: room for that on both sides.
    constexpr double kTurnRoom = 25;
    const double cl = me.left - kTurnRoom - kMargin, cr = me.right + kTurnRoom + kMargin;
    for (Gate& g : gates_) {
        g.in = kHorizon + 1;
        g.out = -1;
        for (int k = 0; k <= kHorizon; ++k) {
            const double dx = g.hspeed * (k + 1);
            if (g.left + dx < cr && g.right + dx > cl) {
                g.in = std::min(g.in, k);
                g.out = k;
            }
        }
    }
    target_.assign(kHorizon + 1, kInfinity);
    std::size_t next = 0;
    for (int k = 0; k <= kHorizon; ++k) {
        while (next < gates_.size() && gates_[next].out < k) ++next;
        if (next < gates_.size()) target_[static_cast<std::size_t>(k)] = gates_[next].floor - kMargin;
    }
}

bool Autoplay::clear(const Body& b, int frame) const {
    probe_.sprite = b.pose == Pose::Fly ? fly_ : b.pose == Pose::Slide ? slide_ : run_;
    probe_.x = x_;
    probe_.y = b.y;
    probe_.image_angle = b.angle;
    probe_.image_xscale = xscale_;
    probe_.image_yscale = yscale_;
    const engine::Entity::Box me = probe_.box();
    last_bottom_ = me.bottom;
    for (const Obstacle& o : obstacles_) {
        const double dx = o.hspeed * (frame + 1);
        if (me.left < o.box.right + dx + margin_ && o.box.left + dx - margin_ < me.right &&
            me.top < o.box.bottom + margin_ && o.box.top - margin_ < me.bottom)
            return false;
    }
    return true;
}

// The creature's frame as the game runs it: timers, the touch, landing, the
// vertical speed and tilt, the move, then the touching test.
bool Autoplay::advance(Body& b, int frame, Act act) const {
    if (b.flap > 0 && --b.flap == 0) {
        b.flap = -1;
        b.vspeed = o_characters::kFallStart;
    }
    if (b.slide > 0 && --b.slide == 0) {
        b.slide = -1;
        b.pose = Pose::Run;
    }

    const double flash = flash_[static_cast<std::size_t>(std::min(frame, kHorizon))];
    if (act == Act::Tap) {
        if (!flash_blocks_press(flash) && b.pose == Pose::Fly && !(b.y - o_characters::kTopMargin <= fly_height_)) {
            b.vspeed = o_characters::kFlapSpeed;
            b.flap = o_characters::kFlapFrames;
        }
        if (!flash_blocks_release(flash) && b.pose == Pose::Run) {
            b.pose = Pose::Fly;
            b.y -= lift_;
            b.vspeed = o_characters::kFlapSpeed;
            b.flap = o_characters::kFlapFrames;
        }
    } else if (act == Act::Slide) {
        if (!flash_blocks_release(flash) && b.pose == Pose::Run && land_) {
            b.pose = Pose::Slide;
            b.slide = o_characters::kSlideFrames;
        }
    }

    if ((b.pose == Pose::Fly && b.y >= ground_) || b.y > ground_) {
        b.pose = Pose::Run;
        b.vspeed = 0;
        b.y = ground_;
        b.angle = 0;
    }
    if (b.vspeed > 0) {
        b.vspeed += gravity_;
        if (b.angle > o_characters::kFallTiltLimit) b.angle -= o_characters::kFallTilt * b.vspeed;
    } else if (b.vspeed < 0) {
        b.vspeed += o_characters::kRise;
        if (b.angle < tilt_) {
            b.angle += 1;
            if (b.angle < 0) b.angle += 1;
        }
    }
    b.y += b.vspeed;
    return clear(b, frame);
}

std::uint64_t Autoplay::key(const Body& b, int frame) const {
    std::uint64_t k = static_cast<std::uint64_t>(frame);
    k = (k << 2) | static_cast<std::uint64_t>(b.pose);
    k = (k << 13) | bits(b.y, 0.25, 1024, 13);
    k = (k << 9) | bits(b.vspeed, 0.1, 200, 9);
    k = (k << 8) | bits(b.angle, 0.5, 128, 8);
    k = (k << 5) | bits(b.flap, 1, 1, 5);
    k = (k << 7) | bits(b.slide, 1, 1, 7);
    return k;
}

// Depth-first over the frames of the next touch: coast as far as the creature
// stays clear, then try a touch at each frame up to that point, the last plan's
// touch first and otherwise the latest first, and search on from there.
bool Autoplay::search(const Body& b, int frame) {
    if (++nodes_ > kNodeBudget) return false;
    std::array<Body, kHorizon + 1> coast;
    Body s = b;
    int reach = frame;
    int wanted = -1;  // where the creature would sink below its target: the first touch to try
    while (reach < kHorizon) {
        coast[static_cast<std::size_t>(reach - frame)] = s;
        if (!advance(s, reach, Act::None)) break;
        if (wanted < 0 && last_bottom_ > target_[static_cast<std::size_t>(reach)]) wanted = reach;
        ++reach;
    }
    if (wanted < 0) wanted = reach;
    if (reach > best_reach_) {
        best_reach_ = reach;
        best_path_ = path_;
    }
    if (reach >= kHorizon) return true;

    auto attempt = [&](int j, Act act) {
        Body n = coast[static_cast<std::size_t>(j - frame)];
        int next = j + 1;
        if (act == Act::Tap) {
            const double flash = flash_[static_cast<std::size_t>(j)];
            const bool flaps =
                n.pose == Pose::Fly && !flash_blocks_press(flash) && !(n.y - o_characters::kTopMargin <= fly_height_);
            const bool takes_off = n.pose == Pose::Run && !flash_blocks_release(flash);
            if (!flaps && !takes_off) return false;
            if (!advance(n, j, Act::Tap)) return false;
        } else {
            if (!land_ || n.pose != Pose::Run || j + 2 >= kHorizon) return false;
            if (!advance(n, j, Act::None) || !advance(n, j + 1, Act::None) || n.pose != Pose::Run) return false;
            if (flash_blocks_release(flash_[static_cast<std::size_t>(j + 2)])) return false;
            if (!advance(n, j + 2, Act::Slide)) return false;
            next = j + 3;
        }
        path_.push_back({j, act});
        if (next >= kHorizon) return true;
        const std::uint64_t k = key(n, next);
        if (!dead_ends_.contains(k)) {
            if (search(n, next)) return true;
            if (nodes_ <= kNodeBudget) dead_ends_.insert(k);
        }
        path_.pop_back();
        return false;
    };

    // The last plan's next touch, if it falls in this stretch.
    int hinted = -1;
    Act hinted_act = Act::None;
    if (hint_) {
        for (const Step& st : *hint_) {
            if (st.frame < frame) continue;
            if (st.frame <= reach) {
                hinted = st.frame;
                hinted_act = st.act;
            }
            break;
        }
    }
    if (hinted >= 0 && attempt(hinted, hinted_act)) return true;
    // From the wanted frame back to the first, then on to the last.
    for (int i = 0; i <= reach - frame; ++i) {
        const int j = i <= wanted - frame ? wanted - i : frame + i;
        for (Act act : {Act::Tap, Act::Slide}) {
            if (j == hinted && act == hinted_act) continue;
            if (attempt(j, act)) return true;
            if (nodes_ > kNodeBudget) return false;
        }
    }
    return false;
}

void Autoplay::plan(const Body& now, std::int64_t at) {
    std::vector<Step> hint;
    for (const Step& st : plan_) {
        const std::int64_t f = plan_at_ + st.frame - at;
        if (f >= 0) hint.push_back({static_cast<int>(f), st.act});
    }
    hint_ = &hint;
    std::vector<Step> fallback;
    int fallback_reach = -1;
    bool found = false;
    int spent = 0;
    for (double margin : {kMargin, 0.0}) {
        margin_ = margin;
        path_.clear();
        best_path_.clear();
        best_reach_ = -1;
        nodes_ = 0;
        dead_ends_.clear();
        found = search(now, 0);
        spent += std::min(nodes_, kNodeBudget);
        if (found) {
            plan_ = path_;
            break;
        }
        if (best_reach_ > fallback_reach) {
            fallback_reach = best_reach_;
            fallback = best_path_;
        }
    }
    if (!found) {
        ++stats_.unsafe;
        plan_ = fallback;
    }
    margin_ = kMargin;
    plan_at_ = at;
    hint_ = nullptr;
    stats_.nodes += static_cast<std::uint64_t>(spent);
    stats_.max_nodes = std::max(stats_.max_nodes, static_cast<std::uint64_t>(spent));
}

void Autoplay::emit(engine::World& w, Kind kind, double scene_y, std::vector<engine::InputEvent>& out) {
    engine::InputEvent e;
    e.kind = kind;
    e.x = w.scene_to_display_x(w.scene_width() * kTouchX);
    e.y = w.scene_to_display_y(scene_y);
    out.push_back(e);
}

void Autoplay::play(engine::World& w, std::vector<engine::InputEvent>& out) {
    const o_controller* c = w.find<o_controller>();
    const o_characters* who = w.find<o_characters>();
    if (!c || !who) {
        creature_ = 0;
        return;
    }
    if (who->id() != creature_) {
        creature_ = who->id();
        plan_.clear();
        gesture_ = 0;
        predicted_ = false;
    }
    // A swipe once begun is finished, whatever happened meanwhile.
    if (gesture_ == 2) {
        emit(w, Kind::Move, kTouchY + kSwipeLength, out);
        gesture_ = 1;
    } else if (gesture_ == 1) {
        emit(w, Kind::Release, kTouchY + kSwipeLength, out);
        gesture_ = 0;
    }
    const bool swiping = !out.empty();

    if (!read_world(w, *who, *c)) return;
    const Body now = body_of(*who, *c);
    if (predicted_) {
        const bool same = now.pose == prediction_.pose && std::abs(now.y - prediction_.y) <= kEpsilon &&
                          std::abs(now.vspeed - prediction_.vspeed) <= kEpsilon &&
                          std::abs(now.angle - prediction_.angle) <= kEpsilon && now.flap == prediction_.flap;
        if (!same) ++stats_.mispredicted;
        predicted_ = false;
    }
    if (now.pose == Pose::Other) return;
    ++stats_.frames;

    const std::int64_t at = w.frame();
    Act act = Act::None;
    if (swiping) {
        if (gesture_ == 0) act = Act::Slide;  // this frame's release slides
    } else {
        plan(now, at);
        if (!plan_.empty() && plan_.front().frame == 0) act = plan_.front().act;
        if (act == Act::Tap) {
            emit(w, Kind::Press, kTouchY, out);
            emit(w, Kind::Release, kTouchY, out);
        } else if (act == Act::Slide) {
            emit(w, Kind::Press, kTouchY, out);
            gesture_ = 2;
            act = Act::None;  // the press alone moves nothing
        }
    }
    prediction_ = now;
    advance(prediction_, 0, act);
    predicted_ = true;
}

}  // namespace game
