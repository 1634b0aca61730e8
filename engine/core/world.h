#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/entity_index.h"
#include "engine/core/entity_view.h"
#include "engine/core/fit.h"
#include "engine/core/frame_log.h"
#include "engine/core/manifest.h"
#include "engine/core/particles.h"
#include "engine/core/random.h"

namespace engine {

class Audio;
class Canvas;
class Platform;

// The base of the state a game hangs on its world.
class Context {
public:
    virtual ~Context() = default;
};

// One entity placed in a scene's layout, created when the scene starts.
struct Placement {
    std::function<std::unique_ptr<Entity>()> make;
    double x = 0, y = 0;
};

template <class T>
Placement place(double x, double y) {
    return Placement{[] { return std::make_unique<T>(); }, x, y};
}

// A scene: its size, the entities it starts with (created in this order) and the
// code that runs once they all exist, before their scene-start handlers.
struct SceneDef {
    std::string name;
    int width = 1024, height = 768;
    std::vector<Placement> entities;
    std::function<void(World&)> on_start;
};

// The camera: the part of the scene shown (position, size) and the output it
// is shown on (port), in display pixels.
struct View {
    double x = 0, y = 0;
    int w = 1024, h = 768;
    int port_w = 1024, port_h = 768;
};

// A touch or key as the platform delivered it, in output pixels of an output of
// the given size (the display headless, the window's drawable otherwise).
// A point of the display, in its pixels (touches as the platform reports them).
struct DisplayPoint {
    double x = 0, y = 0;
};

struct InputEvent {
    enum class Kind { Press, Move, Release, Back };
    Kind kind = Kind::Press;
    double x = 0, y = 0;
    double out_w = 1024, out_h = 768;  // the output the position refers to
};

// What the world needs from outside: the assets, the canvas, the sound and the system.
struct Services {
    const Manifest* manifest = nullptr;
    Canvas* canvas = nullptr;
    Audio* audio = nullptr;
    Platform* platform = nullptr;
    FrameLog* log = nullptr;
};

// The world: scenes, entities and the fixed-step frame loop of the game.
//
// Order within one step: frame timers; touch and key handlers (for one release,
// every released-on handler before any released-anywhere handler); per-frame
// updates; movement by velocities and paths; touching handlers; animation and
// animation end; particles age. Then draw() runs the world pass and the screen
// pass. Removal is deferred to the end of the step, a scene change asked for
// during a step happens at its end, and persistent entities survive it.
class World {
public:
    explicit World(Services s);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- scenes ---
    void add_scene(SceneDef def);
    bool has_scene(const std::string& name) const;
    const SceneDef& scene() const { return *scene_; }
    const std::string& scene_name() const { return scene_->name; }
    int scene_width() const { return scene_->width; }
    int scene_height() const { return scene_->height; }
    void goto_scene(const std::string& name);  // at the end of this step
    // Frees every texture at the end of this frame, after its drawing (which
    // would otherwise load again what the scene still shows), before a scene
    // change asked for in it; the images of `kept` stay resident.
    void flush_textures_after_frame(std::vector<const SpriteInfo*> kept = {}) {
        flush_pending_ = true;
        flush_kept_ = std::move(kept);
    }
    void restart_scene() { goto_scene(scene_->name); }
    // Enters the first scene at once (before frame 0).
    void start(const std::string& name);

    // --- the loop ---
    // Hands an event to the next step; events of one step are handled in order.
    void give_input(const InputEvent& e) { input_.push_back(e); }
    void step();
    void draw();
    // Removals and a scene change asked for during the step happen here.
    void end_frame();
    std::int64_t frame() const { return frame_; }  // steps run so far

    // --- entities ---
    template <class T>
    T& create(double px, double py) {
        auto e = std::make_unique<T>();
        T& ref = *e;
        adopt(std::move(e), px, py);
        return ref;
    }
    Entity& create(const Placement& p) { return adopt(p.make(), p.x, p.y); }
    // Room for n entities of type T to be made later without allocating
    // (Entity::reserve_pool).
    template <class T>
    void make_room(std::size_t n) {
        static_assert(std::derived_from<T, Entity>);
        Entity::reserve_pool(sizeof(T), n);
    }

    // Finding by type finds entities of the type and of its child types, in
    // creation order; removed entities are never found. T must declare itself
    // with ZN_ENTITY.
    template <class T>
    T* find() const {
        return static_cast<T*>(find(type_of<T>()));
    }
    Entity* find(const TypeInfo& t) const { return index_.first(t); }
    Entity* find_by_name(const std::string& type_name) const { return index_.first_named(type_name); }
    Entity* find_by_id(std::uint64_t id) const { return index_.by_id(id); }
    template <class T>
    bool exists() const {
        return find(type_of<T>()) != nullptr;
    }
    template <class T>
    EntityView<T> all() const {
        return index_.of<T>(type_of<T>());
    }
    EntityView<Entity> all(const TypeInfo& t) const { return index_.of<Entity>(t); }
    template <class T>
    int count() const {
        return static_cast<int>(index_.count(type_of<T>()));
    }
    template <class T>
    void remove_all() {
        for (Entity* e : all(type_of<T>())) e->remove();
    }
    // Every live entity in creation order.
    EntityView<Entity> entities() const { return all(Entity::static_type()); }
    std::size_t entity_count() const { return index_.size(); }

    // --- the view and the touch ---
    View& view() { return view_; }
    const View& view() const { return view_; }
    bool touch_held() const { return touch_held_; }
    Touch touch() const { return touch_pos_; }  // last known position, scene pixels
    // Where a scene position shows on the output (display pixels).
    double scene_to_display_x(double sx) const;
    double scene_to_display_y(double sy) const;
    // Where a touch "on" an entity lands, in display pixels: the centre of its
    // collision outline, or its position when it has none.
    DisplayPoint display_point_on(const Entity& e) const;

    // --- shared resources ---
    const Manifest& manifest() const { return *svc_.manifest; }
    const SpriteInfo& sprite(const std::string& name) const { return svc_.manifest->sprite(name); }
    const FontInfo& font(const std::string& name) const { return svc_.manifest->font(name); }
    // The paths, as the game may have moved them.
    PathInfo& path(const std::string& name);
    void shift_path(const std::string& name, double dx, double dy);
    Canvas& canvas() { return *svc_.canvas; }
    Audio& audio() { return *svc_.audio; }
    Platform& platform() { return *svc_.platform; }
    FrameLog& log() { return *svc_.log; }
    Random& random() { return random_; }

    // Particle systems live as long as the world and age every step.
    ParticleSystem& create_particle_system();

    // The game's own state, reachable from every handler through the world. The
    // game's state type derives from Context, so reaching it back is a checked
    // conversion from Context, never a cast from an untyped pointer.
    void set_context(Context* ctx) { context_ = ctx; }
    Context* context() const { return context_; }

    // --- ending the program ---
    void end_program() { quit_ = true; }
    bool quit_requested() const { return quit_; }

private:
    friend class Entity;
    Entity& adopt(std::unique_ptr<Entity> e, double px, double py);
    void forget(Entity& e);  // marks it removed
    void change_scene();
    void prune();
    void dispatch(const InputEvent& e);
    template <class F>
    void each_live(F&& f);
    // Fills drawing_ with what a pass draws, in its order.
    void draw_order(bool screen);

    Services svc_;
    std::map<std::string, SceneDef> scenes_;
    const SceneDef* scene_ = nullptr;
    std::string pending_scene_;
    EntityIndex index_;
    std::vector<Entity*> drawing_;  // kept from frame to frame, so drawing allocates nothing
    std::vector<Entity*> sorting_;  // the merge sort's other half, kept likewise
    std::vector<InputEvent> input_;
    std::vector<InputEvent> handling_;  // the step's events, while input_ takes the next
    std::map<std::string, PathInfo> paths_;
    std::vector<std::unique_ptr<ParticleSystem>> particles_;
    View view_;
    Random random_;
    Touch touch_pos_;
    bool touch_held_ = false;
    bool quit_ = false;
    bool flush_pending_ = false;
    std::vector<const SpriteInfo*> flush_kept_;
    Context* context_ = nullptr;
    std::int64_t frame_ = 0;
    std::uint64_t next_id_ = 1;
};

}  // namespace engine
