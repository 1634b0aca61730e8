/*
 * Follows a replay script from its text to the events that a frame loop takes. Parsing yields
 * events sorted by frame, each of which keeps the line it was written on, and that line is what
 * later errors report. Types can then be checked against a game's own list, and a tap is split
 * into a press and a release one frame later before a cursor hands events out by rising frame
 * number. Loading from disk runs the same parser with the path as the name in its messages. Bad
 * input at any of these stages ends in a ReplayError, whose text the tests compare.
 */
#include "engine/core/replay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using engine::ReplayEvent;
using Kind = ReplayEvent::Kind;

// Builds an expected event at a position. The fields not set here keep their defaults, on_type
// among them.
ReplayEvent at(long long frame, Kind kind, double x, double y, int line) {
    ReplayEvent e;
    e.frame = frame;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.line = line;
    return e;
}

// Builds an expected event aimed at a type: on_type tells it from a positioned one, and x and y
// keep their defaults.
ReplayEvent on(long long frame, Kind kind, const char* type, int line) {
    ReplayEvent e;
    e.frame = frame;
    e.kind = kind;
    e.on_type = true;
    e.type = type;
    e.line = line;
    return e;
}

ReplayEvent plain(long long frame, Kind kind, int line) {
    ReplayEvent e;
    e.frame = frame;
    e.kind = kind;
    e.line = line;
    return e;
}

TEST(Replay, ParsesEveryEventForm) {
    const std::string text =
        "# a run through the menus\n"
        "120 press 512 400       # touch down\n"
        "122 move 512.5 -3\n"
        "\n"
        "124\trelease 0 470\r\n"
        "200 tap o_main_play\n"
        "210 press o_retry\n"
        "211 move o_retry\n"
        "212 release o_Retry_2\n"
        "260 back\n"
        "   \t  # only a comment\n"
        "300 autoplay on\n"
        "400 autoplay off";  // no newline at the end
    std::vector<ReplayEvent> got = engine::parse_replay(text, "r.txt");
    std::vector<ReplayEvent> want = {
        at(120, Kind::Press, 512, 400, 2),       at(122, Kind::Move, 512.5, -3, 3),
        at(124, Kind::Release, 0, 470, 5),       on(200, Kind::Tap, "o_main_play", 6),
        on(210, Kind::Press, "o_retry", 7),      on(211, Kind::Move, "o_retry", 8),
        on(212, Kind::Release, "o_Retry_2", 9),  plain(260, Kind::Back, 10),
        plain(300, Kind::AutoplayOn, 12),        plain(400, Kind::AutoplayOff, 13),
    };
    EXPECT_EQ(got, want);
}

TEST(Replay, SortsByFrameKeepingFileOrderWithinAFrame) {
    const std::string text =
        "5 press 1 1\n"
        "2 back\n"
        "5 move 2 2\n"
        "0 autoplay on\n"
        "5 release 3 3\n"
        "2 press o_a\n";
    std::vector<ReplayEvent> got = engine::parse_replay(text, "r.txt");
    std::vector<int> lines;
    for (const ReplayEvent& e : got) lines.push_back(e.line);
    EXPECT_EQ(lines, (std::vector<int>{4, 2, 6, 1, 3, 5}));
}

TEST(Replay, EmptyAndCommentOnlyScriptsHaveNoEvents) {
    EXPECT_TRUE(engine::parse_replay("", "r.txt").empty());
    // The last line would be a valid press without its leading mark, so it shows that a comment
    // may start right at the first column.
    EXPECT_TRUE(engine::parse_replay("# nothing\n\n   \n#120 press 1 1\n", "r.txt").empty());
}

TEST(Replay, BadLinesNameFileLineAndProblem) {
    struct Case {
        std::string text;
        std::string error;
    };
    // Coordinates are plain decimals: 512.5 and -3 pass elsewhere, while 1e3, nan, 5. and .5 are
    // refused here. Event names and on or off must match in case. The largest 64-bit frame number
    // is accepted as a number, but a tap there has no frame after it for the release. Quoted text
    // is cut after 40 characters, so 60 letters show as 40 and three dots.
    const std::vector<Case> cases = {
        {"1 back\n\n3 jump\n", "r.txt:3: unknown event 'jump'"},
        {"press 1 2", "r.txt:1: a line starts with a frame number (0, 1, 2, ...), got 'press'"},
        {"-1 back", "r.txt:1: a line starts with a frame number (0, 1, 2, ...), got '-1'"},
        {"0x10 back", "r.txt:1: a line starts with a frame number (0, 1, 2, ...), got '0x10'"},
        {"99999999999999999999 back",
         "r.txt:1: a line starts with a frame number (0, 1, 2, ...), got '99999999999999999999'"},
        {"12 # forgot", "r.txt:1: frame 12 has no event"},
        {"1 press", "r.txt:1: press needs X Y or a type, got nothing"},
        {"1 press 5", "r.txt:1: press needs X Y or a type, got '5'"},
        {"1 move 5 6 7", "r.txt:1: move needs X Y or a type, got '5 6 7'"},
        {"1 release 1e3 5", "r.txt:1: release needs X Y or a type, got '1e3 5'"},
        {"1 press nan 5", "r.txt:1: press needs X Y or a type, got 'nan 5'"},
        {"1 press 5. 5", "r.txt:1: press needs X Y or a type, got '5. 5'"},
        {"1 press .5 5", "r.txt:1: press needs X Y or a type, got '.5 5'"},
        {"1 press 12abc 5", "r.txt:1: press needs X Y or a type, got '12abc 5'"},
        {"1 press retry", "r.txt:1: press needs X Y or a type, got 'retry'"},
        {"1 press o_", "r.txt:1: press needs X Y or a type, got 'o_'"},
        {"1 press o_re-try", "r.txt:1: press needs X Y or a type, got 'o_re-try'"},
        {"1 press o_a 5", "r.txt:1: press needs X Y or a type, got 'o_a 5'"},
        {"1 tap 5 5", "r.txt:1: tap needs a type, got '5 5'"},
        {"1 tap", "r.txt:1: tap needs a type, got nothing"},
        {"1 back now", "r.txt:1: back takes nothing more, got 'now'"},
        {"1 autoplay", "r.txt:1: autoplay needs on or off, got nothing"},
        {"1 autoplay ON", "r.txt:1: autoplay needs on or off, got 'ON'"},
        {"1 autoplay on off", "r.txt:1: autoplay needs on or off, got 'on off'"},
        {"1 PRESS 1 1", "r.txt:1: unknown event 'PRESS'"},
        {"9223372036854775807 tap o_a", "r.txt:1: tap has no next frame to release in"},
        // Control bytes from a stray file never reach the terminal as they are.
        {"1 \x1b[2Jx", "r.txt:1: unknown event '?[2Jx'"},
        {"1 " + std::string(60, 'z'), "r.txt:1: unknown event '" + std::string(40, 'z') + "...'"},
    };
    for (const Case& c : cases) {
        try {
            engine::parse_replay(c.text, "r.txt");
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const engine::ReplayError& e) {
            EXPECT_EQ(std::string(e.what()), c.error) << c.text;
        }
    }
}

// Editors on some systems save a byte-order mark first; only at the start is it skipped.
TEST(Replay, AByteOrderMarkAtTheStartIsSkipped) {
    // The three bytes that encode the mark in UTF-8.
    const std::string bom = "\xEF\xBB\xBF";
    EXPECT_EQ(engine::parse_replay(bom + "20 back\n", "r.txt"), (std::vector<ReplayEvent>{plain(20, Kind::Back, 1)}));
    EXPECT_TRUE(engine::parse_replay(bom, "r.txt").empty());
    EXPECT_EQ(engine::parse_replay(bom + "# comment\n5 press 1 2\n", "r.txt"),
              (std::vector<ReplayEvent>{at(5, Kind::Press, 1, 2, 2)}));
    // On a later line, or doubled at the start, the mark is ordinary text where a frame number
    // should stand, so the line is refused.
    EXPECT_THROW(engine::parse_replay("1 back\n" + bom + "2 back\n", "r.txt"), engine::ReplayError);
    EXPECT_THROW(engine::parse_replay(bom + bom + "2 back\n", "r.txt"), engine::ReplayError);
}

// A touch on a type that no scene has could never meet anything: a typo, refused
// with its line like any bad line.
TEST(Replay, TypesNoSceneHasAreRefusedWithTheirLine) {
    // Stands in for the game's own list of types. It compares case as well, so o_Retry is unknown
    // although o_retry is known.
    const auto known = [](const std::string& type) { return type == "o_retry" || type == "o_main"; };
    // Includes a press at a position and a back, which name no type and so must pass the check
    // whatever the list holds.
    const std::vector<ReplayEvent> good =
        engine::parse_replay("1 tap o_retry\n2 press o_main\n3 press 4 5\n4 back\n", "r.txt");
    EXPECT_NO_THROW(engine::check_types(good, "r.txt", known));

    struct Case {
        std::string text;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"10 tap o_bogus_type\n", "r.txt:1: no scene of the game has entities of type 'o_bogus_type'"},
        {"1 back\n\n7 press o_main\n8 release o_Retry\n", "r.txt:4: no scene of the game has entities of type 'o_Retry'"},
        {"5 move o_x\n1 tap o_y\n", "r.txt:2: no scene of the game has entities of type 'o_y'"},
    };
    for (const Case& c : cases) {
        try {
            engine::check_types(engine::parse_replay(c.text, "r.txt"), "r.txt", known);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const engine::ReplayError& e) {
            EXPECT_EQ(std::string(e.what()), c.error) << c.text;
        }
    }
    // A game that cannot tell takes every type as known.
    EXPECT_NO_THROW(engine::check_types(engine::parse_replay("1 tap o_anything\n", "r.txt"), "r.txt", {}));
}

TEST(Replay, MessageWithoutFileNameStartsWithTheLine) {
    try {
        // Two good lines before the bad one do not save the script: the parser throws instead of
        // returning what it has read so far.
        engine::parse_replay("1 back\n2 back\n3 press x y\n", "");
        FAIL() << "accepted a bad line";
    } catch (const engine::ReplayError& e) {
        EXPECT_EQ(std::string(e.what()), ":3: press needs X Y or a type, got 'x y'");
    }
}

TEST(Replay, TapBecomesPressThenReleaseWhereTheTouchIs) {
    std::vector<ReplayEvent> events = engine::parse_replay(
        "201 press 10 20\n"
        "200 tap o_play\n"
        "201 back\n",
        "r.txt");
    std::vector<ReplayEvent> got = engine::expand_taps(events);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], on(200, Kind::Press, "o_play", 2));
    // The tap's release opens frame 201, ahead of the lines written for 201.
    EXPECT_EQ(got[1].frame, 201);
    EXPECT_EQ(got[1].kind, Kind::Release);
    // The release names no type. It is marked to happen wherever the touch is by then, so it does
    // not depend on finding the entity again.
    EXPECT_FALSE(got[1].on_type);
    EXPECT_TRUE(got[1].at_touch);
    EXPECT_EQ(got[1].line, 2);
    EXPECT_EQ(got[2], at(201, Kind::Press, 10, 20, 1));
    EXPECT_EQ(got[3], plain(201, Kind::Back, 3));
    for (const ReplayEvent& e : got) EXPECT_NE(e.kind, Kind::Tap);
}

TEST(Replay, CursorHandsOutEachFrameOnce) {
    // The cursor gets the tap unexpanded and splits it itself: in the counts below, frame 3 holds
    // the press and frame 4 the release.
    engine::ReplayCursor cursor(engine::parse_replay(
        "0 press 1 1\n"
        "0 move 2 2\n"
        "3 tap o_a\n"
        "7 back\n",
        "r.txt"));
    std::vector<std::size_t> counts;
    for (long long frame = 0; frame < 6; ++frame) counts.push_back(cursor.take(frame).size());
    EXPECT_EQ(counts, (std::vector<std::size_t>{2, 0, 0, 1, 1, 0}));
    EXPECT_FALSE(cursor.done());
    // The loop stopped after frame 5, so the back written for frame 7 is still waiting.
    EXPECT_EQ(cursor.remaining(), 1u);
    // A frame the world skipped still delivers its events, late rather than never.
    auto late = cursor.take(9);
    ASSERT_EQ(late.size(), 1u);
    EXPECT_EQ(late[0].kind, Kind::Back);
    EXPECT_TRUE(cursor.done());
    // Events are handed out once: asking for a later frame does not bring the late one back.
    EXPECT_TRUE(cursor.take(10).empty());
}

TEST(Replay, EmptyCursorIsDone) {
    engine::ReplayCursor cursor;
    EXPECT_TRUE(cursor.done());
    EXPECT_TRUE(cursor.take(0).empty());
}

// Gives each test a folder of its own, told apart by the test's name, and removes it with all its
// contents afterwards.
class ReplayFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("zandoo_replay_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string write(const std::string& name, const std::string& text) {
        std::string path = (dir_ / name).string();
        // The stream is a temporary that closes at the end of this statement, so the text is in
        // the file before the path is returned. Binary mode keeps the line ends exactly as given.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::filesystem::path dir_;
};

TEST_F(ReplayFile, LoadsAndNamesThePathInErrors) {
    std::string good = write("good.txt", "3 back\n1 press o_x\n");
    std::vector<ReplayEvent> events = engine::load_replay(good);
    ASSERT_EQ(events.size(), 2u);
    // Frame 1 stands second in the file but comes first here, so loading sorts just as parsing
    // does.
    EXPECT_EQ(events[0].frame, 1);

    std::string bad = write("bad.txt", "1 back\n2 fly\n");
    try {
        engine::load_replay(bad);
        FAIL() << "accepted a bad line";
    } catch (const engine::ReplayError& e) {
        EXPECT_EQ(std::string(e.what()), bad + ":2: unknown event 'fly'");
    }
}

TEST_F(ReplayFile, UnreadablePathsAreRefused) {
    const std::string missing = (dir_ / "missing.txt").string();
    // A folder needs its own case because some systems let a stream open one and fail only at the
    // first read.
    const std::string folder = dir_.string();
    for (const std::string& path : {missing, folder}) {
        try {
            engine::load_replay(path);
            ADD_FAILURE() << "read " << path;
        } catch (const engine::ReplayError& e) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. The text after the path is left open.
            EXPECT_EQ(std::string(e.what()).rfind("cannot read " + path, 0), 0u) << e.what();
        }
    }
}

}  // namespace
