// Text drawn from glyphs. A whole line rasterised once is the cheapest way to
// draw a word that never changes, but a run's texts do change: the score and
// the bank count take a new string with each point and coin, and the score
// and the floating words pulse, so a raster of the line at each string and
// each size would be a new texture nearly every frame. Glyphs rasterised one
// by one at the start of a scene draw every string of their characters.
//
// When: a text is drawn from glyphs whenever a set warmed in its font and
// colour has every character of it (warm_glyphs), and as whole lines
// otherwise. Only what a scene asked glyphs for is drawn from them: the menus
// and panels go on with their lines, each made once. Glyphs cost no more to
// draw than the line: each is copied from its lit pixels only, where the
// line's raster is copied with the blank around and between its letters.
//
// Sizes: the graphics card scales glyphs as it scales lines, from one set at
// the line's raster size (2 or 4 times the font's for large text). The
// software renderer copies 1:1 fast and scales slowly, so there glyphs are
// made at the size a text rests at (the smallest it is warmed for) and
// copied 1:1 within kGlyphSnap of it, as whole lines are copied from rasters
// made in steps of two points; the larger sizes of a pulse are scaled from
// that set. A set for each size of a pulse, 10% apart, would copy every frame
// 1:1, but the run's sets would take 12 MB instead of 3.4 at 1365 x 768, for
// about 1.5 M instructions saved in a pulse's frames (a sixth of a run's).
//
// Layout: as SDL_ttf lays the whole line out, by the font's advances and
// kerning, each glyph at a whole pixel (see measure_pens). The picture is the
// line's raster but where two glyphs' soft edges overlap. Ligatures, which
// the shaping of a whole line may use, are not made.
#include "engine/sdl/sdl_glyphs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/gfx/asset_check.h"
#include "engine/sdl/sdl_canvas.h"

namespace engine {

std::u32string decode_utf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    decode_utf8_into(text, out);
    return out;
}

void decode_utf8_into(const std::string& text, std::u32string& out) {
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        std::size_t j = i + 1;
        for (int k = 0; k < extra; ++k, ++j) {
            const auto next = j < text.size() ? static_cast<unsigned char>(text[j]) : 0;
            if ((next & 0xC0) != 0x80) {
                extra = -1;
                break;
            }
            c = (c << 6) | (next & 0x3F);
        }
        if (extra < 0) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(c);
        i = j;
    }
}

namespace {

std::string encode_utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

std::uint32_t pixel_of(const SDL_Surface* s, int x, int y) {
    std::uint32_t p;
    std::memcpy(&p, static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4, sizeof p);
    return p;
}

// A glyph rasterised alone, before it is packed: its ARGB raster and the box
// of its lit pixels in it.
struct Rastered {
    char32_t c = 0;
    Glyph glyph;
    SDL_Surface* argb = nullptr;  // owned; null for a glyph with no pixels
    SDL_Rect lit{};
    int page = 0, x = 0, y = 0;  // where it is packed
};

// Glyphs are packed in rows with a transparent pixel around each, so that
// scaling with a filter never reaches a neighbour.
constexpr int kGap = 1;
constexpr int kPageSide = 2048;

struct PageSize {
    int w = 0, h = 0;
};

// Packs the glyphs (the tallest first) in rows across pages `width` wide at
// most and `most_h` high, and places them; returns the pages' sizes.
std::vector<PageSize> pack_rows(const std::vector<Rastered*>& order, int width, int most_h) {
    std::vector<PageSize> sizes;
    int x = kGap, y = kGap, row_h = 0;
    for (Rastered* r : order) {
        if (sizes.empty()) sizes.emplace_back();
        if (x + r->lit.w + kGap > width) {
            x = kGap;
            y += row_h + kGap;
            row_h = 0;
        }
        if (y + r->lit.h + kGap > most_h) {
            sizes.emplace_back();
            x = y = kGap;
            row_h = 0;
        }
        r->page = static_cast<int>(sizes.size()) - 1;
        r->x = x;
        r->y = y;
        x += r->lit.w + kGap;
        row_h = std::max(row_h, r->lit.h);
        PageSize& p = sizes.back();
        p.w = std::max(p.w, x);
        p.h = std::max(p.h, y + row_h + kGap);
    }
    return sizes;
}

// Rows across the page width, of all that fit, that wastes the least.
std::vector<PageSize> pack(const std::vector<Rastered*>& order, int most_w, int most_h) {
    int widest = 0;
    for (const Rastered* r : order) widest = std::max(widest, r->lit.w + 2 * kGap);
    auto area = [](const std::vector<PageSize>& sizes) {
        double a = 0;
        for (const PageSize& p : sizes) a += static_cast<double>(p.w) * p.h;
        return a;
    };
    int best = most_w;
    double least = area(pack_rows(order, most_w, most_h));
    for (int w = widest; w < most_w; w += 8) {
        const double a = area(pack_rows(order, w, most_h));
        if (a < least) {
            least = a;
            best = w;
        }
    }
    return pack_rows(order, best, most_h);
}

}  // namespace

bool GlyphSet::covers(const std::u32string& line) const {
    for (const char32_t c : line)
        if (!glyphs_.count(c)) return false;
    return true;
}

int GlyphSet::add(SDL_Renderer* renderer, TTF_Font* font, const std::u32string& chars) {
    std::vector<Rastered> fresh;
    for (const char32_t c : chars) {
        if (c == U'\n' || c == U'\r' || glyphs_.count(c)) continue;
        if (std::any_of(fresh.begin(), fresh.end(), [c](const Rastered& r) { return r.c == c; })) continue;
        Rastered r;
        r.c = c;
        int min_y = 0, max_y = 0;
        if (TTF_GlyphMetrics32(font, c, &r.glyph.min_x, &r.glyph.max_x, &min_y, &max_y, &r.glyph.advance) != 0)
            continue;
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, encode_utf8(c).c_str(),
                                                       SDL_Color{colour_.r, colour_.g, colour_.b, 255});
        if (rendered) {
            r.argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(rendered);
        }
        if (r.argb) {
            int x0 = r.argb->w, y0 = r.argb->h, x1 = -1, y1 = -1;
            for (int y = 0; y < r.argb->h; ++y)
                for (int x = 0; x < r.argb->w; ++x)
                    if (pixel_of(r.argb, x, y) >> 24) {
                        x0 = std::min(x0, x);
                        y0 = std::min(y0, y);
                        x1 = std::max(x1, x);
                        y1 = std::max(y1, y);
                    }
            if (x1 < 0) {
                SDL_FreeSurface(r.argb);
                r.argb = nullptr;
            } else {
                r.lit = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
                // Rasterised alone, the line starts at the glyph's box when
                // it reaches left of the pen, and at the pen otherwise.
                r.glyph.dx = x0 - std::max(0, -r.glyph.min_x);
                r.glyph.dy = y0;
            }
        }
        fresh.push_back(r);
    }
    if (fresh.empty()) return 0;

    // Each page at most kPageSide (or the renderer's largest texture) on a
    // side; a glyph larger than that is left out, and drawn as whole lines.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    const int most_w = info.max_texture_width > 0 ? std::min(kPageSide, info.max_texture_width) : kPageSide;
    const int most_h = info.max_texture_height > 0 ? std::min(kPageSide, info.max_texture_height) : kPageSide;
    std::vector<Rastered*> order;
    for (Rastered& r : fresh) {
        if (!r.argb) continue;
        if (r.lit.w + 2 * kGap > most_w || r.lit.h + 2 * kGap > most_h) {
            SDL_FreeSurface(r.argb);
            r.argb = nullptr;
            r.page = -1;
            continue;
        }
        order.push_back(&r);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const Rastered* a, const Rastered* b) { return a->lit.h > b->lit.h; });
    const std::vector<PageSize> sizes = pack(order, most_w, most_h);

    // Each page made: the index its glyphs take, or -1 where it could not be.
    std::vector<int> made(sizes.size(), -1);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, sizes[i].w, sizes[i].h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!page) continue;
        // Transparent in the glyphs' own colour, as a whole line's raster is
        // around its letters: a filter that scales them blends no black in.
        SDL_FillRect(page, nullptr, SDL_MapRGBA(page->format, colour_.r, colour_.g, colour_.b, 0));
        for (const Rastered* r : order) {
            if (r->page != static_cast<int>(i)) continue;
            for (int row = 0; row < r->lit.h; ++row)
                std::memcpy(static_cast<std::uint8_t*>(page->pixels) + (r->y + row) * page->pitch + r->x * 4,
                            static_cast<const std::uint8_t*>(r->argb->pixels) + (r->lit.y + row) * r->argb->pitch +
                                r->lit.x * 4,
                            static_cast<std::size_t>(r->lit.w) * 4);
        }
        std::unique_ptr<SDL_Texture, GlyphTextureDeleter> tex(
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, page->w, page->h));
        if (tex && SDL_UpdateTexture(tex.get(), nullptr, page->pixels, page->pitch) == 0) {
            SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeLinear);
            SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
            made[i] = static_cast<int>(pages_.size());
            bytes_ += static_cast<std::size_t>(page->w) * static_cast<std::size_t>(page->h) * 4;
            pages_.push_back(std::move(tex));
        }
        SDL_FreeSurface(page);
    }

    int pages_made = 0;
    for (const int m : made) pages_made += m >= 0;
    for (Rastered& r : fresh) {
        if (r.argb) {
            const int page = r.page >= 0 ? made[static_cast<std::size_t>(r.page)] : -1;
            SDL_FreeSurface(r.argb);
            if (page < 0) continue;
            r.glyph.page = page;
            r.glyph.src = {r.x, r.y, r.lit.w, r.lit.h};
        } else if (r.page < 0) {
            continue;  // too large for a texture
        }
        glyphs_.emplace(r.c, r.glyph);
    }
    return pages_made;
}

// SDL_ttf shapes a line whole: each glyph goes at the pen position the
// advances and the kerning before it add up to, cut to a whole pixel, and the
// line's raster spans every glyph's box and the last pen position. The
// kerning is the font's as the shaping applies it, fractions of a pixel
// included, so the pens are measured: each prefix's width, which ends at its
// last glyph but where a glyph before reaches further, gives that glyph's pen.
void GlyphSet::measure_pens(TTF_Font* font, const std::u32string& line, std::vector<int>& pens) {
    pens.resize(line.size());
    prefix_.clear();
    int lo = 0, hi = 0;  // the box of the glyphs placed so far, from the line's first pen
    int next = 0;        // the pen after them, unkerned
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Glyph& g = glyphs_.at(line[i]);
        prefix_ += encode_utf8(line[i]);
        int pen = next;
        int w = 0, h = 0;
        if (i > 0 && TTF_SizeUTF8(font, prefix_.c_str(), &w, &h) == 0) {
            const int right = std::max(g.max_x, g.advance);
            const int measured = w + lo - right;
            if (measured + right >= hi && measured + g.min_x >= lo) pen = measured;
        }
        pens[i] = pen;
        lo = std::min(lo, pen + g.min_x);
        hi = std::max(hi, pen + g.max_x);
        next = pen + g.advance;
    }
}

GlyphSet::GlyphSet(std::string font_path, int points, Rgb colour, int height, int line_skip)
    : font_path_(std::move(font_path)), points_(points), colour_(colour), height_(height), line_skip_(line_skip),
      layouts_(kLayoutsKept) {
    for (Layout& l : layouts_) {
        l.line.reserve(kLayoutRoom);
        l.pens.reserve(kLayoutRoom);
    }
    prefix_.reserve(4 * kLayoutRoom);
}

int GlyphSet::layout(const std::u32string& line, const std::function<TTF_Font*()>& font, std::vector<Placed>& out) {
    const auto used = layouts_.begin() + static_cast<std::ptrdiff_t>(layouts_used_);
    auto it = std::find_if(layouts_.begin(), used, [&](const Layout& l) { return l.line == line; });
    if (it == used) {
        if (layouts_used_ < kLayoutsKept) {
            ++layouts_used_;
        } else {
            it = layouts_.begin() + static_cast<std::ptrdiff_t>(next_layout_);
            next_layout_ = (next_layout_ + 1) % kLayoutsKept;
        }
        it->line.assign(line);
        measure_pens(font(), line, it->pens);
    }
    const std::vector<int>& pens = it->pens;
    int lo = 0, hi = 0;
    const std::size_t first = out.size();
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Glyph& g = glyphs_.at(line[i]);
        lo = std::min(lo, pens[i] + g.min_x);
        hi = std::max({hi, pens[i] + g.max_x, pens[i] + g.advance});
        if (g.page >= 0) out.push_back({&g, pens[i] + g.dx});
    }
    for (std::size_t i = first; i < out.size(); ++i) out[i].x -= lo;
    return hi - lo;
}

std::size_t GlyphCache::bytes() const {
    std::size_t n = 0;
    for (const GlyphSet& s : sets_) n += s.bytes();
    return n;
}

GlyphSet* GlyphCache::find(const std::string& font_path, int points, Rgb colour) {
    for (GlyphSet& s : sets_)
        if (s.points() == points && s.colour() == colour && s.font_path() == font_path) return &s;
    return nullptr;
}

GlyphSet& GlyphCache::get(const std::string& font_path, int points, Rgb colour, int height, int line_skip) {
    if (GlyphSet* s = find(font_path, points, colour)) {
        touch(*s);
        return *s;
    }
    return sets_.emplace_front(font_path, points, colour, height, line_skip);
}

void GlyphCache::touch(const GlyphSet& set) {
    for (auto it = sets_.begin(); it != sets_.end(); ++it) {
        if (&*it != &set) continue;
        sets_.splice(sets_.begin(), sets_, it);
        return;
    }
}

void GlyphCache::trim(std::size_t bound, std::size_t keep) {
    std::size_t total = bytes();
    while (sets_.size() > keep && total > bound) {
        total -= sets_.back().bytes();
        sets_.pop_back();
    }
}

// --- the canvas's glyph path ---

const std::string& SdlCanvas::font_path() {
    if (glyph_scratch_.font_file != font_.file) {
        glyph_scratch_.font_file = font_.file;
        glyph_scratch_.font_path = asset_path(asset_dir_, font_.file);
    }
    return glyph_scratch_.font_path;
}

std::vector<int> SdlCanvas::glyph_sizes(double smallest, double largest) const {
    const int first = raster_points(smallest);
    if (software_) return {first};
    // The line's own raster sizes: 1, 2 or 4 times the font's.
    std::vector<int> sizes;
    for (int points = first, last = raster_points(largest); points <= last; points *= 2) sizes.push_back(points);
    return sizes;
}

GlyphSet* SdlCanvas::glyphs_for(std::span<const std::u32string> lines, double enlargement) {
    const std::string& path = font_path();
    const Rgb colour = text_raster_colour();
    const double wanted = enlargement * std::max(1, font_.size);  // the points the text is drawn at
    const int line_points = raster_points(enlargement);
    GlyphSet* best = nullptr;
    double best_cost = std::numeric_limits<double>::infinity();
    for (GlyphSet& s : texts_.glyphs.sets()) {
        if (s.colour() != colour || s.points() <= 0 || s.font_path() != path) continue;
        if (!std::all_of(lines.begin(), lines.end(), [&](const std::u32string& l) { return s.covers(l); })) continue;
        // Best a size copied 1:1 (software) or the line's own raster size
        // (graphics card); then the smallest that scales down; then the
        // largest that scales up.
        const double ratio = wanted / s.points();
        const double off = std::abs(std::log(ratio));
        double cost;
        if (software_ ? std::abs(ratio - 1) <= kGlyphSnap : s.points() == line_points)
            cost = off;
        else if (ratio < 1)
            cost = 10 + off;
        else
            cost = 100 + off;
        if (cost < best_cost) {
            best_cost = cost;
            best = &s;
        }
    }
    if (best) texts_.glyphs.touch(*best);
    return best;
}

bool SdlCanvas::draw_from_glyphs(double x, double y, const std::string& text, double xscale, double yscale,
                                 double angle, std::uint8_t alpha) {
    if (texts_.glyphs.empty() || font_.file.empty()) return false;
    // The scratch strings and lists keep their room from one text to the next:
    // a run's texts are drawn without taking memory.
    GlyphScratch& scratch = glyph_scratch_;
    scratch.chars.clear();
    decode_utf8_into(text, scratch.chars);
    std::size_t count = 1;
    auto line = [&](std::size_t i) -> std::u32string& {
        if (scratch.lines.size() <= i) scratch.lines.resize(i + 1);
        return scratch.lines[i];
    };
    line(0).clear();
    for (const char32_t c : scratch.chars) {
        if (c == U'\n')
            line(count++).clear();
        else if (c != U'\r')
            line(count - 1) += c;
    }
    const std::span<const std::u32string> lines(scratch.lines.data(), count);
    const Xform xf = xform();
    const double enlargement = std::max(std::abs(xscale), std::abs(yscale)) * xf.scale;
    GlyphSet* set = glyphs_for(lines, enlargement);
    if (!set) return false;

    const int base = std::max(1, font_.size);
    const double k = static_cast<double>(set->points()) / base;  // raster pixels per scene pixel at scale 1
    const double skip = set->line_skip() / k, height = set->height() / k;
    const double block = static_cast<double>(lines.size() - 1) * skip + height;
    const double top = valign_ == VAlign::Top ? 0 : valign_ == VAlign::Middle ? -block / 2 : -block;
    // Copied 1:1 where the software renderer would copy the whole line 1:1.
    const bool copy = software_ && angle == 0 && xscale > 0 && xscale == yscale &&
                      std::abs(enlargement * base / set->points() - 1) <= kGlyphSnap;

    std::vector<Quad>& quads = scratch.quads;
    std::vector<GlyphSet::Placed>& placed = scratch.placed;
    quads.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        placed.clear();
        const int width = set->layout(lines[i], [&] { return font_at(set->points()); }, placed);
        const double w = width / k;
        const double left = halign_ == HAlign::Left ? 0 : halign_ == HAlign::Center ? -w / 2 : -w;
        const double line_top = top + static_cast<double>(i) * skip;
        // Copied 1:1: where the line's raster lands, its box scaled and
        // rounded to whole pixels and the raster centred in it.
        double at_x = 0, at_y = 0;
        if (copy) {
            const double s = xf.scale * xscale;
            const double bx = xf.x(x) + left * s, by = xf.y(y) + line_top * s;
            at_x = std::round(bx);
            at_y = std::round(by);
            const double bw = std::round(bx + w * s) - at_x, bh = std::round(by + height * s) - at_y;
            at_x += std::round((bw - width) / 2);
            at_y += std::round((bh - set->height()) / 2);
        }
        for (const GlyphSet::Placed& p : placed) {
            const Glyph& g = *p.glyph;
            Quad q;
            q.tex = set->page(g.page);
            q.src = g.src;
            q.w = g.src.w / k;
            q.h = g.src.h / k;
            if (copy) {
                // A quad whose scale makes it exactly its pixels, at whole pixels.
                q.x = (at_x + p.x - xf.off_x) / xf.scale;
                q.y = (at_y + g.dy - xf.off_y) / xf.scale;
                q.xscale = q.yscale = k / xf.scale;
            } else {
                // Every glyph turns and scales about the text's anchor (x, y).
                q.ox = -(left + p.x / k);
                q.oy = -(line_top + g.dy / k);
                q.x = x;
                q.y = y;
                q.xscale = xscale;
                q.yscale = yscale;
                q.angle = angle;
            }
            q.tint = text_tint();
            q.alpha = alpha;
            quads.push_back(q);
        }
    }
    draw_quads(quads);
    return true;
}

void SdlCanvas::warm_glyphs(const std::string& chars, double smallest, double largest) {
    double a = std::abs(smallest), b = std::abs(largest);
    if (a > b) std::swap(a, b);
    if (b == 0 || chars.empty()) return;
    if (a == 0) a = b;  // nothing is drawn at scale 0
    const std::u32string wanted = decode_utf8(chars);
    TTF_Font* font = font_at(std::max(1, font_.size));  // names a missing or broken font at once
    (void)font;
    const std::string& path = font_path();
    const double s = xform().scale;
    const std::vector<int> sizes = glyph_sizes(a * s, b * s);
    for (const int points : sizes) {
        TTF_Font* at = font_at(points);
        GlyphSet& set = texts_.glyphs.get(path, points, text_raster_colour(), TTF_FontHeight(at), TTF_FontLineSkip(at));
        text_texture_creations_ += static_cast<std::uint64_t>(set.add(renderer_, at, wanted));
    }
    texts_.glyphs.trim(kGlyphCacheBytes, sizes.size());
}

}  // namespace engine
