/*
 * Stands in for a real canvas by turning sprite, shape and text calls into plain records instead
 * of pixels. The setters only change the current alpha, colour, alignment and blend; a drawing
 * call copies that state into a new record through base(), fills in its own geometry and appends
 * it to ops, so the order of ops is the order of drawing. Several calls share one path: plain
 * parts and plain text go through their fuller forms with neutral scale and angle. Tests run a
 * frame, then search ops by name or kind before the next begin_frame() empties it.
 */
#pragma once
// A canvas that records every drawing call of the last frame, so that game
// tests can check what was drawn where, in which order and how.
#include <string>
#include <vector>

#include "engine/gfx/canvas.h"

namespace testing_support {

// Every drawing call of the last frame, with what the tests look at.
class DrawLog final : public engine::Canvas {
public:
    // One record shape serves all kinds of call, so a field the call does not set keeps its
    // default. A plain sprite has w and h of 0, which means no size was given, not that nothing
    // was drawn.
    struct Op {
        std::string what;  // "sprite", "part", "rect", "disc", "triangle", "text"
        std::string name;  // sprite name or text
        int frame = 0;
        double x = 0, y = 0;  // sprites and texts: the position; shapes: the first point
        double x2 = 0, y2 = 0, x3 = 0, y3 = 0;  // rectangles: the far corner; triangles: the others
        double xscale = 1, yscale = 1;
        double radius = 0;
        int segments = 0;
        double left = 0, top = 0;  // parts: where the part starts in the image
        double w = 0, h = 0;        // parts, stretched and tiled: the size drawn; rectangles: the extent
        double alpha = 1;
        engine::Rgb color{};   // the canvas colour (shapes, text)
        engine::Rgb tint = engine::kWhite;  // sprites: the colour they are blended with
        double angle = 0;  // sprites and texts, degrees counter-clockwise
        engine::HAlign halign = engine::HAlign::Left;
        engine::VAlign valign = engine::VAlign::Top;
        engine::Blend blend = engine::Blend::Normal;
    };
    std::vector<Op> ops;

    std::vector<Op> of(const std::string& name) const { return named(name); }
    // Returns copies in drawing order, so the result stays valid after ops is cleared. Shapes
    // carry their kind as their name, so named("rect") finds rectangles, along with any text that
    // reads "rect". No match gives an empty vector.
    std::vector<Op> named(const std::string& name) const {
        std::vector<Op> out;
        for (const Op& o : ops)
            if (o.name == name) out.push_back(o);
        return out;
    }
    // Matches the kind of call instead of the name: shapes("text") gives the texts whatever they
    // say.
    std::vector<Op> shapes(const std::string& what) const {
        std::vector<Op> out;
        for (const Op& o : ops)
            if (o.what == what) out.push_back(o);
        return out;
    }
    // Position of the first match, or -1. Comparing two positions tells which was drawn first, but
    // check for -1 before that, since it is smaller than any real position.
    int index_of(const std::string& name) const {
        for (std::size_t i = 0; i < ops.size(); ++i)
            if (ops[i].name == name) return static_cast<int>(i);
        return -1;
    }

    // Only the records go; alpha, colour, alignment and blend carry over into the next frame until
    // they are set again.
    void begin_frame() override { ops.clear(); }
    void end_frame() override {}
    void set_scene_size(int, int) override {}
    void set_view_offset(double, double) override {}
    bool save_png(const std::string&) override { return true; }
    void set_alpha(double a) override { alpha_ = a; }
    double alpha() const override { return alpha_; }
    void set_color(engine::Rgb c) override { color_ = c; }
    void set_blend(engine::Blend b) override { blend_ = b; }
    void set_font(const engine::FontInfo&) override {}
    void set_halign(engine::HAlign a) override { halign_ = a; }
    void set_valign(engine::VAlign a) override { valign_ = a; }
    void draw_sprite(const engine::SpriteInfo& s, int f, double x, double y) override {
        Op o = base("sprite", s.name);
        o.frame = f;
        o.x = x;
        o.y = y;
        ops.push_back(o);
    }
    void draw_sprite_ext(const engine::SpriteInfo& s, int f, double x, double y, double xs, double ys, double angle,
                         engine::Rgb tint, double a) override {
        Op o = base("sprite", s.name);
        o.frame = f;
        o.x = x;
        o.y = y;
        o.xscale = xs;
        o.yscale = ys;
        o.angle = angle;
        o.tint = tint;
        // Replaces the canvas alpha that base() put there; the two are not multiplied. With
        // set_alpha(0.5) and an argument of 0.8 the record says 0.8.
        o.alpha = a;
        ops.push_back(o);
    }
    void draw_sprite_part(const engine::SpriteInfo& s, int f, double l, double t, double w, double h, double x,
                          double y) override {
        // The current alpha must be passed on explicitly, because the fuller form overwrites what
        // base() records with its argument.
        draw_sprite_part_ext(s, f, l, t, w, h, x, y, 1, 1, engine::kWhite, alpha_);
    }
    void draw_sprite_part_ext(const engine::SpriteInfo& s, int f, double l, double t, double w, double h, double x,
                              double y, double xs, double ys, engine::Rgb tint, double a) override {
        draw_sprite_part_turned(s, f, l, t, w, h, x, y, xs, ys, 0, tint, a);
    }
    void draw_sprite_part_turned(const engine::SpriteInfo& s, int f, double l, double t, double w, double h,
                                 double x, double y, double xs, double ys, double angle, engine::Rgb,
                                 double a) override {
        Op o = base("part", s.name);
        o.angle = angle;
        o.frame = f;
        o.left = l;
        o.top = t;
        o.x = x;
        o.y = y;
        o.w = w;
        o.h = h;
        o.xscale = xs;
        o.yscale = ys;
        o.alpha = a;
        ops.push_back(o);
    }
    void draw_sprite_stretched(const engine::SpriteInfo& s, int f, double x, double y, double w, double h) override {
        draw_sized(s, f, x, y, w, h);
    }
    void draw_sprite_tiled(const engine::SpriteInfo& s, int f, double x, double y, double w, double h) override {
        draw_sized(s, f, x, y, w, h);
    }
    void draw_text(double x, double y, const std::string& t) override { draw_text_ext(x, y, t, 1, 1, 0); }
    void draw_text_ext(double x, double y, const std::string& t, double xs, double ys, double angle) override {
        Op o = base("text", t);
        o.x = x;
        o.y = y;
        o.xscale = xs;
        o.yscale = ys;
        o.angle = angle;
        ops.push_back(o);
    }
    // Ten pixels a character, so that text geometry can be worked by hand.
    double text_width(const std::string& t) override { return 10.0 * static_cast<double>(t.size()); }
    double text_height(const std::string&) override { return 20; }
    void fill_rect(double x1, double y1, double x2, double y2) override {
        Op o = base("rect", "rect");
        o.x = x1;
        o.y = y1;
        o.x2 = x2;
        o.y2 = y2;
        // Signed extent: x from 10 to 30 gives 20, and corners given the other way round give -20.
        o.w = x2 - x1;
        o.h = y2 - y1;
        ops.push_back(o);
    }
    void fill_triangle(double x1, double y1, double x2, double y2, double x3, double y3) override {
        Op o = base("triangle", "triangle");
        o.x = x1;
        o.y = y1;
        o.x2 = x2;
        o.y2 = y2;
        o.x3 = x3;
        o.y3 = y3;
        ops.push_back(o);
    }
    void fill_disc(double x, double y, double r, int segments) override {
        Op o = base("disc", "disc");
        o.x = x;
        o.y = y;
        o.radius = r;
        o.segments = segments;
        ops.push_back(o);
    }
    // Ids count up from 1 and are not reused, even after free_surface().
    engine::SurfaceId create_surface(int, int) override { return next_surface_++; }
    bool surface_exists(engine::SurfaceId) const override { return true; }
    void free_surface(engine::SurfaceId) override {}
    // Targets are ignored, so drawing meant for a surface lands in ops among the rest, with
    // nothing in the record to tell it apart.
    void set_target(engine::SurfaceId) override {}
    void reset_target() override {}
    void clear_target(engine::Rgb, double) override {}
    void draw_surface(engine::SurfaceId, double, double) override {}
    void lose_surfaces() override {}
    void warm(const engine::SpriteInfo&) override {}
    void flush_textures() override {}
    engine::GfxStats stats() const override { return {}; }

private:
    // Stretched and tiled sprites are recorded alike, as "sprite" with the size in w and h and the
    // scale left at 1.
    void draw_sized(const engine::SpriteInfo& s, int f, double x, double y, double w, double h) {
        Op o = base("sprite", s.name);
        o.frame = f;
        o.x = x;
        o.y = y;
        o.w = w;
        o.h = h;
        ops.push_back(o);
    }
    // Takes the canvas state by value at the moment of the call, so a later setter does not alter
    // records already made.
    Op base(const char* what, const std::string& name) const {
        Op o;
        o.what = what;
        o.name = name;
        o.alpha = alpha_;
        o.color = color_;
        o.halign = halign_;
        o.valign = valign_;
        o.blend = blend_;
        return o;
    }
    double alpha_ = 1;
    engine::Rgb color_{};
    engine::HAlign halign_ = engine::HAlign::Left;
    engine::VAlign valign_ = engine::VAlign::Top;
    engine::Blend blend_ = engine::Blend::Normal;
    engine::SurfaceId next_surface_ = 1;
};

}  // namespace testing_support
