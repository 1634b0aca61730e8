// The real game on a copy of the built assets with one file damaged: the start
// stops with exactly one line naming the file and exit code 2; a damage that the
// build's checksum cannot see (the manifest entry made again for the damaged file)
// still ends in one line, without the libraries' own.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>

#include "engine/core/manifest.h"
#include "tests/app/program.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// The built asset folder mirrored by links, with its own manifest, so that one
// file at a time can be damaged without touching the build.
class AssetCopy {
public:
    AssetCopy() : manifest_(program_test::slurp(fs::path(ZANDOO_ASSET_DIR) / "manifest.txt")) {
        const fs::path from(ZANDOO_ASSET_DIR);
        for (const auto& entry : fs::recursive_directory_iterator(from)) {
            if (!entry.is_regular_file() || entry.path().filename() == "manifest.txt") continue;
            const fs::path to = root() / fs::relative(entry.path(), from);
            fs::create_directories(to.parent_path());
            fs::create_symlink(entry.path(), to);
        }
        save_manifest();
    }

    fs::path root() const { return dir_.path / "assets"; }
    const engine::Manifest& real() const { return real_; }

    // Replaces the file with `bytes`; `restamp` writes the manifest entry again for
    // them, as a build that had made the damaged file would.
    void replace(const std::string& file, const std::string& bytes, bool restamp) {
        fs::remove(root() / file);
        std::ofstream(root() / file, std::ios::binary) << bytes;
        if (!restamp) return;
        const auto crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08lX", static_cast<unsigned long>(crc));
        const std::regex entry("( " + std::regex_replace(file, std::regex(R"([.])"), R"(\.)") +
                               R"( .*) bytes=[0-9]+ crc=[0-9A-F]{8})");
        const std::string before = manifest_;
        manifest_ = std::regex_replace(manifest_, entry, "$1 bytes=" + std::to_string(bytes.size()) + " crc=" + hex);
        ASSERT_NE(manifest_, before) << file << " has no stamped entry";
        save_manifest();
    }

    // The program on this copy, saving into the copy's own folder.
    program_test::Result run(const std::string& args) const {
        return program_test::run(args + " --save-dir " + dir_.path.string(), dir_,
                                 "ZANDOO_ASSETS=" + root().string());
    }

private:
    void save_manifest() const { std::ofstream(root() / "manifest.txt", std::ios::binary) << manifest_; }

    TempDir dir_;
    engine::Manifest real_ = engine::Manifest::load(ZANDOO_ASSET_DIR);
    std::string manifest_;
};

std::string read_built(const std::string& file) { return program_test::slurp(fs::path(ZANDOO_ASSET_DIR) / file); }

// Every third byte of the body flipped: the header (the first `keep` bytes) and the
// closing 12 bytes left alone.
std::string damaged(std::string bytes, std::size_t keep) {
    for (std::size_t i = keep; i + 12 < bytes.size(); i += 3) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    return bytes;
}

struct DamageCase {
    const char* name;
    std::function<std::string(const engine::Manifest&)> file;  // the file damaged, relative to the folder
    std::function<std::string(const std::string&)> damage;      // its new bytes from the built ones
    bool restamp;
    const char* args;
    const char* reason;  // part of the one line
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedAssets : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedAssets, StopTheGameWithOneLineNamingTheFile) {
    const DamageCase& c = GetParam();
    AssetCopy copy;
    const std::string file = c.file(copy.real());
    copy.replace(file, c.damage(read_built(file)), c.restamp);
    const program_test::Result r = copy.run(c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    const std::string want = "zandoo: broken asset file " + (copy.root() / file).string() + ": ";
    EXPECT_EQ(r.err.rfind(want, 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
}

std::string logo(const engine::Manifest& m) { return m.sprite("s_logo").file; }

INSTANTIATE_TEST_SUITE_P(
    Assets, DamagedAssets,
    ::testing::Values(
        // Found before the first frame, though the logo would only be drawn later
        // and headless runs never load a sound.
        DamageCase{"png_body", logo, [](const std::string& b) { return damaged(b, 40); }, false,
                   "--headless --frames 1", "(its checksum does not match the build's)"},
        DamageCase{"music_cut_short", [](const engine::Manifest& m) { return m.music("mu_main").file; },
                   [](const std::string& b) { return b.substr(0, b.size() / 2); }, false, "--headless --frames 1",
                   "bytes, the build wrote"},
        DamageCase{"font_body", [](const engine::Manifest& m) { return m.font("f_main").file; },
                   [](const std::string& b) { return damaged(b, 12); }, false, "--headless --frames 1",
                   "(its checksum does not match the build's)"},
        // Past the checksum, the logo fails to decode at the logo scene: still one
        // line, the game's, and libpng's own words only inside it.
        DamageCase{"png_body_restamped", logo, [](const std::string& b) { return damaged(b, 40); }, true,
                   "--headless --frames 60", "libpng error: "}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
