/*
 * Sets up the star particles that sc_sparkle_stars emits, which it cannot do until the system
 * exists.
 */
#include "game/story/sc_particle_star.h"

#include "engine/core/particles.h"
#include "engine/core/world.h"
#include "game/shared/global.h"

namespace game {

void sc_particle_star(engine::World& w, engine::ParticleKind& k) {
    // Starts from the defaults, so nothing set earlier in the kind survives.
    k = engine::ParticleKind{};
    k.sprite = &w.sprite("s_star_particle");
    k.animate_over_life = true;
    k.size_min = 0.8;
    k.size_max = 1.0;
    k.size_grow = 0;
    k.color = engine::kWhite;
    k.alpha_start = 1;
    k.alpha_end = 0;
    k.speed_min = k.speed_max = 0;  // a direction is drawn at birth but nothing moves
    k.direction_min = 0;
    k.direction_max = 359;
    k.gravity = 0;
    k.angle = 0;
    k.additive = true;
    k.life_min = 15;
    k.life_max = 40;
}

void sc_star_particles_init(engine::World& w) {
    Global& g = global(w);
    // A repeated call keeps the existing system and only refills the kind.
    if (!g.star_particles) g.star_particles = &w.create_particle_system();
    sc_particle_star(w, g.stars);
    // story_page3_draw draws the system itself, between the page picture and the stars.
    g.star_particles->set_auto_draw(false);
}

}  // namespace game
