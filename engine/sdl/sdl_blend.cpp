// Subtractive blending: the renderer's own blend mode where it has one, and an
// exact path through the CPU where it has none (SDL's software renderer).
#include <algorithm>
#include <cmath>

#include "engine/sdl/sdl_canvas.h"

namespace engine {

namespace {
constexpr Uint32 kFormat = SdlCanvas::kPixelFormat;
}  // namespace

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

void SdlCanvas::subtract_via_cpu(const Bounds& b, const Xform& xf, const Emitter& emit) {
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
    // Every channel of every pixel alike, a byte at a time, clamped at 0:
    // written so that the compiler makes it a few vector instructions per
    // sixteen bytes. Nothing is written back when nothing was taken away.
    const auto* s8 = reinterpret_cast<const std::uint8_t*>(src.data());
    auto* d8 = reinterpret_cast<std::uint8_t*>(dst.data());
    const std::size_t bytes = dst.size() * sizeof(std::uint32_t);
    std::uint8_t taken = 0;
    for (std::size_t i = 0; i < bytes; ++i) {
        const std::uint8_t t = std::min(d8[i], s8[i]);
        taken |= t;
        d8[i] = static_cast<std::uint8_t>(d8[i] - t);
    }
    if (taken == 0) return;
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

}  // namespace engine
