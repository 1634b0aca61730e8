#include "engine/gfx/asset_check.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace engine {

namespace {

// Large enough that reading costs little beside the checksum, small enough to
// leave no mark on the game's memory.
constexpr std::size_t kReadChunk = std::size_t{256} << 10;
// More threads than this gain nothing: reading the files, not summing them, sets
// the pace by then.
constexpr unsigned kMaxStampWorkers = 8;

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

// A reader's chunk, left uninitialised: it is written before it is read, and a
// zeroed one would cost a page fault a page for every file.
struct ReadBuffer {
    std::unique_ptr<char[]> bytes{new char[kReadChunk]};
};

FileStamp stamp_with(const std::string& path, ReadBuffer& buffer) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) throw AssetError("missing asset file " + path);
    std::ifstream in(path, std::ios::binary);
    if (!in) broken(path, "cannot be read");
    FileStamp stamp;
    while (in) {
        in.read(buffer.bytes.get(), static_cast<std::streamsize>(kReadChunk));
        const auto got = static_cast<std::size_t>(in.gcount());
        stamp.crc = crc32_of(buffer.bytes.get(), got, stamp.crc);
        stamp.bytes += static_cast<std::int64_t>(got);
    }
    if (in.bad()) broken(path, "cannot be read");
    return stamp;
}

// One file of the manifest: where it is, the check of its header and the build's
// stamp of it.
struct FileToCheck {
    std::string path;
    std::function<void(const std::string&)> check_header;
    const std::optional<FileStamp>* stamp;
};

std::vector<FileToCheck> files_of(const Manifest& manifest) {
    const std::string& dir = manifest.dir();
    std::vector<FileToCheck> files;
    for (const auto& [name, s] : manifest.sprites()) {
        const std::int64_t width = s.strip_width();
        const int height = s.height;
        files.push_back({asset_path(dir, s.file),
                         [width, height](const std::string& p) { check_image_file(p, width, height); }, &s.stamp});
    }
    for (const auto& [number, s] : manifest.sounds())
        files.push_back({asset_path(dir, s.file), check_audio_file, &s.stamp});
    for (const auto& [name, m] : manifest.music())
        files.push_back({asset_path(dir, m.file), check_audio_file, &m.stamp});
    for (const auto& [name, f] : manifest.fonts())
        files.push_back({asset_path(dir, f.file), check_font_file, &f.stamp});
    return files;
}

// What measuring one file gave: its stamp, or what stopped the measure.
struct Measured {
    FileStamp stamp;
    std::exception_ptr error;
};

// The stamps of every file that has one in the manifest. Summing the game's tens
// of megabytes on one core would double the time to the first frame, so the files
// are shared among a few threads, the largest first; they are joined before this
// returns, so the game's single thread never meets them. Where no thread can be
// started (a build without threads), the calling thread measures what is left.
std::vector<Measured> measure_files(const std::vector<FileToCheck>& files) {
    std::vector<Measured> measured(files.size());
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < files.size(); ++i)
        if (*files[i].stamp) order.push_back(i);
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return (*files[a].stamp)->bytes > (*files[b].stamp)->bytes;
    });
    std::atomic<std::size_t> next{0};
    // Nothing escapes a worker: every failure, a failed allocation too, is the
    // failure of the file it met.
    auto work = [&]() noexcept {
        std::unique_ptr<ReadBuffer> buffer;
        for (std::size_t k = next++; k < order.size(); k = next++) {
            Measured& m = measured[order[k]];
            try {
                if (!buffer) buffer = std::make_unique<ReadBuffer>();
                m.stamp = stamp_with(files[order[k]].path, *buffer);
            } catch (...) {
                m.error = std::current_exception();
            }
        }
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // The workers alone read the files while the main thread waits, so that
    // what the main thread does at start-up never depends on how the work
    // happened to be shared out (frames are measured by its instructions).
    const auto workers = static_cast<std::size_t>(std::min(cores, kMaxStampWorkers));
    std::vector<std::thread> threads;
    try {
        while (threads.size() < std::min(workers, order.size())) threads.emplace_back(work);
    } catch (...) {
        // Fewer workers than hoped: the work is shared among those that started.
    }
    if (threads.empty()) work();
    for (std::thread& t : threads) t.join();
    return measured;
}

// The file's stamp against the build's; `found` is what measure_files gave.
void compare_stamp(const std::string& path, const std::optional<FileStamp>& stamp, const Measured& found) {
    if (!stamp) throw AssetError("cannot check asset file " + path + ": no checksum in the manifest");
    if (found.error) std::rethrow_exception(found.error);
    if (found.stamp.bytes != stamp->bytes) {
        throw AssetError("broken asset file " + path + ": " + std::to_string(found.stamp.bytes) +
                         " bytes, the build wrote " + std::to_string(stamp->bytes));
    }
    if (found.stamp.crc != stamp->crc) {
        throw AssetError("broken asset file " + path +
                         ": damaged or changed since the build (its checksum does not match the build's)");
    }
}

}  // namespace

std::string asset_path(const std::string& asset_dir, const std::string& file) {
    if (asset_dir.empty()) return file;
    return (std::filesystem::path(asset_dir) / file).string();
}

std::uint32_t crc32_of(const void* bytes, std::size_t size, std::uint32_t crc) {
    return static_cast<std::uint32_t>(crc32_z(crc, static_cast<const Bytef*>(bytes), size));
}

FileStamp stamp_of_file(const std::string& path) {
    ReadBuffer buffer;
    return stamp_with(path, buffer);
}

void check_image_file(const std::string& path, std::int64_t width, int height) {
    // Signature (8), IHDR length (4), "IHDR" (4), width (4), height (4).
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    const std::string b = head_of(path, 24);
    if (b.size() < 8 || std::memcmp(b.data(), kSignature, 8) != 0) broken(path, "not a PNG file");
    if (b.size() < 24) broken(path, "PNG header cut short");
    if (b.compare(12, 4, "IHDR") != 0 || big_endian32(b, 8) != 13)
        broken(path, "PNG without an IHDR header");
    const std::uint32_t w = big_endian32(b, 16), h = big_endian32(b, 20);
    if (std::int64_t{w} != width || std::int64_t{h} != height) {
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

void check_file_stamp(const std::string& path, const std::optional<FileStamp>& stamp) {
    Measured found;
    if (stamp) {
        try {
            found.stamp = stamp_of_file(path);
        } catch (...) {
            found.error = std::current_exception();
        }
    }
    compare_stamp(path, stamp, found);
}

void check_asset_files(const Manifest& manifest) {
    const std::vector<FileToCheck> files = files_of(manifest);
    const std::vector<Measured> measured = measure_files(files);
    for (std::size_t i = 0; i < files.size(); ++i) {
        files[i].check_header(files[i].path);
        compare_stamp(files[i].path, *files[i].stamp, measured[i]);
    }
}

}  // namespace engine
