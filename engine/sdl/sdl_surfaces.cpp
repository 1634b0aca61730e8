// Off-screen surfaces: render-target textures under ids that are never reused, so
// that an owner holding the id of a lost surface finds it gone rather than finding
// somebody else's.
#include "engine/sdl/sdl_canvas.h"

namespace engine {

namespace {
constexpr Uint32 kFormat = SdlCanvas::kPixelFormat;
}  // namespace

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
    for (const Stretched& k : stretched_) row_bands_.erase(k.tex.get());
    stretched_.clear();  // targets too: resampled again on their next draw
    drop_turned();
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
    PixelImage img = ok ? to_image(copy) : PixelImage{};
    SDL_FreeSurface(copy);
    return img;
}

}  // namespace engine
