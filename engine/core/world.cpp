#include "engine/core/world.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/gfx/canvas.h"

namespace engine {
namespace {

// How near a whole image an animation index counts as on it.
constexpr double kAnimationSnap = 1e-9;

double path_length(const PathInfo& p) {
    double len = 0;
    const auto& pts = p.points;
    for (std::size_t i = 1; i < pts.size(); ++i) len += std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
    if (p.closed && pts.size() > 1) len += std::hypot(pts.front().x - pts.back().x, pts.front().y - pts.back().y);
    return len;
}

PathPoint point_at(const PathInfo& p, double distance) {
    const auto& pts = p.points;
    if (pts.empty()) return {};
    const std::size_t segments = p.closed ? pts.size() : pts.size() - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const PathPoint& a = pts[i];
        const PathPoint& b = pts[(i + 1) % pts.size()];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (distance <= len && len > 0) {
            const double t = distance / len;
            return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        }
        distance -= len;
    }
    return p.closed ? pts.front() : pts.back();
}

}  // namespace

// Room the frame loop keeps for a busy frame: entities to draw, touches,
// sounds started. A frame with more makes more room, once.
constexpr std::size_t kDrawRoom = 256;
constexpr std::size_t kInputRoom = 16;
constexpr std::size_t kSoundRoom = 16;

World::World(Services s) : svc_(s) {
    for (const auto& [name, info] : svc_.manifest->paths()) paths_.emplace(name, info);
    drawing_.reserve(kDrawRoom);
    sorting_.reserve(kDrawRoom);
    input_.reserve(kInputRoom);
    handling_.reserve(kInputRoom);
    if (svc_.log) svc_.log->sounds.reserve(kSoundRoom);
}

World::~World() = default;

void World::add_scene(SceneDef def) {
    const std::string name = def.name;
    scenes_[name] = std::move(def);
}

bool World::has_scene(const std::string& name) const { return scenes_.count(name) != 0; }

void World::goto_scene(const std::string& name) {
    if (!has_scene(name)) throw std::out_of_range("no scene named " + name);
    pending_scene_ = name;
}

void World::start(const std::string& name) {
    goto_scene(name);
    change_scene();
}

Entity& World::adopt(std::unique_ptr<Entity> e, double px, double py) {
    Entity& ref = *e;
    ref.world_ = this;
    ref.id_ = next_id_++;
    ref.x = ref.xstart = px;
    ref.y = ref.ystart = py;
    // Listed before its creation handler, which may look for it or remove it.
    index_.add(std::move(e));
    ref.on_create();
    return ref;
}

void World::forget(Entity& e) {
    e.removed_ = true;
    index_.forget(e);
}

template <class F>
void World::each_live(F&& f) {
    // Entities created during a phase join from the next phase on: the view
    // ends where the world ended when the phase began.
    for (Entity* e : entities()) f(*e);
}

PathInfo& World::path(const std::string& name) {
    auto it = paths_.find(name);
    if (it == paths_.end()) throw AssetError("missing asset " + name + " in the manifest");
    return it->second;
}

void World::shift_path(const std::string& name, double dx, double dy) {
    for (PathPoint& p : path(name).points) {
        p.x += dx;
        p.y += dy;
    }
}

ParticleSystem& World::create_particle_system() {
    particles_.push_back(std::make_unique<ParticleSystem>());
    return *particles_.back();
}

double World::scene_to_display_x(double sx) const {
    const Fit f = Fit::of(view_.w, view_.h, view_.port_w, view_.port_h);
    return f.to_out_x(sx - view_.x);
}

double World::scene_to_display_y(double sy) const {
    const Fit f = Fit::of(view_.w, view_.h, view_.port_w, view_.port_h);
    return f.to_out_y(sy - view_.y);
}

DisplayPoint World::display_point_on(const Entity& e) const {
    double sx = e.x, sy = e.y;
    if (e.has_box()) {
        const Entity::Box b = e.box();
        sx = (b.left + b.right) / 2;
        sy = (b.top + b.bottom) / 2;
    }
    return {scene_to_display_x(sx), scene_to_display_y(sy)};
}

void World::dispatch(const InputEvent& e) {
    if (e.kind == InputEvent::Kind::Back) {
        each_live([](Entity& en) { en.on_back(); });
        return;
    }
    const Fit f = Fit::of(view_.w, view_.h, e.out_w, e.out_h);
    const Touch t{view_.x + f.to_scene_x(e.x), view_.y + f.to_scene_y(e.y)};
    touch_pos_ = t;
    switch (e.kind) {
        case InputEvent::Kind::Press:
            touch_held_ = true;
            each_live([&](Entity& en) {
                if (en.contains(t.x, t.y)) en.on_press(t);
            });
            each_live([&](Entity& en) { en.on_press_anywhere(t); });
            break;
        case InputEvent::Kind::Move:
            if (!touch_held_) break;
            each_live([&](Entity& en) { en.on_move_anywhere(t); });
            break;
        case InputEvent::Kind::Release:
            if (!touch_held_) break;  // a release without its press (e.g. pressed before the game) is dropped
            touch_held_ = false;
            // Every released-on handler before any released-anywhere handler, so
            // a button still sees the state its press left.
            each_live([&](Entity& en) {
                if (en.contains(t.x, t.y)) en.on_release(t);
            });
            each_live([&](Entity& en) { en.on_release_anywhere(t); });
            break;
        case InputEvent::Kind::Back:
            break;
    }
}

void World::step() {
    // Frame timers.
    each_live([](Entity& e) {
        for (int i = 0; i < FrameTimers::kCount && !e.removed_; ++i)
            if (e.timers.tick(i)) e.on_timer(i);
    });

    // Touch and key handlers, in the order the events happened. A handler that
    // hands in an event hands it to the next step; both lists keep their room.
    handling_.swap(input_);
    input_.clear();
    for (const InputEvent& ev : handling_) dispatch(ev);
    handling_.clear();

    // Per-frame updates.
    each_live([](Entity& e) { e.on_step(); });

    // Movement by velocities and along paths.
    each_live([](Entity& e) {
        e.x += e.hspeed;
        e.y += e.vspeed;
        if (e.path.path) {
            const PathInfo& p = *e.path.path;
            const double len = path_length(p);
            e.path.distance += e.path.speed;
            const bool ended = e.path.distance >= len;
            const PathPoint at = point_at(p, std::min(e.path.distance, len));
            const PathPoint first = p.points.empty() ? PathPoint{} : p.points.front();
            e.x = e.path.absolute ? at.x : e.path.base_x + at.x - first.x;
            e.y = e.path.absolute ? at.y : e.path.base_y + at.y - first.y;
            if (ended) {
                e.path.path = nullptr;
                e.on_path_end();
            }
        }
    });

    // Touching handlers.
    each_live([this](Entity& e) {
        for (const TypeInfo* t : e.touches()) {
            for (Entity* other : all(*t)) {
                if (e.removed_) return;
                if (other != &e && e.overlaps(*other)) e.on_touching(*other);
            }
        }
    });

    // Animation.
    each_live([](Entity& e) {
        if (!e.sprite || e.image_speed == 0) return;
        const double n = e.sprite->frames;
        e.image_index += e.image_speed;
        // Speeds like 1/6 or 0.2 are not exact in binary: six steps of 1/6
        // make 0.9999999999999999, which would show image 0 a frame too
        // long. An index within a hair of a whole image is that image.
        if (const double whole = std::round(e.image_index); std::abs(e.image_index - whole) < kAnimationSnap)
            e.image_index = whole;
        if (e.image_index >= n) {
            e.image_index -= n * std::floor(e.image_index / n);
            e.on_animation_end();
        } else if (e.image_index < 0) {
            e.image_index += n * std::ceil(-e.image_index / n);
            e.on_animation_end();
        }
    });

    for (auto& ps : particles_) ps->update();
}

void World::draw_order(bool screen) {
    drawing_.clear();
    for (Entity* e : entities())
        if (e->visible && (!screen || e->draws_in_screen_pass())) drawing_.push_back(e);
    // Deeper first; equal depths in creation order. A merge sort over runs that
    // doubles in width, taking from the left run on equal depths, so stable;
    // through a second list kept for it, where std::stable_sort would take a
    // buffer from the heap on every call.
    const auto deeper = [](const Entity* a, const Entity* b) { return a->depth > b->depth; };
    const std::size_t n = drawing_.size();
    if (std::is_sorted(drawing_.begin(), drawing_.end(), deeper)) return;
    sorting_.resize(n);
    std::vector<Entity*>* from = &drawing_;
    std::vector<Entity*>* to = &sorting_;
    for (std::size_t width = 1; width < n; width *= 2) {
        for (std::size_t lo = 0; lo < n; lo += 2 * width) {
            const std::size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            std::merge(from->begin() + static_cast<std::ptrdiff_t>(lo), from->begin() + static_cast<std::ptrdiff_t>(mid),
                       from->begin() + static_cast<std::ptrdiff_t>(mid), from->begin() + static_cast<std::ptrdiff_t>(hi),
                       to->begin() + static_cast<std::ptrdiff_t>(lo), deeper);
        }
        std::swap(from, to);
    }
    if (from != &drawing_) drawing_.swap(sorting_);
}

void World::draw() {
    Canvas& c = canvas();
    c.begin_frame();
    c.set_scene_size(view_.w, view_.h);
    c.set_view_offset(view_.x, view_.y);
    draw_order(false);
    for (Entity* e : drawing_)
        if (!e->removed_) e->on_draw(c);
    for (auto& ps : particles_)
        if (ps->auto_draw()) ps->draw(c);
    c.set_view_offset(0, 0);
    draw_order(true);
    for (Entity* e : drawing_)
        if (!e->removed_) e->on_draw_screen(c);
    c.set_alpha(1);
    c.set_blend(Blend::Normal);
    c.end_frame();
}

void World::end_frame() {
    prune();
    if (flush_pending_) {
        flush_pending_ = false;
        canvas().flush_textures_except(std::exchange(flush_kept_, {}));
    }
    if (!pending_scene_.empty()) change_scene();
    ++frame_;
}

void World::prune() { index_.prune(); }

void World::change_scene() {
    const SceneDef& def = scenes_.at(pending_scene_);
    pending_scene_.clear();
    // Leaving a scene is not a destruction: only persistent entities stay.
    for (Entity* e : entities())
        if (!e->persistent) forget(*e);
    prune();
    input_.clear();
    scene_ = &def;
    view_.x = view_.y = 0;
    view_.w = def.width;
    view_.h = def.height;
    for (const Placement& p : def.entities) create(p);
    if (def.on_start) def.on_start(*this);
    each_live([](Entity& e) { e.on_scene_start(); });
}

}  // namespace engine
