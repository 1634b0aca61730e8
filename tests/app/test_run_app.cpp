// The engine's program run in this process with a small game of its own: how
// every failure ends, what a refused start leaves behind, and the trace's record
// of the program's end.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/user_error.h"
#include "engine/sdl/app.h"
#include "tests/app/program.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

class RunApp : public ::testing::Test {
public:
    void SetUp() override {
        ::setenv("ZANDOO_ASSETS", ZANDOO_ASSET_DIR, 1);
        options.headless = true;
        options.frames = 3;
        options.save_dir = (dir.path / "save").string();
        game.app.program = "tinygame";
        game.app.asset_env = "ZANDOO_ASSETS";
        game.first_scene = "r_only";
        game.setup = [](engine::World& w, const engine::Options&) { w.add_scene({"r_only", 1024, 768, {}, {}}); };
        game.open_storage = [this](engine::World& w) {
            ++storage_opened;
            fs::create_directories(w.platform().storage_dir());
        };
    }
    // Runs the program; `err` holds what it printed on standard error.
    int run() {
        ::testing::internal::CaptureStderr();
        const int code = engine::run_app(options, game);
        err = ::testing::internal::GetCapturedStderr();
        return code;
    }
    fs::path file(const std::string& name, const std::string& text) const {
        dir.write(name, text);
        return dir.path / name;
    }

    TempDir dir;
    engine::Options options;
    engine::GameHooks game;
    int storage_opened = 0;
    std::string err;
};

struct Failure {
    const char* name;
    std::function<void()> fail;
    const char* line;
};

class ProgramFailures : public RunApp, public ::testing::WithParamInterface<Failure> {};

// Whatever stops the program, a bug included, ends it with one line and a
// non-zero exit, never with an abort.
TEST_P(ProgramFailures, EndTheProgramWithOneLineAndExitTwo) {
    const auto fail = GetParam().fail;
    game.on_program_end = [fail](engine::World&) { fail(); };
    EXPECT_EQ(run(), 2);
    EXPECT_EQ(err, std::string("tinygame: ") + GetParam().line + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ProgramFailures,
    ::testing::Values(Failure{"user_error", [] { throw engine::UserError("cannot use the folder x"); },
                              "cannot use the folder x"},
                      Failure{"runtime_error", [] { throw std::runtime_error("lost the device"); }, "lost the device"},
                      Failure{"logic_error", [] { throw std::out_of_range("no scene named r_x"); },
                              "no scene named r_x"},
                      Failure{"not_an_exception", [] { throw 42; }, "stopped by an error of unknown kind"}),
    [](const auto& p) { return std::string(p.param.name); });

struct Refusal {
    const char* name;
    std::function<void(RunApp&)> arrange;
    const char* message_part;
};

class StartRefusals : public RunApp, public ::testing::WithParamInterface<Refusal> {};

// A refused start opens no storage and leaves no trace file behind.
TEST_P(StartRefusals, ComeBeforeStorageAndLeaveNothing) {
    const fs::path trace = dir.path / "t.jsonl";
    options.trace_file = trace.string();
    GetParam().arrange(*this);
    EXPECT_EQ(run(), 2);
    EXPECT_EQ(program_test::lines(err), 1) << err;
    EXPECT_NE(err.find(GetParam().message_part), std::string::npos) << err;
    EXPECT_EQ(err.find('\x1b'), std::string::npos) << err;
    EXPECT_EQ(storage_opened, 0);
    EXPECT_FALSE(fs::exists(dir.path / "save"));
    if (options.trace_file == trace.string()) {
        EXPECT_FALSE(fs::exists(trace)) << "the refused run left its trace";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Starts, StartRefusals,
    ::testing::Values(
        Refusal{"game_refuses_an_option",
                [](RunApp& run) {
                    auto setup = run.game.setup;
                    run.game.setup = [setup](engine::World& w, const engine::Options& o) {
                        setup(w, o);
                        throw engine::UserError("unknown scene r_bogus");
                    };
                },
                "tinygame: unknown scene r_bogus"},
        Refusal{"replay_type_no_scene_has",
                [](RunApp& run) {
                    run.options.input_file = run.file("s.txt", "# taps\n10 tap o_bogus_type\n").string();
                    run.game.has_type = [](const std::string& type) { return type == "o_known"; };
                },
                "s.txt:2: no scene of the game has entities of type 'o_bogus_type'"},
        Refusal{"bad_replay_line", [](RunApp& run) { run.options.input_file = run.file("s.txt", "3 fly\n").string(); },
                "s.txt:1: unknown event 'fly'"},
        // Through a regular file: nothing can be written there, not even by root.
        Refusal{"unwritable_trace",
                [](RunApp& run) {
                    run.file("plain.txt", "x\n");
                    run.options.trace_file = (run.dir.path / "plain.txt" / "t.jsonl").string();
                },
                "plain.txt/t.jsonl"},
        Refusal{"shot_without_a_folder",
                [](RunApp& run) { run.options.shots = {{2, (run.dir.path / "none" / "a.png").string()}}; },
                "/none/a.png: there is no folder"},
        // A folder that exists and that no one may write in, not even the superuser.
        Refusal{"shot_in_a_folder_not_writable", [](RunApp& run) { run.options.shots = {{2, "/proc/1/a.png"}}; },
                "cannot write the picture /proc/1/a.png: the folder /proc/1 is not writable"},
        // A message's control bytes never reach the terminal as they are.
        Refusal{"control_bytes_in_a_file_name",
                [](RunApp& run) { run.options.input_file = (run.dir.path / "a\nb\x1b[31m.txt").string(); },
                "a\\nb\\e[31m.txt"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RunApp, StorageThatCannotOpenTakesTheTraceFileWithIt) {
    const fs::path trace = dir.path / "t.jsonl";
    options.trace_file = trace.string();
    game.open_storage = [](engine::World&) { throw engine::UserError("cannot use the save folder x"); };
    EXPECT_EQ(run(), 2);
    EXPECT_EQ(err, "tinygame: cannot use the save folder x\n");
    EXPECT_FALSE(fs::exists(trace));
}

// What the program's end writes is in the trace: one more record, after the last frame.
TEST_F(RunApp, TheProgramsEndGetsARecordOfWhatItWrote) {
    const fs::path trace = dir.path / "t.jsonl";
    options.trace_file = trace.string();
    EXPECT_EQ(run(), 0) << err;
    EXPECT_EQ(program_test::lines(program_test::slurp(trace)), 3) << "an end that writes nothing adds no record";

    game.on_program_end = [](engine::World& w) {
        w.log().writes.push_back({"progress", "coins", 12, true});
        w.log().writes.push_back({"progress", "t3", 1, false});
    };
    EXPECT_EQ(run(), 0) << err;
    const std::string text = program_test::slurp(trace);
    ASSERT_EQ(program_test::lines(text), 4);
    const std::string last = text.substr(text.rfind('\n', text.size() - 2) + 1);
    EXPECT_EQ(last.rfind(R"({"frame":3,"end":true,"scene":"r_only",)", 0), 0u) << last;
    EXPECT_NE(last.find(R"("writes":[["progress","coins",12]],"unsaved":[["progress","t3",1]],)"), std::string::npos)
        << last;
}

// The engine names nothing of its own: the window's caption and the per-user
// folder are the ones the game hands in.
TEST_F(RunApp, TheWindowAndTheFolderAreTheGames) {
    const program_test::EnvVar driver("SDL_VIDEODRIVER", "offscreen"), data("XDG_DATA_HOME", (dir.path / "data").string());
    options.headless = false;
    options.mute = true;
    options.save_dir.clear();
    game.app.title = "Tiny Game";
    game.app.org = "tinyorg";
    game.app.folder = "tinyfolder";
    std::string caption, storage;
    game.on_program_end = [&](engine::World& w) {
        storage = w.platform().storage_dir();
        for (Uint32 id = 1; id < 16 && caption.empty(); ++id)
            if (SDL_Window* window = SDL_GetWindowFromID(id)) caption = SDL_GetWindowTitle(window);
    };
    ASSERT_EQ(run(), 0) << err;
    EXPECT_EQ(caption, "Tiny Game");
    EXPECT_EQ(fs::path(storage), dir.path / "data" / "tinyorg" / "tinyfolder" / "");
    EXPECT_TRUE(fs::is_directory(dir.path / "data" / "tinyorg" / "tinyfolder"));
}

}  // namespace
