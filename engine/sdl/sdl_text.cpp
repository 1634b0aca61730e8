// Text: each line is rendered once in white and kept as a texture, so that any
// colour and opacity is a modulation of the same texture; the software
// renderer, whose tinted blending is slow, keeps a raster for each colour. Text drawn large (the
// floating words of a run reach 3.6 times their size, and the output may enlarge
// the scene again) is rasterised at 2 or 4 times the point size and scaled down
// by the graphics card, which keeps its edges sharp; below 1.25 times the font's
// own size is used. The software renderer scales and blends a pixel at a time
// through a slow path, so there text is rasterised at its drawn size instead
// (in steps of two points) and copied 1:1, which is both sharper and cheaper.
// Text whose glyphs a scene warmed is drawn from them instead (sdl_glyphs.cpp).
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "engine/gfx/asset_check.h"
#include "engine/sdl/quiet_libraries.h"
#include "engine/sdl/sdl_canvas.h"

namespace engine {

namespace {

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (const char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else if (c != '\r')
            lines.back() += c;
    }
    return lines;
}

int raster_factor(double enlargement) {
    if (enlargement <= 1.25) return 1;
    if (enlargement <= 2.5) return 2;
    return 4;
}

}  // namespace

int SdlCanvas::raster_points(double enlargement) const {
    const int base = std::max(1, font_.size);
    if (!software_) return base * raster_factor(enlargement);
    constexpr int kStep = 2;
    const long points = std::lround(base * enlargement / kStep) * kStep;
    return static_cast<int>(std::clamp(points, long{kStep}, long{base} * 4));
}

TTF_Font* SdlCanvas::font_at(int points) {
    if (font_.file.empty()) throw std::logic_error("text drawn before a font was set");
    const std::string& path = font_path();
    std::map<int, TTF_Font*>& sizes = fonts_[path];  // found without a copy of the path once it is in
    if (const auto it = sizes.find(points); it != sizes.end()) return it->second;
    // The manifest bounds its sizes; a FontInfo made in code is held to the same.
    if (font_.size < ManifestBounds::kMinFontSize || font_.size > ManifestBounds::kMaxFontSize) {
        throw AssetError("font " + path + ": size " + std::to_string(font_.size) + " is not from " +
                         std::to_string(ManifestBounds::kMinFontSize) + " to " +
                         std::to_string(ManifestBounds::kMaxFontSize));
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) throw AssetError("missing asset file " + path);
    QuietLibraries quiet;
    TTF_Font* font = TTF_OpenFont(path.c_str(), points);
    const std::string said = quiet.release();
    if (!font) {
        throw AssetError("broken asset file " + path + ": cannot be opened at " + std::to_string(points) +
                         " points: " + library_reason(TTF_GetError(), said));
    }
    sizes.emplace(points, font);
    return font;
}

namespace {

std::size_t text_bytes(int w, int h) { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4; }

}  // namespace

SdlCanvas::TextLine SdlCanvas::text_line(TTF_Font* font, int points, const std::string& line, Rgb colour) {
    if (line.empty()) return {nullptr, 0, TTF_FontHeight(font)};
    std::string key = asset_path(asset_dir_, font_.file);
    key += '\n';
    key += std::to_string(points);
    key += '\n';
    key += std::to_string((colour.r << 16) | (colour.g << 8) | colour.b);
    key += '\n';
    key += line;
    if (const auto it = texts_.lines.find(key); it != texts_.lines.end()) {
        texts_.lru.splice(texts_.lru.begin(), texts_.lru, it->second.lru);
        return {it->second.tex.get(), it->second.w, it->second.h};
    }
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{colour.r, colour.g, colour.b, 255});
    if (!rendered) return {nullptr, 0, TTF_FontHeight(font)};
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb) return {nullptr, 0, TTF_FontHeight(font)};
    SdlTexturePtr tex(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                        argb->w, argb->h));
    if (!tex) {
        SDL_FreeSurface(argb);
        return {nullptr, 0, TTF_FontHeight(font)};
    }
    SDL_UpdateTexture(tex.get(), nullptr, argb->pixels, argb->pitch);
    SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
    const int w = argb->w, h = argb->h;
    SDL_FreeSurface(argb);
    ++text_texture_creations_;
    texts_.lru.push_front(key);
    TextTexture& entry = texts_.lines[key];
    entry.tex = std::move(tex);
    entry.w = w;
    entry.h = h;
    entry.lru = texts_.lru.begin();
    texts_.bytes += text_bytes(w, h);
    return {entry.tex.get(), w, h};
}

// Trimmed before a text is laid out, never during: the lines of one text all
// stay alive until they are drawn.
void SdlCanvas::trim_text_cache() {
    while (!texts_.lru.empty() && (texts_.lru.size() > kTextCacheEntries || texts_.bytes > kTextCacheBytes)) {
        const auto it = texts_.lines.find(texts_.lru.back());
        if (it != texts_.lines.end()) {
            texts_.bytes -= text_bytes(it->second.w, it->second.h);
            texts_.lines.erase(it);
        }
        texts_.lru.pop_back();
    }
}

// Lines and glyphs alike: a flush or a lost device takes the glyphs a scene
// warmed with it, and the next scene warms its own.
void SdlCanvas::drop_text_textures() { texts_.clear(); }

void SdlCanvas::draw_text(double x, double y, const std::string& text) {
    draw_text_ext(x, y, text, 1, 1, 0);
}

void SdlCanvas::draw_text_ext(double x, double y, const std::string& text, double xscale,
                              double yscale, double angle) {
    const std::uint8_t a = alpha8(alpha_);
    if (a == 0 || xscale == 0 || yscale == 0 || target_kind_ == TargetKind::Discard) return;
    if (draw_from_glyphs(x, y, text, xscale, yscale, angle, a)) return;
    trim_text_cache();
    const int points = raster_points(std::max(std::abs(xscale), std::abs(yscale)) * xform().scale);
    TTF_Font* font = font_at(points);
    const double k = static_cast<double>(points) / std::max(1, font_.size);  // raster pixels per scene pixel at scale 1
    const std::vector<std::string> lines = split_lines(text);
    const double skip = static_cast<double>(TTF_FontLineSkip(font)) / k;
    const double height = static_cast<double>(TTF_FontHeight(font)) / k;
    const double block = static_cast<double>(lines.size() - 1) * skip + height;
    const double top = valign_ == VAlign::Top ? 0 : valign_ == VAlign::Middle ? -block / 2 : -block;

    std::vector<Quad> quads;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TextLine tl = text_line(font, points, lines[i], text_raster_colour());
        if (!tl.tex) continue;
        const double w = static_cast<double>(tl.w) / k;
        const double left = halign_ == HAlign::Left ? 0 : halign_ == HAlign::Center ? -w / 2 : -w;
        Quad q;
        q.tex = tl.tex;
        q.src = {0, 0, tl.w, tl.h};
        q.w = w;
        q.h = static_cast<double>(tl.h) / k;
        // Every line turns and scales about the text's anchor (x, y).
        q.ox = -left;
        q.oy = -(top + static_cast<double>(i) * skip);
        q.x = x;
        q.y = y;
        q.xscale = xscale;
        q.yscale = yscale;
        q.angle = angle;
        q.tint = text_tint();
        q.alpha = a;
        q.snap_to_source = software_ && angle == 0 && std::abs(xscale) == std::abs(yscale);
        quads.push_back(q);
    }
    draw_quads(quads);
}

void SdlCanvas::warm_text(const std::string& text, double xscale, double yscale) {
    if (xscale == 0 || yscale == 0) return;
    trim_text_cache();
    const int points = raster_points(std::max(std::abs(xscale), std::abs(yscale)) * xform().scale);
    TTF_Font* font = font_at(points);
    for (const std::string& line : split_lines(text)) text_line(font, points, line, text_raster_colour());
}

double SdlCanvas::text_width(const std::string& text) {
    TTF_Font* font = font_at(std::max(1, font_.size));
    int widest = 0;
    for (const std::string& line : split_lines(text)) {
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    }
    return widest;
}

double SdlCanvas::text_height(const std::string& text) {
    TTF_Font* font = font_at(std::max(1, font_.size));
    const auto n = static_cast<double>(split_lines(text).size());
    return (n - 1) * TTF_FontLineSkip(font) + TTF_FontHeight(font);
}

}  // namespace engine
