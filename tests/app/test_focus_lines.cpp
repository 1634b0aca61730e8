// The replay lines that tell a headless run the player went away and came
// back: how they read, how a bad one is refused, and what the real program
// does with them in a run, frame by frame in its trace.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/replay.h"
#include "tests/app/program.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::ReplayError;
using engine::ReplayEvent;
using Kind = ReplayEvent::Kind;
using testing_support::TempDir;

// One row drives either half of the test: with good set, kind and frame are compared; otherwise
// only message is, and the kind and frame of a refused row are filler.
struct LineCase {
    const char* name;
    const char* text;
    bool good;
    Kind kind;             // when good
    long long frame;       // when good
    const char* message;   // when refused: what the message names
};

// GoogleTest finds this by argument lookup and prints a row by its name instead of its raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class FocusLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(FocusLine, ReadsOrIsRefusedNamingTheLine) {
    const LineCase& c = GetParam();
    // The line under test stands second, behind a valid press, so the 2 in the error and in the
    // event's line number must come from counting lines.
    const std::string text = std::string("10 press 5 5\n") + c.text + "\n";
    if (!c.good) {
        try {
            engine::parse_replay(text, "s.txt");
            FAIL() << "accepted " << c.text;
        } catch (const ReplayError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("s.txt:2: ") + c.message);
        }
        return;
    }
    const std::vector<ReplayEvent> events = engine::parse_replay(text, "s.txt");
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(events[1].kind, c.kind);
    EXPECT_EQ(events[1].frame, c.frame);
    EXPECT_EQ(events[1].line, 2);
    EXPECT_FALSE(events[1].on_type);
    // Taps are the only events the cursor expands; a focus line passes as it is.
    engine::ReplayCursor cursor(events);
    // Draining up to the frame before gets the press of frame 10 out of the way. For "400 focus
    // lost", take(399) uses up the press and take(400) must hand out the focus event alone; had it
    // come a frame early, due would be empty.
    cursor.take(c.frame - 1);
    const auto due = cursor.take(c.frame);
    ASSERT_EQ(due.size(), 1U);
    EXPECT_EQ(due[0].kind, c.kind);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, FocusLine,
    ::testing::Values(LineCase{"Lost", "400 focus lost", true, Kind::FocusLost, 400, ""},
                      LineCase{"Gained", "460 focus gained # back", true, Kind::FocusGained, 460, ""},
                      LineCase{"SpacedOut", "  500\tfocus   lost  ", true, Kind::FocusLost, 500, ""},
                      LineCase{"NoWord", "400 focus", false, Kind::FocusLost, 0, "focus needs lost or gained, got nothing"},
                      LineCase{"OtherWord", "400 focus away", false, Kind::FocusLost, 0,
                               "focus needs lost or gained, got 'away'"},
                      LineCase{"TwoWords", "400 focus lost gained", false, Kind::FocusLost, 0,
                               "focus needs lost or gained, got 'lost gained'"},
                      LineCase{"Capitals", "400 focus Lost", false, Kind::FocusLost, 0,
                               "focus needs lost or gained, got 'Lost'"}),
    [](const auto& p) { return std::string(p.param.name); });

// One frame of the trace, as much of it as these tests read.
struct FrameSeen {
    bool held = false;
    // The default -1 marks a frame without o_pause_count, distinct from the 0 the counter shows
    // while the player is away.
    int count = -1;
    std::vector<int> sounds;
    double bck_x = 0;
};

// Each line of the trace becomes one entry, matched or not, so an index into the result is the
// line's place in the file and can serve as the frame number.
std::vector<FrameSeen> read_trace(const std::string& text) {
    // The [^}]* cannot cross a closing brace, which ties the count to the object whose type
    // matched.
    static const std::regex pause(R"("type":"o_pause_count"[^}]*"f":\{"count":(-?\d+))");
    static const std::regex sounds(R"("sounds":\[([0-9,]*)\])");
    static const std::regex ground(R"("type":"o_controller".*?"bck_x":(-?[0-9.e+-]+))");
    std::vector<FrameSeen> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        FrameSeen f;
        std::smatch m;
        if (std::regex_search(line, m, pause)) {
            f.held = true;
            f.count = std::stoi(m[1]);
        }
        if (std::regex_search(line, m, sounds)) {
            std::istringstream list(m[1]);
            std::string n;
            while (std::getline(list, n, ','))
                if (!n.empty()) f.sounds.push_back(std::stoi(n));
        }
        if (std::regex_search(line, m, ground)) f.bck_x = std::stod(m[1]);
        out.push_back(f);
    }
    return out;
}

TEST(FocusReplay, TheProgramHoldsTheRunBetweenTheLinesAndCounts3_2_1AfterTheReturn) {
    // The focus lines at 60 and 100 leave 40 held frames, then three numbers of 60 frames each run
    // until 280, and 340 frames leave 60 more after that. The press at 105 and its release fall
    // inside the count, where the checks of each frame show that a touch does not cut it short.
    constexpr int kLost = 60, kGained = 100, kNumber = 60, kFrames = 340;
    TempDir dir;
    dir.write("s.txt", "# away from frame 60, back at frame 100\n" + std::to_string(kLost) + " focus lost\n" +
                           std::to_string(kGained) + " focus gained\n" + std::to_string(kGained + 5) +
                           " press 500 300\n" + std::to_string(kGained + 6) + " release 500 300\n");
    const std::string trace = (dir.path / "t.jsonl").string();
    const program_test::Result r = program_test::run(
        "--headless --seed 3 --frames " + std::to_string(kFrames) + " --scene r_penguin --save-dir " +
            dir.path.string() + " --trace " + trace + " --input " + (dir.path / "s.txt").string(),
        dir);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<FrameSeen> t = read_trace(program_test::slurp(trace));
    ASSERT_GE(t.size(), static_cast<std::size_t>(kFrames));  // and the record of the program's end
    const auto clicked = [&](int f) {
        for (int s : t[static_cast<std::size_t>(f)].sounds)
            if (s == 9) return true;
        return false;
    };
    for (int f = 0; f < kFrames; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const FrameSeen& seen = t[static_cast<std::size_t>(f)];
        const int resume = kGained + 3 * kNumber;
        EXPECT_EQ(seen.held, f >= kLost && f < resume);
        if (f >= kLost && f < kGained) { EXPECT_EQ(seen.count, 0); }
        // Whole division steps the number down: frames 100 to 159 give 3, 160 to 219 give 2 and
        // 220 to 279 give 1.
        if (f >= kGained && f < resume) { EXPECT_EQ(seen.count, 3 - (f - kGained) / kNumber); }
        // Sound 9 is due on the first frame of each number, 100, 160 and 220, and on no other
        // frame; 280 divides evenly too, but f < resume leaves it out.
        EXPECT_EQ(clicked(f), f >= kGained && f < resume && (f - kGained) % kNumber == 0);
        // The ground stands still from the frame the player went until the run goes on.
        if (f >= kLost && f < resume) { EXPECT_EQ(seen.bck_x, t[kLost - 1].bck_x); }
        if (f == resume) { EXPECT_NE(seen.bck_x, t[kLost - 1].bck_x); }
    }
}

}  // namespace
