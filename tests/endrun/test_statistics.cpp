// The play counts behind the statistics page: what counts as a run, a death, a
// coin earned, a revive and a second played, played through the frame loop; what
// the progress file holds of them after the writes the game already makes; and
// files of earlier versions, which lack them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

#include "game/run/o_coins.h"
#include "game/shared/counts.h"
#include "game/shared/o_transition_out.h"
#include "game/shared/o_tutorial_parent.h"
#include "game/shared/progress.h"
#include "game/shared/statistics.h"
#include "tests/endrun/endrun_fixture.h"

namespace {

using testing_support::EndFixture;
using Keys = std::map<std::string, std::string>;

// The statistics as the file states them, by key.
struct Counts {
    const char* runs;
    const char* deaths;
    const char* coins_earned;
    const char* revives;
    const char* time_played;
};

class PlayCounts : public EndFixture {
protected:
    // `n` frames of a live run, the creature alive all through.
    void play(int n) {
        for (int k = 0; k < n; ++k) {
            frame();
            ASSERT_EQ(who()->dead, 0) << "frame " << k << " of " << n;
        }
    }
    // `n` coins on the creature, picked up in the next frame (one frame of play).
    void coins_on_creature(int n) {
        for (int k = 0; k < n; ++k) world->create<game::o_coins>(who()->x, who()->y - 20);
        const double bank = g().coins;
        play(1);
        ASSERT_DOUBLE_EQ(g().coins, std::min(bank + n, game::kMaxCount)) << "every coin picked up";
    }
    // An obstacle over the creature: the next frame, one frame of play, is the hit.
    void die() {
        auto& o = ctrl()->row->create_object(*world, 250, who()->y - 20);
        o.image_angle = 180;
        o.spawn = 1;
        frame();
        ASSERT_EQ(who()->dead, 1);
    }
    // From the hit to the panel at rest, as the creature raises it.
    void to_panel() {
        for (int k = 0; !panel(); ++k) {
            ASSERT_LT(k, 40) << "no panel";
            frame();
        }
        until_arrived();
        frames(20);
    }
    void buy_revive() {
        ASSERT_NE(revive(), nullptr);
        tap(*revive());
        ASSERT_FALSE(world->exists<game::o_gameover>());
    }
    // Retry from the panel; returns in the new run before its first frame, with
    // its first layout cleared away.
    void retry_run() {
        ASSERT_NE(retry(), nullptr);
        while (retry()->image_alpha < 1) frame();
        tap(*retry());
        const std::uint64_t old = ctrl()->id();
        for (int k = 0; ctrl() == nullptr || ctrl()->id() == old; ++k) {
            ASSERT_LT(k, 30) << "the retry never restarted the world";
            frame();
        }
        clear_obstacles();
    }
    // At a marker, the fish on its line swipes the scene's way and dives to the
    // scene's edge; returns across the surface, its first layout cleared away.
    void cross() {
        past_flash();
        for (int k = 0; who()->sprite != ctrl()->char_run; ++k) {
            ASSERT_LT(k, 200) << "never came down to its line";
            frame();
        }
        world->create<game::o_slide_indicator>(700, 384);
        const double dy = ctrl()->kind == game::SceneKind::SeaBelow ? -100 : 100;
        press(300);
        frame();
        move(300 + dy);
        frame();
        release(300 + dy);
        frame();
        ASSERT_EQ(who()->fish_slide, 1);
        const std::string here = world->scene_name();
        for (int k = 0; world->scene_name() == here; ++k) {
            ASSERT_LT(k, 200) << "never left " << here;
            frame();
        }
        clear_obstacles();
    }
    // A world scene entered as --scene enters it, with nothing in the creature's way.
    void start(const std::string& scene, const std::string& ini = "") {
        enter(scene, ini);
        clear_obstacles();
    }
    // Every key of the file's [progress] section, the play counts among them.
    Keys file() const { return all_file_keys(); }
    void expect_file_counts(const Counts& c) const {
        EXPECT_EQ(file_value("runs"), c.runs);
        EXPECT_EQ(file_value("deaths"), c.deaths);
        EXPECT_EQ(file_value("coins_earned"), c.coins_earned);
        EXPECT_EQ(file_value("revives"), c.revives);
        EXPECT_EQ(file_value("time_played"), c.time_played);
    }
    game::Statistics stats() const { return game::statistics(g()); }
    bool tutorial_up() const { return world->exists<game::o_tutorial_parent>(); }
    // A key's text in the file, "(none)" when it has none.
    std::string file_value(const std::string& key) const {
        const Keys f = file();
        return f.count(key) ? f.at(key) : "(none)";
    }
};

// Two runs of 300 live frames each with 57 coins between them: the first dies
// and is retried, the second dies and is revived. The revive's write is the
// last: the file holds 2 runs (the retry began the second), 2 deaths, 1 revive,
// 57 coins earned and 600 frames, 10 s. The next launch reads them back and adds
// a run that dies, is revived and dies again.
TEST_F(PlayCounts, AnEveningOfRunsIsWrittenAndTheNextLaunchAddsToIt) {
    start("r_penguin", "[progress]\ncoins=250\nhscore2=12\n");
    ASSERT_EQ(g().time_frames, 0) << "the scene's first frame is still to come";
    play(100);
    coins_on_creature(30);
    play(198);
    die();  // frame 300 of the first run
    EXPECT_DOUBLE_EQ(g().deaths, 1);
    to_panel();
    expect_file_counts({"1", "1", "30", "0", "5"});
    retry_run();
    play(150);
    coins_on_creature(27);
    play(148);
    die();  // frame 300 of the second run
    to_panel();
    buy_revive();

    expect_file_counts({"2", "2", "57", "1", "10"});
    EXPECT_EQ(g().time_frames, 0) << "exactly 600 frames counted";
    EXPECT_DOUBLE_EQ(g().coins, 250 + 57 - 100) << "the bank paid the revive; the coins earned did not";
    EXPECT_EQ(file_value("hscore2"), "12");

    // The next launch.
    start("r_penguin");
    const game::Statistics read = stats();
    EXPECT_DOUBLE_EQ(read.runs, 2);
    EXPECT_DOUBLE_EQ(read.deaths, 2);
    EXPECT_DOUBLE_EQ(read.revives, 1);
    EXPECT_DOUBLE_EQ(read.coins_earned, 57);
    EXPECT_DOUBLE_EQ(read.time_played, 10);
    EXPECT_DOUBLE_EQ(read.best_score, 12) << "the kiwi's best is the best of all";
    play(59);
    die();  // 60 frames
    to_panel();
    buy_revive();
    play(100);  // past the blinking, unhurt
    coins_on_creature(3);
    play(18);
    die();  // 120 frames more: 180 in this launch
    to_panel();
    expect_file_counts({"3", "4", "60", "2", "13"});
}

// A frame counts only while the run is live.
enum class NotLiveState { UnderTheTutorial, AfterTheHit, UnderThePanel };

struct FrameCase {
    const char* name;
    const char* scene;
    NotLiveState state;
};

class NotLive : public PlayCounts, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(NotLive, FramesOfARunThatIsNotLiveAreNotTimePlayed) {
    const FrameCase c = GetParam();
    start(c.scene);
    switch (c.state) {
        case NotLiveState::UnderTheTutorial:
            // The first arrival above the surface waits for its tutorial.
            g().tutorial_outside = 0;
            cross();
            frame();
            ASSERT_TRUE(tutorial_up());
            break;
        case NotLiveState::AfterTheHit: die(); break;
        case NotLiveState::UnderThePanel:
            die();
            to_panel();
            break;
    }
    const double runs = g().runs, seconds = g().time_played;
    const int frames_before = g().time_frames;
    frames(200);
    EXPECT_DOUBLE_EQ(g().runs, runs);
    EXPECT_DOUBLE_EQ(g().time_played, seconds);
    EXPECT_EQ(g().time_frames, frames_before);
}

INSTANTIATE_TEST_SUITE_P(States, NotLive,
                         ::testing::Values(FrameCase{"under_the_tutorial", "r_sea", NotLiveState::UnderTheTutorial},
                                           FrameCase{"after_the_hit", "r_kiwi", NotLiveState::AfterTheHit},
                                           FrameCase{"under_the_panel", "r_ostrich_iphone",
                                                     NotLiveState::UnderThePanel}),
                         [](const auto& p) { return std::string(p.param.name); });

// The fish across the surface and back, the upper sea's tutorial and its
// restart of the scene on the way, is one run; its retry is the next.
TEST_F(PlayCounts, ARunAcrossTheSeasSurfaceIsOneRun) {
    start("r_sea");
    g().tutorial_outside = 0;  // the first arrival above since start-up
    cross();
    ASSERT_EQ(world->scene_name(), "r_sea_outside");
    frames(3);
    ASSERT_TRUE(tutorial_up());
    input(engine::InputEvent::Kind::Press, 500, 300);
    frame();
    ASSERT_FALSE(tutorial_up());
    clear_obstacles();
    EXPECT_DOUBLE_EQ(g().runs, 1);
    cross();
    ASSERT_EQ(world->scene_name(), "r_sea");
    cross();
    ASSERT_EQ(world->scene_name(), "r_sea_outside");
    play(10);
    EXPECT_DOUBLE_EQ(g().runs, 1);
    die();
    to_panel();
    EXPECT_EQ(file_value("runs"), "1");
    retry_run();
    ASSERT_EQ(world->scene_name(), "r_sea");
    play(1);
    EXPECT_DOUBLE_EQ(g().runs, 2);
}

// A run left with the back key writes nothing itself: its counts reach the file
// with the bank at the program's end, and only what the file does not hold yet.
TEST_F(PlayCounts, ARunLeftWithTheBackKeyReachesTheFileAtTheProgramsEnd) {
    start("r_penguin", "[progress]\ncoins=40\nhscore0=3\n");
    play(100);
    coins_on_creature(5);
    play(19);  // 120 frames
    back();
    for (int k = 0; world->exists<game::o_transition_out>() || world->scene_name() != "r_select"; ++k) {
        ASSERT_LT(k, 60) << "never reached the title";
        frame();
    }
    hooks.on_program_end(*world);
    EXPECT_EQ(file(), (Keys{{"coins", "45"},
                            {"hscore0", "3"},
                            {"runs", "1"},
                            {"coins_earned", "5"},
                            {"time_played", "2"}}))
        << "no death, no revive: nothing for them to write";
    const std::string written = save.read("ZND.ini");
    hooks.on_program_end(*world);
    EXPECT_EQ(save.read("ZND.ini"), written) << "nothing new: nothing written";
}

// Seconds are written whole; the frames of the second under way stay in memory,
// so writes in between lose no time.
struct TimeCase {
    int first, second;  // live frames before each write
    // The file's text after each; "(none)": 0 s, which a file without the key
    // already reads, so nothing is written for it.
    const char* after_first;
    const char* after_second;
};

class TimeAcrossWrites : public PlayCounts, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(TimeAcrossWrites, LeftoverFramesCarryOverToTheNextWrite) {
    const TimeCase c = GetParam();
    start("r_penguin");
    play(c.first);
    hooks.on_program_end(*world);  // the write of the app going to the background
    EXPECT_EQ(file_value("runs"), "1");
    EXPECT_EQ(file_value("time_played"), c.after_first);
    play(c.second);
    hooks.on_program_end(*world);
    EXPECT_EQ(file_value("time_played"), c.after_second);
}

INSTANTIATE_TEST_SUITE_P(Frames, TimeAcrossWrites,
                         ::testing::Values(TimeCase{90, 30, "1", "2"}, TimeCase{59, 1, "(none)", "1"},
                                           TimeCase{60, 59, "1", "1"}, TimeCase{119, 121, "1", "4"}),
                         [](const auto& p) {
                             return std::to_string(p.param.first) + "_then_" + std::to_string(p.param.second);
                         });

// Files of earlier versions have none of the counts: they read 0, and the first
// write adds them and changes no other key.
struct OldFile {
    const char* name;
    const char* ini;  // empty: no file
    double best;
};

class FromAnOldFile : public PlayCounts, public ::testing::WithParamInterface<OldFile> {};

TEST_P(FromAnOldFile, TheCountsReadZeroAndTheFirstWriteOnlyAddsThem) {
    const OldFile c = GetParam();
    start("r_penguin", c.ini);
    const Keys before = file();
    const game::Statistics s = stats();
    EXPECT_DOUBLE_EQ(s.runs, 0);
    EXPECT_DOUBLE_EQ(s.deaths, 0);
    EXPECT_DOUBLE_EQ(s.coins_earned, 0);
    EXPECT_DOUBLE_EQ(s.revives, 0);
    EXPECT_DOUBLE_EQ(s.time_played, 0);
    EXPECT_DOUBLE_EQ(s.best_score, c.best);
    game::Global as_read = g();

    play(70);
    die();
    to_panel();  // a score of 0: the game over writes the bank, as the file had it
    Keys after = file();
    for (const char* key : {"runs", "deaths", "coins_earned", "revives", "time_played"}) {
        EXPECT_EQ(before.count(key), 0u) << key;
        ASSERT_EQ(after.count(key), 1u) << key;
        after.erase(key);
    }
    if (!before.count("coins")) after.erase("coins");  // the game over writes the bank
    EXPECT_EQ(after, before);

    // What a reader of the earlier version takes from the file written now: only
    // the keys it knows, as before.
    engine::FrameLog other_log;
    game::Progress again(save.path.string(), other_log);
    game::Global old_reader;
    again.read_into(old_reader);
    EXPECT_EQ(old_reader.coins, as_read.coins);
    EXPECT_EQ(old_reader.unlocked, as_read.unlocked);
    EXPECT_EQ(old_reader.high_score, as_read.high_score);
    EXPECT_EQ(old_reader.trophy, as_read.trophy);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FromAnOldFile,
    ::testing::Values(OldFile{"no_file", "", 0}, OldFile{"bank_only", "[progress]\ncoins=40\n", 0},
                      OldFile{"played_for_long",
                              "; notes\n[progress]\ncoins=1234\nhscore0=31\nunlocked1=1\nhscore1=57\nunlocked3=1\n"
                              "hscore3=44\ntrophy0=1\ntrophy1=1\ntrophy2=1\ntrophy3=1\ntrophy4=1\n[other]\nruns=9\n",
                              57}),
    [](const auto& p) { return std::string(p.param.name); });

// Damaged counts are brought into range like the bank and the best scores.
struct DamagedCase {
    const char* name;
    const char* value;  // the text under each of the five keys
    double reads;
};

class DamagedCounts : public PlayCounts, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedCounts, ClampLikeEveryOtherCount) {
    const DamagedCase c = GetParam();
    std::string ini = "[progress]\n";
    for (const char* key : {"runs", "deaths", "coins_earned", "revives", "time_played"})
        ini += std::string(key) + "=" + c.value + "\n";
    start("r_penguin", ini);
    const game::Statistics s = stats();
    for (double v : {s.runs, s.deaths, s.coins_earned, s.revives, s.time_played}) EXPECT_DOUBLE_EQ(v, c.reads);

    // Counting on from there stays in range.
    play(59);
    coins_on_creature(2);
    die();
    const double next = std::min(c.reads + 1, game::kMaxCount);
    EXPECT_DOUBLE_EQ(g().runs, next);
    EXPECT_DOUBLE_EQ(g().deaths, next);
    EXPECT_DOUBLE_EQ(g().coins_earned, std::min(c.reads + 2, game::kMaxCount));
    EXPECT_DOUBLE_EQ(g().time_played, next) << "61 frames";
}

INSTANTIATE_TEST_SUITE_P(Values, DamagedCounts,
                         ::testing::Values(DamagedCase{"negative", "-50", 0},
                                           DamagedCase{"huge", "99999999999999999999", 999'999'999},
                                           DamagedCase{"at_the_bound", "999999999", 999'999'999},
                                           DamagedCase{"text", "lots", 0}, DamagedCase{"number_then_text", "12abc", 0},
                                           DamagedCase{"fraction", "12.7", 12}, DamagedCase{"empty", "", 0}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
