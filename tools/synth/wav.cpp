/*
 * Turns float samples into a 16-bit mono PCM WAV file and reads 16-bit PCM files back into floats.
 * The writer builds the whole file in memory with the little-endian put helpers, then stores it in
 * one write. The reader loads the whole file, walks its chunks with the matching get helpers and
 * returns at the first data chunk, which must follow a fmt chunk. Both report failure by throwing
 * WavError.
 */
#include "tools/synth/wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace synth {
namespace {

void put16(std::vector<unsigned char>& out, std::uint32_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

void tag(std::vector<unsigned char>& out, const char* t) { out.insert(out.end(), t, t + 4); }

std::uint32_t get32(const std::vector<unsigned char>& d, std::size_t at) {
    return static_cast<std::uint32_t>(d[at]) | static_cast<std::uint32_t>(d[at + 1]) << 8 |
           static_cast<std::uint32_t>(d[at + 2]) << 16 | static_cast<std::uint32_t>(d[at + 3]) << 24;
}

std::uint32_t get16(const std::vector<unsigned char>& d, std::size_t at) {
    return static_cast<std::uint32_t>(d[at]) | static_cast<std::uint32_t>(d[at + 1]) << 8;
}

}  // namespace

void write_wav(const std::string& path, const std::vector<float>& samples, int rate) {
    const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<unsigned char> out;
    out.reserve(44 + samples.size() * 2);
    tag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 is 36, so 100
    // samples give 236.
    put32(out, 36 + data_bytes);
    tag(out, "WAVE");
    tag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, static_cast<std::uint32_t>(rate));
    put32(out, static_cast<std::uint32_t>(rate) * 2);
    put16(out, 2);   // bytes per frame
    put16(out, 16);  // bits
    tag(out, "data");
    put32(out, data_bytes);
    for (float s : samples) {
        // Clamped before narrowing, since an out-of-range value would wrap to the opposite sign:
        // 1.5 rounds to 49151 and is held at 32767.
        const long v = std::clamp(std::lround(static_cast<double>(s) * 32767.0), -32768L, 32767L);
        put16(out, static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))));
    }
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // Closing flushes the buffer, so the one check below catches a failed open, write or flush.
    f.close();
    if (!f) throw WavError("cannot write " + path);
}

Audio read_wav(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw WavError("cannot open " + path);
    const std::vector<unsigned char> d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto bad = [&](const std::string& why) { return WavError(path + ": " + why); };
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVE", 4) != 0)
        throw bad("not a RIFF/WAVE file");
    Audio a;
    int bits = 0;
    bool have_fmt = false;
    std::size_t at = 12;
    while (at + 8 <= d.size()) {
        const std::uint32_t size = get32(d, at + 4);
        const std::size_t body = at + 8;
        // The loop condition keeps body within the file, so this subtraction cannot wrap, while
        // body + size might where size_t is 32 bits.
        if (size > d.size() - body) throw bad("a chunk runs past the end of the file");
        if (std::memcmp(d.data() + at, "fmt ", 4) == 0) {
            if (size < 16) throw bad("short fmt chunk");
            if (get16(d, body) != 1) throw bad("not PCM");
            a.channels = static_cast<int>(get16(d, body + 2));
            a.rate = static_cast<int>(get32(d, body + 4));
            bits = static_cast<int>(get16(d, body + 14));
            if (bits != 16) throw bad("not 16-bit");
            if (a.channels < 1) throw bad("no channels");
            have_fmt = true;
        } else if (std::memcmp(d.data() + at, "data", 4) == 0) {
            if (!have_fmt) throw bad("data before fmt");
            const std::size_t frame = static_cast<std::size_t>(a.channels) * 2;
            // Division drops an incomplete last frame: 10 bytes of stereo give 2 frames.
            const std::size_t frames = size / frame;
            a.samples.resize(frames);
            for (std::size_t i = 0; i < frames; ++i) {
                // Steps by whole frames and reads only the first channel; a.channels still holds
                // the file's count.
                const auto raw = static_cast<std::int16_t>(static_cast<std::uint16_t>(get16(d, body + i * frame)));
                a.samples[i] = static_cast<float>(raw) / 32768.0f;
            }
            return a;
        }
        // A 5-byte chunk with its body at 20 puts the next header at 26.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    throw bad("no data chunk");
}

}  // namespace synth
