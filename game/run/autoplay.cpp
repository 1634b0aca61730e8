#include "game/run/autoplay.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/run/o_characters.h"
#include "game/run/o_controller.h"
#include "game/run/o_objects.h"
#include "game/run/o_slide_indicator.h"
#include "game/run/world_table.h"
#include "game/shared/layout.h"

namespace game {
namespace {

using Kind = engine::InputEvent::Kind;
using Pose = CreatureMotion::Pose;
using Did = CreatureMotion::Did;

constexpr double kInfinity = 1e18;

std::uint64_t bits(double v, double unit, double offset, int width) {
    const auto q = static_cast<std::int64_t>(std::llround(v / unit + offset));
    const std::int64_t top = (std::int64_t{1} << width) - 1;
    return static_cast<std::uint64_t>(std::clamp<std::int64_t>(q, 0, top));
}

bool same(const CreatureMotion& a, const CreatureMotion& b) {
    return a.pose == b.pose && near(a.y, b.y) && near(a.vspeed, b.vspeed) && near(a.angle, b.angle) &&
           a.flap == b.flap && a.slide == b.slide && near(a.previous_y, b.previous_y) &&
           near(a.current_y, b.current_y) && a.pressed == b.pressed && a.dead == b.dead && a.diving == b.diving;
}

}  // namespace

bool Autoplay::KeySet::insert(std::uint64_t key) {
    if ((size_ + 1) * 2 > slots_.size()) grow(std::max<std::size_t>(slots_.size() * 2, 1024));
    const std::size_t mask = slots_.size() - 1;
    // Fibonacci hashing: the key's bits well mixed into the slot's place.
    for (std::size_t i = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.generation != generation_) {
            slot = {key, generation_};
            ++size_;
            return true;
        }
        if (slot.key == key) return false;
    }
}

void Autoplay::KeySet::clear() {
    size_ = 0;
    if (++generation_ != 0) return;
    // After four billion clears the generations come round again: forget them all.
    for (Slot& slot : slots_) slot.generation = 0;
    generation_ = 1;
}

void Autoplay::KeySet::reserve(std::size_t keys) {
    std::size_t slots = 1024;
    while (slots < keys * 2) slots *= 2;
    if (slots > slots_.size()) grow(slots);
}

void Autoplay::KeySet::grow(std::size_t slots) {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(slots, Slot{});
    const std::uint32_t live = generation_;
    generation_ = 1;
    size_ = 0;
    for (const Slot& slot : old)
        if (slot.generation == live) insert(slot.key);
}

void Autoplay::make_room() {
    // At most one touch a frame in a path; a broad search keeps its first state
    // and, each frame, three children of each of at most kBeamWidth states.
    constexpr std::size_t kSteps = kHorizon + 1;
    constexpr std::size_t kChildren = 3 * kBeamWidth;
    for (std::vector<Step>* v : {&path_, &best_path_, &plan_, &hint_steps_, &traced_}) v->reserve(kSteps);
    pool_.reserve(1 + kHorizon * kChildren);
    frontier_.reserve(kChildren);
    next_.reserve(kChildren);
    // The search along the last plan tries at most two touches a frame of the
    // horizon at each of its nodes.
    seen_.reserve((kNodeBudget + 1) * 2 * kSteps);
    obstacles_.reserve(32);
    by_x_.reserve(32);
    gates_.reserve(32);
}

bool Autoplay::read_world(engine::World& w, const o_characters& who, const o_controller& c) {
    if (!c.row || !c.char_run || !c.char_fly || !c.char_slide || !c.object) return false;
    run_ = c.char_run;
    fly_ = c.char_fly;
    slide_ = c.char_slide;
    x_ = who.x;
    xscale_ = who.image_xscale;
    yscale_ = who.image_yscale;
    scene_ = who.motion_scene(c);
    const bool land = scene_.kind == SceneKind::Land;
    swipe_dy_ = scene_.kind == SceneKind::SeaBelow ? -kSwipeLength : kSwipeLength;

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

    probe_.sprite = run_;
    probe_.x = x_;
    probe_.y = scene_.ground;
    probe_.image_angle = 0;
    probe_.image_xscale = xscale_;
    probe_.image_yscale = yscale_;
    ground_bottom_ = probe_.box().bottom;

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
        const bool from_above = o->hanging() && !(!land && o->top == 1);
        obstacles_.push_back({b, e->hspeed, from_above});
    }
    read_gates(me);
    read_markers(w, who, c);
    return true;
}

// The markers that are up, and those the single obstacles will put out, each
// followed frame by frame under the marker's own rules. Only the sea's
// releases ask for them.
void Autoplay::read_markers(engine::World& w, const o_characters& who, const o_controller& c) {
    marker_.assign(kHorizon + 1, 0);
    if (scene_.kind == SceneKind::Land) return;
    const bool fades_in = c.spawned_indicator == 0;
    // A marker as its step in frame `from` finds it: present for the touches of
    // every frame after, until the step that removes it.
    auto follow = [&](o_slide_indicator::Fading f, double width, double hspeed, int from) {
        for (int k = from; k < kHorizon; ++k) {
            bool full = false;
            if (!o_slide_indicator::fade_step(f, width, who.x, fades_in, full)) return;
            f.x += hspeed;
            marker_[static_cast<std::size_t>(k + 1)] = 1;
        }
    };
    for (const o_slide_indicator* m : w.all<o_slide_indicator>()) {
        marker_[0] = 1;
        follow({m->x, m->image_alpha, m->fade}, m->sprite_width(), m->hspeed, 0);
    }
    // A single obstacle puts out its marker in its step once its left edge is
    // within the threshold; the marker moves with the world in that frame and
    // takes its first step in the next.
    if (!marker_sprite_) marker_sprite_ = &w.sprite(o_slide_indicator::kSprite);
    const engine::SpriteInfo& arrow = *marker_sprite_;
    const double threshold = physics(scene_.kind).marker_threshold;
    for (engine::Entity* e : w.all(*c.object)) {
        const auto* o = static_cast<const o_objects*>(e);
        if (o->top != 1 || o->indicator != 0) continue;
        const double W = o->body_width();
        for (int j = 0; j < kHorizon; ++j) {
            const double ox = o->x + o->hspeed * j;
            if (!(ox > who.x)) break;
            if (ox - W > threshold) continue;
            const double at = ox - o_objects::kMarkerBack - arrow.width - o_objects::kMarkerGap + c.world_speed();
            marker_[static_cast<std::size_t>(j + 1)] = 1;
            follow({at, 0, 0}, arrow.width, c.world_speed(), j + 1);
            break;
        }
    }
}

void Autoplay::read_gates(const engine::Entity::Box& me) {
    by_x_.clear();
    for (const Obstacle& o : obstacles_) by_x_.push_back(&o);
    std::sort(by_x_.begin(), by_x_.end(), [](const Obstacle* a, const Obstacle* b) { return a->box.left < b->box.left; });
    gates_.clear();
    for (const Obstacle* o : by_x_) {
        if (gates_.empty() || o->box.left >= gates_.back().right)
            gates_.push_back({o->box.left, o->box.right, o->hspeed, kInfinity});
        Gate& g = gates_.back();
        g.right = std::max(g.right, o->box.right);
        if (!o->from_above) g.floor = std::min(g.floor, o->box.top);
    }
    // A gate is behind the creature once it has passed the creature's left
    // edge, with room for the outline's turn as the creature tilts.
    constexpr double kTurnRoom = 25;
    const double cl = me.left - kTurnRoom - kMargin;
    for (Gate& g : gates_) {
        g.out = -1;
        for (int k = 0; k <= kHorizon; ++k)
            if (g.right + g.hspeed * (k + 1) > cl) g.out = k;
    }
    target_.assign(kHorizon + 1, kInfinity);
    std::size_t next = 0;
    for (int k = 0; k <= kHorizon; ++k) {
        while (next < gates_.size() && gates_[next].out < k) ++next;
        if (next < gates_.size()) target_[static_cast<std::size_t>(k)] = gates_[next].floor - kMargin;
    }
}

bool Autoplay::clear(const Body& b, int frame) const {
    ++steps_;
    const CreatureMotion& m = b.motion;
    probe_.sprite = m.pose == Pose::Fly ? fly_ : m.pose == Pose::Slide ? slide_ : run_;
    probe_.x = x_;
    probe_.y = m.y;
    probe_.image_angle = m.angle;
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

// Whether a touch at this frame does anything to the creature.
bool Autoplay::can(const Body& b, int frame, Act act) const {
    if (b.gesture != 0) return act == Act::None;
    switch (act) {
        case Act::None: return true;
        case Act::Tap: {
            const double flash = flash_[static_cast<std::size_t>(std::min(frame, kHorizon))];
            const bool marker = marker_[static_cast<std::size_t>(std::min(frame, kHorizon))] != 0;
            CreatureMotion m = b.motion;
            return m.press(scene_, flash) != Did::Nothing || m.release(scene_, flash, marker) != Did::Nothing;
        }
        // In the sea a swipe is a change of scene, which play() alone decides on.
        case Act::Swipe:
            return scene_.kind == SceneKind::Land && b.motion.pose == Pose::Run && frame + 2 < kHorizon;
    }
    return false;
}

// The creature's frame as the game runs it: timers, the touch, the update, the
// move, then the touching test, which a fish leaving through the scene's edge
// is past.
bool Autoplay::advance(Body& b, int frame, Act act) const {
    last_left_ = b.left;
    if (b.left) return true;
    CreatureMotion& m = b.motion;
    m.count_timers();

    const std::size_t at = static_cast<std::size_t>(std::min(frame, kHorizon));
    const double flash = flash_[at];
    const bool marker = marker_[at] != 0;
    bool held = false;
    double touch_y = kTouchY;
    if (b.gesture == 1) {
        b.gesture = 0;  // the swipe's release
        touch_y = kTouchY + swipe_dy_;
        m.release(scene_, flash, marker);
    } else if (b.gesture == 2) {
        b.gesture = 1;  // the swipe's move
        held = true;
        touch_y = kTouchY + swipe_dy_;
    } else if (act == Act::Swipe) {
        b.gesture = 2;  // the swipe's press
        held = true;
        m.press(scene_, flash);
    } else if (act == Act::Tap) {
        m.press(scene_, flash);
        m.release(scene_, flash, marker);
    }
    const Did did = m.update(scene_, held, touch_y);
    m.move();
    if (did == Did::LeftScene) {
        b.left = last_left_ = true;
        return true;
    }
    return clear(b, frame);
}

// Of the swipe's tracking only whether a swipe under way has lost it (a slide's
// end forgets it) counts: that alone decides the release.
std::uint64_t Autoplay::key(const Body& b, int frame, double unit) const {
    const CreatureMotion& m = b.motion;
    std::uint64_t k = static_cast<std::uint64_t>(frame);
    k = (k << 2) | static_cast<std::uint64_t>(m.pose);
    k = (k << 13) | bits(m.y, unit, 256 / unit, 13);
    k = (k << 9) | bits(m.vspeed, 0.1, 200, 9);
    k = (k << 7) | bits(m.angle, 1, 64, 7);
    k = (k << 5) | bits(m.flap, 1, 1, 5);
    k = (k << 7) | bits(m.slide, 1, 1, 7);
    k = (k << 2) | static_cast<std::uint64_t>(b.gesture);
    k = (k << 1) | (b.gesture > 0 && m.previous_y == 0 ? 1u : 0u);
    k = (k << 1) | (m.diving ? 1u : 0u);
    k = (k << 1) | (b.left ? 1u : 0u);
    return k;
}

// How far the last simulated outline is from where the creature should be:
// just above the next gate's floor, or on the ground where no gate asks for more.
double Autoplay::score(int frame) const {
    if (last_left_) return 0;
    const double want = std::min(target_[static_cast<std::size_t>(frame)] - 10, ground_bottom_);
    return std::abs(last_bottom_ - want);
}

// Depth-first over the frames of the next touch: coast as far as the creature
// stays clear, then try a touch at each frame up to that point, the last plan's
// touch first, then the frames before and after the one where the creature
// would sink below its target, nearest first, and search on from there.
bool Autoplay::search(const Body& b, int frame) {
    if (++nodes_ > kNodeBudget) return false;
    std::array<Body, kHorizon + 1> coast;
    Body s = b;
    int reach = frame;
    int wanted = -1;
    while (reach < kHorizon) {
        coast[static_cast<std::size_t>(reach - frame)] = s;
        if (!advance(s, reach, Act::None)) break;
        if (s.left) {
            reach = kHorizon;
            break;
        }
        if (wanted < 0 && last_bottom_ > target_[static_cast<std::size_t>(reach)]) wanted = reach;
        ++reach;
    }
    if (reach > best_reach_) {
        best_reach_ = reach;
        best_path_ = path_;
    }
    if (reach >= kHorizon) return true;
    if (wanted < 0) wanted = reach;

    auto attempt = [&](int j, Act act) {
        Body n = coast[static_cast<std::size_t>(j - frame)];
        if (!can(n, j, act) || !advance(n, j, act)) return false;
        path_.push_back({j, act});
        if (j + 1 >= kHorizon || n.left) return true;
        if (seen_.insert(key(n, j + 1, 0.25)) && search(n, j + 1)) return true;
        path_.pop_back();
        return false;
    };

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
    for (int i = 0; i <= reach - frame; ++i) {
        const int j = i <= wanted - frame ? wanted - i : frame + i;
        for (Act act : {Act::Tap, Act::Swipe}) {
            if (j == hinted && act == hinted_act) continue;
            if (attempt(j, act)) return true;
            if (nodes_ > kNodeBudget) return false;
        }
    }
    return false;
}

// Frame by frame over many paths at once: every touch from every state kept,
// the states that stay clear merged when alike, and the ones nearest where the
// creature should be kept.
bool Autoplay::broad_search(const Body& now) {
    pool_.clear();
    pool_.push_back({now, -1, Act::None, 0});
    frontier_.assign(1, 0);
    for (int k = 0; k < kHorizon; ++k) {
        next_.clear();
        seen_.clear();
        for (const int from : frontier_) {
            for (Act act : {Act::None, Act::Tap, Act::Swipe}) {
                Body n = pool_[static_cast<std::size_t>(from)].body;
                if (!can(n, k, act) || !advance(n, k, act)) continue;
                if (!seen_.insert(key(n, 0, 2))) continue;
                pool_.push_back({n, from, act, score(k)});
                next_.push_back(static_cast<int>(pool_.size()) - 1);
            }
        }
        if (next_.empty()) break;
        if (next_.size() > static_cast<std::size_t>(kBeamWidth)) {
            std::nth_element(next_.begin(), next_.begin() + kBeamWidth, next_.end(), [&](int a, int b) {
                return pool_[static_cast<std::size_t>(a)].score < pool_[static_cast<std::size_t>(b)].score;
            });
            next_.resize(kBeamWidth);
        }
        frontier_.swap(next_);
    }
    // The best of the last frame reached, traced back to its touches.
    auto node = [&](int i) -> const Node& { return pool_[static_cast<std::size_t>(i)]; };
    int best = frontier_.front();
    for (const int i : frontier_)
        if (node(i).score < node(best).score) best = i;
    int depth = 0;
    for (int i = best; node(i).parent >= 0; i = node(i).parent) ++depth;
    traced_.clear();
    int frame = depth - 1;
    for (int i = best; node(i).parent >= 0; i = node(i).parent, --frame)
        if (node(i).act != Act::None) traced_.push_back({frame, node(i).act});
    std::reverse(traced_.begin(), traced_.end());
    if (depth > best_reach_) {
        best_reach_ = depth;
        best_path_ = traced_;
    }
    if (depth < kHorizon) return false;
    path_.swap(traced_);
    return true;
}

void Autoplay::plan(const Body& now, std::int64_t at) {
    hint_steps_.clear();
    for (const Step& st : plan_) {
        const std::int64_t f = plan_at_ + st.frame - at;
        if (f >= 0) hint_steps_.push_back({static_cast<int>(f), st.act});
    }
    steps_ = 0;
    best_reach_ = -1;
    best_path_.clear();
    bool found = false;
    const bool tight = at < tight_until_;
    for (const double margin : {kMargin, kTightMargin}) {
        if (tight && margin == kMargin) continue;
        margin_ = margin;
        // Along the last plan first.
        path_.clear();
        nodes_ = 0;
        seen_.clear();
        hint_ = &hint_steps_;
        found = search(now, 0);
        hint_ = nullptr;
        if (!found) {
            ++stats_.broad;
            found = broad_search(now);
        }
        if (found) break;
        if (margin == kMargin) tight_until_ = at + kTightFrames;
    }
    if (found) {
        plan_ = path_;
    } else {
        ++stats_.unsafe;
        plan_ = best_path_;
    }
    margin_ = kMargin;
    plan_at_ = at;
    stats_.steps += steps_;
    stats_.max_steps = std::max(stats_.max_steps, steps_);
}

void Autoplay::emit(engine::World& w, Kind kind, double scene_y, std::vector<engine::InputEvent>& out) {
    engine::InputEvent e;
    e.kind = kind;
    e.x = w.scene_to_display_x(w.scene_width() * kTouchX);
    e.y = w.scene_to_display_y(scene_y);
    out.push_back(e);
}

// The change of scene, on offer while a marker is up. The player takes it
// whenever the whole of it stays clear: the swipe begun now, its three frames,
// and the dive or escape to the scene's edge, every frame of it clear of every
// obstacle by the full margin. Taking it is the safest course on offer: the
// fish leaves every obstacle of this scene behind, and the scene it enters
// begins with a fixed first layout whose nearest group is half a scene away,
// where staying means clearing the single obstacle that the marker stands
// before. It also keeps a long run going back and forth across the surface.
bool Autoplay::dive_clear(const Body& now) {
    if (scene_.kind == SceneKind::Land || now.gesture != 0 || now.motion.diving || !marker_[2]) return false;
    if (now.motion.pose != Pose::Run && now.motion.pose != Pose::Fly) return false;
    margin_ = kMargin;
    Body b = now;
    for (int k = 0; k < kHorizon; ++k) {
        if (!advance(b, k, k == 0 ? Act::Swipe : Act::None)) return false;
        if (b.left) return true;
    }
    return false;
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
        marker_sprite_ = nullptr;
        make_room();
        plan_.clear();
        gesture_ = 0;
        tight_until_ = -1;
        predicted_ = false;
    }
    // A swipe once begun is finished, whatever happened meanwhile.
    const int pending = gesture_;
    if (gesture_ == 2) emit(w, Kind::Move, swipe_to_, out);
    if (gesture_ == 1) emit(w, Kind::Release, swipe_to_, out);
    if (gesture_ > 0) --gesture_;

    if (!read_world(w, *who, *c)) return;
    Body now;
    now.motion = who->motion(*c);
    now.gesture = pending;
    if (predicted_) {
        if (!same(now.motion, prediction_.motion)) ++stats_.mispredicted;
        predicted_ = false;
    }
    if (now.motion.dead || now.motion.diving || now.motion.pose == Pose::Other) return;
    ++stats_.frames;

    const std::int64_t at = w.frame();
    Act act = Act::None;
    if (dive_clear(now)) {
        act = Act::Swipe;
        plan_ = {{0, Act::Swipe}};
        plan_at_ = at;
    } else {
        plan(now, at);
        if (!plan_.empty() && plan_.front().frame == 0) act = plan_.front().act;
        if (!can(now, 0, act)) act = Act::None;
    }
    if (act == Act::Tap) {
        emit(w, Kind::Press, kTouchY, out);
        emit(w, Kind::Release, kTouchY, out);
    } else if (act == Act::Swipe) {
        emit(w, Kind::Press, kTouchY, out);
        gesture_ = 2;
        swipe_to_ = kTouchY + swipe_dy_;
    }
    prediction_ = now;
    advance(prediction_, 0, act);
    predicted_ = true;
}

}  // namespace game
