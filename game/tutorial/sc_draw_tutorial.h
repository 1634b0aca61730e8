#pragma once

namespace engine {
class Canvas;
struct SpriteInfo;
}  // namespace engine

namespace game {

class o_tutorial;

// One window of the demonstration at x, showing 300 px wide strips of the
// world's layers from the offsets g (ground), m (middle) and f (far), each
// continued from the image's beginning where it runs past the image's end.
// The right window (x at the right window's left edge) also shows the slide
// marker and the hanging obstacle, and above the sea the diving fish.
void sc_draw_tutorial(const o_tutorial& t, engine::Canvas& c, double x, double g, double m, double f);
// The same below the sea: the far layer and the ground strip, the marker
// turned upside down and the obstacle; no middle layer.
void sc_draw_fish_tutorial(const o_tutorial& t, engine::Canvas& c, double x, double g, double m, double f);

// The left `columns` columns of a frame, their top-left corner at (x, y),
// turned by `angle` about that corner.
void draw_fish_part(engine::Canvas& c, const engine::SpriteInfo& s, int frame, double columns, double x, double y,
                    double angle, double alpha);

}  // namespace game
