#include "engine/gfx/asset_check.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine {

namespace {

// The first `n` bytes of the file; fewer when it is shorter.
std::string head_of(const std::string& path, std::size_t n) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) throw AssetError("missing asset file " + path);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AssetError("broken asset file " + path + ": cannot be read");
    std::string bytes(n, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(n));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

[[noreturn]] void broken(const std::string& path, const std::string& reason) {
    throw AssetError("broken asset file " + path + ": " + reason);
}

std::uint32_t big_endian32(const std::string& b, std::size_t at) {
    return (std::uint32_t{static_cast<unsigned char>(b[at])} << 24) |
           (std::uint32_t{static_cast<unsigned char>(b[at + 1])} << 16) |
           (std::uint32_t{static_cast<unsigned char>(b[at + 2])} << 8) |
           std::uint32_t{static_cast<unsigned char>(b[at + 3])};
}

}  // namespace

std::string asset_path(const std::string& asset_dir, const std::string& file) {
    if (asset_dir.empty()) return file;
    return (std::filesystem::path(asset_dir) / file).string();
}

void check_image_file(const std::string& path, int width, int height) {
    // Signature (8), IHDR length (4), "IHDR" (4), width (4), height (4).
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    const std::string b = head_of(path, 24);
    if (b.size() < 8 || std::memcmp(b.data(), kSignature, 8) != 0) broken(path, "not a PNG file");
    if (b.size() < 24) broken(path, "PNG header cut short");
    if (b.compare(12, 4, "IHDR") != 0 || big_endian32(b, 8) != 13)
        broken(path, "PNG without an IHDR header");
    const std::uint32_t w = big_endian32(b, 16), h = big_endian32(b, 20);
    if (w != static_cast<std::uint32_t>(width) || h != static_cast<std::uint32_t>(height)) {
        broken(path, "is " + std::to_string(w) + "x" + std::to_string(h) + ", manifest says " +
                         std::to_string(width) + "x" + std::to_string(height));
    }
}

void check_audio_file(const std::string& path) {
    const std::string b = head_of(path, 12);
    const bool wave = b.size() == 12 && b.compare(0, 4, "RIFF") == 0 && b.compare(8, 4, "WAVE") == 0;
    const bool ogg = b.size() >= 4 && b.compare(0, 4, "OggS") == 0;
    if (!wave && !ogg) broken(path, "neither a WAVE nor an Ogg file");
}

void check_font_file(const std::string& path) {
    const std::string b = head_of(path, 4);
    static constexpr std::array<const char*, 4> kSignatures = {"\x00\x01\x00\x00", "OTTO", "true",
                                                               "ttcf"};
    bool ok = false;
    for (const char* sig : kSignatures) ok = ok || (b.size() == 4 && std::memcmp(b.data(), sig, 4) == 0);
    if (!ok) broken(path, "not a TrueType or OpenType font");
}

void check_asset_files(const Manifest& manifest) {
    const std::string& dir = manifest.dir();
    for (const auto& [name, s] : manifest.sprites())
        check_image_file(asset_path(dir, s.file), s.frames * s.width, s.height);
    for (const auto& [number, s] : manifest.sounds()) check_audio_file(asset_path(dir, s.file));
    for (const auto& [name, m] : manifest.music()) check_audio_file(asset_path(dir, m.file));
    for (const auto& [name, f] : manifest.fonts()) check_font_file(asset_path(dir, f.file));
}

}  // namespace engine
