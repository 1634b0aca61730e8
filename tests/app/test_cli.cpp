// The program as a user runs it: --help and --version, what a refused run leaves,
// the headless trace and pictures, and runs in a real window. What it refuses, and
// how it says so, is the table of test_bad_input.cpp.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/program.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using program_test::lines;
using program_test::lit_fraction;
using program_test::Result;
using program_test::run;
using program_test::slurp;
using testing_support::TempDir;

// The game's options among the engine's, in the words the command line has always had.
TEST(Help, HelpAndVersionExitCleanly) {
    TempDir dir;
    Result r = run("--help", dir);
    EXPECT_EQ(r.code, 0);
    // The help text is compared whole, to the byte, so a new option, a changed default or even a
    // moved space has to be repeated here.
    EXPECT_EQ(r.out,
              "usage: zandoo [options]\n"
              "  --display WxH       the display size the game is told (default: the desktop's)\n"
              "  --save-dir DIR      the folder of the progress file (default: the per-user data folder)\n"
              "  --mute              no audio device (the sound logic still runs)\n"
              "  --headless          no window and no audio device; frames run as fast as possible\n"
              "  --frames N          stop after N frames (required with --headless)\n"
              "  --seed S            seed the random source from S and a counter instead of the clock\n"
              "  --input FILE        play the touches of a replay script\n"
              "  --trace FILE        write what each frame did to FILE, one JSON object a line\n"
              "  --frame-times FILE  write each frame's step, draw and present time in microseconds to FILE\n"
              "  --shot F:FILE.png   save the picture of frame F (counted from 0); may be repeated\n"
              "  --lose-surfaces N   every N frames, before drawing, drop every surface and texture as a lost device does\n"
              "  --scene NAME        go straight to that scene once start-up is done\n"
              "  --autoplay          a built-in player takes the touches\n"
              "  --help              print this help and exit\n"
              "  --version           print the version and exit\n"
              "A value may also follow '=' (--frames=600). Given twice, an option keeps its last value.\n");
    EXPECT_TRUE(r.err.empty()) << r.err;
    r = run("--version", dir);
    EXPECT_EQ(r.code, 0);
    // rfind with position 0 can match only at index 0, so this asks whether the output starts with
    // the text and does not search the rest.
    EXPECT_EQ(r.out.rfind("zandoo ", 0), 0u);
    EXPECT_EQ(lines(r.out), 1) << r.out;
    EXPECT_GT(r.out.size(), std::string("zandoo \n").size()) << "a version follows the name";
}

// A refused run creates no per-user folder (SDL makes it when asked where it is)
// and no trace file; an accepted run does, which shows the refused ones were looked for.
TEST(Refused, RunsLeaveNoSaveFolderAndNoTrace) {
    TempDir dir;
    // This one file serves two ways: as a script the --input case expects to be refused, and as a
    // plain file used as if it were a folder by the --trace and --shot cases.
    dir.write("bad.txt", "10 back\n11 jump\n");
    const fs::path home = dir.path / "home", trace = dir.path / "t.jsonl";
    // The cd lets the cases name bad.txt without its folder. HOME and XDG_DATA_HOME point below a
    // folder the test never creates, so if it exists afterwards the program made it. No --save-dir
    // is passed in this test, since that would replace the per-user folder being looked for.
    const std::string env = "cd " + dir.path.string() + " && HOME=" + home.string() +
                            " XDG_DATA_HOME=" + (home / "data").string();
    // bad.txt is a file: nothing can be written under it, not even by root.
    for (const char* args : {"--scene r_bogus", "--trace bad.txt/t.jsonl", "--input bad.txt",
                             "--shot 5:bad.txt/a.png"}) {
        // An option given twice keeps its last value, so adding the good trace path to the --trace
        // case would hide the bad path it is there to test. The other cases get the good path, so
        // that a trace file left behind would be seen.
        const std::string with_trace = std::string(args).find("--trace") == std::string::npos
                                           ? std::string(args) + " --trace " + trace.string()
                                           : std::string(args);
        const Result r = run("--headless --frames 20 " + with_trace, dir, env);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_FALSE(fs::exists(home)) << args << ": the refused run made " << home;
        EXPECT_FALSE(fs::exists(trace)) << args << ": the refused run left its trace";
    }
    const Result ok = run("--headless --frames 2", dir, env);
    ASSERT_EQ(ok.code, 0) << ok.err;
    EXPECT_TRUE(fs::exists(home / "data")) << "an accepted run makes the per-user folder";
}

// The coins of a run the program ends in the middle reach the file at its end,
// and the trace shows that write in one last record.
TEST(Headless, TheProgramsEndIsTheTracesLastRecord) {
    TempDir dir;
    const fs::path trace = dir.path / "t.jsonl";
    // The save folder starts without a ZND.ini, so the coins found in it below were written by
    // this run.
    const Result r = run("--headless --frames 600 --seed 7 --scene r_penguin --autoplay --save-dir " +
                             dir.path.string() + " --trace " + trace.string(),
                         dir);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string t = slurp(trace);
    ASSERT_EQ(lines(t), 601);
    // The search starts at size - 2 to pass over the newline that ends the text; otherwise it
    // would find that one and leave an empty string. For "a\nb\n", of size 4, it starts at 2,
    // finds the newline at 1 and takes "b\n" from 2.
    const std::string last = t.substr(t.rfind('\n', t.size() - 2) + 1);
    EXPECT_EQ(last.rfind(R"({"frame":600,"end":true,"scene":"r_penguin",)", 0), 0u) << last.substr(0, 80);
    // The key includes the opening of the list, so the coins must be the first write of the
    // record.
    const std::string key = R"("writes":[["progress","coins",)";
    const std::size_t at = last.find(key);
    ASSERT_NE(at, std::string::npos) << "the end's write of the coins";
    const std::size_t from = at + key.size();
    // The amount stays as text, up to the bracket that closes its entry: an entry ending in
    // "coins",12] gives "12". That same text is then looked for in the progress file, with no
    // rounding or formatting between.
    const std::string written = last.substr(from, last.find(']', from) - from);
    EXPECT_GT(std::stod(written), 0);
    EXPECT_NE(dir.read("ZND.ini").find("coins=" + written), std::string::npos) << dir.read("ZND.ini");
    // The first and the last match are at one position only when there is a single match.
    EXPECT_EQ(t.find(R"("end":true)"), t.rfind(R"("end":true)")) << "one record of the end, the last";
}

// The picture is taken at frame 30, the same frame whose trace line is checked, so both describe
// one moment of the run.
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
    // The line of frame 0 is already read, so thirty more reads leave the line of frame 30.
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
    // The limit of 300 frames lies far beyond the key at frame 20, so a short trace shows that the
    // key, and not the limit, ended the run.
    const Result r = run("--headless --frames 300 --input " + (dir.path / "back.txt").string() + " --save-dir " +
                             dir.path.string() + " --trace " + trace.string(),
                         dir);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(lines(slurp(trace)), 21) << "frames 0 to 20, then the program ended";
}

TEST(Window, TheRealProgramShowsTheLogoAndTheTitle) {
    // A variable that is unset and one that is empty both count as no display; the null test comes
    // first because the second reads through the pointer. The skip also leaves the test, so
    // nothing below runs.
    if (const char* d = std::getenv("DISPLAY"); !d || !*d) GTEST_SKIP() << "no display: run the tests under xvfb-run";
    TempDir dir;
    const fs::path logo = dir.path / "logo.png", title = dir.path / "title.png";
    // Frames count from 0, so 200 frames end with frame 199 and both pictures, 60 and 195, fall
    // within the run.
    const Result r = run("--mute --frames 200 --display 1024x768 --save-dir " + dir.path.string() + " --shot 60:" +
                             logo.string() + " --shot 195:" + title.string(),
                         dir, "SDL_AUDIODRIVER=dummy");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_GT(lit_fraction(logo), 0.5) << "the logo, not a black window";
    EXPECT_GT(lit_fraction(title), 0.5) << "the title, not a black window";
}

// SDL's offscreen driver stands in for a display: the whole windowed program
// starts, runs and tears down in order.
TEST(Window, OnTheOffscreenDriverTheProgramEndsCleanly) {
    TempDir dir;
    // The driver is chosen through the environment, so this test needs no DISPLAY and has no skip.
    const Result r = run("--frames 30 --mute --save-dir " + dir.path.string(), dir, "SDL_VIDEODRIVER=offscreen");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
}

// The mean difference of two pictures of one size, per colour channel, 0 to 255.
double mean_difference(const fs::path& a, const fs::path& b) {
    SDL_Surface* ra = IMG_Load(a.string().c_str());
    SDL_Surface* rb = IMG_Load(b.string().c_str());
    // 255 is the largest mean there can be, so a picture that does not load fails a comparison
    // against any smaller limit.
    if (!ra || !rb) return 255;
    // RGBA32 lays the bytes out as red, green, blue, alpha on every platform, whatever format the
    // file was loaded in. The loop below relies on this for its 4 bytes a pixel and its channels 0
    // to 2, which leave alpha out.
    SDL_Surface* ia = SDL_ConvertSurfaceFormat(ra, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* ib = SDL_ConvertSurfaceFormat(rb, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(ra);
    SDL_FreeSurface(rb);
    double sum = 0;
    // The bounds come from the first picture alone, so the second must be at least as wide and as
    // high.
    for (int y = 0; y < ia->h; ++y)
        for (int x = 0; x < ia->w; ++x)
            for (int c = 0; c < 3; ++c) {
                // Rows are pitch bytes apart, which can be more than 4 * w. Within a row, the
                // green (c = 1) of pixel x = 2 is at byte 9.
                const auto* pa = static_cast<const Uint8*>(ia->pixels) + y * ia->pitch + x * 4 + c;
                const auto* pb = static_cast<const Uint8*>(ib->pixels) + y * ib->pitch + x * 4 + c;
                sum += std::abs(int(*pa) - int(*pb));
            }
    // The 3.0 makes the division one of doubles. Two pixels whose six channel differences add up
    // to 12 give a mean of 2.
    const double mean = sum / (3.0 * ia->w * ia->h);
    SDL_FreeSurface(ia);
    SDL_FreeSurface(ib);
    return mean;
}

// The window is smaller than the display, but its picture is saved at the
// display's size, as headless saves it.
TEST(Window, APictureHasTheDisplaysSize) {
    if (const char* d = std::getenv("DISPLAY"); !d || !*d) GTEST_SKIP() << "no display: run the tests under xvfb-run";
    // The test asks SDL for the desktop's size itself, and closes the video subsystem again before
    // the program is started.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    TempDir dir;
    const fs::path window = dir.path / "window.png", headless = dir.path / "headless.png";
    const std::string size = std::to_string(desktop.w) + "x" + std::to_string(desktop.h);
    // Without --display the program takes the desktop's size. The headless run below is told that
    // size outright, and shares the seed and the frame number, so the two pictures can be
    // compared.
    Result r = run("--mute --seed 7 --frames 70 --save-dir " + dir.path.string() + " --shot 60:" + window.string(),
                   dir, "SDL_AUDIODRIVER=dummy");
    ASSERT_EQ(r.code, 0) << r.err;
    r = run("--headless --seed 7 --frames 70 --display " + size + " --save-dir " + dir.path.string() + " --shot 60:" +
                headless.string(),
            dir);
    ASSERT_EQ(r.code, 0) << r.err;
    SDL_Surface* img = IMG_Load(window.string().c_str());
    ASSERT_NE(img, nullptr) << IMG_GetError();
    EXPECT_EQ(img->w, desktop.w);
    EXPECT_EQ(img->h, desktop.h);
    SDL_FreeSurface(img);
    // A mean under 2 out of 255 allows for slight differences in drawing, but not for a different
    // picture.
    EXPECT_LT(mean_difference(window, headless), 2) << "the window's picture shows what headless draws";
}

}  // namespace
