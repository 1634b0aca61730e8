#pragma once
#include <vector>

#include "engine/core/manifest.h"
#include "engine/gfx/canvas.h"
#include "engine/gfx/color.h"

namespace engine {

class Random;

// A kind of particle: how each one looks, moves and ages.
struct ParticleKind {
    const SpriteInfo* sprite = nullptr;
    bool animate_over_life = true;  // the sprite's frames play once over each life
    double size_min = 1, size_max = 1, size_grow = 0;
    Rgb color = kWhite;
    double alpha_start = 1, alpha_end = 1;
    double speed_min = 0, speed_max = 0;
    double direction_min = 0, direction_max = 0;  // degrees
    double gravity = 0, gravity_direction = 270;
    double angle = 0;
    bool additive = false;
    int life_min = 1, life_max = 1;  // frames
};

// A set of particles that age together. The world ages every system each step;
// a system drawn by the game itself has its automatic drawing off.
class ParticleSystem {
public:
    void set_auto_draw(bool on) { auto_draw_ = on; }
    bool auto_draw() const { return auto_draw_; }
    void emit(const ParticleKind& kind, double x, double y, int n, Random& random);
    void update();
    void draw(Canvas& c) const;
    std::size_t count() const { return particles_.size(); }
    void clear() { particles_.clear(); }

    struct Particle {
        const ParticleKind* kind;
        double x, y, size, speed, direction;
        double vx_gravity, vy_gravity;
        int life, age;
    };
    const std::vector<Particle>& particles() const { return particles_; }

private:
    std::vector<Particle> particles_;
    bool auto_draw_ = true;
};

}  // namespace engine
