#include "game/tutorial/sc_draw_tutorial.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/manifest.h"
#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/shared/global.h"
#include "game/shared/layout.h"
#include "game/tutorial/o_tutorial.h"

namespace game {
namespace {

// The columns of a frame from `left` shown over the scene's columns x0 to x1,
// both taken to whole pixels, so that every layer, the obstacle and the marker
// meet the window's edges on the same pixel whatever their fractions (the
// canvas would give a part that starts inside a pixel that whole pixel).
void draw_columns(engine::Canvas& c, const engine::SpriteInfo& s, double left, double top, double rows, double x0,
                  double x1, double y, double yscale, double alpha) {
    const double from = std::round(x0), to = std::round(x1);
    if (to - from < 1 || rows <= 0) return;
    const double first = std::clamp(std::round(left), 0.0, std::max(0.0, s.width - (to - from)));
    c.draw_sprite_part_ext(s, 0, first, top, to - from, rows, from, y, 1, yscale, engine::kWhite, alpha);
}

// A window's strip of a layer: `rows` rows from `top`, 300 columns from
// `offset`, continued from the image's first column past its last.
void draw_strip(engine::Canvas& c, const engine::SpriteInfo& s, double offset, double top, double rows, double x,
                double y, double alpha) {
    const double width = o_tutorial::kWindowWidth;
    const double from = std::floor(offset + kEpsilon);
    const double first = std::min(width, s.width - from);
    const double left = std::round(x);
    draw_columns(c, s, from, top, rows, left, left + first, y, 1, alpha);
    if (first < width) draw_columns(c, s, 0, top, rows, left + first, left + width, y, 1, alpha);
}

// The hanging obstacle: its visible columns and first `rows` rows, mirrored
// so that the image's top row (the end that faces the gap) lies at `lower_end`.
// It is cut at the window's top edge, as at its sides.
void draw_obstacle(const o_tutorial& t, engine::Canvas& c, double rows, double lower_end, double alpha) {
    const double shown = std::min(rows, lower_end - t.window_top());
    draw_columns(c, *t.obstacle, t.object_left_x, 0, shown, t.object_x, t.object_x + t.object_width, lower_end, -1,
                 alpha);
}

// The marker's visible columns at (slide_x, slide_y); below the sea upside
// down, over the same rows.
void draw_marker(const o_tutorial& t, engine::Canvas& c, const engine::SpriteInfo& marker, bool flipped,
                 double alpha) {
    const double a = alpha * t.slide_alpha;
    const double x0 = t.slide_x, x1 = t.slide_x + t.slide_width;
    if (flipped)
        draw_columns(c, marker, t.slide_left_x, 0, marker.height, x0, x1, t.slide_y + marker.height, -1, a);
    else
        draw_columns(c, marker, t.slide_left_x, 0, marker.height, x0, x1, t.slide_y, 1, a);
}

const engine::SpriteInfo& marker_image(const engine::World& w) { return w.sprite("s_slide_indicator"); }

// The ground strip's rows: the top half of the penguin's ground, for every world.
double ground_rows(const engine::World& w) { return w.sprite("bck_penguin_ground").height / 2.0; }

bool is_right_window(const o_tutorial& t, double x) { return near(x, t.right_window_x()); }

void draw_ground(const o_tutorial& t, engine::Canvas& c, double x, double g, double alpha) {
    draw_strip(c, *t.background, g, 0, ground_rows(t.world()), x, t.half_height() + o_tutorial::kGroundBelow, alpha);
}

}  // namespace

void draw_fish_part(engine::Canvas& c, const engine::SpriteInfo& s, int frame, double columns, double x, double y,
                    double angle, double alpha) {
    if (columns <= kEpsilon) return;
    c.draw_sprite_part_turned(s, frame, 0, 0, columns, s.height, x, y, 1, 1, angle, engine::kWhite, alpha);
}

void sc_draw_tutorial(const o_tutorial& t, engine::Canvas& c, double x, double g, double m, double f) {
    const engine::World& w = t.world();
    const double alpha = t.element_alpha();
    const double top = t.window_top();
    const bool right = is_right_window(t, x);
    const bool kiwi = t.creature == kKiwi;
    const double hR = w.sprite("s_penguin_run").height, hG = w.sprite("bck_penguin_ground").height;
    const double hC = t.char_run->height;

    // The far layer's bottom rows.
    const engine::SpriteInfo& far = *t.background3;
    const double far_rows = kiwi ? o_tutorial::kKiwiFarRows : o_tutorial::kFarRows;
    draw_strip(c, far, f, far.height - far_rows, far_rows, x, top, alpha);

    // The middle layer, down to the ground strip's bottom.
    const engine::SpriteInfo& middle = *t.background2;
    double middle_top = middle.height - (o_tutorial::kMiddleSky + hR / 2 + o_tutorial::kMiddleGap + hG);
    double middle_rows = o_tutorial::kMiddleSky + hR / 2 + o_tutorial::kMiddleGap + hG / 2;
    if (kiwi) {
        middle_top = middle.height / 2.0 - o_tutorial::kKiwiMiddleAbove;
        middle_rows = middle.height - o_tutorial::kKiwiMiddleCut;
    }
    // Never below the ground strip: the window ends there.
    draw_strip(c, middle, m, middle_top, std::min(middle_rows, t.window_bottom() - top), x, top, alpha);

    // Above the sea: the diving fish behind the water, and the obstacle.
    if (right && t.kind == SceneKind::SeaAbove) {
        const engine::SpriteInfo& fish = w.sprite("s_fish_run");
        draw_fish_part(c, fish, static_cast<int>(std::floor(t.animation)), t.fish_width,
                       o_tutorial::kSurfaceFishX + t.fish_x + t.xv, t.fish_y, t.fish_angle, alpha);
        draw_obstacle(t, c, o_tutorial::kSeaObstacleRows, t.half_height() - hC / 2 + o_tutorial::kSeaObstacleEnd,
                      alpha);
    }

    draw_ground(t, c, x, g, alpha);

    if (right) {
        draw_marker(t, c, marker_image(w), false, alpha);
        if (t.kind == SceneKind::Land) {
            double rows = o_tutorial::kPenguinObstacleRows, end = o_tutorial::kLandObstacleEnd;
            if (t.creature == kOstrich) rows = o_tutorial::kOstrichObstacleRows;
            if (kiwi) {
                rows = o_tutorial::kKiwiObstacleRows;
                end = o_tutorial::kKiwiObstacleEnd;
            }
            draw_obstacle(t, c, rows, t.half_height() - hC / 2 + end, alpha);
        }
    }
}

void sc_draw_fish_tutorial(const o_tutorial& t, engine::Canvas& c, double x, double g, double /*m*/, double f) {
    const engine::World& w = t.world();
    const double alpha = t.element_alpha();
    const engine::SpriteInfo& far = *t.background3;
    // Down to the image's end, so that the sea shows behind the ground strip's top.
    draw_strip(c, far, f, far.height - o_tutorial::kSeaFarFromBottom, o_tutorial::kSeaFarFromBottom, x,
               t.window_top(), alpha);
    if (is_right_window(t, x)) {
        draw_marker(t, c, marker_image(w), true, alpha);
        draw_obstacle(t, c, o_tutorial::kSeaObstacleRows,
                      t.half_height() - t.char_run->height / 2.0 + o_tutorial::kSeaObstacleEnd, alpha);
    }
    draw_ground(t, c, x, g, alpha);
}

}  // namespace game
