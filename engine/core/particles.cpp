/*
 * Spawns, moves and draws short-lived sprites: emit rolls each particle's starting values, update
 * advances them one step and drops the expired ones, and draw derives frame and alpha from age.
 */
#include "engine/core/particles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/random.h"

namespace engine {

void ParticleSystem::emit(const ParticleKind& kind, double x, double y, int n, Random& random) {
    for (int i = 0; i < n; ++i) {
        Particle p{};
        // Only the address is kept, so the kind must outlive its particles and must not move.
        p.kind = &kind;
        p.x = x;
        p.y = y;
        // Equal bounds draw no random number, so changing a kind can shift the sequence for
        // whatever uses the generator next.
        p.size = kind.size_min == kind.size_max ? kind.size_min : random.real(kind.size_min, kind.size_max);
        p.speed = kind.speed_min == kind.speed_max ? kind.speed_min : random.real(kind.speed_min, kind.speed_max);
        p.direction = random.real(kind.direction_min, kind.direction_max);
        p.life = random.irange(kind.life_min, kind.life_max);
        p.age = 0;
        particles_.push_back(p);
    }
}

void ParticleSystem::update() {
    for (Particle& p : particles_) {
        ++p.age;
        const double rad = p.direction * std::numbers::pi / 180.0;
        const double grad = p.kind->gravity_direction * std::numbers::pi / 180.0;
        // Gravity builds up in its own velocity. At 270 degrees the sine is -1, so vy_gravity
        // rises and y grows.
        p.vx_gravity += p.kind->gravity * std::cos(grad);
        p.vy_gravity -= p.kind->gravity * std::sin(grad);
        p.x += p.speed * std::cos(rad) + p.vx_gravity;
        p.y -= p.speed * std::sin(rad) - p.vy_gravity;
        p.size = std::max(0.0, p.size + p.kind->size_grow);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

void ParticleSystem::draw(Canvas& c) const {
    for (const Particle& p : particles_) {
        const ParticleKind& k = *p.kind;
        if (!k.sprite) continue;
        const double t = p.life > 0 ? static_cast<double>(p.age) / p.life : 1.0;
        const double alpha = k.alpha_start + (k.alpha_end - k.alpha_start) * t;
        // With 4 frames, t = 0.5 shows frame 2; the min keeps t = 1 on frame 3.
        const int frame = k.animate_over_life ? std::min(k.sprite->frames - 1, static_cast<int>(t * k.sprite->frames)) : 0;
        c.set_blend(k.additive ? Blend::Add : Blend::Normal);
        c.draw_sprite_ext(*k.sprite, frame, p.x, p.y, p.size, p.size, k.angle, k.color, alpha);
    }
    c.set_blend(Blend::Normal);
}

}  // namespace engine
