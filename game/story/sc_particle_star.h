#pragma once

namespace engine {
class World;
struct ParticleKind;
}  // namespace engine

namespace game {

// The sparkle particle kind `stars`: the sparkle image played once over a life
// of 15 to 40 frames, size 0.8 to 1, white, fading from 1 to 0, still, additive.
void sc_particle_star(engine::World& w, engine::ParticleKind& kind);

// Start-up's star particle system `star_particles` with its kind `stars`, drawn
// by the story pages that show it (not by the world's own particle pass).
void sc_star_particles_init(engine::World& w);

}  // namespace game
