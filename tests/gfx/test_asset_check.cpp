// The start-up check of asset files: every kind of bad file stops it with one line
// naming that file.
#include "engine/gfx/asset_check.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

using namespace std::string_literals;

class AssetCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("zandoo_check_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
};

std::string be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// The start of a PNG: signature and the IHDR chunk (its data cut after the size).
std::string png_head(std::uint32_t w, std::uint32_t h, const std::string& chunk = "IHDR") {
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
        bool present;
        Check check;
        std::string reason;  // "" for a good file
    };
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
        const std::string want = c.reason == "missing" ? "missing asset file " + p
                                                       : "broken asset file " + p + ": " + c.reason;
        try {
            c.check(p);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const engine::AssetError& e) {
            EXPECT_EQ(std::string(e.what()), want);
        }
    }
}

TEST_F(AssetCheckTest, PngWrittenByTheEncoderPasses) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 37, 11, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(IMG_SavePNG(s, path("real.png").c_str()), 0);
    SDL_FreeSurface(s);
    EXPECT_NO_THROW(engine::check_image_file(path("real.png"), 37, 11));
    EXPECT_THROW(engine::check_image_file(path("real.png"), 36, 11), engine::AssetError);
}

// The whole manifest: the first bad file of any kind stops the check, named.
TEST_F(AssetCheckTest, ManifestFilesOfEveryKindAreChecked) {
    const std::string manifest =
        "sprite s_run run.png frames=3 w=10 h=8 origin=5,8 bbox=0,0,10,8\n"
        "image bck_sky sky.png w=20 h=6\n"
        "sound 7 coin.wav\n"
        "music mu_main main.ogg\n"
        "font f_main main.ttf size=32\n";
    write("manifest.txt", manifest);
    struct File {
        std::string name, good, bad;
    };
    const File files[] = {
        {"run.png", png_head(30, 8), png_head(10, 8)},
        {"sky.png", png_head(20, 6), "GIF89a"},
        {"coin.wav", "RIFF\x24\x00\x00\x00WAVEfmt "s, "OggX"},
        {"main.ogg", "OggS\x00\x02"s, "RIFF\x24\x00\x00\x00AVI "s},
        {"main.ttf", "OTTO\x00\x0a"s, "<html>"},
    };
    for (const File& f : files) write(f.name, f.good);
    const engine::Manifest m = engine::Manifest::load(dir_.string());
    EXPECT_NO_THROW(engine::check_asset_files(m));
    for (const File& f : files) {
        for (const bool remove : {false, true}) {
            if (remove)
                std::filesystem::remove(path(f.name));
            else
                write(f.name, f.bad);
            try {
                engine::check_asset_files(m);
                ADD_FAILURE() << f.name << " passed";
            } catch (const engine::AssetError& e) {
                const std::string want = (remove ? "missing asset file " : "broken asset file ") + path(f.name);
                EXPECT_EQ(std::string(e.what()).substr(0, want.size()), want) << e.what();
            }
        }
        write(f.name, f.good);
    }
}

TEST(AssetPath, JoinsTheAssetFolderAndTheFile) {
    EXPECT_EQ(engine::asset_path("/a/assets", "s_x.png"), "/a/assets/s_x.png");
    EXPECT_EQ(engine::asset_path("", "s_x.png"), "s_x.png");
    EXPECT_EQ(engine::asset_path("assets", "fonts/f.ttf"), "assets/fonts/f.ttf");
}

}  // namespace
