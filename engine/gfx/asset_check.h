#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/manifest.h"

namespace engine {

// Where a manifest entry's file lies: `file` relative to the asset folder.
std::string asset_path(const std::string& asset_dir, const std::string& file);

// The start-up check of every file the manifest names: its header is what its
// entry says (a PNG of the strip's size, a WAVE or Ogg file, a font), and the whole
// file has the size and CRC-32 the asset build wrote into the manifest, so that a
// damaged file stops the start rather than a scene in the middle of the game. The
// first bad file, in the manifest's order of kinds and names, throws AssetError
// with one line naming it: "missing asset file X", "broken asset file X: reason"
// or "cannot check asset file X: no checksum in the manifest".
void check_asset_files(const Manifest& manifest);

// The single checks it is made of, on a file's full path.
// A PNG whose header says it is `width` by `height` pixels.
void check_image_file(const std::string& path, std::int64_t width, int height);
// A WAVE or Ogg file.
void check_audio_file(const std::string& path);
// A TrueType or OpenType font (or a collection of them).
void check_font_file(const std::string& path);
// The whole file against the build's stamp of it; an entry without one is refused.
void check_file_stamp(const std::string& path, const std::optional<FileStamp>& stamp);

// The size and CRC-32 (zlib's, the one the asset build writes) of a whole file.
FileStamp stamp_of_file(const std::string& path);
// The CRC-32 of `bytes` continued from `crc` (0 to start).
std::uint32_t crc32_of(const void* bytes, std::size_t size, std::uint32_t crc = 0);

}  // namespace engine
