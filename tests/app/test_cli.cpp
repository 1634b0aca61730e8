// The program as a user runs it: options, refused input, missing assets, the
// headless trace and pictures, and one run in a real window.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

struct Result {
    int code = -1;
    std::string out, err;
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs the built program with the arguments (already quoted where needed).
Result run(const std::string& args, const TempDir& dir, const std::string& env = "") {
    const fs::path out = dir.path / "stdout.txt", err = dir.path / "stderr.txt";
    const std::string cmd = env + " " ZANDOO_BINARY_DIR "/zandoo " + args + " >" + out.string() + " 2>" + err.string();
    const int status = std::system(cmd.c_str());
    Result r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
}

int lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

struct RefusalCase {
    const char* name;
    const char* args;
    const char* message_part;
};

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, OneLineOnStandardErrorAndExitCodeTwo) {
    TempDir dir;
    dir.write("bad.txt", "# a comment\n10 press 1 2\n12 jump 3 4\n");
    const std::string args = std::string(GetParam().args) + " --save-dir " + dir.path.string();
    const Result r = run(args, dir, "cd " + dir.path.string() + " &&");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find(GetParam().message_part), std::string::npos) << r.err;
    EXPECT_EQ(r.err.rfind("zandoo: ", 0), 0u) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Input, Refusals,
    ::testing::Values(RefusalCase{"unknown_option", "--fly", "--fly"},
                      RefusalCase{"headless_without_frames", "--headless", "--frames"},
                      RefusalCase{"bad_display", "--headless --frames 2 --display 12", "--display"},
                      RefusalCase{"bad_frames", "--headless --frames -3", "--frames"},
                      RefusalCase{"missing_replay", "--headless --frames 2 --input nowhere.txt", "nowhere.txt"},
                      RefusalCase{"bad_replay_line", "--headless --frames 20 --input bad.txt", "bad.txt:3"},
                      RefusalCase{"unknown_scene", "--headless --frames 2 --scene r_moon", "r_moon"},
                      // bad.txt is a file: no folder can be made under it, not even by root.
                      RefusalCase{"unwritable_trace", "--headless --frames 2 --trace bad.txt/t.jsonl",
                                  "bad.txt/t.jsonl"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Assets, AMissingAssetFileStopsTheStartNamingTheFile) {
    TempDir dir;
    dir.write("manifest.txt", "image bck_title title.png w=4 h=4\n");
    const Result r = run("--headless --frames 2", dir, "ZANDOO_ASSETS=" + dir.path.string());
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("title.png"), std::string::npos) << r.err;
}

TEST(Assets, ABrokenManifestStopsTheStartNamingTheLine) {
    TempDir dir;
    dir.write("manifest.txt", "sprite s_x x.png frames=0 w=4 h=4 origin=0,0 bbox=0,0,4,4\n");
    const Result r = run("--headless --frames 2", dir, "ZANDOO_ASSETS=" + dir.path.string());
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("manifest.txt:1"), std::string::npos) << r.err;
}

TEST(Help, HelpAndVersionExitCleanly) {
    TempDir dir;
    Result r = run("--help", dir);
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("--headless"), std::string::npos);
    r = run("--version", dir);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.rfind("zandoo ", 0), 0u);
}

TEST(Headless, TraceHasOneLineAFrameAndThePicturesAreTaken) {
    TempDir dir;
    const fs::path trace = dir.path / "t.jsonl", shot = dir.path / "logo.png";
    const Result r = run("--headless --frames 40 --display 1920x1080 --seed 7 --save-dir " + dir.path.string() +
                             " --trace " + trace.string() + " --shot 30:" + shot.string(),
                         dir);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string t = slurp(trace);
    EXPECT_EQ(lines(t), 40);
    std::istringstream in(t);
    std::string first, line;
    std::getline(in, first);
    EXPECT_EQ(first.rfind("{\"frame\":0,\"scene\":\"r_initial\"", 0), 0u) << first;
    for (int i = 1; i <= 30; ++i) std::getline(in, line);
    EXPECT_EQ(line.rfind("{\"frame\":30,\"scene\":\"r_logo_169\"", 0), 0u) << line;
    EXPECT_NE(line.find("\"ratio\":16.9"), std::string::npos);

    SDL_Surface* img = IMG_Load(shot.string().c_str());
    ASSERT_NE(img, nullptr) << IMG_GetError();
    EXPECT_EQ(img->w, 1920);
    EXPECT_EQ(img->h, 1080);
    SDL_FreeSurface(img);
}

TEST(Headless, ReplayedBackKeyEndsTheProgramInTheLogo) {
    TempDir dir;
    dir.write("back.txt", "20 back\n");
    const fs::path trace = dir.path / "t.jsonl";
    const Result r = run("--headless --frames 300 --input " + (dir.path / "back.txt").string() + " --save-dir " +
                             dir.path.string() + " --trace " + trace.string(),
                         dir);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(lines(slurp(trace)), 21) << "frames 0 to 20, then the program ended";
}

// The fraction of pixels that are not black.
double lit_fraction(const fs::path& png) {
    SDL_Surface* raw = IMG_Load(png.string().c_str());
    if (!raw) return -1;
    SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    long lit = 0;
    const auto* px = static_cast<const Uint8*>(img->pixels);
    for (int y = 0; y < img->h; ++y)
        for (int x = 0; x < img->w; ++x) {
            const Uint8* p = px + y * img->pitch + x * 4;
            if (p[0] > 16 || p[1] > 16 || p[2] > 16) ++lit;
        }
    const double f = static_cast<double>(lit) / (static_cast<double>(img->w) * img->h);
    SDL_FreeSurface(img);
    return f;
}

TEST(Window, TheRealProgramShowsTheLogoAndTheTitle) {
    if (const char* d = std::getenv("DISPLAY"); !d || !*d) GTEST_SKIP() << "no display: run the tests under xvfb-run";
    TempDir dir;
    const fs::path logo = dir.path / "logo.png", title = dir.path / "title.png";
    const Result r = run("--mute --frames 200 --display 1024x768 --save-dir " + dir.path.string() + " --shot 60:" +
                             logo.string() + " --shot 195:" + title.string(),
                         dir, "SDL_AUDIODRIVER=dummy");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_GT(lit_fraction(logo), 0.5) << "the logo, not a black window";
    EXPECT_GT(lit_fraction(title), 0.5) << "the title, not a black window";
}

}  // namespace
