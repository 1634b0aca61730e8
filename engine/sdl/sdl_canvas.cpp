#include "engine/sdl/sdl_canvas.h"

#include "engine/gfx/disc.h"

#include <SDL_image.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace engine {

namespace {

constexpr Uint32 kFormat = SdlCanvas::kPixelFormat;

std::runtime_error sdl_failure(const std::string& what) {
    return std::runtime_error(what + ": " + SDL_GetError());
}

int round_to_int(double v) { return static_cast<int>(std::lround(v)); }

// The pixel edge nearest to v, halves going right (down): the same for every
// position, so that a quad moved by whole pixels keeps its size in pixels. Plain
// rounding takes halves away from zero, and a quad from -0.5 to 1024.5 would
// come out a pixel wider than its image and be resampled to fit.
double pixel_edge(double v) { return std::floor(v + 0.5); }

}  // namespace

PixelImage SdlCanvas::to_image(const SDL_Surface* s) {
    PixelImage img;
    if (!s) return img;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(s), kFormat, 0);
    if (!argb) return img;
    img.w = argb->w;
    img.h = argb->h;
    img.pixels.resize(static_cast<std::size_t>(img.w) * static_cast<std::size_t>(img.h));
    for (int y = 0; y < img.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * argb->pitch);
        for (int x = 0; x < img.w; ++x) {
            const Uint32 p = row[x];
            img.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(img.w) +
                       static_cast<std::size_t>(x)] = {
                static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 24)};
        }
    }
    SDL_FreeSurface(argb);
    return img;
}

// --- construction ---

std::unique_ptr<SdlCanvas> SdlCanvas::headless(const Manifest& manifest, Size output) {
    return headless(manifest.dir(), output);
}

std::unique_ptr<SdlCanvas> SdlCanvas::headless(const std::string& asset_dir, Size output) {
    if (output.w <= 0 || output.h <= 0) throw std::invalid_argument("headless canvas of no size");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, output.w, output.h, 32, kFormat);
    if (!surface) throw sdl_failure("cannot create the output surface");
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        SDL_FreeSurface(surface);
        throw sdl_failure("cannot create the software renderer");
    }
    return std::unique_ptr<SdlCanvas>(new SdlCanvas(asset_dir, nullptr, surface, renderer));
}

std::unique_ptr<SdlCanvas> SdlCanvas::for_window(SDL_Window* window, const Manifest& manifest) {
    return for_window(window, manifest.dir());
}

std::unique_ptr<SdlCanvas> SdlCanvas::for_window(SDL_Window* window, const std::string& asset_dir) {
    SDL_Renderer* renderer = SDL_CreateRenderer(
        window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) throw sdl_failure("cannot create a renderer for the window");
    return std::unique_ptr<SdlCanvas>(new SdlCanvas(asset_dir, window, nullptr, renderer));
}

SdlCanvas::SdlCanvas(std::string asset_dir, SDL_Window* window, SDL_Surface* output_surface,
                     SDL_Renderer* renderer)
    : asset_dir_(std::move(asset_dir)),
      window_(window),
      output_surface_(output_surface),
      renderer_(renderer) {
    if (TTF_Init() != 0) {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(output_surface_);
        throw std::runtime_error(std::string("cannot start the font renderer: ") + TTF_GetError());
    }
    ttf_ready_ = true;
    IMG_Init(IMG_INIT_PNG);
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;

    // dst.rgb - src.rgb * src.a and dst.a - src.a: what cuts a shape out of a surface.
    // SDL's REV_SUBTRACT is dst - src on the renderers, whatever its header says; the
    // probe settles it on the renderer at hand.
    subtract_mode_ = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_REV_SUBTRACT,
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_REV_SUBTRACT);
    subtract_mode_supported_ = probe_subtract_mode();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    if (output_surface_) {
        output_ = {output_surface_->w, output_surface_->h};
    } else {
        SDL_GetRendererOutputSize(renderer_, &output_.w, &output_.h);
    }
    refresh_fit();
    apply_clip();
    // Room for the turns seen once, so that remembering one never allocates,
    // and for many kept turns.
    turned_seen_.reserve(kTurnedSeen);
    turned_.reserve(kTurnedRoom);
}

SdlCanvas::~SdlCanvas() {
    decoding_.cancel_all();
    texts_.clear();
    drop_image_textures();  // the images and the stretched and turned copies made of them
    surfaces_.clear();
    scratch_.reset();
    writeback_.reset();
    for (auto& [path, sizes] : fonts_)
        for (auto& [points, font] : sizes) TTF_CloseFont(font);
    fonts_.clear();
    SDL_DestroyRenderer(renderer_);
    if (output_surface_) SDL_FreeSurface(output_surface_);
    if (captured_) SDL_FreeSurface(captured_);
    if (ttf_ready_) TTF_Quit();
}

bool SdlCanvas::accelerated() const {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED);
}

// --- frame and coordinates ---

void SdlCanvas::refresh_fit() {
    const int sw = scene_w_ > 0 ? scene_w_ : output_.w;
    const int sh = scene_h_ > 0 ? scene_h_ : output_.h;
    fit_ = Fit::of(sw, sh, output_.w, output_.h);
    const int x0 = round_to_int(fit_.off_x), y0 = round_to_int(fit_.off_y);
    const int x1 = round_to_int(fit_.off_x + sw * fit_.scale);
    const int y1 = round_to_int(fit_.off_y + sh * fit_.scale);
    scene_clip_ = {x0, y0, x1 - x0, y1 - y0};
}

void SdlCanvas::apply_clip() {
    if (target_kind_ == TargetKind::Output)
        SDL_RenderSetClipRect(renderer_, &scene_clip_);
    else
        SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlCanvas::set_sdl_target(SDL_Texture* t) { SDL_SetRenderTarget(renderer_, t); }

void SdlCanvas::begin_frame() {
    if (device_loss_pending_) on_render_reset(true);
    if (window_) {
        Size now{};
        SDL_GetRendererOutputSize(renderer_, &now.w, &now.h);
        if (!(now == output_)) {
            output_ = now;
            refresh_fit();
        }
    }
    target_kind_ = TargetKind::Output;
    target_id_ = 0;
    set_sdl_target(nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    apply_clip();
    has_picture_ = false;
}

void SdlCanvas::end_frame() {
    if (target_kind_ != TargetKind::Output) reset_target();
    if (window_) {
        if (capture_requested_) {
            capture_requested_ = false;
            if (captured_) SDL_FreeSurface(captured_);
            captured_ = SDL_CreateRGBSurfaceWithFormat(0, output_.w, output_.h, 32, kFormat);
            captured_scene_ = scene_clip_;
            if (captured_ &&
                SDL_RenderReadPixels(renderer_, nullptr, kFormat, captured_->pixels, captured_->pitch) != 0) {
                SDL_FreeSurface(captured_);
                captured_ = nullptr;
            }
        }
        SDL_RenderPresent(renderer_);
    } else {
        SDL_RenderFlush(renderer_);
    }
    has_picture_ = true;
}

void SdlCanvas::set_scene_size(int w, int h) {
    scene_w_ = w;
    scene_h_ = h;
    refresh_fit();
    apply_clip();
}

void SdlCanvas::set_view_offset(double x, double y) {
    view_x_ = x;
    view_y_ = y;
}

const SDL_Surface* SdlCanvas::picture_surface() const {
    if (window_) return captured_;
    return has_picture_ ? output_surface_ : nullptr;
}

bool SdlCanvas::picture_needs_resize(const SDL_Surface* picture) const {
    const Size want = picture_size_;
    return want.w > 0 && want.h > 0 && (picture->w != want.w || picture->h != want.h);
}

SDL_Surface* SdlCanvas::picture_at_size(const SDL_Surface* picture) const {
    const Size want = picture_size_;
    const SDL_Rect scene = window_ ? captured_scene_ : scene_clip_;
    if (scene.w <= 0 || scene.h <= 0) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, want.w, want.h, 32, kFormat);
    if (!out) return nullptr;
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 0, 0, 0, 255));
    const Fit fit = Fit::of(scene.w, scene.h, want.w, want.h);
    const int x0 = round_to_int(fit.off_x), y0 = round_to_int(fit.off_y);
    SDL_Rect dst{x0, y0, round_to_int(fit.off_x + scene.w * fit.scale) - x0,
                 round_to_int(fit.off_y + scene.h * fit.scale) - y0};
    SDL_Rect src = scene;
    if (SDL_SoftStretchLinear(const_cast<SDL_Surface*>(picture), &src, out, &dst) != 0) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

bool SdlCanvas::save_png(const std::string& file) {
    const SDL_Surface* src = picture_surface();
    if (!src) return false;
    SDL_Surface* sized = nullptr;
    if (picture_needs_resize(src)) {
        sized = picture_at_size(src);
        if (!sized) return false;
    }
    // What a screen shows: the colours, without the output's alpha.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(sized ? sized : src), SDL_PIXELFORMAT_RGB24, 0);
    if (sized) SDL_FreeSurface(sized);
    if (!rgb) return false;
    const bool ok = IMG_SavePNG(rgb, file.c_str()) == 0;
    SDL_FreeSurface(rgb);
    return ok;
}

PixelImage SdlCanvas::picture() const {
    // A screen has no transparency: whatever a subtraction left in the output's
    // alpha is not part of the picture.
    PixelImage img = to_image(picture_surface());
    for (auto& p : img.pixels) p.a = 255;
    return img;
}

SdlCanvas::Xform SdlCanvas::xform() const {
    if (target_kind_ != TargetKind::Output) return {};
    return {fit_.scale, fit_.off_x - view_x_ * fit_.scale, fit_.off_y - view_y_ * fit_.scale};
}

// --- draw state ---

void SdlCanvas::set_alpha(double a) { alpha_ = std::clamp(a, 0.0, 1.0); }

std::uint8_t SdlCanvas::alpha8(double a) const {
    return static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0, 1.0) * 255.0));
}

void SdlCanvas::Bounds::add(double x, double y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
}

// --- blending ---

template <class Emit>
void SdlCanvas::blended(const Bounds& b, Emit&& emit) {
    if (target_kind_ == TargetKind::Discard) return;
    const Xform xf = xform();
    switch (blend_) {
        case Blend::Normal: emit(xf, SDL_BLENDMODE_BLEND); return;
        case Blend::Add: emit(xf, SDL_BLENDMODE_ADD); return;
        case Blend::Subtract: break;
    }
    if (subtract_uses_custom_blend())
        emit(xf, subtract_mode_);
    else
        subtract_via_cpu(b, xf, emit);
}

// --- textured quads ---

SdlCanvas::Bounds SdlCanvas::quad_bounds(const Quad& q, const Xform& xf) {
    Bounds b;
    const double s = xf.scale, ax = std::abs(q.xscale), ay = std::abs(q.yscale);
    const double cx = (q.xscale >= 0 ? q.ox : q.w - q.ox) * ax * s;
    const double cy = (q.yscale >= 0 ? q.oy : q.h - q.oy) * ay * s;
    const double px = xf.x(q.x), py = xf.y(q.y);
    const double w = q.w * ax * s, h = q.h * ay * s;
    // The renderer turns clockwise on screen by the negated angle.
    const double t = -q.angle * std::numbers::pi / 180.0, c = std::cos(t), sn = std::sin(t);
    for (const auto& [dx, dy] : {std::pair{-cx, -cy}, {w - cx, -cy}, {-cx, h - cy}, {w - cx, h - cy}})
        b.add(px + dx * c - dy * sn, py + dx * sn + dy * c);
    return b;
}

// Draws an unturned quad. Where its image is fully opaque and it is drawn at
// full opacity, blending gives exactly the image: those rows are copied instead.
void SdlCanvas::copy_or_blend(const Quad& q, const SDL_FRect& dst, SDL_BlendMode mode, const RowBands* bands) {
    if (mode != SDL_BLENDMODE_BLEND || q.alpha != 255 || !bands) {
        SDL_RenderCopyF(renderer_, q.tex, &q.src, &dst);
        return;
    }
    // Drawn 1:1 each pixel is blended on its own, so the opaque core can be
    // copied apart from the rest; resampled, a part is filtered within its own
    // edges, and only whole rows are parted (as they always were).
    const bool one_to_one = software_ && dst.w == static_cast<float>(q.src.w) && dst.h == static_cast<float>(q.src.h);
    BandPieces pieces = one_to_one ? core_pieces(q, dst, *bands) : BandPieces{};
    if (pieces.n == 0) pieces = band_pieces(q, dst, *bands);
    for (const BandPiece& piece : pieces) {
        if (!piece.opaque) {
            SDL_RenderCopyF(renderer_, q.tex, &piece.src, &piece.to);
            continue;
        }
        SDL_SetTextureBlendMode(q.tex, SDL_BLENDMODE_NONE);
        SDL_RenderCopyF(renderer_, q.tex, &piece.src, &piece.to);
        SDL_SetTextureBlendMode(q.tex, mode);
    }
}

SdlCanvas::BandPieces SdlCanvas::core_pieces(const Quad& q, const SDL_FRect& dst, const RowBands& bands) {
    const SDL_Rect& src = q.src;
    const int top = std::max(bands.visible_from, src.y), bottom = src.y + src.h;
    SDL_Rect core{};
    if (!SDL_IntersectRect(&bands.core, &src, &core) || core.y < top) return {};
    // Whole pixels: source (x, y) lands at (dst.x + x - src.x, dst.y + y - src.y).
    auto piece = [&](int x, int y, int w, int h, bool opaque) {
        return BandPiece{{x, y, w, h},
                         {dst.x + static_cast<float>(x - src.x), dst.y + static_cast<float>(y - src.y),
                          static_cast<float>(w), static_cast<float>(h)},
                         opaque};
    };
    BandPieces pieces;
    if (core.y > top) pieces.push_back(piece(src.x, top, src.w, core.y - top, false));
    if (core.x > src.x) pieces.push_back(piece(src.x, core.y, core.x - src.x, core.h, false));
    pieces.push_back(piece(core.x, core.y, core.w, core.h, true));
    const int right = core.x + core.w;
    if (src.x + src.w > right) pieces.push_back(piece(right, core.y, src.x + src.w - right, core.h, false));
    // Below the core, the rows that are opaque right across are copied still.
    const int below = core.y + core.h;
    const int opaque = std::clamp(bands.opaque_from, below, bottom);
    if (opaque > below) pieces.push_back(piece(src.x, below, src.w, opaque - below, false));
    if (bottom > opaque) pieces.push_back(piece(src.x, opaque, src.w, bottom - opaque, true));
    return pieces;
}

SdlCanvas::BandPieces SdlCanvas::band_pieces(const Quad& q, const SDL_FRect& dst, RowBands bands) const {
    const int src_bottom = q.src.y + q.src.h;
    const float row_h = dst.h / static_cast<float>(q.src.h);
    // Where source row r lands; whole rows in software, so the bands meet exactly.
    auto y_of = [&](int r) {
        const float y = dst.y + static_cast<float>(r - q.src.y) * row_h;
        return software_ ? static_cast<float>(pixel_edge(y)) : y;
    };
    const int visible = std::clamp(bands.visible_from, q.src.y, src_bottom);
    const int opaque = std::clamp(bands.opaque_from, visible, src_bottom);
    BandPieces pieces;
    if (opaque > visible) {
        pieces.push_back({{q.src.x, visible, q.src.w, opaque - visible},
                          {dst.x, y_of(visible), dst.w, y_of(opaque) - y_of(visible)},
                          false});
    }
    if (src_bottom > opaque) {
        pieces.push_back({{q.src.x, opaque, q.src.w, src_bottom - opaque},
                          {dst.x, y_of(opaque), dst.w, dst.y + dst.h - y_of(opaque)},
                          true});
    }
    return pieces;
}

void SdlCanvas::emit_quad(const Quad& q, const Xform& xf, SDL_BlendMode mode) {
    if (q.xscale == 0 || q.yscale == 0 || q.w <= 0 || q.h <= 0) return;
    const double s = xf.scale, ax = std::abs(q.xscale), ay = std::abs(q.yscale);
    const double cx = (q.xscale >= 0 ? q.ox : q.w - q.ox) * ax * s;
    const double cy = (q.yscale >= 0 ? q.oy : q.h - q.oy) * ay * s;
    const double px = xf.x(q.x), py = xf.y(q.y);
    double left = px - cx, top = py - cy, w = q.w * ax * s, h = q.h * ay * s;
    const double angle = std::fmod(q.angle, 360.0);
    const int flip = (q.xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (q.yscale < 0 ? SDL_FLIP_VERTICAL : 0);
    if (angle == 0 && software_) {
        // The software renderer cuts positions to whole pixels on its own; rounding
        // both edges here keeps tiles and neighbouring parts free of seams.
        // pixel_edge rounds halves up on both edges, so that a part a whole
        // number of pixels wide keeps its width wherever it lands and is
        // copied, not resampled.
        const double r = pixel_edge(left + w), b = pixel_edge(top + h);
        left = pixel_edge(left);
        top = pixel_edge(top);
        w = r - left;
        h = b - top;
        if (w <= 0 || h <= 0) return;
        // Text rasterised in steps of two points lands within a few per cent of
        // its raster: drawn at the raster's own size it is copied, not resampled.
        const double tolerance = 0.05 * std::max(q.src.w, q.src.h) + 2;
        if (q.snap_to_source && std::abs(w - q.src.w) <= tolerance && std::abs(h - q.src.h) <= tolerance) {
            if (q.xscale >= 0) left += std::round((w - q.src.w) / 2);
            top += std::round((h - q.src.h) / 2);
            w = q.src.w;
            h = q.src.h;
        }
    }
    SDL_SetTextureColorMod(q.tex, q.tint.r, q.tint.g, q.tint.b);
    SDL_SetTextureAlphaMod(q.tex, q.alpha);
    SDL_SetTextureBlendMode(q.tex, mode);
    const SDL_FRect dst{static_cast<float>(left), static_cast<float>(top), static_cast<float>(w),
                        static_cast<float>(h)};
    if (angle == 0 && flip == 0) {
        // Only images' textures, which live until their image is released:
        // text textures come and go with the text cache.
        const auto bands = row_bands_.find(q.tex);
        const bool image = bands != row_bands_.end();
        const bool scaled = w != q.src.w || h != q.src.h;
        if (software_ && scaled && image && draw_scaled_from_cache(q, dst, mode, bands->second)) return;
        copy_or_blend(q, dst, mode, image ? &bands->second : nullptr);
        return;
    }
    const SDL_FPoint centre{static_cast<float>(px - left), static_cast<float>(py - top)};
    if (software_ && row_bands_.count(q.tex) && draw_turned_from_cache(q, dst, centre, angle, flip, mode)) return;
    SDL_RenderCopyExF(renderer_, q.tex, &q.src, &dst, -angle, &centre, static_cast<SDL_RendererFlip>(flip));
}

// The see-through and opaque rows of the part `src` of an image resampled to
// w by h, a row narrower on each side where the filter mixes the rows of two
// bands; its opaque core two pixels narrower on each side, where the filter
// (and the rows resampled band by band) reach across the core's edge.
SdlCanvas::RowBands SdlCanvas::scaled_bands(RowBands image, const SDL_Rect& src, int w, int h) {
    const int from = src.y, rows = src.h;
    const double k = static_cast<double>(h) / rows;
    const int visible = std::clamp(image.visible_from, from, from + rows) - from;
    const int opaque = std::clamp(image.opaque_from, from, from + rows) - from;
    RowBands b;
    b.visible_from = std::max(0, static_cast<int>(std::floor(visible * k)) - 1);
    b.opaque_from = opaque == 0 ? 0 : std::min(h, static_cast<int>(std::ceil(opaque * k)) + 1);
    b.opaque_from = std::max(b.opaque_from, b.visible_from);
    SDL_Rect core{};
    if (SDL_IntersectRect(&image.core, &src, &core)) {
        constexpr int kMargin = 2;
        const double kx = static_cast<double>(w) / src.w;
        const int x0 = static_cast<int>(std::ceil((core.x - src.x + kMargin) * kx)) + kMargin;
        const int x1 = static_cast<int>(std::floor((core.x + core.w - src.x - kMargin) * kx)) - kMargin;
        const int y0 = static_cast<int>(std::ceil((core.y - src.y + kMargin) * k)) + kMargin;
        const int y1 = static_cast<int>(std::floor((core.y + core.h - src.y - kMargin) * k)) - kMargin;
        if (x1 > x0 && y1 > y0) b.core = {x0, y0, x1 - x0, y1 - y0};
    }
    return b;
}

template <class Copy>
SdlTexturePtr SdlCanvas::copy_into_new_texture(SDL_Texture* from, int w, int h, Copy&& copy) {
    SdlTexturePtr tex(SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_TARGET, w, h));
    if (!tex) return nullptr;
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    set_sdl_target(tex.get());
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetTextureColorMod(from, 255, 255, 255);
    SDL_SetTextureAlphaMod(from, 255);
    SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
    copy();
    SDL_SetTextureBlendMode(from, SDL_BLENDMODE_BLEND);
    set_sdl_target(target);
    apply_clip();
    SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
    return tex;
}

template <class Make>
SdlCanvas::Turned* SdlCanvas::kept_copy(const TurnedKey& key, int w, int h, Make&& make) {
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    if (bytes > kTurnedLargest) return nullptr;
    auto it = std::find_if(turned_.begin(), turned_.end(), [&](const Turned& t) { return t.key == key; });
    if (it != turned_.end()) {
        // Most recently used last.
        std::rotate(it, std::next(it), turned_.end());
        return &turned_.back();
    }
    // A copy is kept from its second sighting: a drop spinning along its path
    // never comes back to the same turn at the same place, nor a growing
    // trophy to the same size.
    const auto seen = std::find(turned_seen_.begin(), turned_seen_.end(), key);
    if (seen == turned_seen_.end()) {
        if (turned_seen_.size() >= kTurnedSeen) turned_seen_.erase(turned_seen_.begin());
        turned_seen_.push_back(key);
        return nullptr;
    }
    turned_seen_.erase(seen);
    SdlTexturePtr tex = copy_into_new_texture(const_cast<SDL_Texture*>(key.tex), w, h, make);
    if (!tex) return nullptr;
    turned_bytes_ += bytes;
    while (turned_bytes_ > kTurnedBytes && !turned_.empty()) {
        turned_bytes_ -= turned_.front().bytes;
        turned_.erase(turned_.begin());
    }
    turned_.push_back({key, std::move(tex), bytes, std::nullopt});
    return &turned_.back();
}

// The software renderer turns a sprite by resampling it into a new surface on
// every draw. A turned sprite is drawn again and again at the same few
// angles (a rocking fish, a leaning kiwi), so the turned pixels are kept: the
// same turn, made once onto a transparent texture at the same fraction of a
// pixel, then copied with the draw's own colour, opacity and blend.
bool SdlCanvas::draw_turned_from_cache(const Quad& q, const SDL_FRect& dst, SDL_FPoint centre, double angle,
                                       int flip, SDL_BlendMode mode) {
    // The turned rectangle's corners, with two pixels to spare for the filter.
    const double cx = dst.x + centre.x, cy = dst.y + centre.y;
    const double rad = -angle * std::numbers::pi / 180.0, c = std::cos(rad), sn = std::sin(rad);
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const auto& [ux, uy] : {std::pair{0.0, 0.0}, std::pair{1.0, 0.0}, std::pair{0.0, 1.0}, std::pair{1.0, 1.0}}) {
        const double dx = dst.x + ux * dst.w - cx, dy = dst.y + uy * dst.h - cy;
        const double tx = cx + dx * c - dy * sn, ty = cy + dx * sn + dy * c;
        x0 = std::min(x0, tx);
        y0 = std::min(y0, ty);
        x1 = std::max(x1, tx);
        y1 = std::max(y1, ty);
    }
    const int box_x = static_cast<int>(std::floor(x0)) - 2, box_y = static_cast<int>(std::floor(y0)) - 2;
    const int box_w = static_cast<int>(std::ceil(x1)) + 2 - box_x, box_h = static_cast<int>(std::ceil(y1)) + 2 - box_y;
    if (box_w <= 0 || box_h <= 0) return false;

    TurnedKey key{q.tex, q.src.x, q.src.y, q.src.w, q.src.h, box_w, box_h, dst.w, dst.h,
                  dst.x - static_cast<float>(box_x), dst.y - static_cast<float>(box_y), centre.x, centre.y, angle,
                  flip, false};
    const Turned* kept = kept_copy(key, box_w, box_h, [&] {
        const SDL_FRect at{key.off_x, key.off_y, dst.w, dst.h};
        SDL_RenderCopyExF(renderer_, q.tex, &q.src, &at, -angle, &centre, static_cast<SDL_RendererFlip>(flip));
    });
    if (!kept) return false;
    SDL_Texture* tex = kept->tex.get();
    SDL_SetTextureColorMod(tex, q.tint.r, q.tint.g, q.tint.b);
    SDL_SetTextureAlphaMod(tex, q.alpha);
    SDL_SetTextureBlendMode(tex, mode);
    const SDL_Rect to{box_x, box_y, box_w, box_h};
    SDL_RenderCopy(renderer_, tex, nullptr, &to);
    return true;
}

// The software renderer scales a sprite by copying its part out, resampling
// that into a new surface and blending the result, on every draw. A sprite
// drawn at the same size frame after frame (a panel squashed to 0.95, an icon
// at 0.6, a pressed button) is resampled once, onto a transparent texture of
// its size in pixels, and that is drawn 1:1 with the draw's own colour,
// opacity and blend: the same scaler on the same pixels, so the same picture.
bool SdlCanvas::draw_scaled_from_cache(const Quad& q, const SDL_FRect& dst, SDL_BlendMode mode, RowBands bands) {
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    if (w <= 0 || h <= 0) return false;
    // Drawn plainly at full opacity, an image's empty, translucent and opaque
    // rows are resampled band by band (copy_or_blend); otherwise whole. The
    // copy is made the same way, so that it holds the same pixels.
    const bool banded = mode == SDL_BLENDMODE_BLEND && q.alpha == 255;
    const TurnedKey key{q.tex, q.src.x, q.src.y, q.src.w, q.src.h, w, h, dst.w, dst.h, 0, 0, 0, 0, 0, 0, banded};
    Turned* kept = kept_copy(key, w, h, [&] {
        const SDL_FRect at{0, 0, dst.w, dst.h};
        if (!banded) {
            SDL_RenderCopyF(renderer_, q.tex, &q.src, &at);
            return;
        }
        for (const BandPiece& piece : band_pieces(q, at, bands))
            if (piece.to.h > 0) SDL_RenderCopyF(renderer_, q.tex, &piece.src, &piece.to);
    });
    if (!kept) return false;
    // Its see-through and opaque rows follow its image's.
    if (!kept->bands) kept->bands = scaled_bands(bands, q.src, w, h);
    Quad k = q;
    k.tex = kept->tex.get();
    k.src = {0, 0, w, h};
    SDL_SetTextureColorMod(k.tex, q.tint.r, q.tint.g, q.tint.b);
    SDL_SetTextureAlphaMod(k.tex, q.alpha);
    SDL_SetTextureBlendMode(k.tex, mode);
    copy_or_blend(k, dst, mode, &*kept->bands);
    return true;
}

void SdlCanvas::draw_quads(std::span<const Quad> quads) {
    if (quads.empty() || target_kind_ == TargetKind::Discard) return;
    const Xform xf = xform();
    Bounds all;
    for (const Quad& q : quads) {
        const Bounds b = quad_bounds(q, xf);
        all.add(b.x0, b.y0);
        all.add(b.x1, b.y1);
    }
    blended(all, [&](const Xform& x, SDL_BlendMode mode) {
        for (const Quad& q : quads) emit_quad(q, x, mode);
    });
}

// --- sprites ---

namespace {
int wrap_frame(int frame, int frames) {
    const int n = std::max(1, frames);
    return ((frame % n) + n) % n;
}
}  // namespace

void SdlCanvas::draw_sprite(const SpriteInfo& s, int frame, double x, double y) {
    draw_sprite_ext(s, frame, x, y, 1, 1, 0, kWhite, alpha_);
}

void SdlCanvas::draw_sprite_ext(const SpriteInfo& s, int frame, double x, double y, double xscale,
                                double yscale, double angle, Rgb tint, double alpha) {
    const ImageTexture& img = image(s);
    const std::uint8_t a = alpha8(alpha);
    if (a == 0) return;
    Quad q;
    int left = 0;
    q.tex = frame_texture(img, wrap_frame(frame, s.frames), left);
    q.src = {left, 0, img.frame_w, img.frame_h};
    q.w = img.frame_w;
    q.h = img.frame_h;
    q.ox = s.origin_x;
    q.oy = s.origin_y;
    q.x = x;
    q.y = y;
    q.xscale = xscale;
    q.yscale = yscale;
    q.angle = angle;
    q.tint = tint;
    q.alpha = a;
    draw_quads(q);
}

std::optional<SdlCanvas::Quad> SdlCanvas::part_quad(const SpriteInfo& s, int frame, double left,
                                                    double top, double w, double h, double x,
                                                    double y, double xscale, double yscale,
                                                    Rgb tint, std::uint8_t alpha) {
    const ImageTexture& img = image(s);
    if (alpha == 0 || !(w > 0) || !(h > 0)) return std::nullopt;
    // Only what lies inside the frame exists; the rest of the part stays empty
    // while what exists keeps its place relative to (x, y). A part that starts or
    // ends inside a pixel takes that whole pixel, so that a scrolling layer never
    // leaves a gap at the edge it is drawn from.
    const int l = std::clamp(static_cast<int>(std::floor(left)), 0, img.frame_w);
    const int t = std::clamp(static_cast<int>(std::floor(top)), 0, img.frame_h);
    const int r = std::clamp(static_cast<int>(std::ceil(left + w)), 0, img.frame_w);
    const int b = std::clamp(static_cast<int>(std::ceil(top + h)), 0, img.frame_h);
    if (r <= l || b <= t) return std::nullopt;
    Quad q;
    int frame_left = 0;
    q.tex = frame_texture(img, wrap_frame(frame, s.frames), frame_left);
    q.src = {frame_left + l, t, r - l, b - t};
    q.w = r - l;
    q.h = b - t;
    q.ox = left - l;
    q.oy = top - t;
    q.x = x;
    q.y = y;
    q.xscale = xscale;
    q.yscale = yscale;
    q.tint = tint;
    q.alpha = alpha;
    return q;
}

void SdlCanvas::draw_sprite_part(const SpriteInfo& s, int frame, double left, double top, double w,
                                 double h, double x, double y) {
    draw_sprite_part_ext(s, frame, left, top, w, h, x, y, 1, 1, kWhite, alpha_);
}

void SdlCanvas::draw_sprite_part_ext(const SpriteInfo& s, int frame, double left, double top,
                                     double w, double h, double x, double y, double xscale,
                                     double yscale, Rgb tint, double alpha) {
    if (auto q = part_quad(s, frame, left, top, w, h, x, y, xscale, yscale, tint, alpha8(alpha)))
        draw_quads(*q);
}

void SdlCanvas::draw_sprite_part_turned(const SpriteInfo& s, int frame, double left, double top,
                                        double w, double h, double x, double y, double xscale,
                                        double yscale, double angle, Rgb tint, double alpha) {
    // The quad turns about its anchor, which a part has at its top-left corner.
    if (auto q = part_quad(s, frame, left, top, w, h, x, y, xscale, yscale, tint, alpha8(alpha))) {
        q->angle = angle;
        draw_quads(*q);
    }
}

void SdlCanvas::draw_sprite_stretched(const SpriteInfo& s, int frame, double x, double y, double w,
                                      double h) {
    const ImageTexture& img = image(s);
    if (img.frame_w <= 0 || img.frame_h <= 0) return;
    if (software_ && blend_ != Blend::Subtract) {
        const Xform xf = xform();
        const long pw = std::lround(xf.x(x + w)) - std::lround(xf.x(x));
        const long ph = std::lround(xf.y(y + h)) - std::lround(xf.y(y));
        const bool resized = pw != img.frame_w || ph != img.frame_h;
        if (resized && pw > 0 && ph > 0 && pw <= 4 * output_.w && ph <= 4 * output_.h) {
            if (SDL_Texture* tex = stretched_texture(s, frame, static_cast<int>(pw), static_cast<int>(ph))) {
                Quad q;
                q.tex = tex;
                q.src = {0, 0, static_cast<int>(pw), static_cast<int>(ph)};
                q.w = static_cast<double>(pw) / xf.scale;
                q.h = static_cast<double>(ph) / xf.scale;
                q.x = x;
                q.y = y;
                q.alpha = alpha8(alpha_);
                if (q.alpha != 0) draw_quads(q);
                return;
            }
        }
    }
    if (auto q = part_quad(s, frame, 0, 0, img.frame_w, img.frame_h, x, y, w / img.frame_w,
                           h / img.frame_h, kWhite, alpha8(alpha_)))
        draw_quads(*q);
}

SDL_Texture* SdlCanvas::stretched_texture(const SpriteInfo& s, int frame, int w, int h) {
    const int f = wrap_frame(frame, s.frames);
    for (const Stretched& k : stretched_)
        if (k.frame == f && k.w == w && k.h == h && k.name == s.name) return k.tex.get();
    const ImageTexture& img = image(s);
    int left = 0;
    SDL_Texture* from = frame_texture(img, f, left);
    // Resampled by the same scaler that draws it stretched, once.
    const SDL_Rect src{left, 0, img.frame_w, img.frame_h};
    SdlTexturePtr tex = copy_into_new_texture(from, w, h, [&] { SDL_RenderCopy(renderer_, from, &src, nullptr); });
    if (!tex) return nullptr;
    SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeLinear);
    if (const auto it = row_bands_.find(from); it != row_bands_.end() && img.frame_h > 0)
        row_bands_[tex.get()] = scaled_bands(it->second, src, w, h);
    if (stretched_.size() >= kStretchedKept) {
        row_bands_.erase(stretched_.front().tex.get());
        stretched_.erase(stretched_.begin());
    }
    stretched_.push_back({s.name, f, w, h, std::move(tex)});
    return stretched_.back().tex.get();
}

void SdlCanvas::draw_sprite_tiled(const SpriteInfo& s, int frame, double x, double y, double w,
                                  double h) {
    const ImageTexture& img = image(s);
    const std::uint8_t a = alpha8(alpha_);
    if (a == 0 || !(w > 0) || !(h > 0) || img.frame_w <= 0 || img.frame_h <= 0) return;
    tiles_.clear();
    for (double ty = 0; ty < h; ty += img.frame_h) {
        for (double tx = 0; tx < w; tx += img.frame_w) {
            const double pw = std::min<double>(img.frame_w, w - tx);
            const double ph = std::min<double>(img.frame_h, h - ty);
            if (auto q = part_quad(s, frame, 0, 0, pw, ph, x + tx, y + ty, 1, 1, kWhite, a))
                tiles_.push_back(*q);
        }
    }
    draw_quads(tiles_);
}

// --- shapes ---

void SdlCanvas::fill_rect(double x1, double y1, double x2, double y2) {
    const std::uint8_t a = alpha8(alpha_);
    if (a == 0) return;
    // Both corners are inside the rectangle.
    const double l = std::min(x1, x2), t = std::min(y1, y2);
    const double r = std::max(x1, x2) + 1, b = std::max(y1, y2) + 1;
    const Xform xf = xform();
    Bounds bounds;
    bounds.add(xf.x(l), xf.y(t));
    bounds.add(xf.x(r), xf.y(b));
    if (blend_ == Blend::Normal && fill_output_on_cpu(xf.x(l), xf.y(t), xf.x(r), xf.y(b), a)) return;
    blended(bounds, [&](const Xform& x, SDL_BlendMode mode) {
        const SDL_FRect rect{static_cast<float>(x.x(l)), static_cast<float>(x.y(t)),
                             static_cast<float>((r - l) * x.scale), static_cast<float>((b - t) * x.scale)};
        SDL_SetRenderDrawBlendMode(renderer_, mode);
        SDL_SetRenderDrawColor(renderer_, color_.r, color_.g, color_.b, a);
        SDL_RenderFillRectF(renderer_, &rect);
    });
}

// The software renderer blends a filled rectangle one pixel at a time through a
// generic path; the game's full-screen dims and flashes cost tens of millions of
// instructions a frame that way. On the software renderer the output is a plain
// surface (our own headless, the window's in a window), so the same blend
// (src·a + dst·(1−a), alpha a + dstA·(1−a)) runs here directly, within one
// step of a colour level of the renderer's own.
SDL_Surface* SdlCanvas::cpu_output() const {
    if (!software_ || target_kind_ != TargetKind::Output) return nullptr;
    // The surface the window's software renderer draws into (the one it gets
    // the same way), made anew by SDL when the window changes size.
    SDL_Surface* out = window_ ? SDL_GetWindowSurface(window_) : output_surface_;
    if (!out || out->w < output_.w || out->h < output_.h) return nullptr;
    // The blend packs ARGB; a window's XRGB keeps its channels in the same places.
    const Uint32 f = out->format->format;
    return f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888 ? out : nullptr;
}

bool SdlCanvas::fill_output_on_cpu(double l, double t, double r, double b, std::uint8_t a) {
    SDL_Surface* const out = cpu_output();
    if (!out) return false;
    const SDL_Rect& clip = scene_clip_;
    const int x0 = std::max({static_cast<int>(std::lround(l)), clip.x, 0});
    const int y0 = std::max({static_cast<int>(std::lround(t)), clip.y, 0});
    const int x1 = std::min({static_cast<int>(std::lround(r)), clip.x + clip.w, out->w});
    const int y1 = std::min({static_cast<int>(std::lround(b)), clip.y + clip.h, out->h});
    if (x1 <= x0 || y1 <= y0) return true;
    SDL_RenderFlush(renderer_);  // what was drawn before lies under the rectangle
    if (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0) return false;
    static_assert(kPixelFormat == SDL_PIXELFORMAT_ARGB8888, "the blend below packs ARGB");
    // Two channels at a time, weights out of 256: red with blue, alpha with green.
    const std::uint32_t w = a + (a >> 7u), inv = 256u - w;
    const std::uint32_t src_rb = (std::uint32_t{color_.r} << 16) | color_.b;
    const std::uint32_t src_ag = (255u << 16) | color_.g;  // the rectangle itself is opaque
    const std::uint32_t rb_term = src_rb * w, ag_term = src_ag * w;
    auto* base = static_cast<std::uint8_t*>(out->pixels);
#if defined(__SSE2__)
    // The colour in memory order (blue, green, red, alpha), twice over in
    // sixteen-bit lanes, times its weight.
    const __m128i src_term = _mm_mullo_epi16(
        _mm_setr_epi16(color_.b, color_.g, color_.r, 255, color_.b, color_.g, color_.r, 255),
        _mm_set1_epi16(static_cast<short>(w)));
    const __m128i inv16 = _mm_set1_epi16(static_cast<short>(inv));
    const __m128i zero = _mm_setzero_si128();
    // Each channel of four pixels: (src * w + dst * inv) >> 8, as the packed
    // pairs below compute it; below 256, so packing back loses nothing.
    const auto mix4 = [&](std::uint32_t* at) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i lo = _mm_srli_epi16(_mm_add_epi16(src_term, _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), inv16)), 8);
        const __m128i hi = _mm_srli_epi16(_mm_add_epi16(src_term, _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), inv16)), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_packus_epi16(lo, hi));
    };
#endif
    // Opaque, the blend is the colour itself (w 256, inv 0): the rows are filled.
    const std::uint32_t opaque = 0xFF000000u | (std::uint32_t{color_.r} << 16) | (std::uint32_t{color_.g} << 8) | color_.b;
    for (int y = y0; y < y1; ++y) {
        auto* p = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * out->pitch) + x0;
        if (a == 255) {
            std::fill(p, p + (x1 - x0), opaque);
            continue;
        }
        int x = x0;
#if defined(__SSE2__)
        for (; x + 8 <= x1; x += 8, p += 8) {
            mix4(p);
            mix4(p + 4);
        }
        for (; x + 4 <= x1; x += 4, p += 4) mix4(p);
#endif
        for (; x < x1; ++x, ++p) {
            const std::uint32_t d = *p;
            const std::uint32_t rb = ((rb_term + (d & 0x00FF00FFu) * inv) >> 8) & 0x00FF00FFu;
            const std::uint32_t ag = (ag_term + ((d >> 8) & 0x00FF00FFu) * inv) & 0xFF00FF00u;
            *p = rb | ag;
        }
    }
    if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
    ++cpu_fills_;
    return true;
}

void SdlCanvas::fill_triangle(double x1, double y1, double x2, double y2, double x3, double y3) {
    draw_vertices({{x1, y1}, {x2, y2}, {x3, y3}}, {0, 1, 2});
}

void SdlCanvas::fill_disc(double x, double y, double r, int segments) {
    if (!(r > 0)) return;
    const auto outline = disc_outline(x, y, r, segments);
    const int n = static_cast<int>(outline.size());
    std::vector<std::pair<double, double>> pts;
    std::vector<int> indices;
    pts.reserve(outline.size() + 1);
    indices.reserve(outline.size() * 3);
    pts.emplace_back(x, y);
    for (int i = 0; i < n; ++i) {
        pts.push_back(outline[static_cast<std::size_t>(i)]);
        indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % n});
    }
    draw_vertices(pts, indices);
}

void SdlCanvas::draw_vertices(const std::vector<std::pair<double, double>>& pts,
                              const std::vector<int>& indices) {
    const std::uint8_t a = alpha8(alpha_);
    if (a == 0) return;
    const Xform xf = xform();
    Bounds bounds;
    for (const auto& [px, py] : pts) bounds.add(xf.x(px), xf.y(py));
    const SDL_Color colour{color_.r, color_.g, color_.b, a};
    blended(bounds, [&](const Xform& x, SDL_BlendMode mode) {
        std::vector<SDL_Vertex> v;
        v.reserve(pts.size());
        for (const auto& [px, py] : pts)
            v.push_back({{static_cast<float>(x.x(px)), static_cast<float>(x.y(py))}, colour, {0, 0}});
        SDL_SetRenderDrawBlendMode(renderer_, mode);
        SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), indices.data(),
                           static_cast<int>(indices.size()));
    });
}

}  // namespace engine
