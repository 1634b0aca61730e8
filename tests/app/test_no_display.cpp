// A first start where there is nothing to show the window on (a server, a
// container, an SSH session) or nothing to play its sound: the program says so in
// one line of its own, and no library's own messages reach the terminal.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/manifest.h"
#include "engine/sdl/sdl_audio.h"
#include "tests/app/program.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using program_test::EnvVar;
using program_test::lines;
using program_test::lit_fraction;
using program_test::Result;
using program_test::run;
using testing_support::TempDir;

// Every way of asking for a display is taken away first; a case adds back the one it tries.
const std::string kNoDisplay =
    "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER -u AUDIODEV";

bool has_display() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

struct NoDisplayCase {
    const char* name;
    const char* env;  // after kNoDisplay: -u options first, then variables
};

class NoDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

// SDL falls back to a driver that draws into memory; the window would play unseen.
// The program stops before it makes anything: no per-user folder, no sound.
TEST_P(NoDisplay, AWindowedStartStopsWithOneLineNamingWhatWorks) {
    TempDir dir;
    const fs::path home = dir.path / "home";
    // --frames ends the run should the start not be refused; timeout guards a hang.
    const Result r = run("--frames 120", dir,
                         "timeout 120 " + kNoDisplay + " " + GetParam().env + " HOME=" + home.string() +
                             " XDG_DATA_HOME=" + (home / "data").string());
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_EQ(lines(r.err), 1) << r.err;
    EXPECT_EQ(r.err.rfind("zandoo: no display", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("xvfb-run"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_FALSE(fs::exists(home)) << "the refused start made " << home;
}

INSTANTIATE_TEST_SUITE_P(
    Start, NoDisplay,
    ::testing::Values(NoDisplayCase{"no_display_named", ""},
                      // The Wayland client complains on its own without its runtime folder.
                      NoDisplayCase{"no_runtime_folder", "-u XDG_RUNTIME_DIR"},
                      // A forwarded X display whose SSH session is gone.
                      NoDisplayCase{"x_display_gone", "DISPLAY=:4242"},
                      NoDisplayCase{"wayland_display_gone", "WAYLAND_DISPLAY=zandoo-nowhere-0"}),
    [](const auto& p) { return std::string(p.param.name); });

// A stand-in driver asked for by name is what the user wants: the window runs on
// it, draws, and the program ends cleanly without a word.
TEST(Window, AStandInDriverAskedForRunsWithoutADisplay) {
    for (const char* driver : {"offscreen", "dummy"}) {
        SCOPED_TRACE(driver);
        TempDir dir;
        const fs::path shot = dir.path / "logo.png";
        const Result r = run("--frames 90 --save-dir " + dir.path.string() + " --shot 70:" + shot.string(), dir,
                             "timeout 120 " + kNoDisplay + " SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=" + driver);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_TRUE(r.err.empty()) << r.err;
        EXPECT_GT(lit_fraction(shot), 0.5) << "the logo, drawn in the window";
    }
}

// No sound output to be had: the window plays silent, as muted, after one line
// that says so; neither SDL's start nor ALSA's own error lines stop or spoil it.
TEST(Window, WithoutASoundOutputTheGamePlaysSilentAfterOneLine) {
    if (!has_display()) GTEST_SKIP() << "no display: run the tests under xvfb-run";
    struct Case {
        const char* name;
        const char* env;
    };
    const Case cases[] = {
        {"alsa_card_missing", "SDL_AUDIODRIVER=alsa AUDIODEV=hw:42"},
        {"pulse_server_missing", "SDL_AUDIODRIVER=pulseaudio PULSE_SERVER=unix:/nonexistent/zandoo"},
        {"driver_unknown", "SDL_AUDIODRIVER=zandoo_nowhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path shot = dir.path / "logo.png";
        const Result r = run("--frames 90 --save-dir " + dir.path.string() + " --shot 70:" + shot.string(), dir,
                             std::string("timeout 120 env -u SDL_VIDEODRIVER ") + c.env);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(lines(r.err), 1) << r.err;
        EXPECT_EQ(r.err.rfind("zandoo: no sound output", 0), 0u) << r.err;
        EXPECT_EQ(r.err.find("ALSA lib"), std::string::npos) << r.err;
        EXPECT_GT(lit_fraction(shot), 0.5) << "the logo, drawn in the window";
    }
}

// An output that cannot open says why on one line and leaves SDL's audio stopped
// (its device watch with it), so that an output found later still opens.
TEST(NoSoundOutput, TheDeviceSaysWhyAndLeavesAudioStopped) {
    TempDir dir;
    dir.write("manifest.txt", "");
    const engine::Manifest manifest = engine::Manifest::load(dir.path.string());
    struct Case {
        const char* name;
        const char* driver;
        std::optional<std::string> device;
    };
    const Case cases[] = {
        {"alsa_card_missing", "alsa", "hw:42"},
        {"driver_unknown", "zandoo_nowhere", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EnvVar driver("SDL_AUDIODRIVER", c.driver), device("AUDIODEV", c.device);
        std::string why;
        const std::unique_ptr<engine::AudioDevice> none = engine::SdlAudioDevice::open(manifest, &why);
        EXPECT_EQ(none, nullptr);
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(why.find('\n'), std::string::npos) << why;
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "audio left running after a failed open";
    }
    const EnvVar driver("SDL_AUDIODRIVER", "dummy");
    std::string why;
    const std::unique_ptr<engine::AudioDevice> device = engine::SdlAudioDevice::open(manifest, &why);
    EXPECT_NE(device, nullptr) << why;
}

// tools/dev.sh, run from a copy of the project holding only the script: stand-ins
// for dpkg-query and cmake say whether it went on to install and build.
class DevScript : public ::testing::Test {
protected:
    TempDir dir;
    fs::path marks = dir.path / "marks.txt";

    void SetUp() override {
        fs::create_directories(dir.path / "tools");
        fs::create_directories(dir.path / "bin");
        fs::copy_file(fs::path(ZANDOO_SOURCE_DIR) / "tools" / "dev.sh", dir.path / "tools" / "dev.sh");
        stand_in("dpkg-query", "echo dpkg-query >>" + marks.string() + "\necho 'install ok installed'\n");
        stand_in("cmake", "echo cmake >>" + marks.string() + "\nexit 3\n");
    }

    void stand_in(const std::string& name, const std::string& body) {
        const fs::path p = dir.path / "bin" / name;
        std::ofstream(p) << "#!/bin/sh\n" << body;
        fs::permissions(p, fs::perms::owner_all);
    }

    // Runs `bash tools/dev.sh ARGS` with the display's variables unset and then `env` set.
    Result script(const std::string& args, const std::string& env) {
        const fs::path out = dir.path / "out.txt", err = dir.path / "err.txt";
        const std::string cmd = "cd " + dir.path.string() + " && timeout 120 env -u DISPLAY -u WAYLAND_DISPLAY " +
                                "-u SDL_VIDEODRIVER PATH=" + (dir.path / "bin").string() + ":\"$PATH\" " + env +
                                " bash tools/dev.sh " + args + " >" + out.string() + " 2>" + err.string();
        const int status = std::system(cmd.c_str());
        Result r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = program_test::slurp(out);
        r.err = program_test::slurp(err);
        return r;
    }
};

TEST_F(DevScript, PlayWithoutADisplaySaysWhatWorksBeforeInstallingOrBuilding) {
    for (const char* args : {"play", "", "play --frames 600"}) {
        SCOPED_TRACE(std::string("tools/dev.sh ") + args);
        const Result r = script(args, "");
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("tools/dev.sh play --headless --frames 600 --shot 599:shot.png"), std::string::npos)
            << r.err;
        EXPECT_FALSE(fs::exists(marks)) << program_test::slurp(marks);
    }
}

// Where a window can be shown, or none is wanted, the script goes on to install and build.
TEST_F(DevScript, GoesOnWhereAWindowCanBeShownOrNoneIsWanted) {
    struct Case {
        const char* args;
        const char* env;
    };
    const Case cases[] = {
        {"play", "DISPLAY=:0"},
        {"play", "WAYLAND_DISPLAY=wayland-0"},
        {"play", "SDL_VIDEODRIVER=offscreen"},
        {"play --headless --frames 600 --shot 599:shot.png", ""},
        {"play --help", ""},
        {"test", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.env) + " tools/dev.sh " + c.args);
        fs::remove(marks);
        const Result r = script(c.args, c.env);
        EXPECT_EQ(r.code, 3) << "the stand-in cmake's code: " << r.err;
        EXPECT_EQ(r.err.find("no display"), std::string::npos) << r.err;
        EXPECT_NE(program_test::slurp(marks).find("cmake"), std::string::npos);
    }
}

}  // namespace
