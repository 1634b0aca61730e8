#pragma once
#include <string>

#include "engine/core/manifest.h"

namespace engine {

// Where a manifest entry's file lies: `file` relative to the asset folder.
std::string asset_path(const std::string& asset_dir, const std::string& file);

// The start-up check of every file the manifest names, reading only the first
// bytes of each so that it stays cheap at every launch. The first bad file
// throws AssetError with one line: "missing asset file X" or
// "broken asset file X: reason".
void check_asset_files(const Manifest& manifest);

// The single checks it is made of, on a file's full path.
// A PNG whose header says it is `width` by `height` pixels.
void check_image_file(const std::string& path, int width, int height);
// A WAVE or Ogg file.
void check_audio_file(const std::string& path);
// A TrueType or OpenType font (or a collection of them).
void check_font_file(const std::string& path);

}  // namespace engine
