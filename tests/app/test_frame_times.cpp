// The frame-times log as the program writes it: its lines against the trace of
// the same run, a window's batches of steps, refused files, and a canvas under
// the log that changes nothing the game draws.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/frame_times.h"
#include "tests/app/program.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using program_test::lines;
using program_test::Result;
using program_test::run;
using program_test::slurp;
using testing_support::TempDir;

// The log's second line must equal this text exactly. Its order is also the order in which
// read_log takes the words of a row, so a change to the columns has to be made in both places.
constexpr const char* kColumns = "frame scene visit steps step_us draw_us present_us at_us";

// One line of the log. The scene is the only column read as text; the others must parse as whole
// numbers.
struct Row {
    std::int64_t frame = 0;
    std::string scene;
    std::int64_t visit = 0, steps = 0, step_us = 0, draw_us = 0, present_us = 0, at_us = 0;
};

struct Log {
    std::string header, columns;
    std::vector<Row> rows;
};

// Reads the log; a line that is not eight words of the columns' kinds fails the test.
Log read_log(const fs::path& file) {
    Log log;
    std::istringstream in(slurp(file));
    // The two heading lines are taken off first, so that the loop below meets nothing but rows.
    std::getline(in, log.header);
    std::getline(in, log.columns);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        Row r;
        std::string extra;
        words >> r.frame >> r.scene >> r.visit >> r.steps >> r.step_us >> r.draw_us >> r.present_us >> r.at_us;
        // A short line or a word of the wrong kind leaves the stream failed, and a ninth word
        // makes the read into extra succeed; either one fails the check. The row is kept all the
        // same, so the number of rows still equals the number of lines.
        EXPECT_TRUE(words && !(words >> extra)) << "not a line of the columns: " << line;
        log.rows.push_back(r);
    }
    return log;
}

// Per frame of the trace: its scene, and the id of its run controller (0 without one).
struct TraceFrame {
    std::string scene;
    std::int64_t controller = 0;
};

// Finds the two values by plain text search instead of parsing the JSON, so it depends on how the
// trace spells its keys: no spaces around the colons, and an object's id ahead of its type.
std::vector<TraceFrame> read_trace(const fs::path& file) {
    std::vector<TraceFrame> frames;
    std::istringstream in(slurp(file));
    for (std::string line; std::getline(in, line);) {
        TraceFrame f;
        const std::string key = "\"scene\":\"";
        // Steps past the key and the opening quote; the name then runs to the next quote. From
        // "scene":"r_logo" it takes r_logo.
        const std::size_t at = line.find(key) + key.size();
        f.scene = line.substr(at, line.find('"', at) - at);
        if (const std::size_t c = line.find("\"type\":\"o_controller\""); c != std::string::npos) {
            // Searching backwards from the type finds the nearest object start before it, which is
            // the controller's own. The 6 skips the characters of {"id": and stoll stops at the
            // first character that is not a digit.
            const std::size_t id = line.rfind("{\"id\":", c) + 6;
            f.controller = std::stoll(line.substr(id));
        }
        frames.push_back(f);
    }
    return frames;
}

// The leading space lets callers append the result straight to their arguments. The path comes
// last, so a caller can lengthen the folder's name by adding to the end.
std::string save_dir(const TempDir& dir) { return " --save-dir " + (dir.path / "save").string(); }

TEST(FrameTimes, HeadlessHasOneLineAFrameWithTheTracesScenes) {
    TempDir dir;
    const fs::path times = dir.path / "times.txt", trace = dir.path / "t.jsonl";
    const Result r = run("--headless --frames 200 --seed 7 --display 1365x768 --frame-times " + times.string() +
                             " --trace " + trace.string() + save_dir(dir),
                         dir);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    const Log log = read_log(times);
    // Searching backwards from position 0 can match only at the start, so the comparison with 0
    // asks whether the header begins with this text. The clock value after it differs from run to
    // run and is left unchecked.
    EXPECT_EQ(log.header.rfind("# frame times: renderer=software display=1365x768 clock0_unix_us=", 0), 0u)
        << log.header;
    EXPECT_EQ(log.columns, kColumns);
    const std::vector<TraceFrame> frames = read_trace(trace);
    // Both sizes are asserted, not just expected, because the loop below uses one index for the
    // two lists.
    ASSERT_EQ(log.rows.size(), 200u);
    ASSERT_EQ(frames.size(), 200u);
    std::int64_t shown = 0;
    for (std::size_t i = 0; i < log.rows.size(); ++i) {
        const Row& row = log.rows[i];
        SCOPED_TRACE("line of frame " + std::to_string(i));
        EXPECT_EQ(row.frame, static_cast<std::int64_t>(i));
        EXPECT_EQ(row.scene, frames[i].scene);
        EXPECT_EQ(row.steps, 1) << "headless draws every step";
        EXPECT_GE(row.step_us, 0);
        EXPECT_GE(row.draw_us, 0);
        EXPECT_GE(row.present_us, 0);
        // Times may repeat but not go back: each line is held against the one before, and the
        // first against 0.
        EXPECT_GE(row.at_us, shown) << "frames are shown in order";
        shown = row.at_us;
    }
    // The logo scene decodes and draws its images: its frames take time to draw.
    std::int64_t drawing = 0;
    // A single frame may measure 0 microseconds, which the loop above allows, so only the sum over
    // the run has to be positive.
    for (const Row& row : log.rows) drawing += row.draw_us;
    EXPECT_GT(drawing, 0);
}

// The tour the measuring tool plays in a window, played headless: every scene
// start is a new visit, the world started again by retry included, and at the
// frames the trace shows.
struct TourCase {
    const char* name;
    const char* display;
    // A scene entered twice in a row is listed twice: the second r_penguin is the retry.
    std::vector<std::string> visits;  // the scene of each visit, in order
};

class FrameTimesTour : public ::testing::TestWithParam<TourCase> {};

TEST_P(FrameTimesTour, EverySceneStartIsANewVisitWhereTheTraceHasIt) {
    TempDir dir;
    const fs::path times = dir.path / "times.txt", trace = dir.path / "t.jsonl";
    // ZANDOO_SOURCE_DIR is a string literal that the compiler joins to its neighbours, while the
    // display is a plain pointer, so the chain has to begin with a std::string for + to work.
    const Result r = run(std::string("--headless --seed 7 --frames 1320 --display ") + GetParam().display +
                             " --input " ZANDOO_SOURCE_DIR "/tools/replays/window_tour.txt --frame-times " +
                             times.string() + " --trace " + trace.string() + save_dir(dir),
                         dir);
    ASSERT_EQ(r.code, 0) << r.err;
    const Log log = read_log(times);
    const std::vector<TraceFrame> frames = read_trace(trace);
    ASSERT_EQ(log.rows.size(), frames.size());

    // Where the trace starts a scene: its name changes, or a new run controller
    // comes with the world started again.
    std::vector<std::string> starts;
    std::vector<std::int64_t> visit;  // per frame
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // The first frame counts as a start, so starts is never empty when the visit number is
        // taken from its size.
        const bool renamed = i == 0 || frames[i].scene != frames[i - 1].scene;
        // A retry keeps the scene's name, so only the controller's id gives it away. Both frames
        // must have a controller: an id going from 0 to 40 is a controller appearing within a
        // scene and starts nothing, while 40 to 95 with the same name is a new visit.
        const bool restarted = i > 0 && frames[i].controller != 0 && frames[i - 1].controller != 0 &&
                               frames[i].controller != frames[i - 1].controller;
        if (renamed || restarted) starts.push_back(frames[i].scene);
        // The visit is the index of the latest start. On the wide tour the loading scene is visit
        // 3, the first run 4, the retry 5 and the return to the selection 6.
        visit.push_back(static_cast<std::int64_t>(starts.size()) - 1);
    }
    // Checks the expected tour against the trace alone. If this fails, the replay went elsewhere;
    // if only the loop below fails, the log disagrees with the trace.
    EXPECT_EQ(starts, GetParam().visits);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        // Asserted, so the first frame that disagrees ends the test; a visit number that is off by
        // one would otherwise fail again on each later frame.
        ASSERT_EQ(log.rows[i].scene, frames[i].scene);
        ASSERT_EQ(log.rows[i].visit, visit[i]);
    }
}

// One replay script serves both displays and must lead through the same order of screens, though
// the wide display plays scenes with other names. Only r_initial is common to the two lists.
INSTANTIATE_TEST_SUITE_P(
    Layouts, FrameTimesTour,
    ::testing::Values(TourCase{"wide", "1365x768",
                               {"r_initial", "r_logo_169", "r_select_iphone", "r_loading_169", "r_penguin_iphone",
                                "r_penguin_iphone", "r_select_iphone"}},
                      TourCase{"standard", "1024x768",
                               {"r_initial", "r_logo", "r_select", "r_loading", "r_penguin", "r_penguin",
                                "r_select"}}),
    [](const auto& p) { return std::string(p.param.name); });

// A window runs as many steps as are due and draws once: each line holds the
// steps since the line before, so every step is in exactly one line. Saving the
// picture of frame 238 takes longer than a step, so that the steps due after it
// are more than the two --frames leaves: the last frame is drawn all the same.
// Opens a window (the offscreen driver draws through the GL driver): a Window test.
TEST(Window, TheFrameTimesLinesHoldEveryStepOnce) {
    TempDir dir;
    const fs::path times = dir.path / "times.txt";
    const Result r = run("--mute --frames 240 --display 1024x768 --frame-times " + times.string() + " --shot 238:" +
                             (dir.path / "late.png").string() + save_dir(dir),
                         dir, "SDL_VIDEODRIVER=offscreen");
    ASSERT_EQ(r.code, 0) << r.err;
    const Log log = read_log(times);
    EXPECT_EQ(log.header.rfind("# frame times: renderer=", 0), 0u) << log.header;
    // The renderer's name depends on the machine's driver, so the test asks only that one was
    // found.
    EXPECT_EQ(log.header.find("renderer=unknown"), std::string::npos) << log.header;
    EXPECT_NE(log.header.find(" display=1024x768 "), std::string::npos) << log.header;
    EXPECT_EQ(log.columns, kColumns);
    ASSERT_FALSE(log.rows.empty());
    // Starting at -1 makes the first line account for frame 0 as well: if it is the line of frame
    // 2, it must hold the 3 steps 0, 1 and 2.
    std::int64_t before = -1;
    for (const Row& row : log.rows) {
        SCOPED_TRACE("line of frame " + std::to_string(row.frame));
        EXPECT_GE(row.steps, 1);
        // The gap to the line before must equal the steps. With lines for frames 2, 3 and 6 the
        // steps are 3, 1 and 3; a lost step or one counted twice breaks the equality. Added up to
        // the last frame, 239, they make the 240 steps asked for.
        EXPECT_EQ(row.frame - before, row.steps);
        before = row.frame;
    }
    EXPECT_EQ(before, 239) << "the last frame of --frames is drawn";
}

// The same run with and without the log: the same trace and the same picture.
TEST(FrameTimes, TheLogChangesNothingTheGameDoesOrDraws) {
    TempDir dir;
    std::string trace[2], picture[2];
    // The first pass runs without the log and the second with it. Every output carries the pass
    // number, the save folder too, whose name gets it through the last term of the arguments; a
    // shared folder would let the second run start from what the first one saved.
    for (int with = 0; with < 2; ++with) {
        const fs::path t = dir.path / ("t" + std::to_string(with) + ".jsonl"),
                       shot = dir.path / ("title" + std::to_string(with) + ".png");
        const std::string log = with ? " --frame-times " + (dir.path / "times.txt").string() : "";
        const Result r = run("--headless --seed 7 --frames 240 --display 1365x768 --input " ZANDOO_SOURCE_DIR
                             "/tools/replays/window_tour.txt --trace " +
                                 t.string() + " --shot 230:" + shot.string() + log + save_dir(dir) +
                                 std::to_string(with),
                             dir);
        ASSERT_EQ(r.code, 0) << r.err;
        trace[with] = slurp(t);
        picture[with] = slurp(shot);
    }
    // Without this count, two traces cut short at the same place would pass the comparison below.
    EXPECT_EQ(lines(trace[0]), 240);
    // Comparing inside EXPECT_TRUE keeps a failure to its short message; EXPECT_EQ would print
    // both traces, and further down the bytes of both pictures.
    EXPECT_TRUE(trace[0] == trace[1]) << "the trace differs with the log";
    // Two empty pictures would be equal as well, so one of them must be shown to hold something.
    EXPECT_FALSE(picture[0].empty());
    EXPECT_TRUE(picture[0] == picture[1]) << "the picture differs with the log";
}

struct RefusalCase {
    const char* name;
    // Pasted in right behind the option, so the first word is taken as the log's file. In no_value
    // that word is --trace, another option, which must not pass for a file name.
    const char* args;     // after --frame-times, in the test's folder
    const char* message;  // the whole line after "zandoo: "
};

class FrameTimesRefusals : public ::testing::TestWithParam<RefusalCase> {};

// Refused before the first frame, the run leaves no trace; the replay script a
// log would have overwritten is kept.
TEST_P(FrameTimesRefusals, OneLineNamingTheFileAndExitCodeTwo) {
    TempDir dir;
    // Kept in a variable because the file is compared with it again after the run.
    const std::string script = "200 tap o_main_play\n";
    dir.write("in.txt", script);
    dir.write("bad.txt", "a file, not a folder\n");
    // The last argument goes in front of the command: the program starts inside the test's folder,
    // where bad.txt, in.txt and t.jsonl are found by their bare names, and the messages can be
    // compared without a temporary path in them.
    const Result r = run(std::string("--headless --frames 30 --frame-times ") + GetParam().args + save_dir(dir), dir,
                         "cd " + dir.path.string() + " &&");
    EXPECT_EQ(r.code, 2);
    // The whole error output is compared, so a second line or a missing line end fails too.
    EXPECT_EQ(r.err, std::string("zandoo: ") + GetParam().message + "\n");
    EXPECT_EQ(dir.read("in.txt"), script);
    EXPECT_FALSE(fs::exists(dir.path / "t.jsonl")) << "the refused run left its trace";
}

// In over_the_replay the same file is spelled in.txt and ./in.txt, so comparing the two arguments
// as text would not catch it. On Linux, /dev/full can be opened but each write to it fails for
// lack of space, so full_disk is refused only if the program checks its writes and not just the
// opening.
INSTANTIATE_TEST_SUITE_P(
    Files, FrameTimesRefusals,
    ::testing::Values(
        // bad.txt is a file: nothing can be made under it, not even by root.
        RefusalCase{"no_folder", "bad.txt/times.txt --trace t.jsonl",
                    "cannot write the frame times file bad.txt/times.txt"},
        RefusalCase{"over_the_replay", "in.txt --input ./in.txt --trace t.jsonl",
                    "--frame-times and --input name the same file in.txt"},
        RefusalCase{"over_the_trace", "t.jsonl --trace t.jsonl", "--frame-times and --trace name the same file t.jsonl"},
        RefusalCase{"no_value", "--trace t.jsonl", "--frame-times needs FILE"},
        RefusalCase{"full_disk", "/dev/full", "cannot write the frame times file /dev/full: No space left on device"}),
    [](const auto& p) { return std::string(p.param.name); });

// A canvas that notes which of its calls came.
class CallLog final : public engine::Canvas {
public:
    // The names in the order the calls came. The test empties the list before each call it makes.
    std::vector<std::string> calls;
    void begin_frame() override { note("begin_frame"); }
    void end_frame() override { note("end_frame"); }
    void set_scene_size(int, int) override { note("set_scene_size"); }
    void set_view_offset(double, double) override { note("set_view_offset"); }
    // note returns nothing, so the comma operator supplies the answer after the call is noted; the
    // other methods that both note and answer do the same.
    bool save_png(const std::string&) override { return note("save_png"), true; }
    void set_alpha(double) override { note("set_alpha"); }
    // A const method cannot add to calls. Those methods answer with a fixed value instead, and the
    // test recognises the forwarding by that value.
    double alpha() const override { return 0.25; }
    void set_color(engine::Rgb) override { note("set_color"); }
    void set_blend(engine::Blend) override { note("set_blend"); }
    void set_font(const engine::FontInfo&) override { note("set_font"); }
    void set_halign(engine::HAlign) override { note("set_halign"); }
    void set_valign(engine::VAlign) override { note("set_valign"); }
    void draw_sprite(const engine::SpriteInfo&, int, double, double) override { note("draw_sprite"); }
    void draw_sprite_ext(const engine::SpriteInfo&, int, double, double, double, double, double, engine::Rgb,
                         double) override {
        note("draw_sprite_ext");
    }
    void draw_sprite_part(const engine::SpriteInfo&, int, double, double, double, double, double, double) override {
        note("draw_sprite_part");
    }
    void draw_sprite_part_ext(const engine::SpriteInfo&, int, double, double, double, double, double, double, double,
                              double, engine::Rgb, double) override {
        note("draw_sprite_part_ext");
    }
    void draw_sprite_part_turned(const engine::SpriteInfo&, int, double, double, double, double, double, double,
                                 double, double, double, engine::Rgb, double) override {
        note("draw_sprite_part_turned");
    }
    void draw_sprite_stretched(const engine::SpriteInfo&, int, double, double, double, double) override {
        note("draw_sprite_stretched");
    }
    void draw_sprite_tiled(const engine::SpriteInfo&, int, double, double, double, double) override {
        note("draw_sprite_tiled");
    }
    void draw_text(double, double, const std::string&) override { note("draw_text"); }
    void draw_text_ext(double, double, const std::string&, double, double, double) override { note("draw_text_ext"); }
    double text_width(const std::string&) override { return note("text_width"), 7; }
    double text_height(const std::string&) override { return note("text_height"), 9; }
    void fill_rect(double, double, double, double) override { note("fill_rect"); }
    void fill_triangle(double, double, double, double, double, double) override { note("fill_triangle"); }
    void fill_disc(double, double, double, int) override { note("fill_disc"); }
    bool subtract_uses_custom_blend() const override { return false; }
    engine::SurfaceId create_surface(int, int) override { return note("create_surface"), 5; }
    bool surface_exists(engine::SurfaceId) const override { return true; }
    void free_surface(engine::SurfaceId) override { note("free_surface"); }
    void set_target(engine::SurfaceId) override { note("set_target"); }
    void reset_target() override { note("reset_target"); }
    void clear_target(engine::Rgb, double) override { note("clear_target"); }
    void draw_surface(engine::SurfaceId, double, double) override { note("draw_surface"); }
    void lose_surfaces() override { note("lose_surfaces"); }
    void warm(const engine::SpriteInfo&) override { note("warm"); }
    void prefetch(const engine::SpriteInfo&) override { note("prefetch"); }
    void warm_text(const std::string&, double, double) override { note("warm_text"); }
    void warm_glyphs(const std::string&, double, double) override { note("warm_glyphs"); }
    void flush_textures() override { note("flush_textures"); }
    void flush_textures_except(const std::vector<const engine::SpriteInfo*>&) override {
        note("flush_textures_except");
    }
    void release(const engine::SpriteInfo&) override { note("release"); }
    // Three different numbers, so that a field filled from its neighbour would show:
    // texture_creations has to come back as 4.
    engine::GfxStats stats() const override { return engine::GfxStats{3, 4, 5}; }

private:
    void note(const char* call) { calls.emplace_back(call); }
};

// Every call reaches the canvas under the log, those a canvas may leave to the
// interface's defaults too (a prefetch that stopped there would decode on the
// frame loop only while it is measured).
TEST(FrameTimes, TheTimedCanvasHandsOnEveryCall) {
    CallLog inner;
    engine::TimedCanvas timed(inner);
    // Calls go through the interface, as they do for code that knows only a Canvas, so a method
    // the wrapper does not override would run the interface's own version and be noticed.
    engine::Canvas& c = timed;
    // An empty sprite is enough, since CallLog looks at none of its arguments.
    const engine::SpriteInfo s{};
    // Each name must be spelled as CallLog notes it, because it is both the label of a failure and
    // the expected entry. A method added to the canvas needs a row here and an override in CallLog
    // to be covered.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"begin_frame", [&] { c.begin_frame(); }},
        {"end_frame", [&] { c.end_frame(); }},
        {"set_scene_size", [&] { c.set_scene_size(1, 2); }},
        {"set_view_offset", [&] { c.set_view_offset(1, 2); }},
        {"save_png", [&] { EXPECT_TRUE(c.save_png("x.png")); }},
        {"set_alpha", [&] { c.set_alpha(0.5); }},
        {"set_color", [&] { c.set_color(engine::kWhite); }},
        {"set_blend", [&] { c.set_blend(engine::Blend::Add); }},
        {"set_font", [&] { c.set_font(engine::FontInfo{}); }},
        {"set_halign", [&] { c.set_halign(engine::HAlign::Center); }},
        {"set_valign", [&] { c.set_valign(engine::VAlign::Middle); }},
        {"draw_sprite", [&] { c.draw_sprite(s, 0, 1, 2); }},
        {"draw_sprite_ext", [&] { c.draw_sprite_ext(s, 0, 1, 2, 1, 1, 0, engine::kWhite, 1); }},
        {"draw_sprite_part", [&] { c.draw_sprite_part(s, 0, 0, 0, 1, 1, 1, 2); }},
        {"draw_sprite_part_ext", [&] { c.draw_sprite_part_ext(s, 0, 0, 0, 1, 1, 1, 2, 1, 1, engine::kWhite, 1); }},
        {"draw_sprite_part_turned",
         [&] { c.draw_sprite_part_turned(s, 0, 0, 0, 1, 1, 1, 2, 1, 1, 30, engine::kWhite, 1); }},
        {"draw_sprite_stretched", [&] { c.draw_sprite_stretched(s, 0, 1, 2, 3, 4); }},
        {"draw_sprite_tiled", [&] { c.draw_sprite_tiled(s, 0, 1, 2, 3, 4); }},
        {"draw_text", [&] { c.draw_text(1, 2, "a"); }},
        {"draw_text_ext", [&] { c.draw_text_ext(1, 2, "a", 1, 1, 0); }},
        {"text_width", [&] { EXPECT_EQ(c.text_width("a"), 7); }},
        {"text_height", [&] { EXPECT_EQ(c.text_height("a"), 9); }},
        {"fill_rect", [&] { c.fill_rect(0, 0, 1, 1); }},
        {"fill_triangle", [&] { c.fill_triangle(0, 0, 1, 1, 0, 1); }},
        {"fill_disc", [&] { c.fill_disc(0, 0, 1, 8); }},
        {"create_surface", [&] { EXPECT_EQ(c.create_surface(4, 4), 5u); }},
        {"free_surface", [&] { c.free_surface(5); }},
        {"set_target", [&] { c.set_target(5); }},
        {"reset_target", [&] { c.reset_target(); }},
        {"clear_target", [&] { c.clear_target(engine::kWhite, 0); }},
        {"draw_surface", [&] { c.draw_surface(5, 0, 0); }},
        {"lose_surfaces", [&] { c.lose_surfaces(); }},
        {"warm", [&] { c.warm(s); }},
        {"prefetch", [&] { c.prefetch(s); }},
        {"warm_text", [&] { c.warm_text("a", 1, 1); }},
        {"warm_glyphs", [&] { c.warm_glyphs("0123", 1, 2); }},
        {"flush_textures", [&] { c.flush_textures(); }},
        {"flush_textures_except", [&] { c.flush_textures_except({&s}); }},
        {"release", [&] { c.release(s); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        inner.calls.clear();
        call();
        // The list must hold this one name and nothing else. A call that is dropped, passed on
        // twice or turned into another, such as draw_sprite sent on as draw_sprite_ext, fails; the
        // arguments themselves are not compared.
        EXPECT_EQ(inner.calls, std::vector<std::string>{name});
    }
    // What the canvas answers comes back unchanged, the interface's default answers overridden.
    EXPECT_EQ(c.alpha(), 0.25);
    EXPECT_FALSE(c.subtract_uses_custom_blend());
    EXPECT_TRUE(c.surface_exists(5));
    EXPECT_EQ(c.stats().texture_creations, 4u);
    // begin_frame was the first call of the table, so its mark must have outlasted all the calls
    // after it, end_frame included.
    EXPECT_TRUE(timed.drew()) << "begin_frame was noted";
}

}  // namespace
