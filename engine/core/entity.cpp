#include "engine/core/entity.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

#include "engine/core/world.h"
#include "engine/gfx/canvas.h"

namespace engine {
namespace {

// Types are made on first use, possibly before main: the count is constant
// initialised, so it is ready for the first.
std::atomic<std::size_t> g_type_slots{0};

}  // namespace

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
