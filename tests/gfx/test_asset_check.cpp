// The start-up check of asset files: every kind of bad file stops it with one line
// naming that file.
#include "engine/gfx/asset_check.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

using namespace std::string_literals;

// Feeds the start-up asset check small files made on the spot and compares its verdict with the
// exact error line expected. Each test runs in a temporary folder that is made before it and
// removed after it, writes its files there and hands their paths, or a manifest naming them, to
// the engine. A manifest has to be on disk before it is loaded, but the files are read again at
// each check, so a test loads once and then damages and restores files between checks. The stamps
// in those manifests come from zlib directly, so the engine's own checksum is measured against an
// independent one.
class AssetCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's files.
        // Within one process the tests run in turn and can reuse the name.
        dir_ = std::filesystem::temp_directory_path() / ("zandoo_check_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // With the error code passed in, a folder that cannot be removed does not throw out of the
        // tear-down.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = (dir_ / name).string();
        // The unnamed stream closes at the end of this statement, so the bytes are flushed before
        // a check opens the path. Opening also cuts off earlier content, which lets a test
        // overwrite a file with a shorter one.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
};

std::string be32(std::uint32_t v) {
    // Most significant byte first, as PNG stores its numbers: 40 becomes 00 00 00 28.
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// The start of a PNG: signature and the IHDR chunk (its data cut after the size).
std::string png_head(std::uint32_t w, std::uint32_t h, const std::string& chunk = "IHDR") {
    // 13 is the length of the IHDR data: two sizes of four bytes and five single bytes. The whole
    // is 8 + 4 + 4 + 8 + 5 = 29 bytes and stops where the chunk's own CRC would follow. The
    // explicit 8 and the s suffix matter for binary text: without the suffix the last literal
    // would end at its first zero byte.
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + chunk + be32(w) + be32(h) +
           "\x08\x06\x00\x00\x00"s;
}

TEST_F(AssetCheckTest, BadFilesAreNamedWithTheReason) {
    using Check = std::function<void(const std::string&)>;
    const Check image_40x10 = [](const std::string& p) { engine::check_image_file(p, 40, 10); };
    const Check audio = [](const std::string& p) { engine::check_audio_file(p); };
    const Check font = [](const std::string& p) { engine::check_font_file(p); };
    struct Case {
        const char* name;
        std::string bytes;  // the file's content; none: the file is absent
        // Kept apart from the content because an existing file of no bytes is a different case:
        // empty.png must be called "not a PNG file", absent.png "missing".
        bool present;
        Check check;
        std::string reason;  // "" for a good file
    };
    // The cut PNG keeps 20 bytes: 8 of signature, 4 of length, 4 of chunk name and 4 of width, so
    // the height is what it lacks.
    const Case cases[] = {
        {"good.png", png_head(40, 10), true, image_40x10, ""},
        {"absent.png", "", false, image_40x10, "missing"},
        {"wide.png", png_head(41, 10), true, image_40x10, "is 41x10, manifest says 40x10"},
        {"tall.png", png_head(40, 12), true, image_40x10, "is 40x12, manifest says 40x10"},
        {"text.png", "<svg></svg>", true, image_40x10, "not a PNG file"},
        {"empty.png", "", true, image_40x10, "not a PNG file"},
        {"cut.png", png_head(40, 10).substr(0, 20), true, image_40x10, "PNG header cut short"},
        {"chunk.png", png_head(40, 10, "IDAT"), true, image_40x10, "PNG without an IHDR header"},
        {"good.wav", "RIFF\x24\x00\x00\x00WAVEfmt "s, true, audio, ""},
        {"good.ogg", "OggS\x00\x02"s, true, audio, ""},
        {"absent.ogg", "", false, audio, "missing"},
        {"riff.wav", "RIFF\x24\x00\x00\x00AVI LIST"s, true, audio, "neither a WAVE nor an Ogg file"},
        {"mp3.ogg", "ID3\x03\x00\x00\x00"s, true, audio, "neither a WAVE nor an Ogg file"},
        {"short.wav", "RIFF", true, audio, "neither a WAVE nor an Ogg file"},
        {"good.ttf", "\x00\x01\x00\x00\x00\x10"s, true, font, ""},
        {"good.otf", "OTTO\x00\x0a"s, true, font, ""},
        {"apple.ttf", "true\x00\x0a"s, true, font, ""},
        {"absent.ttf", "", false, font, "missing"},
        {"woff.ttf", "wOFF\x00\x01"s, true, font, "not a TrueType or OpenType font"},
        {"tiny.ttf", "OT", true, font, "not a TrueType or OpenType font"},
    };
    for (const Case& c : cases) {
        const std::string p = c.present ? write(c.name, c.bytes) : path(c.name);
        if (c.reason.empty()) {
            EXPECT_NO_THROW(c.check(p)) << c.name;
            continue;
        }
        // A missing file's line ends at the path; the others add a colon and the reason, as in
        // "wide.png: is 41x10, manifest says 40x10".
        const std::string want = c.reason == "missing" ? "missing asset file " + p
                                                       : "broken asset file " + p + ": " + c.reason;
        try {
            c.check(p);
            // Records the failure without leaving the loop, so the remaining rows are still tried.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const engine::AssetError& e) {
            EXPECT_EQ(std::string(e.what()), want);
        }
    }
}

// The other PNGs here are bare headers; this one is a complete file. Refusing 36 where the picture
// is 37 wide shows that the width is really read from it.
TEST_F(AssetCheckTest, PngWrittenByTheEncoderPasses) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 37, 11, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(IMG_SavePNG(s, path("real.png").c_str()), 0);
    SDL_FreeSurface(s);
    EXPECT_NO_THROW(engine::check_image_file(path("real.png"), 37, 11));
    EXPECT_THROW(engine::check_image_file(path("real.png"), 36, 11), engine::AssetError);
}

// The size and checksum a manifest entry carries, computed here with zlib itself
// the way the asset build computes them.
std::string stamp_keys(const std::string& bytes) {
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    // Eight digits and the terminator. A CRC-32 never needs more than eight, and the format pads
    // shorter ones with zeros. For "123456789" the result is " bytes=9 crc=CBF43926"; its leading
    // space lets it be appended straight to a manifest entry.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08lX", static_cast<unsigned long>(crc));
    return " bytes=" + std::to_string(bytes.size()) + " crc=" + hex;
}

// The whole manifest: the first bad file of any kind stops the check, named, be it
// missing, of the wrong kind, or changed since the build in its size or its bytes.
TEST_F(AssetCheckTest, ManifestFilesOfEveryKindAreChecked) {
    struct File {
        std::string name, good, bad;
    };
    // The good strip is 30 wide because its manifest entry has 3 frames of 10; the bad one is a
    // valid header of a single frame's width.
    const File files[] = {
        {"run.png", png_head(30, 8), png_head(10, 8)},
        {"sky.png", png_head(20, 6), "GIF89a"},
        {"coin.wav", "RIFF\x24\x00\x00\x00WAVEfmt "s, "OggX"},
        {"main.ogg", "OggS\x00\x02"s, "RIFF\x24\x00\x00\x00AVI "s},
        {"main.ttf", "OTTO\x00\x0a"s, "<html>"},
    };
    const auto stamp = [&](const std::string& name) {
        for (const File& f : files)
            if (f.name == name) return stamp_keys(f.good);
        return std::string();
    };
    // The stamps are those of the good contents, so each later change on disk disagrees with the
    // loaded manifest.
    write("manifest.txt", "sprite s_run run.png frames=3 w=10 h=8 origin=5,8 bbox=0,0,10,8" + stamp("run.png") +
                              "\nimage bck_sky sky.png w=20 h=6" + stamp("sky.png") +
                              "\nsound 7 coin.wav" + stamp("coin.wav") +
                              "\nmusic mu_main main.ogg" + stamp("main.ogg") +
                              "\nfont f_main main.ttf size=32" + stamp("main.ttf") + "\n");
    for (const File& f : files) write(f.name, f.good);
    const engine::Manifest m = engine::Manifest::load(dir_.string());
    EXPECT_NO_THROW(engine::check_asset_files(m));

    enum class Fault { Wrong, Missing, Longer, Flipped };
    for (const File& f : files) {
        // One file is bad at a time. The check stops at the first bad one, so a fault left behind
        // in run.png would hide those tried in the files after it.
        for (const Fault fault : {Fault::Wrong, Fault::Missing, Fault::Longer, Fault::Flipped}) {
            std::string want = "broken asset file " + path(f.name);
            switch (fault) {
                case Fault::Wrong: write(f.name, f.bad); break;
                case Fault::Missing:
                    std::filesystem::remove(path(f.name));
                    want = "missing asset file " + path(f.name);
                    break;
                case Fault::Longer:
                    // The header still passes; only the size tells.
                    write(f.name, f.good + "x");
                    // For run.png, 29 bytes grown by one, this reads "30 bytes, the build wrote
                    // 29".
                    want += ": " + std::to_string(f.good.size() + 1) + " bytes, the build wrote " +
                            std::to_string(f.good.size());
                    break;
                case Fault::Flipped: {
                    std::string flipped = f.good;
                    // Changing one bit of the last byte leaves the size and the leading marks as
                    // they were, so only the checksum can tell. CRC-32 detects every single-bit
                    // change.
                    flipped.back() = static_cast<char>(flipped.back() ^ 0x20);
                    write(f.name, flipped);
                    want += ": damaged or changed since the build (its checksum does not match the build's)";
                    break;
                }
            }
            try {
                engine::check_asset_files(m);
                ADD_FAILURE() << f.name << " passed";
            } catch (const engine::AssetError& e) {
                const std::string what = e.what();
                // For wrong content only the start of the line, up to the path, is compared, since
                // the reason differs with the kind of file. The other faults have one exact text
                // each.
                if (fault == Fault::Wrong)
                    EXPECT_EQ(what.substr(0, want.size()), want) << what;
                else
                    EXPECT_EQ(what, want);
            }
            // Puts the good bytes back before the next fault, also after a removal.
            write(f.name, f.good);
        }
    }
}

// Test manifests written by hand may leave the stamps out; the start-up check does
// not take such an entry, whatever its file.
TEST_F(AssetCheckTest, AnEntryWithoutAChecksumIsRefused) {
    // Both files have the same good content and only the first entry is stamped, so the missing
    // stamp alone gets the second refused.
    write("a.wav", "RIFF\x24\x00\x00\x00WAVEfmt "s);
    write("b.wav", "RIFF\x24\x00\x00\x00WAVEfmt "s);
    write("manifest.txt", "sound 1 a.wav" + stamp_keys("RIFF\x24\x00\x00\x00WAVEfmt "s) + "\nsound 2 b.wav\n");
    try {
        engine::check_asset_files(engine::Manifest::load(dir_.string()));
        ADD_FAILURE() << "accepted";
    } catch (const engine::AssetError& e) {
        EXPECT_EQ(std::string(e.what()), "cannot check asset file " + path("b.wav") + ": no checksum in the manifest");
    }
}

// Many files are measured at once; whichever finishes first, the error names the
// first bad file in the manifest's order, as a check one file after another would.
TEST_F(AssetCheckTest, TheFirstBadFileInTheManifestIsNamed) {
    constexpr int kSounds = 40;
    std::string manifest;
    for (int n = 0; n < kSounds; ++n) {
        // Larger files later, so that the bad ones are not the first to be measured.
        const std::string bytes = "RIFF\x24\x00\x00\x00WAVE"s + std::string(static_cast<std::size_t>(n) * 4096, 'a');
        write(std::to_string(n) + ".wav", bytes);
        manifest += "sound " + std::to_string(n) + " " + std::to_string(n) + ".wav" + stamp_keys(bytes) + "\n";
    }
    write("manifest.txt", manifest);
    const engine::Manifest m = engine::Manifest::load(dir_.string());
    EXPECT_NO_THROW(engine::check_asset_files(m));
    // Damaged out of order on purpose: 17 must be named because it stands first in the manifest,
    // not because it was changed first.
    for (const int bad : {31, 17, 36}) {
        std::ofstream(path(std::to_string(bad) + ".wav"), std::ios::binary | std::ios::app) << 'z';
    }
    try {
        engine::check_asset_files(m);
        ADD_FAILURE() << "accepted";
    } catch (const engine::AssetError& e) {
        // Searching backwards from position 0 can match only at the start, so this compares the
        // prefix and leaves the reason open.
        EXPECT_EQ(std::string(e.what()).rfind("broken asset file " + path("17.wav") + ": ", 0), 0u) << e.what();
    }
}

// The checksum is the usual CRC-32 (zlib's, PNG's, Python's zlib.crc32, which the
// asset build uses), over every byte of a file of any size.
TEST_F(AssetCheckTest, StampsAreTheSizeAndCrc32OfTheWholeFile) {
    EXPECT_EQ(engine::crc32_of("123456789", 9), 0xCBF43926u);
    // The third argument is the checksum of the bytes before, so a file read in pieces gives the
    // same value as one read whole.
    EXPECT_EQ(engine::crc32_of("6789", 4, engine::crc32_of("12345", 5)), 0xCBF43926u);
    EXPECT_EQ(engine::crc32_of("", 0), 0u);
    constexpr std::size_t kMiB = std::size_t{1} << 20;  // sizes about the reader's chunk
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, kMiB - 1, kMiB, kMiB + 1, 5 * kMiB / 2}) {
        std::string bytes(size, '\0');
        // The bytes are bits 13 to 20 of the product. Moving on by 1 MiB flips bit 20, the top bit
        // of the byte, so the second MiB differs from the first throughout and a chunk read twice
        // or skipped would change the checksum.
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
        const std::string p = write("f.bin", bytes);
        const engine::FileStamp s = engine::stamp_of_file(p);
        EXPECT_EQ(s.bytes, static_cast<std::int64_t>(size));
        EXPECT_EQ(s.crc, crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(size))) << size;
    }
    // An absent file must throw: a stamp of zeros would look just like that of an empty file,
    // whose size and checksum are both 0.
    EXPECT_THROW(engine::stamp_of_file(path("absent.bin")), engine::AssetError);
}

// The slash goes in only after a folder that is not empty; otherwise "s_x.png" would turn into a
// path from the root. The file part may hold subfolders of its own.
TEST(AssetPath, JoinsTheAssetFolderAndTheFile) {
    EXPECT_EQ(engine::asset_path("/a/assets", "s_x.png"), "/a/assets/s_x.png");
    EXPECT_EQ(engine::asset_path("", "s_x.png"), "s_x.png");
    EXPECT_EQ(engine::asset_path("assets", "fonts/f.ttf"), "assets/fonts/f.ttf");
}

}  // namespace
