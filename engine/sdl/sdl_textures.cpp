// The image texture cache: a strip is decoded once, turned into textures and the
// decoded pixels are freed at once, so that only the renderer holds the image.
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <vector>

#include "engine/core/free_pages.h"
#include "engine/gfx/asset_check.h"
#include "engine/sdl/quiet_libraries.h"
#include "engine/sdl/sdl_canvas.h"

namespace engine {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

std::string size_text(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// A strip the manifest's bounds allow; a SpriteInfo made in code is checked too, so
// that every size below fits an int.
void check_strip_bounds(const SpriteInfo& s, const std::string& path) {
    using B = ManifestBounds;
    const bool ok = s.frames >= 1 && s.width >= 1 && s.height >= 1 && s.strip_width() <= B::kMaxStripWidth &&
                    s.height <= B::kMaxStripHeight && s.strip_width() * s.height <= B::kMaxStripArea;
    if (!ok) {
        throw AssetError("broken asset file " + path + ": " + std::to_string(s.frames) + " frames of " +
                         size_text(s.width, s.height) + " is beyond the bounds of a strip");
    }
}

// The decoded file, or an AssetError whose one line carries libpng's own words,
// which are kept off standard error.
SurfacePtr decode_png(const std::string& path) {
    QuietLibraries quiet;
    SurfacePtr decoded(IMG_Load(path.c_str()));
    const std::string said = quiet.release();
    if (!decoded) throw AssetError("broken asset file " + path + ": " + library_reason(IMG_GetError(), said));
    return decoded;
}

}  // namespace

// In the columns [x0, x0 + w): the first row with anything visible, and the first
// row from which every row down to the bottom is fully opaque. Drawn unturned at
// full opacity, the rows above the first show nothing and the rows from the
// second are simply copied, which the software renderer does many times faster
// than blending: a far layer's sky, a middle layer's empty top and its hills.
namespace {

// The largest rectangle of fully opaque pixels among the columns [x0, x0 + w),
// through the heights of opaque runs standing on each row.
SDL_Rect opaque_core(const SDL_Surface& argb, int x0, int w) {
    std::vector<int> height(static_cast<std::size_t>(w) + 1, 0);  // a zero past the end closes every run
    std::vector<int> open;
    open.reserve(height.size());
    SDL_Rect best{};
    long best_area = 0;
    for (int y = 0; y < argb.h; ++y) {
        const auto* r = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(argb.pixels) +
                                                               static_cast<std::ptrdiff_t>(y) * argb.pitch) + x0;
        for (int x = 0; x < w; ++x) {
            int& h = height[static_cast<std::size_t>(x)];
            h = (r[x] >> 24) == 0xFFu ? h + 1 : 0;
        }
        open.clear();
        for (int x = 0; x <= w; ++x) {
            const int h = height[static_cast<std::size_t>(x)];
            while (!open.empty() && height[static_cast<std::size_t>(open.back())] >= h) {
                const int top = height[static_cast<std::size_t>(open.back())];
                open.pop_back();
                const int left = open.empty() ? 0 : open.back() + 1;
                const long area = static_cast<long>(top) * (x - left);
                if (area > best_area) {
                    best_area = area;
                    best = {left, y + 1 - top, x - left, top};
                }
            }
            open.push_back(x);
        }
    }
    return best;
}

}  // namespace

SdlCanvas::RowBands SdlCanvas::row_bands(const SDL_Surface& argb, int x0, int w, bool with_core) {
    auto row = [&](int y) {
        return reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(argb.pixels) +
                                                      static_cast<std::ptrdiff_t>(y) * argb.pitch);
    };
    auto row_is = [&](int y, auto&& test) {
        const std::uint32_t* r = row(y);
        for (int x = x0; x < x0 + w; ++x)
            if (!test(r[x] >> 24)) return false;
        return true;
    };
    RowBands bands{0, argb.h};
    while (bands.visible_from < argb.h && row_is(bands.visible_from, [](std::uint32_t a) { return a == 0; }))
        ++bands.visible_from;
    while (bands.opaque_from > bands.visible_from &&
           row_is(bands.opaque_from - 1, [](std::uint32_t a) { return a == 0xFFu; }))
        --bands.opaque_from;
    if (with_core) bands.core = opaque_core(argb, x0, w);
    return bands;
}

const SdlCanvas::ImageTexture& SdlCanvas::image(const SpriteInfo& s) {
    if (const auto it = by_sprite_.find(&s); it != by_sprite_.end() && it->second.file == s.file)
        return *it->second.img;
    const ImageTexture& img = load_image(s, asset_path(asset_dir_, s.file));
    by_sprite_.insert_or_assign(&s, SpriteImage{s.file, &img});
    return img;
}

const SdlCanvas::ImageTexture& SdlCanvas::load_image(const SpriteInfo& s, const std::string& path) {
    if (const auto it = images_.find(path); it != images_.end()) return it->second;

    check_strip_bounds(s, path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) throw AssetError("missing asset file " + path);
    // The surface a worker decoded the image into, if one was started: null
    // when none was or it failed (decoded here again, to say why).
    SurfacePtr argb;
    std::optional<RowBands> whole;
    if (const std::optional<Decoded> done = decoding_.take(path)) {  // waits if a worker is on it
        argb.reset(done->argb);
        if (argb) whole = done->whole;
    }
    if (!argb) {
        const SurfacePtr decoded = decode_png(path);
        argb.reset(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!argb) throw AssetError("broken asset file " + path + ": " + SDL_GetError());
    }
    ++stats_.image_decodes;

    const int frames = s.frames;
    const auto strip_w = static_cast<int>(s.strip_width());
    if (argb->w != strip_w || argb->h != s.height) {
        throw AssetError("broken asset file " + path + ": is " + size_text(argb->w, argb->h) +
                         ", manifest says " + std::to_string(frames) + " frames of " +
                         size_text(s.width, s.height) + " (" + size_text(strip_w, s.height) + ")");
    }

    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    if (info.max_texture_height > 0 && s.height > info.max_texture_height) {
        throw AssetError("broken asset file " + path + ": " + std::to_string(s.height) +
                         " pixels high, this renderer's textures hold " +
                         std::to_string(info.max_texture_height));
    }
    ImageTexture img;
    img.frame_w = s.width;
    img.frame_h = s.height;
    img.frames_per_part = frames;
    if (info.max_texture_width > 0 && strip_w > info.max_texture_width)
        img.frames_per_part = std::max(1, info.max_texture_width / s.width);
    for (int first = 0; first < frames; first += img.frames_per_part) {
        const int count = std::min(img.frames_per_part, frames - first);
        const int w = count * s.width;
        SdlTexturePtr tex(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_STATIC, w, s.height));
        if (!tex) {
            throw AssetError("broken asset file " + path + ": no texture of " +
                             size_text(w, s.height) + ": " + SDL_GetError());
        }
        const auto* pixels = static_cast<const Uint8*>(argb->pixels) +
                             static_cast<std::ptrdiff_t>(first) * s.width * 4;
        SDL_UpdateTexture(tex.get(), nullptr, pixels, argb->pitch);
        // Smooth art: scaled and turned sprites are filtered, not blocky.
        SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
        row_bands_[tex.get()] = whole && w == argb->w ? *whole : row_bands(*argb, first * s.width, w, count == 1);
        // A strip's frames share its texture: a core found across them is no frame's.
        if (count > 1) row_bands_[tex.get()].core = {};
        img.parts.push_back(std::move(tex));
        ++stats_.texture_creations;
        img.bytes += static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(s.height) * 4;
    }
    stats_.decoded_bytes_resident += img.bytes;
    return images_.emplace(path, std::move(img)).first->second;
}

SDL_Texture* SdlCanvas::frame_texture(const ImageTexture& img, int frame, int& left) {
    const auto part = static_cast<std::size_t>(frame / img.frames_per_part);
    left = (frame % img.frames_per_part) * img.frame_w;
    return img.parts.at(part).get();
}

void SdlCanvas::drop_turned() {
    turned_.clear();
    turned_seen_.clear();
    turned_bytes_ = 0;
}

void SdlCanvas::drop_image_textures(const std::set<std::string>& kept_paths) {
    drop_turned();  // keyed by the images' textures
    by_sprite_.clear();
    for (const Stretched& k : stretched_) row_bands_.erase(k.tex.get());
    stretched_.clear();
    std::erase_if(images_, [&](const auto& entry) {
        if (kept_paths.count(entry.first)) return false;
        for (const SdlTexturePtr& part : entry.second.parts) row_bands_.erase(part.get());
        stats_.decoded_bytes_resident -= entry.second.bytes;
        return true;
    });
}

void SdlCanvas::warm(const SpriteInfo& s) { image(s); }

DecodePool<SdlCanvas::Decoded>::Ops SdlCanvas::decode_ops() {
    return {
        .decode =
            [](const std::string& path) {
                Decoded done;
                if (const SurfacePtr decoded(IMG_Load(path.c_str())); decoded)
                    done.argb = SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0);
                // Scanning every pixel for the bands is as slow as the upload:
                // on a worker it costs the frame loop nothing.
                if (done.argb) done.whole = row_bands(*done.argb, 0, done.argb->w, true);
                return done;
            },
        .bytes = [](const Decoded& d) { return d.argb ? static_cast<std::size_t>(d.argb->pitch) * d.argb->h : 0; },
        .discard = [](Decoded& d) { SDL_FreeSurface(d.argb); },
        // The threads are not SDL's: what SDL keeps for them (its error text)
        // is freed by hand before they end.
        .thread_done = [] { SDL_TLSCleanup(); },
    };
}

void SdlCanvas::prefetch(const SpriteInfo& s) {
    const std::string path = asset_path(asset_dir_, s.file);
    if (images_.count(path) || decoding_.contains(path)) return;
    // The first of a scene's pictures to come (the title's in the fade from a
    // run, a world's on the loading scene, the game-over panel's): the holes
    // the last stretch of play left go back first, so that the pictures, the
    // peak of memory, are made in fresh pages.
    if (decoding_.idle()) give_back_free_pages();
    decoding_.submit(path);
}

bool SdlCanvas::decoding(const SpriteInfo& s) const { return decoding_.contains(asset_path(asset_dir_, s.file)); }

bool SdlCanvas::holds(const SpriteInfo& s) const { return images_.count(asset_path(asset_dir_, s.file)) != 0; }

void SdlCanvas::release(const SpriteInfo& s) {
    const std::string path = asset_path(asset_dir_, s.file);
    decoding_.cancel(path);
    std::erase_if(stretched_, [&](const Stretched& k) {
        if (k.name != s.name) return false;
        row_bands_.erase(k.tex.get());
        return true;
    });
    const auto it = images_.find(path);
    if (it == images_.end()) return;
    for (const SdlTexturePtr& part : it->second.parts) {
        row_bands_.erase(part.get());
        std::erase_if(turned_, [&](const Turned& t) {
            if (t.key.tex != part.get()) return false;
            turned_bytes_ -= t.bytes;
            return true;
        });
        std::erase_if(turned_seen_, [&](const TurnedKey& k) { return k.tex == part.get(); });
    }
    stats_.decoded_bytes_resident -= it->second.bytes;
    by_sprite_.clear();
    images_.erase(it);
}

void SdlCanvas::flush_textures() { flush_textures_except({}); }

void SdlCanvas::flush_textures_except(const std::vector<const SpriteInfo*>& kept) {
    std::set<std::string> kept_paths;
    for (const SpriteInfo* s : kept) kept_paths.insert(asset_path(asset_dir_, s->file));
    drop_image_textures(kept_paths);
    // A decode nobody will take any more would hold its picture for good.
    decoding_.cancel_all_but([&](const std::string& path) { return kept_paths.count(path) != 0; });
    drop_text_textures();
    give_back_free_pages();
}

GfxStats SdlCanvas::stats() const {
    GfxStats s = stats_;
    s.text_texture_creations = text_texture_creations_;
    return s;
}

}  // namespace engine
