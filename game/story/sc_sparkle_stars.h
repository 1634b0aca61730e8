#pragma once

namespace engine {
class World;
}

namespace game {

class o_story;

// The sparkle band around page 3's edge, in story x and scene y, both ends
// included: one sparkle in each strip, in this order.
struct SparkleStrip {
    int x1, x2, y1, y2;
};
inline constexpr SparkleStrip kSparkleStrips[] = {
    {0, 160, 84, 683},     // left
    {636, 798, 84, 683},   // right
    {163, 633, 84, 160},   // top
    {163, 633, 607, 683},  // bottom
};
// Spots drawn for one sparkle before the last one drawn is taken as it is.
inline constexpr int kSparkleDraws = 100;

// Picks a free spot within the ranges into the driver's star_x, star_y (scene
// coordinates): whole numbers drawn again while a solid entity lies there.
void sc_check_star_place(o_story& s, int x1, int x2, int y1, int y2);

// One star particle in each strip of the band.
void sc_sparkle_stars(o_story& s);

}  // namespace game
