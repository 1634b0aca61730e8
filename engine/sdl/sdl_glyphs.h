#pragma once
// Glyphs rasterised one by one and packed into textures, so that any string of
// them can be drawn without rasterising it: a score that counts up, a word
// that pulses. See sdl_glyphs.cpp for how they are laid out and when the
// canvas draws from them.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/gfx/color.h"

namespace engine {

// The characters of UTF-8 text; a byte that starts no character reads as U+FFFD.
std::u32string decode_utf8(const std::string& text);
// The same, appended to `out`, whose room is kept from call to call.
void decode_utf8_into(const std::string& text, std::u32string& out);

struct GlyphTextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

// One character of a set: where its lit pixels lie in the set's textures, and
// how it sits on a line, in raster pixels.
struct Glyph {
    int page = -1;           // the texture holding it; -1 for a glyph with no pixels (a space)
    SDL_Rect src{};          // its lit pixels in that texture
    int dx = 0, dy = 0;      // their top-left from the pen position on the line's top edge
    int min_x = 0, max_x = 0;  // its box from the pen, as SDL_ttf counts it in a line's width
    int advance = 0;
};

// The glyphs of one font file at one size in points, in one colour (white
// where the renderer tints text as it draws it).
class GlyphSet {
public:
    GlyphSet(std::string font_path, int points, Rgb colour, int height, int line_skip);

    const std::string& font_path() const { return font_path_; }
    int points() const { return points_; }
    Rgb colour() const { return colour_; }
    int height() const { return height_; }        // of a line, as TTF_FontHeight
    int line_skip() const { return line_skip_; }  // from one line to the next, as TTF_FontLineSkip
    std::size_t bytes() const { return bytes_; }  // pixels of its textures
    std::size_t size() const { return glyphs_.size(); }

    const Glyph* find(char32_t c) const {
        const auto it = glyphs_.find(c);
        return it == glyphs_.end() ? nullptr : &it->second;
    }
    bool covers(const std::u32string& line) const;
    SDL_Texture* page(int i) const { return pages_[static_cast<std::size_t>(i)].get(); }
    std::size_t pages() const { return pages_.size(); }
    // Every character the set holds, to make it again after a lost device.
    std::u32string chars() const {
        std::u32string out;
        for (const auto& [c, glyph] : glyphs_) out += c;
        return out;
    }

    // Rasterises what of `chars` the set lacks, in its colour, into new
    // textures (one, unless they outgrow the largest the renderer makes).
    // Returns how many textures it made; a glyph whose texture could not be
    // made is left out.
    int add(SDL_Renderer* renderer, TTF_Font* font, const std::u32string& chars);

    struct Placed {
        const Glyph* glyph;
        int x;  // the left of its lit pixels in the line's raster
    };
    // Lays the line out as SDL_ttf rasterises it whole (every character must
    // be in the set): appends the glyphs with pixels, and returns the width of
    // the line's raster. A line not laid out lately is measured with `font`,
    // the set's font at its size.
    int layout(const std::u32string& line, const std::function<TTF_Font*()>& font, std::vector<Placed>& out);
    // The lines whose pen positions are kept, and the characters each entry
    // has room for from the start (a longer line makes its entry room once).
    static constexpr std::size_t kLayoutsKept = 64;
    static constexpr std::size_t kLayoutRoom = 24;

private:
    // A line laid out lately and the pen position of each of its characters.
    // The entries are reused in turn, their strings' and vectors' room with
    // them, so that a score taking a new number every few frames is laid out
    // without taking memory.
    struct Layout {
        std::u32string line;
        std::vector<int> pens;
    };
    void measure_pens(TTF_Font* font, const std::u32string& line, std::vector<int>& pens);

    std::string font_path_;
    int points_;
    Rgb colour_;
    int height_, line_skip_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::vector<Layout> layouts_;  // kLayoutsKept entries, made with their room
    std::size_t layouts_used_ = 0;
    std::size_t next_layout_ = 0;  // the entry a new line takes once all are in use
    std::string prefix_;           // measure_pens's, kept for its room
    std::vector<std::unique_ptr<SDL_Texture, GlyphTextureDeleter>> pages_;
    std::size_t bytes_ = 0;
};

// The glyph sets a canvas holds, the most recently used first, within a bound
// on the bytes of their textures.
class GlyphCache {
public:
    bool empty() const { return sets_.empty(); }
    std::size_t bytes() const;
    GlyphSet* find(const std::string& font_path, int points, Rgb colour);
    // The set, made empty if there is none; it becomes the most recently used.
    GlyphSet& get(const std::string& font_path, int points, Rgb colour, int height, int line_skip);
    void touch(const GlyphSet& set);
    // Lets the least recently used sets go until the rest hold at most `bound`
    // bytes, never the `keep` most recently used.
    void trim(std::size_t bound, std::size_t keep);
    void clear() { sets_.clear(); }
    std::list<GlyphSet>& sets() { return sets_; }

private:
    std::list<GlyphSet> sets_;
};

}  // namespace engine
