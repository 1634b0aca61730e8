#pragma once
#include <algorithm>

namespace engine {

// How the scene sits in an output of another size: scaled to fit, keeping its
// aspect ratio, centred, with bars on the two sides that do not fill.
struct Fit {
    double scale = 1, off_x = 0, off_y = 0;

    static Fit of(double scene_w, double scene_h, double out_w, double out_h) {
        Fit f;
        if (scene_w <= 0 || scene_h <= 0 || out_w <= 0 || out_h <= 0) return f;
        f.scale = std::min(out_w / scene_w, out_h / scene_h);
        f.off_x = (out_w - scene_w * f.scale) / 2;
        f.off_y = (out_h - scene_h * f.scale) / 2;
        return f;
    }
    double to_out_x(double scene_x) const { return off_x + scene_x * scale; }
    double to_out_y(double scene_y) const { return off_y + scene_y * scale; }
    double to_scene_x(double out_x) const { return (out_x - off_x) / scale; }
    double to_scene_y(double out_y) const { return (out_y - off_y) / scale; }
};

}  // namespace engine
