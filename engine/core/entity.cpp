#include "engine/core/entity.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cmath>
#include <mutex>
#include <numbers>

#include "engine/core/world.h"
#include "engine/gfx/canvas.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZN_POOL_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZN_POOL_POISON 1
#endif
#endif
#ifdef ZN_POOL_POISON
#include <sanitizer/asan_interface.h>
#endif

namespace engine {
namespace {

// Types are made on first use, possibly before main: the count is constant
// initialised, so it is ready for the first.
std::atomic<std::size_t> g_type_slots{0};

// The entity pools: blocks in sizes of 16 bytes up to 1 KiB, each size with a
// stack of free blocks. A freed entity's block goes on its stack, up to
// kKeptPerSize blocks, and the next entity of that size takes it. The stacks
// are fixed arrays of the program's, not links through the blocks nor a
// thread's: nothing to allocate or free for them, and the leak check sees
// every block there. The game makes its entities on one thread; the lock is
// for tests and tools that may not, and costs next to nothing untaken.
// 16, or the heap's own alignment where it is smaller (8 on 32-bit WebAssembly).
constexpr std::size_t kGrain = __STDCPP_DEFAULT_NEW_ALIGNMENT__ < 16 ? __STDCPP_DEFAULT_NEW_ALIGNMENT__ : 16;
constexpr std::size_t kSizes = 64;
constexpr std::size_t kKeptPerSize = Entity::kPoolKeeps;

struct FreeList {
    std::array<void*, kKeptPerSize> blocks{};
    std::size_t count = 0;
};
constinit std::array<FreeList, kSizes> g_free{};
constinit std::mutex g_free_lock;

static_assert(kGrain >= alignof(std::max_align_t) && kGrain <= __STDCPP_DEFAULT_NEW_ALIGNMENT__,
              "the pools' blocks are aligned as the heap's");

// Under AddressSanitizer a block on a list is poisoned, so that a removed
// entity read after it was freed is still reported, as a freed one would be.
#ifdef ZN_POOL_POISON
void poison(void* p, std::size_t n) { ASAN_POISON_MEMORY_REGION(p, n); }
void unpoison(void* p, std::size_t n) { ASAN_UNPOISON_MEMORY_REGION(p, n); }
#else
void poison(void*, std::size_t) {}
void unpoison(void*, std::size_t) {}
#endif

// The list for a size, or none for sizes beyond the pools.
FreeList* list_for(std::size_t size) {
    const std::size_t i = size == 0 ? 0 : (size - 1) / kGrain;
    return i < kSizes ? &g_free[i] : nullptr;
}
std::size_t block_size(std::size_t size) { return size == 0 ? kGrain : (size + kGrain - 1) / kGrain * kGrain; }

// With the lock held, and room on the stack.
void push(FreeList& list, void* p, std::size_t block) {
    list.blocks[list.count++] = p;
    poison(p, block);
}

}  // namespace

void* Entity::operator new(std::size_t size) {
    FreeList* list = list_for(size);
    if (!list) return ::operator new(size);
    {
        const std::lock_guard<std::mutex> hold(g_free_lock);
        if (list->count > 0) {
            void* b = list->blocks[--list->count];
            unpoison(b, block_size(size));
            return b;
        }
    }
    return ::operator new(block_size(size));
}

void Entity::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    FreeList* list = list_for(size);
    if (!list) {
        ::operator delete(p);
        return;
    }
    {
        const std::lock_guard<std::mutex> hold(g_free_lock);
        if (list->count < kKeptPerSize) {
            push(*list, p, block_size(size));
            return;
        }
    }
    ::operator delete(p);
}

void Entity::reserve_pool(std::size_t size, std::size_t blocks) {
    FreeList* list = list_for(size);
    if (!list) return;
    const std::size_t want = std::min(blocks, kKeptPerSize);
    const std::lock_guard<std::mutex> hold(g_free_lock);
    while (list->count < want) push(*list, ::operator new(block_size(size)), block_size(size));
}

std::size_t Entity::pooled_blocks(std::size_t size) {
    const std::lock_guard<std::mutex> hold(g_free_lock);
    if (size != 0) {
        const FreeList* list = list_for(size);
        return list ? list->count : 0;
    }
    std::size_t n = 0;
    for (const FreeList& l : g_free) n += l.count;
    return n;
}

TypeInfo::TypeInfo(const char* type_name, const TypeInfo* parent_type)
    : name(type_name), parent(parent_type), slot(g_type_slots.fetch_add(1)) {}

Entity::Box Entity::box() const {
    if (!sprite) return {x, y, x, y};
    const SpriteInfo& s = *sprite;
    // The outline's corners relative to the anchor, scaled, then turned.
    const double l = (s.bbox.left - s.origin_x) * image_xscale;
    const double r = (s.bbox.right - s.origin_x) * image_xscale;
    const double t = (s.bbox.top - s.origin_y) * image_yscale;
    const double b = (s.bbox.bottom - s.origin_y) * image_yscale;
    if (image_angle == 0) {
        return {x + std::min(l, r), y + std::min(t, b), x + std::max(l, r), y + std::max(t, b)};
    }
    // Quarter turns are exact, so that a hanging obstacle's outline has whole edges.
    double c, sn;
    const double turns = image_angle / 90.0;
    if (turns == std::floor(turns)) {
        const int q = ((static_cast<int>(std::fmod(turns, 4.0)) % 4) + 4) % 4;
        c = q == 0 ? 1 : q == 2 ? -1 : 0;
        sn = q == 1 ? 1 : q == 3 ? -1 : 0;
    } else {
        const double rad = image_angle * std::numbers::pi / 180.0;
        c = std::cos(rad);
        sn = std::sin(rad);
    }
    Box out{1e300, 1e300, -1e300, -1e300};
    for (double cx : {l, r}) {
        for (double cy : {t, b}) {
            // Counter-clockwise on a screen whose y grows downward.
            const double px = x + cx * c + cy * sn;
            const double py = y - cx * sn + cy * c;
            out.left = std::min(out.left, px);
            out.right = std::max(out.right, px);
            out.top = std::min(out.top, py);
            out.bottom = std::max(out.bottom, py);
        }
    }
    return out;
}

bool Entity::contains(double px, double py) const {
    if (!sprite) return false;
    const Box b = box();
    return px >= b.left && px < b.right && py >= b.top && py < b.bottom;
}

bool Entity::overlaps(const Entity& o) const {
    if (!sprite || !o.sprite) return false;
    const Box a = box(), b = o.box();
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void Entity::draw_self(Canvas& c) const {
    if (!sprite) return;
    c.draw_sprite_ext(*sprite, frame(), x, y, image_xscale, image_yscale, image_angle, image_blend, image_alpha);
}

void Entity::remove() {
    if (removed_) return;
    if (world_) world_->forget(*this);
    else removed_ = true;
    on_destroy();
}

void Entity::set_sprite(const std::string& name) { sprite = &world().sprite(name); }

int Entity::frame() const {
    if (!sprite || sprite->frames <= 1) return 0;
    const int n = sprite->frames;
    const int f = static_cast<int>(std::floor(image_index)) % n;
    return f < 0 ? f + n : f;
}

double Entity::sprite_width() const { return sprite ? sprite->width * std::abs(image_xscale) : 0; }
double Entity::sprite_height() const { return sprite ? sprite->height * std::abs(image_yscale) : 0; }

void Entity::start_path(const PathInfo& p, double speed, bool absolute) {
    path.path = &p;
    path.speed = speed;
    path.distance = 0;
    path.absolute = absolute;
    path.base_x = x;
    path.base_y = y;
    if (!p.points.empty()) {
        if (absolute) {
            x = p.points.front().x;
            y = p.points.front().y;
        }
    }
}

}  // namespace engine
