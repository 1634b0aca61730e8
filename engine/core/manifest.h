#pragma once
// The asset manifest: `manifest.txt` in the asset folder, written by the asset build
// and read by the game at start. This comment is the format both sides keep to.
//
// UTF-8 text (a leading byte-order mark and CRLF line ends are accepted), one entry a
// line. `#` starts a comment that runs to the end of the line; blank lines are
// ignored. Fields are separated by spaces or tabs: first the kind, then the kind's
// positional fields, then `key=value` fields in any order. Every key listed for a
// kind is required, each exactly once, except those in brackets, which may be left
// out together; any other key is an error.
//
//   sprite NAME FILE frames=N w=W h=H origin=X,Y bbox=L,T,R,B [bytes=B crc=C]
//   image  NAME FILE w=W h=H [bytes=B crc=C]
//   path   NAME closed=0|1 points=X,Y;X,Y;...
//   sound  NUMBER FILE [bytes=B crc=C]
//   music  NAME FILE [bytes=B crc=C]
//   font   NAME FILE size=PX [bytes=B crc=C]
//
// sprite: a PNG strip of N frames side by side, each W by H pixels; origin is the
//   anchor relative to a frame's top-left corner; bbox is the collision outline in
//   frame pixels, left/top inclusive, right/bottom exclusive. L < R and T < B (the
//   outline may reach outside the frame). Whole numbers, optional '-'.
// image: a layer or page image: one frame of W by H anchored at 0,0 whose outline is
//   the whole image. Sprites and images share one set of names.
// path: at least two points; coordinates are decimal numbers ("12", "-3.5").
// sound: NUMBER is a whole number, unique among sounds.
// font: PX is the pixel size the font is rasterised at for scale 1.
// bytes, crc: the size in bytes of FILE as the asset build wrote it and its CRC-32
//   (the checksum of zlib and PNG) as 8 hexadecimal digits. The build writes them on
//   every entry with a file, and the start-up check refuses a file that differs, or
//   an entry without them; only hand-written manifests (the tests') leave them out.
// FILE is relative to the asset folder, with '/' between folders: an absolute path,
//   a ".." component or a backslash is refused, so nothing outside the folder is read.
// Bounds (ManifestBounds below), so that nothing computed from a number overflows and
// nothing absurd reaches a loader: a strip (N x W) at most 32768 pixels wide (two
// of the largest textures most graphics cards hold: the game splits a strip wider
// than the card's textures by frames), H from 1 to 16384, and at most 16777216
// pixels in all (64 MiB decoded), so N and W are 1 to 32768; origin, bbox and path
// coordinates within +-32768; sound numbers 0 to 999; PX from 1 to 512; B from 1
// to 268435456 (256 MiB).
// A name repeated within its kind is an error.
// Every error is an AssetError "ORIGIN:LINE: what is wrong" (ORIGIN = the manifest's
// path), one line.
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// The bounds of the manifest's numbers (see the format above); the asset build keeps
// the same ones.
struct ManifestBounds {
    static constexpr int kMaxStripWidth = 32768;  // frames x w
    static constexpr int kMaxStripHeight = 16384;
    static constexpr std::int64_t kMaxStripArea = std::int64_t{1} << 24;  // pixels
    static constexpr int kMaxCoordinate = 32768;   // origin, bbox and path points, either sign
    static constexpr int kMaxSoundNumber = 999;
    static constexpr int kMinFontSize = 1;
    static constexpr int kMaxFontSize = 512;
    static constexpr std::int64_t kMaxFileBytes = std::int64_t{256} * 1024 * 1024;
};

// What the asset build measured of a file it wrote: its size and its CRC-32.
struct FileStamp {
    std::int64_t bytes = 0;
    std::uint32_t crc = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// A rectangle in pixels: left and top inclusive, right and bottom exclusive.
struct RectI {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    friend bool operator==(const RectI&, const RectI&) = default;
};

// A sprite or a layer image: `frames` images of w by h pixels laid side by side in
// one PNG strip, an anchor (origin) relative to a frame's top-left corner and a
// collision outline in the same frame coordinates. Layer images are sprites of
// one frame anchored at (0, 0) whose outline is the whole image.
struct SpriteInfo {
    std::string name;
    std::string file;  // relative to the asset folder
    int frames = 1;
    int width = 0, height = 0;
    int origin_x = 0, origin_y = 0;
    RectI bbox;
    bool is_image = false;  // a `bck_` layer or page image rather than a sprite
    std::optional<FileStamp> stamp;

    // The strip's width in pixels, in 64 bits: a SpriteInfo made in code is not bound
    // by the manifest's limits.
    std::int64_t strip_width() const { return std::int64_t{frames} * width; }
};

struct PathPoint {
    double x = 0, y = 0;
    friend bool operator==(const PathPoint&, const PathPoint&) = default;
};

struct PathInfo {
    std::string name;
    bool closed = false;
    std::vector<PathPoint> points;
};

struct SoundInfo {
    int number = 0;
    std::string file;
    std::optional<FileStamp> stamp;
};

struct MusicInfo {
    std::string name;
    std::string file;
    std::optional<FileStamp> stamp;
};

struct FontInfo {
    std::string name;
    std::string file;  // relative to the asset folder
    int size = 32;     // the point size the font is rasterised at for scale 1
    std::optional<FileStamp> stamp;
};

// Raised for a manifest that cannot be read or holds an inconsistent entry. The
// message names the file and line so that the player of a broken build can act.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Everything the game may load, by name, read from the asset folder's manifest.
// Lookups of an unknown name throw AssetError naming it: a name the code uses and
// the build does not provide is a broken build, never a silent default.
class Manifest {
public:
    static Manifest load(const std::string& asset_dir);     // reads asset_dir/manifest.txt
    static Manifest parse(const std::string& text, const std::string& origin_name);

    const SpriteInfo& sprite(const std::string& name) const;  // sprites and images
    const PathInfo& path(const std::string& name) const;
    const SoundInfo& sound(int number) const;
    const MusicInfo& music(const std::string& name) const;
    const FontInfo& font(const std::string& name) const;

    bool has_sprite(const std::string& name) const { return sprites_.count(name) != 0; }
    bool has_path(const std::string& name) const { return paths_.count(name) != 0; }
    bool has_music(const std::string& name) const { return music_.count(name) != 0; }
    bool has_sound(int number) const { return sounds_.count(number) != 0; }

    const std::map<std::string, SpriteInfo>& sprites() const { return sprites_; }
    const std::map<std::string, PathInfo>& paths() const { return paths_; }
    const std::map<int, SoundInfo>& sounds() const { return sounds_; }
    const std::map<std::string, MusicInfo>& music() const { return music_; }
    const std::map<std::string, FontInfo>& fonts() const { return fonts_; }

    const std::string& dir() const { return dir_; }
    const std::string& origin() const { return origin_; }  // the manifest's path, for messages

private:
    std::string dir_;
    std::string origin_;
    std::map<std::string, SpriteInfo> sprites_;
    std::map<std::string, PathInfo> paths_;
    std::map<int, SoundInfo> sounds_;
    std::map<std::string, MusicInfo> music_;
    std::map<std::string, FontInfo> fonts_;
};

}  // namespace engine
