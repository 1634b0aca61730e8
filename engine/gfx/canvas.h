#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/manifest.h"
#include "engine/gfx/color.h"

namespace engine {

enum class Blend { Normal, Add, Subtract };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// Handle of an off-screen drawing surface. 0 is never a surface.
using SurfaceId = std::uint32_t;

// Counters the engine keeps so that tests and benchmarks can prove that a run's
// frames neither decode images nor create textures.
struct GfxStats {
    std::uint64_t image_decodes = 0;
    std::uint64_t texture_creations = 0;
    std::uint64_t decoded_bytes_resident = 0;  // pixels of decoded images held now
    // What losses of the graphics context took, and what was made again: a
    // lost context takes the off-screen surfaces, a lost device every texture.
    std::uint64_t text_texture_creations = 0;  // whole lines and glyph pages, remade ones included
    std::uint64_t surface_creations = 0;       // off-screen surfaces, remade ones included
    std::uint64_t contexts_lost = 0;           // the targets alone or the whole device
    std::uint64_t devices_lost = 0;            // of those, the whole device
    std::uint64_t surfaces_lost = 0;           // off-screen surfaces that went with them
    std::uint64_t textures_lost = 0;           // images, text, glyph pages and the copies made of them
    std::uint64_t glyph_sets_remade = 0;       // glyph sets a lost device took, made again at once
};

// Everything the game draws goes through this one interface, in scene pixels.
// The canvas maps scene pixels to the output: in the world pass through the view
// (its position), in the screen pass directly; then the scene is fitted into the
// output keeping its aspect ratio, with black bars where the shapes differ.
// Angles are degrees, counter-clockwise; sprites rotate and scale about their anchor.
class Canvas {
public:
    virtual ~Canvas() = default;

    // --- frame and coordinate set-up (called by the world) ---
    virtual void begin_frame() = 0;                        // clears the output to black
    virtual void end_frame() = 0;                          // presents (window) or finishes (headless)
    virtual void set_scene_size(int w, int h) = 0;         // the size fitted into the output
    virtual void set_view_offset(double x, double y) = 0;  // world pass: the view's top-left
    virtual bool save_png(const std::string& file) = 0;    // the last finished frame, at output size

    // --- draw state ---
    virtual void set_alpha(double alpha) = 0;  // drawing opacity, 0 to 1
    virtual double alpha() const = 0;
    virtual void set_color(Rgb c) = 0;  // colour of shapes and text
    virtual void set_blend(Blend b) = 0;
    virtual void set_font(const FontInfo& font) = 0;
    virtual void set_halign(HAlign a) = 0;
    virtual void set_valign(VAlign a) = 0;

    // --- sprites and images (frame is wrapped into the sprite's frame count) ---
    virtual void draw_sprite(const SpriteInfo& s, int frame, double x, double y) = 0;
    virtual void draw_sprite_ext(const SpriteInfo& s, int frame, double x, double y, double xscale,
                                 double yscale, double angle, Rgb tint, double alpha) = 0;
    // The part (left, top, w, h) of a frame, its top-left corner placed at (x, y).
    virtual void draw_sprite_part(const SpriteInfo& s, int frame, double left, double top, double w,
                                  double h, double x, double y) = 0;
    virtual void draw_sprite_part_ext(const SpriteInfo& s, int frame, double left, double top,
                                      double w, double h, double x, double y, double xscale,
                                      double yscale, Rgb tint, double alpha) = 0;
    // The same part turned by `angle` degrees counter-clockwise about (x, y),
    // where its top-left corner lies.
    virtual void draw_sprite_part_turned(const SpriteInfo& s, int frame, double left, double top,
                                         double w, double h, double x, double y, double xscale,
                                         double yscale, double angle, Rgb tint, double alpha) = 0;
    // A frame stretched so that its top-left lies at (x, y) and it covers w by h.
    virtual void draw_sprite_stretched(const SpriteInfo& s, int frame, double x, double y, double w,
                                       double h) = 0;
    // A layer image repeated across the rectangle (x, y, w, h), its tiling starting at (x, y).
    virtual void draw_sprite_tiled(const SpriteInfo& s, int frame, double x, double y, double w,
                                   double h) = 0;

    // --- text, in the current font, alignment, colour and opacity ---
    virtual void draw_text(double x, double y, const std::string& text) = 0;
    virtual void draw_text_ext(double x, double y, const std::string& text, double xscale,
                               double yscale, double angle) = 0;
    virtual double text_width(const std::string& text) = 0;   // at scale 1, scene pixels
    virtual double text_height(const std::string& text) = 0;  // at scale 1, scene pixels

    // --- shapes, filled, in the current colour and opacity ---
    virtual void fill_rect(double x1, double y1, double x2, double y2) = 0;
    virtual void fill_triangle(double x1, double y1, double x2, double y2, double x3,
                               double y3) = 0;
    virtual void fill_disc(double x, double y, double r, int segments) = 0;
    // Whether Blend::Subtract runs in the renderer itself. Where it does not,
    // every subtractive draw reads the target back through the CPU: a shape
    // cut out of a full-scene mask each frame is better drawn another way.
    virtual bool subtract_uses_custom_blend() const { return true; }

    // --- off-screen surfaces (scene-sized or any size, in pixels) ---
    virtual SurfaceId create_surface(int w, int h) = 0;
    virtual bool surface_exists(SurfaceId id) const = 0;  // false once the context lost it
    virtual void free_surface(SurfaceId id) = 0;
    virtual void set_target(SurfaceId id) = 0;  // draw into the surface, unshifted by the view
    virtual void reset_target() = 0;
    virtual void clear_target(Rgb c, double alpha) = 0;
    virtual void draw_surface(SurfaceId id, double x, double y) = 0;
    // Test seam: drops every surface as a lost graphics context does.
    virtual void lose_surfaces() = 0;

    // --- textures ---
    // Loads the frame's texture without showing anything (drawing once outside the passes).
    virtual void warm(const SpriteInfo& s) = 0;
    // Starts decoding the image away from the frame loop, so that a later warm()
    // or draw only makes its texture. Nothing to do where decoding is free.
    virtual void prefetch(const SpriteInfo& /*s*/) {}
    // Rasterises the text as draw_text_ext at these scales would, in the
    // current font and colour, without showing it. Nothing to do where text is free.
    virtual void warm_text(const std::string& /*text*/, double /*xscale*/, double /*yscale*/) {}
    // Rasterises the characters of `chars` one by one, in the current font and
    // colour, for text drawn at (uniform) scales from `smallest` to `largest`:
    // afterwards any text made of these characters, in this font and colour
    // and at a scale in that range, is drawn from them and makes no texture,
    // however its string or its scale changes from frame to frame (a score, a
    // pulse). Nothing to do where text is free.
    virtual void warm_glyphs(const std::string& /*chars*/, double /*smallest*/, double /*largest*/) {}
    virtual void flush_textures() = 0;  // frees every texture; the next draw loads it again
    // The same, sparing the images of `kept`: what the next scene draws at once,
    // made resident ahead. Where images cost nothing to hold, a plain flush.
    virtual void flush_textures_except(const std::vector<const SpriteInfo*>& kept) {
        (void)kept;
        flush_textures();
    }
    // Frees the image's textures (and any decode of it under way); the next
    // draw loads it again. Nothing to do where images cost nothing to hold.
    virtual void release(const SpriteInfo& /*s*/) {}
    virtual GfxStats stats() const = 0;
};

}  // namespace engine
