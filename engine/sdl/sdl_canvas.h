#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/fit.h"
#include "engine/core/manifest.h"
#include "engine/gfx/canvas.h"
#include "engine/platform/platform.h"
#include "engine/sdl/decode_pool.h"
#include "engine/sdl/sdl_glyphs.h"

namespace engine {

// A picture read back from the renderer, 8-bit RGBA, rows top to bottom.
struct PixelImage {
    struct Pixel {
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
        friend bool operator==(const Pixel&, const Pixel&) = default;
    };
    int w = 0, h = 0;
    std::vector<Pixel> pixels;

    bool empty() const { return pixels.empty(); }
    // Outside the picture reads as a transparent black pixel.
    Pixel at(int x, int y) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return {};
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                      static_cast<std::size_t>(x)];
    }
};

struct SdlTextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using SdlTexturePtr = std::unique_ptr<SDL_Texture, SdlTextureDeleter>;

// The canvas on SDL2's renderer. Two renderers sit under the same drawing code:
// a window's accelerated renderer, and SDL's software renderer drawing onto a
// plain surface for headless runs, tests and pictures.
class SdlCanvas final : public Canvas {
public:
    // Software renderer on an RGBA surface of `output` pixels; needs no window and
    // no initialised video subsystem.
    static std::unique_ptr<SdlCanvas> headless(const Manifest& manifest, Size output);
    static std::unique_ptr<SdlCanvas> headless(const std::string& asset_dir, Size output);
    // The window's accelerated renderer (vsync), or its software renderer when the
    // system offers no accelerated one. The output follows the drawable size.
    static std::unique_ptr<SdlCanvas> for_window(SDL_Window* window, const Manifest& manifest);
    static std::unique_ptr<SdlCanvas> for_window(SDL_Window* window, const std::string& asset_dir);

    ~SdlCanvas() override;
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    // --- Canvas ---
    void begin_frame() override;
    void end_frame() override;
    void set_scene_size(int w, int h) override;
    void set_view_offset(double x, double y) override;
    bool save_png(const std::string& file) override;

    void set_alpha(double a) override;
    double alpha() const override { return alpha_; }
    void set_color(Rgb c) override { color_ = c; }
    void set_blend(Blend b) override { blend_ = b; }
    void set_font(const FontInfo& font) override { font_ = font; }
    void set_halign(HAlign a) override { halign_ = a; }
    void set_valign(VAlign a) override { valign_ = a; }

    void draw_sprite(const SpriteInfo& s, int frame, double x, double y) override;
    void draw_sprite_ext(const SpriteInfo& s, int frame, double x, double y, double xscale,
                         double yscale, double angle, Rgb tint, double alpha) override;
    void draw_sprite_part(const SpriteInfo& s, int frame, double left, double top, double w,
                          double h, double x, double y) override;
    void draw_sprite_part_ext(const SpriteInfo& s, int frame, double left, double top, double w,
                              double h, double x, double y, double xscale, double yscale,
                              Rgb tint, double alpha) override;
    void draw_sprite_part_turned(const SpriteInfo& s, int frame, double left, double top, double w,
                                 double h, double x, double y, double xscale, double yscale,
                                 double angle, Rgb tint, double alpha) override;
    void draw_sprite_stretched(const SpriteInfo& s, int frame, double x, double y, double w,
                               double h) override;
    void draw_sprite_tiled(const SpriteInfo& s, int frame, double x, double y, double w,
                           double h) override;

    void draw_text(double x, double y, const std::string& text) override;
    void draw_text_ext(double x, double y, const std::string& text, double xscale, double yscale,
                       double angle) override;
    double text_width(const std::string& text) override;
    double text_height(const std::string& text) override;

    void fill_rect(double x1, double y1, double x2, double y2) override;
    void fill_triangle(double x1, double y1, double x2, double y2, double x3, double y3) override;
    void fill_disc(double x, double y, double r, int segments) override;

    SurfaceId create_surface(int w, int h) override;
    bool surface_exists(SurfaceId id) const override;
    void free_surface(SurfaceId id) override;
    void set_target(SurfaceId id) override;
    void reset_target() override;
    void clear_target(Rgb c, double alpha) override;
    void draw_surface(SurfaceId id, double x, double y) override;
    void lose_surfaces() override;

    void warm(const SpriteInfo& s) override;
    void prefetch(const SpriteInfo& s) override;
    void warm_text(const std::string& text, double xscale, double yscale) override;
    void warm_glyphs(const std::string& chars, double smallest, double largest) override;
    void flush_textures() override;
    void flush_textures_except(const std::vector<const SpriteInfo*>& kept) override;
    void release(const SpriteInfo& s) override;
    GfxStats stats() const override;

    // --- SDL specifics ---
    // The window loop's answer to SDL_RENDER_TARGETS_RESET (false: the surfaces'
    // contents are gone) and SDL_RENDER_DEVICE_RESET (true: every texture is gone
    // too; images and text load again on their next draw).
    void on_render_reset(bool device_lost);
    // Acts a lost device out at the start of the next frame's drawing, in
    // begin_frame: after the step, whose owners found their surfaces whole,
    // so that the drawing finds them gone, as when a device is lost between
    // a frame's step and its drawing. Pending until then.
    void lose_device_before_drawing() { device_loss_pending_ = true; }
    bool device_loss_pending() const { return device_loss_pending_; }
    // Subtractive blending through the CPU path even where the renderer has a
    // custom blend mode, so that both paths can be compared.
    void force_subtract_fallback(bool on) { force_subtract_fallback_ = on; }
    bool subtract_uses_custom_blend() const override {
        return subtract_mode_supported_ && !force_subtract_fallback_;
    }
    bool accelerated() const;
    // Whether the image's texture is resident now.
    bool holds(const SpriteInfo& s) const;
    // Whether the image is being decoded ahead (or waits, decoded, for its texture).
    bool decoding(const SpriteInfo& s) const;
    // A window keeps no copy of its frames; this asks the next end_frame to read its
    // picture back before presenting it, for save_png and picture().
    void capture_next_frame() { capture_requested_ = true; }
    // The size save_png writes pictures at: the display's, which a window's
    // output seldom has. The scene is fitted into it as the output shows it,
    // with bars where the shapes differ. Until set, pictures have the output's size.
    void set_picture_size(Size size) { picture_size_ = size; }
    // The last finished frame (headless: valid from end_frame until the next
    // begin_frame; window: the frame captured on request). Empty if there is none.
    PixelImage picture() const;
    // A surface's pixels as they are now (empty for a surface that does not exist).
    PixelImage read_surface(SurfaceId id);
    Size output_size() const { return output_; }
    // Text textures (whole lines and glyph sets) are counted apart from images:
    // a run's texts change while it runs.
    std::uint64_t text_texture_creations() const { return text_texture_creations_; }
    // Rectangles the canvas filled into the output's pixels itself.
    std::uint64_t cpu_fills() const { return cpu_fills_; }
    // The bytes of pixels the text cache holds now.
    std::size_t text_cache_bytes() const { return texts_.bytes; }
    // The text cache holds at most this many lines, and at most this many
    // bytes of their pixels: a text nobody warmed glyphs for, drawn at a
    // changing scale, makes a new raster size each frame.
    static constexpr std::size_t kTextCacheEntries = 256;
    static constexpr std::size_t kTextCacheBytes = std::size_t{4} << 20;
    // The bytes of pixels the glyph sets hold now, and their bound: a run's
    // score, bank count and words, each colour at its resting size, take
    // about 3.4 MB at 1365 x 768; the bound leaves room for the sets of the
    // scene before.
    std::size_t glyph_cache_bytes() const { return texts_.glyphs.bytes(); }
    static constexpr std::size_t kGlyphCacheBytes = std::size_t{8} << 20;
    // Every texture, surface and read-back uses this one layout.
    static constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_ARGB8888;

private:
    SdlCanvas(std::string asset_dir, SDL_Window* window, SDL_Surface* output_surface,
              SDL_Renderer* renderer);

    // Scene (or surface) coordinates to target pixels.
    struct Xform {
        double scale = 1, off_x = 0, off_y = 0;
        double x(double sx) const { return off_x + sx * scale; }
        double y(double sy) const { return off_y + sy * scale; }
    };
    // A textured quad: `src` of the texture shown as `w` by `h` units at scale 1,
    // anchored at (ox, oy) units from its top-left corner, the anchor placed at (x, y).
    struct Quad {
        SDL_Texture* tex = nullptr;
        SDL_Rect src{};
        double w = 0, h = 0, ox = 0, oy = 0;
        double x = 0, y = 0, xscale = 1, yscale = 1, angle = 0;
        Rgb tint = kWhite;
        std::uint8_t alpha = 255;
        bool snap_to_source = false;  // text rasterised at its drawn size: keep it 1:1
    };
    struct RowBands {
        int visible_from = 0;  // rows above show nothing
        int opaque_from = 0;   // rows from here down are fully opaque
        // A rectangle of it that is fully opaque, in its pixels (w or h 0:
        // none known): a panel's inside within its rounded, shaded edge.
        SDL_Rect core{};
    };
    // A strip wider than the renderer's largest texture is kept in several
    // textures of whole frames each.
    struct ImageTexture {
        std::vector<SdlTexturePtr> parts;
        int frames_per_part = 1;
        int frame_w = 0, frame_h = 0;
        std::uint64_t bytes = 0;
    };
    struct TextTexture {
        SdlTexturePtr tex;
        int w = 0, h = 0;
        std::list<std::string>::iterator lru;
    };
    struct Surface {
        SdlTexturePtr tex;
        int w = 0, h = 0;
    };
    struct Bounds {  // target pixels
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        void add(double x, double y);
    };
    enum class TargetKind { Output, Surface, Discard };

    Xform xform() const;
    bool probe_subtract_mode();
    void apply_clip();
    void refresh_fit();
    // Runs `emit` (which issues the SDL calls with the given blend mode and transform)
    // in the current blend mode; subtractive blending without renderer support goes
    // through the scratch texture and the CPU.
    template <class Emit>
    void blended(const Bounds& b, Emit&& emit);
    using Emitter = std::function<void(const Xform&, SDL_BlendMode)>;
    void subtract_via_cpu(const Bounds& b, const Xform& xf, const Emitter& emit);
    void subtract_on_cpu(const SDL_Rect& area, const std::vector<std::uint32_t>& src);
    SDL_Texture* scratch_target(int w, int h);
    SDL_Texture* writeback_texture(int w, int h);
    void set_sdl_target(SDL_Texture* t);

    void draw_quads(std::span<const Quad> quads);
    void draw_quads(const Quad& q) { draw_quads(std::span<const Quad>(&q, 1)); }
    std::vector<Quad> tiles_;  // a tiled draw's quads, kept from draw to draw
    static Bounds quad_bounds(const Quad& q, const Xform& xf);
    void emit_quad(const Quad& q, const Xform& xf, SDL_BlendMode mode);
    bool draw_turned_from_cache(const Quad& q, const SDL_FRect& dst, SDL_FPoint centre, double angle, int flip,
                                SDL_BlendMode mode);
    bool draw_scaled_from_cache(const Quad& q, const SDL_FRect& dst, SDL_BlendMode mode, RowBands bands);
    // Turned and scaled sprites as the software renderer turned or scaled
    // them, by what they were made from and how (a scaled one unturned,
    // unflipped and with no offsets); at most kTurnedBytes of them, the least
    // recently drawn going first. The box a turn was made into is part of it:
    // rounding makes it a pixel larger or smaller at some places on the
    // output, and a copy drawn into a box of another size is stretched.
    struct TurnedKey {
        const SDL_Texture* tex;
        int sx, sy, sw, sh;
        int box_w, box_h;
        float w, h, off_x, off_y, cx, cy;
        double angle;
        int flip;
        bool banded;  // scaled: made band by band, as a plain draw at full opacity resamples
        bool operator==(const TurnedKey&) const = default;
    };
    struct Turned {
        TurnedKey key;
        SdlTexturePtr tex;
        std::size_t bytes = 0;
        std::optional<RowBands> bands;  // a scaled copy's, from its image's
    };
    std::vector<Turned> turned_;
    std::vector<TurnedKey> turned_seen_;  // turns drawn once, not yet kept
    // A copy is kept when its turn comes back among the last kTurnedSeen
    // turns drawn: a rocking fish, a leaning kiwi, a pressed button. A creature
    // flying through its angles meets few of them again, and a longer memory
    // of turns filled the bound with copies that were never drawn twice more,
    // churning through the heap.
    static constexpr std::size_t kTurnedSeen = 128;
    static constexpr std::size_t kTurnedRoom = 256;
    std::size_t turned_bytes_ = 0;
    // The story's first page turns its paper through copies of 5.5 MB in all
    // at 1365 x 768: below that its frame costs twice as much.
    static constexpr std::size_t kTurnedBytes = std::size_t{6} << 20;
    // The game-over panel squashed to 0.95 is the largest drawn again and again (1.3 MB).
    static constexpr std::size_t kTurnedLargest = std::size_t{2} << 20;
    void drop_turned();
    // The copy kept under `key`, made by `make` into a new transparent w by h
    // texture, from the key's second sighting on; null until then, or when
    // it is too large to keep.
    template <class Make>
    Turned* kept_copy(const TurnedKey& key, int w, int h, Make&& make);
    void draw_vertices(const std::vector<std::pair<double, double>>& pts,
                       const std::vector<int>& indices);
    std::optional<Quad> part_quad(const SpriteInfo& s, int frame, double left, double top,
                                  double w, double h, double x, double y, double xscale,
                                  double yscale, Rgb tint, std::uint8_t alpha);
    const SDL_Surface* picture_surface() const;
    bool picture_needs_resize(const SDL_Surface* picture) const;
    // A new surface of the picture size with the picture's scene fitted in (null on failure).
    SDL_Surface* picture_at_size(const SDL_Surface* picture) const;
    static PixelImage to_image(const SDL_Surface* s);
    std::uint8_t alpha8(double a) const;

    // textures (sdl_textures.cpp)
    const ImageTexture& image(const SpriteInfo& s);
    const ImageTexture& load_image(const SpriteInfo& s, const std::string& path);
    // The texture holding the frame (already wrapped) and the frame's left edge in it.
    static SDL_Texture* frame_texture(const ImageTexture& img, int frame, int& left);
    // Every image's textures but those of the files named, with the copies made of them.
    void drop_image_textures(const std::set<std::string>& kept_paths = {});

    // text (sdl_text.cpp)
    struct TextLine {
        SDL_Texture* tex = nullptr;  // null for an empty line
        int w = 0, h = 0;            // texture pixels
    };
    TTF_Font* font_at(int points);
    // The line rasterised in `colour` (white where the renderer tints it as it draws).
    TextLine text_line(TTF_Font* font, int points, const std::string& line, Rgb colour);
    // The colour text is rasterised in, and the tint it is then drawn with:
    // the software renderer blends a tinted texture many times slower than a
    // plain one, so there each colour of a line has its own raster.
    Rgb text_raster_colour() const { return software_ ? color_ : kWhite; }
    Rgb text_tint() const { return software_ ? kWhite : color_; }
    int raster_points(double enlargement) const;
    void drop_text_textures();
    void trim_text_cache();
    // glyphs (sdl_glyphs.cpp)
    // The raster sizes, in points, that glyphs are made at for text drawn at
    // enlargements (scale times the output's) from `smallest` to `largest`.
    std::vector<int> glyph_sizes(double smallest, double largest) const;
    // The glyph set the lines are drawn from at this enlargement in the
    // current font and colour, or null: the lines are drawn whole.
    GlyphSet* glyphs_for(std::span<const std::u32string> lines, double enlargement);
    // The current font's file in the asset folder, made again only when the font's file changes.
    const std::string& font_path();
    // Draws the text from glyphs if a set has every character of it; false if none has.
    bool draw_from_glyphs(double x, double y, const std::string& text, double xscale, double yscale, double angle,
                          std::uint8_t alpha);
    // The software renderer copies glyphs 1:1 from a set within this fraction
    // of the size drawn, as it copies whole lines rasterised in steps of two
    // points.
    static constexpr double kGlyphSnap = 0.06;

    std::string asset_dir_;
    SDL_Window* window_ = nullptr;  // not owned
    SDL_Surface* output_surface_ = nullptr;  // headless: owned, destroyed last
    SDL_Renderer* renderer_ = nullptr;       // owned
    bool ttf_ready_ = false;
    bool software_ = false;
    bool subtract_mode_supported_ = false;
    bool force_subtract_fallback_ = false;
    SDL_BlendMode subtract_mode_ = SDL_BLENDMODE_INVALID;

    Size output_{};
    int scene_w_ = 0, scene_h_ = 0;
    Fit fit_{};
    double view_x_ = 0, view_y_ = 0;
    SDL_Rect scene_clip_{};
    bool has_picture_ = false;
    bool capture_requested_ = false;
    SDL_Surface* captured_ = nullptr;  // window: last captured frame, owned
    SDL_Rect captured_scene_{};        // where the scene lies in it
    Size picture_size_{};

    double alpha_ = 1;
    Rgb color_ = kWhite;
    Blend blend_ = Blend::Normal;
    FontInfo font_{};
    HAlign halign_ = HAlign::Left;
    VAlign valign_ = VAlign::Top;

    TargetKind target_kind_ = TargetKind::Output;
    bool fill_output_on_cpu(double l, double t, double r, double b, std::uint8_t a);
    // The output's pixels where the canvas blends into them itself: the
    // software renderer's plain ARGB or XRGB surface; null elsewhere.
    SDL_Surface* cpu_output() const;
    std::uint64_t cpu_fills_ = 0;
    // `with_core`: find the opaque rectangle too (a texture of one frame).
    static RowBands row_bands(const SDL_Surface& argb, int x0, int w, bool with_core);
    // The bands of the part `src` of an image resampled to w by h.
    static RowBands scaled_bands(RowBands image, const SDL_Rect& src, int w, int h);
    // `bands`: the quad's texture's, or null for none known.
    void copy_or_blend(const Quad& q, const SDL_FRect& dst, SDL_BlendMode mode, const RowBands* bands);
    // The parts of a quad drawn plainly at full opacity: its translucent rows
    // blended, its opaque rows copied, its empty rows left out.
    struct BandPiece {
        SDL_Rect src;
        SDL_FRect to;
        bool opaque;
    };
    struct BandPieces {
        BandPiece piece[6];
        int n = 0;
        void push_back(const BandPiece& p) { piece[n++] = p; }
        const BandPiece* begin() const { return piece; }
        const BandPiece* end() const { return piece + n; }
    };
    BandPieces band_pieces(const Quad& q, const SDL_FRect& dst, RowBands bands) const;
    // The same for a quad drawn 1:1, its opaque core copied too, or none
    // when it has no core in view.
    static BandPieces core_pieces(const Quad& q, const SDL_FRect& dst, const RowBands& bands);
    std::unordered_map<const SDL_Texture*, RowBands> row_bands_;
    SurfaceId target_id_ = 0;
    SurfaceId next_surface_id_ = 1;
    std::map<SurfaceId, Surface> surfaces_;

    SdlTexturePtr scratch_;
    int scratch_w_ = 0, scratch_h_ = 0;
    SdlTexturePtr writeback_;
    int writeback_w_ = 0, writeback_h_ = 0;

    std::unordered_map<std::string, ImageTexture> images_;
    // The image each sprite was last drawn from, so that a draw finds it without
    // making the file's path: by the sprite, with the file it named then (a
    // sprite made in code may reuse another's place). Forgotten whenever an
    // image is let go.
    struct SpriteImage {
        std::string file;
        const ImageTexture* img = nullptr;
    };
    std::unordered_map<const SpriteInfo*, SpriteImage> by_sprite_;
    // The software renderer resamples a stretched image on every draw: a
    // backdrop fitted to a wide scene cost more than the rest of its frame.
    // There each stretched frame is resampled once, at its size in pixels.
    struct Stretched {
        std::string name;  // the sprite's
        int frame = 0, w = 0, h = 0;
        SdlTexturePtr tex;
    };
    std::vector<Stretched> stretched_;
    static constexpr std::size_t kStretchedKept = 4;
    SDL_Texture* stretched_texture(const SpriteInfo& s, int frame, int w, int h);
    // A new w by h texture, transparent, holding what `copy` draws of `from`
    // unblended and unmodulated (null when none can be made); made to be
    // drawn blended.
    template <class Copy>
    SdlTexturePtr copy_into_new_texture(SDL_Texture* from, int w, int h, Copy&& copy);
    // Images being decoded on worker threads (SDL_image decodes to surfaces
    // safely off the main thread; textures are made on it), by path: each
    // ends as an ARGB surface, or null for the main thread to decode again
    // and report.
    struct Decoded {
        SDL_Surface* argb = nullptr;
        RowBands whole{};  // the bands of the whole strip, worked out there too
    };
    static DecodePool<Decoded>::Ops decode_ops();
    // Two workers keep a frame's single upload fed; the decoded pictures
    // waiting for their textures are held to a few large images' worth.
    static constexpr unsigned kDecodeWorkers = 2;
    static constexpr std::size_t kDecodeWaitingBytes = std::size_t{16} << 20;
    DecodePool<Decoded> decoding_{decode_ops(), kDecodeWorkers, kDecodeWaitingBytes};
    GfxStats stats_{};

    std::map<std::string, std::map<int, TTF_Font*>> fonts_;  // by the font file's path, then points
    // Everything text holds on the renderer: whole lines by font, size,
    // colour and string, and the glyph sets. clear() lets all of it go; the
    // canvas lets it go before its renderer.
    struct TextStore {
        std::unordered_map<std::string, TextTexture> lines;
        std::list<std::string> lru;  // lines, the most recently used first
        std::size_t bytes = 0;       // pixels held by the lines
        GlyphCache glyphs;
        void clear() {
            lines.clear();
            lru.clear();
            bytes = 0;
            glyphs.clear();
        }
    };
    TextStore texts_;
    std::uint64_t text_texture_creations_ = 0;  // lines and glyph textures
    // What drawing from glyphs works in, kept with its room (draw_from_glyphs).
    struct GlyphScratch {
        std::u32string chars;
        std::vector<std::u32string> lines;
        std::vector<GlyphSet::Placed> placed;
        std::vector<Quad> quads;
        std::string font_file, font_path;
    };
    GlyphScratch glyph_scratch_;
    // A lost device takes the glyph sets with the rest; a scene warms its
    // sets once, as it starts, so the sets held are made again at once with
    // the characters they held.
    struct LostGlyphs {
        std::string font_path;
        int points = 0;
        Rgb colour{};
        int height = 0, line_skip = 0;
        // The characters of each texture in the order they were packed, and
        // those with no pixels: packed again so, each texture comes back as it
        // was, and the graphics card filters the glyphs as it did.
        std::vector<std::u32string> pages;
        std::u32string blank;
    };
    static LostGlyphs lost_glyphs(const GlyphSet& set);
    void remake_glyph_sets(const std::vector<LostGlyphs>& lost);
    bool device_loss_pending_ = false;
};

}  // namespace engine
