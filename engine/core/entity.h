#pragma once
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/fields.h"
#include "engine/core/manifest.h"
#include "engine/gfx/color.h"

namespace engine {

class Canvas;
class Fields;
class World;
struct PathInfo;

// The type of an entity: its name and its parent type. Finding by a type finds
// every entity of that type and of the types below it.
struct TypeInfo {
    TypeInfo(const char* type_name, const TypeInfo* parent_type);
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    const char* name;
    const TypeInfo* parent;
    // Small and unique in the program, in the order types are first used: a
    // world keeps its index of entities by type in a table at these places.
    std::size_t slot;

    bool is_a(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t; t = t->parent)
            if (t == &other) return true;
        return false;
    }
};

// Declares an entity type: ZN_ENTITY(o_coin, engine::Entity) inside the class.
// The alias names the class itself, so that a class that leaves this out (and
// would otherwise answer to its parent's type) is refused where it is looked up.
#define ZN_ENTITY(Name, Parent)                                               \
public:                                                                       \
    using zn_declared_type = Name;                                            \
    static const ::engine::TypeInfo& static_type() {                          \
        static const ::engine::TypeInfo t{#Name, &Parent::static_type()};     \
        return t;                                                             \
    }                                                                         \
    const ::engine::TypeInfo& entity_type() const override { return static_type(); } \
    /* The trace's fields: the parent's first, then this type's own table. */ \
    void fields(::engine::Fields& f) const override {                         \
        Parent::fields(f);                                                    \
        ::engine::write_own_fields<Name>(f, *this);                           \
    }                                                                         \
                                                                              \
private:

// A touch as the handlers see it, in scene pixels.
struct Touch {
    double x = 0, y = 0;
};

// Frame timers: count down once per frame and fire once at zero. Arming at 0 or
// below, or cancelling, switches a timer off.
class FrameTimers {
public:
    static constexpr int kCount = 12;
    void arm(int i, int frames) { t_[static_cast<std::size_t>(i)] = frames > 0 ? frames : -1; }
    void cancel(int i) { t_[static_cast<std::size_t>(i)] = -1; }
    int left(int i) const { return t_[static_cast<std::size_t>(i)]; }
    bool armed(int i) const { return left(i) > 0; }
    // One frame passes; returns true for the timer that reaches zero now.
    bool tick(int i) {
        auto& v = t_[static_cast<std::size_t>(i)];
        if (v <= 0) return false;
        if (--v == 0) {
            v = -1;
            return true;
        }
        return false;
    }

private:
    std::array<int, kCount> t_{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// Following a path: position along it, in pixels travelled, at a speed per frame.
struct PathFollow {
    const PathInfo* path = nullptr;
    double speed = 0;      // px per frame
    double distance = 0;   // px from the start
    bool absolute = true;  // the path's points are scene positions
    double base_x = 0, base_y = 0;  // relative paths: the start position
};

// The base of every game object. Built-in fields are public, as the game's types
// read and set them freely; handlers are virtual and do nothing by default.
class Entity {
public:
    virtual ~Entity() = default;
    Entity() = default;
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    // Entities come and go all through a run (obstacles, coins): their memory
    // is kept in pools of blocks by size, so that an entity freed hands its
    // block to the next one of its size instead of to the heap, and a steady
    // run allocates nothing for them. Every entity type shares them.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    // Types aligned beyond what the heap gives are not pooled.
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* p, std::size_t, std::align_val_t align) noexcept {
        ::operator delete(p, align);
    }
    // Fills the pool for entities of `size` bytes up to `blocks`
    // free blocks (as far as a pool keeps them), so that as many entities of
    // that size can be made without allocating: room made where a scene
    // begins, for what it creates as it goes.
    static void reserve_pool(std::size_t size, std::size_t blocks);
    // The free blocks the pools hold: for entities of `size` bytes,
    // or, for 0, of every size.
    static std::size_t pooled_blocks(std::size_t size = 0);
    // The most free blocks a pool keeps for one size; beyond, freed entities
    // go back to the heap.
    static constexpr std::size_t kPoolKeeps = 256;

    using zn_declared_type = Entity;
    static const TypeInfo& static_type() {
        static const TypeInfo t{"entity", nullptr};
        return t;
    }
    virtual const TypeInfo& entity_type() const { return static_type(); }
    bool is(const TypeInfo& t) const { return entity_type().is_a(t); }
    template <class T>
    bool is() const { return is(T::static_type()); }

    // --- built-in fields ---
    double x = 0, y = 0;
    double xstart = 0, ystart = 0;
    double hspeed = 0, vspeed = 0;
    const SpriteInfo* sprite = nullptr;  // also the collision outline
    double image_index = 0;              // frame, fractional while animating
    double image_speed = 1;              // frames per step
    double image_xscale = 1, image_yscale = 1;
    double image_angle = 0;  // degrees, counter-clockwise
    double image_alpha = 1;
    Rgb image_blend = kWhite;
    int depth = 0;  // lower depth is drawn later, in front
    bool visible = true;
    bool persistent = false;  // survives a scene change
    bool solid = false;
    FrameTimers timers;
    PathFollow path;

    std::uint64_t id() const { return id_; }
    bool removed() const { return removed_; }
    World& world() const { return *world_; }

    // The collision outline in scene pixels: the sprite's outline scaled and
    // rotated with the entity, as the bounding box of the result.
    struct Box {
        double left, top, right, bottom;
    };
    bool has_box() const { return sprite != nullptr; }
    Box box() const;
    bool contains(double px, double py) const;
    bool overlaps(const Entity& other) const;

    // Draws the sprite as the built-in fields say (the default world-pass drawing).
    void draw_self(Canvas& c) const;

    // --- handlers ---
    virtual void on_create() {}
    virtual void on_step() {}
    virtual void on_timer(int /*i*/) {}
    virtual void on_draw(Canvas& c) { draw_self(c); }  // world pass
    virtual void on_draw_screen(Canvas& /*c*/) {}      // screen pass
    virtual bool draws_in_screen_pass() const { return false; }
    virtual void on_press(const Touch&) {}            // pressed over this entity
    virtual void on_release(const Touch&) {}          // released over this entity
    virtual void on_press_anywhere(const Touch&) {}
    virtual void on_release_anywhere(const Touch&) {}
    virtual void on_move_anywhere(const Touch&) {}  // the held touch moved
    virtual void on_back() {}
    virtual void on_animation_end() {}
    virtual void on_path_end() {}
    virtual void on_touching(Entity& /*other*/) {}  // for each type in touches()
    virtual void on_destroy() {}
    virtual void on_scene_start() {}

    // The types whose entities this one reacts to on touching; none by default.
    virtual std::span<const TypeInfo* const> touches() const { return {}; }

    // Every field of the type for the trace, by the game's names; parents first.
    // ZN_ENTITY writes it from the type's table of fields (engine/core/fields.h).
    virtual void fields(Fields& /*f*/) const {}

    // --- conveniences for handlers ---
    // Gone at once for finding by type or id; freed at the world's next safe
    // point; runs on_destroy now.
    void remove();
    void set_sprite(const std::string& name);
    int frame() const;  // the whole frame shown
    double sprite_width() const;   // scaled by image_xscale (absolute)
    double sprite_height() const;  // scaled by image_yscale (absolute)
    void start_path(const PathInfo& p, double speed, bool absolute);
    void end_path() { path.path = nullptr; }

private:
    friend class World;
    World* world_ = nullptr;
    std::uint64_t id_ = 0;
    bool removed_ = false;
};

// An entity type that declared itself with ZN_ENTITY (or the base type): the
// only kind that finding by type accepts.
template <class T>
concept DeclaredEntity = std::derived_from<T, Entity> && requires { typename T::zn_declared_type; } &&
                         std::same_as<typename T::zn_declared_type, T>;

// The type finding by T looks for, refusing a type that did not declare itself.
template <class T>
const TypeInfo& type_of() {
    static_assert(DeclaredEntity<T>,
                  "this entity type does not declare itself: put ZN_ENTITY(Type, Parent) in its class, or "
                  "finding it by type would find every entity of its parent type");
    return T::static_type();
}

}  // namespace engine
