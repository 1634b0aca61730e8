#include "engine/sdl/sdl_canvas.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace engine {

namespace {

constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;

std::runtime_error sdl_failure(const std::string& what) {
    return std::runtime_error(what + ": " + SDL_GetError());
}

int round_to_int(double v) { return static_cast<int>(std::lround(v)); }

PixelImage image_of(const SDL_Surface* s) {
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

}  // namespace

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
}

// Takes (50, 100, 150) at half opacity from (200, 200, 200) opaque and checks that
// (175, 150, 125) with alpha 127 is left.
bool SdlCanvas::probe_subtract_mode() {
    if (SDL_SetRenderDrawBlendMode(renderer_, subtract_mode_) != 0) return false;
    SdlTexturePtr probe(SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_TARGET, 1, 1));
    if (!probe || SDL_SetRenderTarget(renderer_, probe.get()) != 0) return false;
    SDL_SetRenderDrawColor(renderer_, 200, 200, 200, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, subtract_mode_);
    SDL_SetRenderDrawColor(renderer_, 50, 100, 150, 128);
    const SDL_Rect all{0, 0, 1, 1};
    SDL_RenderFillRect(renderer_, &all);
    Uint32 pixel = 0;
    const bool read = SDL_RenderReadPixels(renderer_, &all, kFormat, &pixel, 4) == 0;
    SDL_SetRenderTarget(renderer_, nullptr);
    if (!read) return false;
    const auto near = [&](int shift, int want) {
        return std::abs(static_cast<int>((pixel >> shift) & 0xFF) - want) <= 2;
    };
    return near(16, 175) && near(8, 150) && near(0, 125) && near(24, 127);
}

SdlCanvas::~SdlCanvas() {
    texts_.clear();
    images_.clear();
    surfaces_.clear();
    scratch_.reset();
    writeback_.reset();
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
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
    frame_open_ = true;
    has_picture_ = false;
}

void SdlCanvas::end_frame() {
    if (target_kind_ != TargetKind::Output) reset_target();
    if (window_) {
        if (capture_requested_) {
            capture_requested_ = false;
            if (captured_) SDL_FreeSurface(captured_);
            captured_ = SDL_CreateRGBSurfaceWithFormat(0, output_.w, output_.h, 32, kFormat);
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
    frame_open_ = false;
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

bool SdlCanvas::save_png(const std::string& file) {
    const SDL_Surface* src = picture_surface();
    if (!src) return false;
    // What a screen shows: the colours, without the output's alpha.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(src), SDL_PIXELFORMAT_RGB24, 0);
    if (!rgb) return false;
    const bool ok = IMG_SavePNG(rgb, file.c_str()) == 0;
    SDL_FreeSurface(rgb);
    return ok;
}

PixelImage SdlCanvas::picture() const {
    // A screen has no transparency: whatever a subtraction left in the output's
    // alpha is not part of the picture.
    PixelImage img = image_of(picture_surface());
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
    if (subtract_uses_custom_blend()) {
        emit(xf, subtract_mode_);
        return;
    }
    // The software path: draw the shape normally onto a transparent scratch
    // texture, which leaves exactly src.rgb * src.a and src.a in it, then take
    // that from the target's pixels on the CPU.
    if (b.x0 > b.x1 || b.y0 > b.y1) return;
    SDL_Rect limit = scene_clip_;
    if (target_kind_ == TargetKind::Surface) {
        const Surface& s = surfaces_.at(target_id_);
        limit = {0, 0, s.w, s.h};
    }
    const double lx = limit.x, ly = limit.y, lr = limit.x + limit.w, lb = limit.y + limit.h;
    const int x0 = static_cast<int>(std::max(lx, std::floor(b.x0) - 1));
    const int y0 = static_cast<int>(std::max(ly, std::floor(b.y0) - 1));
    const int x1 = static_cast<int>(std::min(lr, std::ceil(b.x1) + 1));
    const int y1 = static_cast<int>(std::min(lb, std::ceil(b.y1) + 1));
    if (x0 >= x1 || y0 >= y1) return;
    const SDL_Rect area{x0, y0, x1 - x0, y1 - y0};

    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_Texture* scratch = scratch_target(area.w, area.h);
    if (!scratch) return;
    set_sdl_target(scratch);
    SDL_RenderSetClipRect(renderer_, nullptr);
    const SDL_Rect local{0, 0, area.w, area.h};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderFillRect(renderer_, &local);
    Xform shifted = xf;
    shifted.off_x -= area.x;
    shifted.off_y -= area.y;
    emit(shifted, SDL_BLENDMODE_BLEND);
    std::vector<std::uint32_t> src(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h));
    const bool read = SDL_RenderReadPixels(renderer_, &local, kFormat, src.data(), area.w * 4) == 0;
    set_sdl_target(target);
    apply_clip();
    if (read) subtract_on_cpu(area, src);
}

void SdlCanvas::subtract_on_cpu(const SDL_Rect& area, const std::vector<std::uint32_t>& src) {
    std::vector<std::uint32_t> dst(src.size());
    if (SDL_RenderReadPixels(renderer_, &area, kFormat, dst.data(), area.w * 4) != 0) return;
    bool changed = false;
    for (std::size_t i = 0; i < dst.size(); ++i) {
        const std::uint32_t s = src[i];
        if (s == 0) continue;
        const std::uint32_t d = dst[i];
        std::uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const int dc = static_cast<int>((d >> shift) & 0xFF);
            const int sc = static_cast<int>((s >> shift) & 0xFF);
            out |= static_cast<std::uint32_t>(std::max(0, dc - sc)) << shift;
        }
        changed = changed || out != d;
        dst[i] = out;
    }
    if (!changed) return;
    SDL_Texture* wb = writeback_texture(area.w, area.h);
    if (!wb) return;
    const SDL_Rect local{0, 0, area.w, area.h};
    SDL_UpdateTexture(wb, &local, dst.data(), area.w * 4);
    SDL_RenderCopy(renderer_, wb, &local, &area);
}

SDL_Texture* SdlCanvas::scratch_target(int w, int h) {
    if (!scratch_ || scratch_w_ < w || scratch_h_ < h) {
        scratch_w_ = std::max(scratch_w_, w);
        scratch_h_ = std::max(scratch_h_, h);
        scratch_.reset(SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_TARGET, scratch_w_, scratch_h_));
        if (!scratch_) scratch_w_ = scratch_h_ = 0;
    }
    return scratch_.get();
}

SDL_Texture* SdlCanvas::writeback_texture(int w, int h) {
    if (!writeback_ || writeback_w_ < w || writeback_h_ < h) {
        writeback_w_ = std::max(writeback_w_, w);
        writeback_h_ = std::max(writeback_h_, h);
        writeback_.reset(
            SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_STREAMING, writeback_w_, writeback_h_));
        if (!writeback_) {
            writeback_w_ = writeback_h_ = 0;
            return nullptr;
        }
        SDL_SetTextureBlendMode(writeback_.get(), SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(writeback_.get(), SDL_ScaleModeNearest);
    }
    return writeback_.get();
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
        const double r = std::round(left + w), b = std::round(top + h);
        left = std::round(left);
        top = std::round(top);
        w = r - left;
        h = b - top;
        if (w <= 0 || h <= 0) return;
    }
    SDL_SetTextureColorMod(q.tex, q.tint.r, q.tint.g, q.tint.b);
    SDL_SetTextureAlphaMod(q.tex, q.alpha);
    SDL_SetTextureBlendMode(q.tex, mode);
    const SDL_FRect dst{static_cast<float>(left), static_cast<float>(top), static_cast<float>(w),
                        static_cast<float>(h)};
    if (angle == 0 && flip == 0) {
        SDL_RenderCopyF(renderer_, q.tex, &q.src, &dst);
    } else {
        const SDL_FPoint centre{static_cast<float>(px - left), static_cast<float>(py - top)};
        SDL_RenderCopyExF(renderer_, q.tex, &q.src, &dst, -angle, &centre,
                          static_cast<SDL_RendererFlip>(flip));
    }
}

void SdlCanvas::draw_quads(const std::vector<Quad>& quads) {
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
    draw_quads({q});
}

std::optional<SdlCanvas::Quad> SdlCanvas::part_quad(const SpriteInfo& s, int frame, double left,
                                                    double top, double w, double h, double x,
                                                    double y, double xscale, double yscale,
                                                    Rgb tint, std::uint8_t alpha) {
    const ImageTexture& img = image(s);
    if (alpha == 0 || !(w > 0) || !(h > 0)) return std::nullopt;
    // Only what lies inside the frame exists; the rest of the part stays empty
    // while what exists keeps its place relative to (x, y).
    const int l = std::clamp(round_to_int(left), 0, img.frame_w);
    const int t = std::clamp(round_to_int(top), 0, img.frame_h);
    const int r = std::clamp(round_to_int(left + w), 0, img.frame_w);
    const int b = std::clamp(round_to_int(top + h), 0, img.frame_h);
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
        draw_quads({*q});
}

void SdlCanvas::draw_sprite_stretched(const SpriteInfo& s, int frame, double x, double y, double w,
                                      double h) {
    const ImageTexture& img = image(s);
    if (img.frame_w <= 0 || img.frame_h <= 0) return;
    if (auto q = part_quad(s, frame, 0, 0, img.frame_w, img.frame_h, x, y, w / img.frame_w,
                           h / img.frame_h, kWhite, alpha8(alpha_)))
        draw_quads({*q});
}

void SdlCanvas::draw_sprite_tiled(const SpriteInfo& s, int frame, double x, double y, double w,
                                  double h) {
    const ImageTexture& img = image(s);
    const std::uint8_t a = alpha8(alpha_);
    if (a == 0 || !(w > 0) || !(h > 0) || img.frame_w <= 0 || img.frame_h <= 0) return;
    std::vector<Quad> tiles;
    for (double ty = 0; ty < h; ty += img.frame_h) {
        for (double tx = 0; tx < w; tx += img.frame_w) {
            const double pw = std::min<double>(img.frame_w, w - tx);
            const double ph = std::min<double>(img.frame_h, h - ty);
            if (auto q = part_quad(s, frame, 0, 0, pw, ph, x + tx, y + ty, 1, 1, kWhite, a))
                tiles.push_back(*q);
        }
    }
    draw_quads(tiles);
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
    blended(bounds, [&](const Xform& x, SDL_BlendMode mode) {
        const SDL_FRect rect{static_cast<float>(x.x(l)), static_cast<float>(x.y(t)),
                             static_cast<float>((r - l) * x.scale), static_cast<float>((b - t) * x.scale)};
        SDL_SetRenderDrawBlendMode(renderer_, mode);
        SDL_SetRenderDrawColor(renderer_, color_.r, color_.g, color_.b, a);
        SDL_RenderFillRectF(renderer_, &rect);
    });
}

void SdlCanvas::fill_triangle(double x1, double y1, double x2, double y2, double x3, double y3) {
    draw_vertices({{x1, y1}, {x2, y2}, {x3, y3}}, {0, 1, 2});
}

void SdlCanvas::fill_disc(double x, double y, double r, int segments) {
    if (!(r > 0)) return;
    const int n = std::max(3, segments);
    std::vector<std::pair<double, double>> pts;
    std::vector<int> indices;
    pts.reserve(static_cast<std::size_t>(n) + 1);
    indices.reserve(static_cast<std::size_t>(n) * 3);
    pts.emplace_back(x, y);
    for (int i = 0; i < n; ++i) {
        const double t = 2 * std::numbers::pi * i / n;
        pts.emplace_back(x + r * std::cos(t), y + r * std::sin(t));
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

// --- surfaces ---

SurfaceId SdlCanvas::create_surface(int w, int h) {
    if (w <= 0 || h <= 0) return 0;
    SdlTexturePtr tex(SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_TARGET, w, h));
    if (!tex) return 0;
    SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeLinear);
    // A new texture holds whatever the memory held: start it transparent.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    set_sdl_target(tex.get());
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    set_sdl_target(target);
    apply_clip();
    const SurfaceId id = next_surface_id_++;
    surfaces_.emplace(id, Surface{std::move(tex), w, h});
    return id;
}

bool SdlCanvas::surface_exists(SurfaceId id) const { return surfaces_.count(id) != 0; }

void SdlCanvas::free_surface(SurfaceId id) {
    if (target_kind_ == TargetKind::Surface && target_id_ == id) reset_target();
    surfaces_.erase(id);
}

void SdlCanvas::set_target(SurfaceId id) {
    const auto it = surfaces_.find(id);
    if (it == surfaces_.end()) {
        // A surface the context dropped: its owner remakes it next frame; until
        // then what is aimed at it goes nowhere rather than onto the picture.
        set_sdl_target(nullptr);
        target_kind_ = TargetKind::Discard;
        target_id_ = 0;
        return;
    }
    set_sdl_target(it->second.tex.get());
    target_kind_ = TargetKind::Surface;
    target_id_ = id;
    apply_clip();
}

void SdlCanvas::reset_target() {
    set_sdl_target(nullptr);
    target_kind_ = TargetKind::Output;
    target_id_ = 0;
    apply_clip();
}

void SdlCanvas::clear_target(Rgb c, double alpha) {
    const std::uint8_t a = alpha8(alpha);
    switch (target_kind_) {
        case TargetKind::Discard: return;
        case TargetKind::Surface:
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, a);
            SDL_RenderClear(renderer_);
            return;
        case TargetKind::Output:
            // Only the scene: the bars stay black.
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, a);
            SDL_RenderFillRect(renderer_, &scene_clip_);
            return;
    }
}

void SdlCanvas::draw_surface(SurfaceId id, double x, double y) {
    const auto it = surfaces_.find(id);
    if (it == surfaces_.end()) return;
    if (target_kind_ == TargetKind::Surface && target_id_ == id) return;  // not into itself
    const std::uint8_t a = alpha8(alpha_);
    if (a == 0) return;
    Quad q;
    q.tex = it->second.tex.get();
    q.src = {0, 0, it->second.w, it->second.h};
    q.w = it->second.w;
    q.h = it->second.h;
    q.x = x;
    q.y = y;
    q.alpha = a;
    draw_quads({q});
}

void SdlCanvas::lose_surfaces() {
    if (target_kind_ == TargetKind::Surface) {
        set_sdl_target(nullptr);
        target_kind_ = TargetKind::Discard;
        target_id_ = 0;
    }
    surfaces_.clear();
    scratch_.reset();
    scratch_w_ = scratch_h_ = 0;
}

void SdlCanvas::on_render_reset(bool device_lost) {
    lose_surfaces();
    if (!device_lost) return;
    drop_image_textures();
    drop_text_textures();
    writeback_.reset();
    writeback_w_ = writeback_h_ = 0;
}

PixelImage SdlCanvas::read_surface(SurfaceId id) {
    const auto it = surfaces_.find(id);
    if (it == surfaces_.end()) return {};
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, it->second.w, it->second.h, 32, kFormat);
    if (!copy) return {};
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    set_sdl_target(it->second.tex.get());
    const bool ok = SDL_RenderReadPixels(renderer_, nullptr, kFormat, copy->pixels, copy->pitch) == 0;
    set_sdl_target(target);
    apply_clip();
    PixelImage img = ok ? image_of(copy) : PixelImage{};
    SDL_FreeSurface(copy);
    return img;
}

}  // namespace engine
