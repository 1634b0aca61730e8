// Off-screen surfaces: render-target textures under ids that are never reused, so
// that an owner holding the id of a lost surface finds it gone rather than finding
// somebody else's.
#include "engine/sdl/sdl_canvas.h"

#include <algorithm>
#include <tuple>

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
    ++stats_.surface_creations;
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
    ++stats_.contexts_lost;
    stats_.surfaces_lost += surfaces_.size();
    stats_.textures_lost += stretched_.size() + turned_.size() + (scratch_ ? 1 : 0);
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
    device_loss_pending_ = false;
    ++stats_.devices_lost;
    std::vector<LostGlyphs> glyphs;
    std::uint64_t lost = texts_.lines.size() + (writeback_ ? 1 : 0);
    for (const auto& [path, img] : images_) lost += img.parts.size();
    for (const GlyphSet& set : texts_.glyphs.sets()) {
        lost += set.pages();
        glyphs.push_back(lost_glyphs(set));
    }
    stats_.textures_lost += lost;
    // Decodes under way hold pictures in memory, which the device never had:
    // they are left to finish, and their images take them on their next draw.
    drop_image_textures();
    drop_text_textures();
    writeback_.reset();
    writeback_w_ = writeback_h_ = 0;
    remake_glyph_sets(glyphs);
}

SdlCanvas::LostGlyphs SdlCanvas::lost_glyphs(const GlyphSet& set) {
    LostGlyphs lost{set.font_path(), set.points(), set.colour(), set.height(), set.line_skip(), {}, {}};
    lost.pages.resize(set.pages());
    // Packed row by row, each row left to right.
    std::vector<std::pair<const Glyph*, char32_t>> packed;
    for (const char32_t c : set.chars()) {
        const Glyph* g = set.find(c);
        if (g->page < 0) lost.blank += c;
        else packed.emplace_back(g, c);
    }
    std::sort(packed.begin(), packed.end(), [](const auto& a, const auto& b) {
        return std::tie(a.first->page, a.first->src.y, a.first->src.x) <
               std::tie(b.first->page, b.first->src.y, b.first->src.x);
    });
    for (const auto& [g, c] : packed) lost.pages[static_cast<std::size_t>(g->page)] += c;
    return lost;
}

// The sets in their order, the most recently used first, each with every
// character it had: the texts drawn from them look as they did (drawn whole
// instead, a line's raster differs where two glyphs' soft edges overlap) and
// a score that changes makes no texture a frame. The fonts stayed open.
void SdlCanvas::remake_glyph_sets(const std::vector<LostGlyphs>& lost) {
    for (auto it = lost.rbegin(); it != lost.rend(); ++it) {
        const auto by_path = fonts_.find(it->font_path);
        if (by_path == fonts_.end()) continue;
        const auto font = by_path->second.find(it->points);
        if (font == by_path->second.end()) continue;
        GlyphSet& set = texts_.glyphs.get(it->font_path, it->points, it->colour, it->height, it->line_skip);
        for (const std::u32string& page : it->pages)
            text_texture_creations_ += static_cast<std::uint64_t>(set.add(renderer_, font->second, page));
        set.add(renderer_, font->second, it->blank);
        ++stats_.glyph_sets_remade;
    }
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
