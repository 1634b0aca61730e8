// Start-up: the layout test, the global state from the progress file, the logo
// scene's warm-ups and its fade into the title, the back key, the coins kept at exit.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/ini_store.h"
#include "game/shared/progress.h"
#include "game/shared/title_images.h"
#include "game/shared/o_transition_out.h"
#include "game/menus/o_selector_title.h"
#include "game/shared/layout.h"
#include "game/startup/o_ini.h"
#include "tests/support/game_fixture.h"

namespace {

using testing_support::GameFixture;

// Width and height are the display's pixels as reported, in either orientation; standard says
// whether the 4:3 layout is expected.
struct LayoutCase {
    int w, h;
    bool standard;
};

class LayoutTest : public GameFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, DisplayShapePicksTheLayoutForTheWholeGame) {
    const LayoutCase c = GetParam();
    boot({c.w, c.h});
    EXPECT_EQ(world->scene_name(), "r_initial");
    frame();  // r_initial lasts one frame
    EXPECT_EQ(world->scene_name(), c.standard ? "r_logo" : "r_logo_169");
    EXPECT_EQ(world->scene_width(), c.standard ? 1024 : 1365);
    // The ratio is a label for the layout and not a quotient: 1024 / 768 is about 1.33, yet the
    // value kept is 4.3.
    EXPECT_DOUBLE_EQ(g().ratio, c.standard ? 4.3 : 16.9);
    EXPECT_EQ(world->view().port_w, c.w);
    EXPECT_EQ(world->view().port_h, c.h);
    // The window takes the scene's size, always 768 high in these cases, while the view's port
    // takes the display's. On 1920x1080 that means a 1365x768 window with a 1920x1080 port.
    EXPECT_EQ(fakes->platform.window, (engine::Size{world->scene_width(), 768}));
}

// Portrait displays are judged by the same shape as landscape ones, so 768x1024 is standard.
// 1366x1024 is wide although it misses 4:3 by less than a pixel of width, which shows how narrow
// the tolerance is.
INSTANTIATE_TEST_SUITE_P(Displays, LayoutTest,
                         ::testing::Values(LayoutCase{1024, 768, true}, LayoutCase{2048, 1536, true},
                                           LayoutCase{768, 1024, true}, LayoutCase{1920, 1080, false},
                                           LayoutCase{1080, 1920, false}, LayoutCase{1280, 800, false},
                                           LayoutCase{2160, 1080, false}, LayoutCase{1366, 1024, false}),
                         [](const auto& p) { return std::to_string(p.param.w) + "x" + std::to_string(p.param.h); });

TEST(LayoutShape, ToleranceMatchesFourThirdsOnlyClosely) {
    EXPECT_TRUE(game::is_standard_display({4000, 3000}));
    EXPECT_FALSE(game::is_standard_display({1350, 1000}));
    // Comparing 3w with 4h alone would accept 0 by 0, so an empty display needs its own answer.
    EXPECT_FALSE(game::is_standard_display({0, 0}));
}

// One progress file and the state it must produce. The four slots of the arrays match the digit at
// the end of the keys, so hscore2 lands in high_score[2].
struct ProgressCase {
    const char* name;
    const char* file;  // nullptr: no file at all
    double coins;
    std::array<double, 4> unlocked;
    std::array<double, 4> high_score;
    int trophies_won;
};

class StartupFromProgress : public GameFixture, public ::testing::WithParamInterface<ProgressCase> {};

// The file has to be in place before boot, since start-up reads it within the two frames that
// follow. An absent file and an empty one are separate cases with the same outcome.
TEST_P(StartupFromProgress, GlobalStateComesFromTheFile) {
    const ProgressCase c = GetParam();
    if (c.file) save.write("ZND.ini", c.file);
    boot();
    frames(2);
    EXPECT_DOUBLE_EQ(g().coins, c.coins);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(g().unlocked[i], c.unlocked[i]) << i;
        EXPECT_DOUBLE_EQ(g().high_score[i], c.high_score[i]) << i;
    }
    // Every trophy must be exactly 0 or 1, then the ones are counted. The case checks how many are
    // won, not which.
    int won = 0;
    for (double t : g().trophy) {
        EXPECT_TRUE(t == 0 || t == 1) << t;
        won += t == 1;
    }
    EXPECT_EQ(won, c.trophies_won);
    // Never stored: fresh at every launch.
    EXPECT_EQ(g().sound, 1);
    EXPECT_EQ(g().tutorial, 0);
    EXPECT_EQ(g().tutorial_outside, 0);
    EXPECT_EQ(g().price, (std::array<double, 4>{0, 150, 375, 1000}));
    EXPECT_EQ(g().character, nullptr);
    // The star particles must exist after start-up but not draw by themselves.
    ASSERT_NE(g().star_particles, nullptr);
    EXPECT_FALSE(g().star_particles->auto_draw());
    EXPECT_EQ(g().stars.life_min, 15);
    EXPECT_EQ(g().stars.life_max, 40);
}

// The full case also covers a byte order mark and CRLF line ends. A number with trailing letters
// reads as 0, not as its leading digits: 12abc gives no coins. Slot 0 of unlocked is 1 even when
// the file says 0. Among the flags, 1, 1.0 and +1 all count as one, which gives the three trophies
// there.
INSTANTIATE_TEST_SUITE_P(
    Files, StartupFromProgress,
    ::testing::Values(
        ProgressCase{"absent", nullptr, 0, {1, 0, 0, 0}, {0, 0, 0, 0}, 0},
        ProgressCase{"empty", "", 0, {1, 0, 0, 0}, {0, 0, 0, 0}, 0},
        ProgressCase{"ostrich_and_kiwi_best", "[progress]\nunlocked1=1\nhscore2=57\n", 0, {1, 1, 0, 0}, {0, 0, 57, 0}, 0},
        ProgressCase{"full",
                     "\xEF\xBB\xBF[progress]\r\ncoins=1234\r\nhscore0=12\r\nhscore3=99\r\nunlocked3=1\r\n"
                     "trophy0=1\r\ntrophy1=1\r\ntrophy9=1\r\n",
                     1234, {1, 0, 0, 1}, {12, 0, 0, 99}, 3},
        ProgressCase{"garbage_values", "[progress]\ncoins=12abc\nunlocked1=0x1\nhscore1=nan\n", 0, {1, 0, 0, 0},
                     {0, 0, 0, 0}, 0},
        ProgressCase{"other_section", "[other]\ncoins=50\n[progress]\nhscore1=3\n", 0, {1, 0, 0, 0}, {0, 3, 0, 0}, 0},
        ProgressCase{"penguin_key_ignored", "[progress]\nunlocked0=0\n", 0, {1, 0, 0, 0}, {0, 0, 0, 0}, 0},
        // Counts are whole numbers from 0 to 999,999,999, fractions dropped.
        ProgressCase{"counts_beyond_the_range",
                     "[progress]\ncoins=99999999999999999999\nhscore0=-50\nhscore1=1000000000\nhscore2=12.7\n"
                     "hscore3=999999999\n",
                     999'999'999, {1, 0, 0, 0}, {0, 999'999'999, 12, 999'999'999}, 0},
        ProgressCase{"negative_bank", "[progress]\ncoins=-50\n", 0, {1, 0, 0, 0}, {0, 0, 0, 0}, 0},
        // Flags are 1 or 0: anything but 1 reads 0.
        ProgressCase{"flags_other_than_one",
                     "[progress]\nunlocked1=2\nunlocked2=1\nunlocked3=0.5\ntrophy0=1\ntrophy1=1.0\ntrophy2=-1\n"
                     "trophy3=7\ntrophy4=+1\n",
                     0, {1, 0, 1, 0}, {0, 0, 0, 0}, 3},
        // A doubled CR is part of the line: "30\r" is no number, and "[note=x]\r" is
        // a key line, so the keys below it stay in the section.
        ProgressCase{"doubled_carriage_returns", "[progress]\r\ncoins=30\r\r\n[note=x]\r\r\nhscore0=5\r\n", 0,
                     {1, 0, 0, 0}, {5, 0, 0, 0}, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(GameFixture, LogoWarmsTheMenuImagesAtItsTimedFrames) {
    boot();
    frame();  // r_initial
    frame();  // the logo's first: every image of the warm-ups starts decoding
    // The expected order is that of the warm-up batches, with blanks and repeats dropped, followed
    // by the title buttons. The comparison is exact, so an image prefetched twice or out of turn
    // fails.
    std::vector<std::string> all;
    for (const auto& batch : game::kTitleWarmUp)
        for (std::string_view name : batch)
            if (!name.empty() && std::find(all.begin(), all.end(), name) == all.end()) all.emplace_back(name);
    for (std::string_view name : game::kTitleButtons) all.emplace_back(name);
    EXPECT_EQ(fakes->canvas.prefetched, all);
    // A second boot starts the logo over, so the frame count below is not off by the frame already
    // spent above.
    boot();
    frame();
    // The logo's own frames count from 1 after its start.
    std::map<int, std::vector<std::string>> warmed_at;
    for (int f = 1; f <= 110; ++f) {
        // Cleared before each frame, so whatever is in the list afterwards was warmed by that
        // frame alone.
        fakes->canvas.warmed.clear();
        frame();
        if (!fakes->canvas.warmed.empty()) warmed_at[f] = fakes->canvas.warmed;
    }
    // Frames that warm nothing get no entry, so four entries prove that no frame up to 110 warms
    // anything besides 15, 45, 75 and 105.
    ASSERT_EQ(warmed_at.size(), 4u);
    EXPECT_EQ(warmed_at[15], (std::vector<std::string>{"bck_title", "s_main_title", "s_main_penguin"}));
    EXPECT_EQ(warmed_at[45].size(), 8u);
    // Unlike the prefetch list, the warm-ups keep repeats: this image is warmed twice in the same
    // batch.
    EXPECT_EQ(std::count(warmed_at[45].begin(), warmed_at[45].end(), "s_main_trophies"), 2);
    EXPECT_EQ(warmed_at[75].size(), 5u);
    EXPECT_EQ(warmed_at[105],
              (std::vector<std::string>{"s_story3_earth", "s_story4_penguin", "s_story4_ostrich", "s_stairs",
                                        "s_story4_kiwi", "s_story4_fish"}));
}

TEST_F(GameFixture, LogoFadesIntoTheTitleAtFrame150) {
    boot({1920, 1080});
    frame();  // r_initial
    frames(149);
    EXPECT_FALSE(world->exists<game::o_transition_out>());
    frame();  // the logo's 150th frame: the fade starts and darkens once
    auto* t = world->find<game::o_transition_out>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->type, "main");
    // The fade adds 0.1 a frame and has already run once in the frame that created it. Eight more
    // frames bring it to 0.9, still in the logo, and the next one reaches 1 and changes the scene.
    EXPECT_NEAR(t->image_alpha, 0.1, 1e-9);
    frames(8);
    EXPECT_EQ(world->scene_name(), "r_logo_169");
    // Set just before the change, so that the 0 read afterwards proves the scene change resets the
    // score.
    game::state(*world).score = 5;
    frame();  // the tenth darkening frame reaches black: the change happens at its end
    EXPECT_EQ(world->scene_name(), "r_select_iphone");
    EXPECT_DOUBLE_EQ(game::state(*world).score, 0);
    // Looked up again after the change, because the object must still be found in the new scene,
    // now in its clearing phase.
    t = world->find<game::o_transition_out>();
    ASSERT_NE(t, nullptr) << "the fade survives the scene change";
    EXPECT_EQ(t->fade_out, 0);
    frames(16);
    EXPECT_TRUE(world->exists<game::o_transition_out>());
    frame();  // 17 frames of clearing
    EXPECT_FALSE(world->exists<game::o_transition_out>());
    EXPECT_TRUE(world->exists<game::o_selector_title>());
    EXPECT_EQ(fakes->platform.caption(), "Zandoo");
}

// Thirty frames is well before the fade at 150, so the key acts on the logo itself. The scene name
// must not move on to the title while the program is ending.
TEST_F(GameFixture, BackKeyInTheLogoEndsTheProgramBeforeTheTitle) {
    boot();
    frames(30);
    press_back();
    frame();
    EXPECT_TRUE(world->quit_requested());
    EXPECT_EQ(world->scene_name(), "r_logo");
}

TEST_F(GameFixture, BackKeyOnTheBareTitleEndsTheProgram) {
    boot();
    // One frame of r_initial and 159 of the logo bring the change at the end of frame 160, so this
    // stops one frame into the title. The fade is still clearing then, and the back key must work
    // all the same.
    frames(1 + 150 + 10);
    ASSERT_EQ(world->scene_name(), "r_select");
    EXPECT_FALSE(world->quit_requested());
    press_back();
    frame();
    EXPECT_TRUE(world->quit_requested());
}

TEST_F(GameFixture, TitleStartsItsMusicFadingInOverThreeHundredMilliseconds) {
    boot();
    while (!world->exists<game::o_selector_title>()) frame();
    auto* title = world->find<game::o_selector_title>();
    // The title keeps the handle of its music, with -1 for none; the gain checks below need a real
    // one.
    ASSERT_NE(title->music, -1);
    EXPECT_TRUE(fakes->audio->track_playing("mu_main"));
    // Entered at the end of a frame whose clock tick followed: one tick so far.
    EXPECT_NEAR(fakes->audio->gain(title->music), 0.6 * (1000.0 / 60) / 300, 1e-9);
    frames(17);  // 18 ticks of 1000/60 ms = 300 ms
    EXPECT_NEAR(fakes->audio->gain(title->music), 0.6, 1e-9);
    // Past the end of the fade the gain must hold at 0.6 and not keep climbing.
    frames(5);
    EXPECT_NEAR(fakes->audio->gain(title->music), 0.6, 1e-9);
}

// The shift expected on x. The wide scene is 1365 - 1024 = 341 wider, and half of that, 170.5,
// keeps the paths centred.
struct PathCase {
    engine::Size display;
    double dx;
};

class PathShift : public GameFixture, public ::testing::WithParamInterface<PathCase> {};

// Both points are checked, so the whole path must move and keep its length: 100 and 110 become
// 270.5 and 280.5. The height of 230 stays, since the layouts differ only in width.
TEST_P(PathShift, SweatPathsMoveRightOnlyInTheWideLayout) {
    boot(GetParam().display);
    frames(3);
    for (const char* name : {"p_sweat_top_right", "p_sweat_top_left", "p_sweat_middle_right",
                             "p_sweat_middle_left", "p_sweat_right", "p_sweat_left"}) {
        const auto& pts = world->path(name).points;
        ASSERT_EQ(pts.size(), 2u);
        EXPECT_DOUBLE_EQ(pts[0].x, 100 + GetParam().dx) << name;
        EXPECT_DOUBLE_EQ(pts[1].x, 110 + GetParam().dx) << name;
        EXPECT_DOUBLE_EQ(pts[1].y, 230) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, PathShift,
                         ::testing::Values(PathCase{{1024, 768}, 0}, PathCase{{1920, 1080}, 170.5}),
                         [](const auto& p) {
                             return std::to_string(p.param.display.w) + "x" + std::to_string(p.param.display.h);
                         });

// The hook is called directly, as at the end of the program, and may be called repeatedly. It
// compares the coins held now with those stored, so 40 against 40 leaves the file as it was and 57
// against 40 writes it. The write must merge into the file, or the high score would be lost.
TEST_F(GameFixture, CoinsReachTheFileWhenTheProgramEndsOnlyIfTheyChanged) {
    save.write("ZND.ini", "[progress]\ncoins=40\nhscore0=3\n");
    boot();
    frames(2);
    hooks.on_program_end(*world);
    EXPECT_EQ(save.read("ZND.ini").find("coins=40") != std::string::npos, true);
    const std::string before = save.read("ZND.ini");
    hooks.on_program_end(*world);
    EXPECT_EQ(save.read("ZND.ini"), before) << "an unchanged bank is not rewritten";

    g().coins = 57;  // picked up in a run left with the back key
    hooks.on_program_end(*world);
    const std::string after = save.read("ZND.ini");
    EXPECT_NE(after.find("coins=57"), std::string::npos);
    EXPECT_NE(after.find("hscore0=3"), std::string::npos) << "the other keys survive";
}

// What counts as stored is what reached the file, not what was last handed to write. If the failed
// write of 50 were remembered as done, the end of the program would find nothing changed and the
// file would stay at 40.
TEST_F(GameFixture, CoinsOfAFailedSaveReachTheFileWhenTheProgramEnds) {
    save.write("ZND.ini", "[progress]\ncoins=40\n");
    boot();
    frames(2);
    game::Progress& progress = *game::state(*world).progress;
    // A hook that returns false makes the store's write fail, leaving the old file as it was;
    // passing nullptr later lets writes through again.
    progress.store().set_fault_hook([](engine::WriteStep) { return false; });
    g().coins = 50;
    ::testing::internal::CaptureStderr();
    progress.write("coins", g().coins);  // the game over's save, on a full disk
    ::testing::internal::GetCapturedStderr();
    ASSERT_NE(save.read("ZND.ini").find("coins=40"), std::string::npos);

    progress.store().set_fault_hook(nullptr);
    hooks.on_program_end(*world);
    EXPECT_NE(save.read("ZND.ini").find("coins=50"), std::string::npos);
}

TEST_F(GameFixture, AnUnreadableFileStartsFreshAndIsKeptAsideAtTheFirstWrite) {
    std::string unread = "[progress]\ncoins=800\nunlocked3=1\n";
    // Padded to exactly one byte over the store's limit. The start is well formed, so reading even
    // part of it would show up as 800 coins or an unlocked slot 3.
    unread += std::string(engine::IniStore::kMaxFileBytes + 1 - unread.size(), '#');
    save.write("ZND.ini", unread);
    ::testing::internal::CaptureStderr();
    boot();
    frames(2);
    const std::string said = ::testing::internal::GetCapturedStderr();
    // One newline means one line on stderr, so the player is told once and not at every read.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("ZND.ini.unread"), std::string::npos) << said;
    EXPECT_DOUBLE_EQ(g().coins, 0);
    EXPECT_DOUBLE_EQ(g().unlocked[3], 0);
    EXPECT_EQ(save.read("ZND.ini"), unread) << "reading alone moves nothing";

    g().coins = 57;
    hooks.on_program_end(*world);
    // The first write moves the old file aside byte for byte and starts a new one holding only the
    // key written. Nothing of the unread content may leak into it.
    EXPECT_EQ(save.read("ZND.ini.unread"), unread);
    EXPECT_EQ(save.read("ZND.ini"), "[progress]\ncoins=57\n");
}

// With no file the coins start at 0 and are still 0 at the end, so there is no change to store and
// no file is created.
TEST_F(GameFixture, AFreshInstallThatQuitsAtOnceWritesNoFile) {
    boot();
    frames(2);
    hooks.on_program_end(*world);
    EXPECT_FALSE(std::filesystem::exists(save.path / "ZND.ini"));
}

TEST_F(GameFixture, TraceCarriesTheGlobalStateAndTheEntities) {
    save.write("ZND.ini", "[progress]\ncoins=12\n");
    boot();
    frame();
    // Frames are numbered from 0, so the second call returns the record of frame 1, the first in
    // the logo.
    const std::string rec = frame();
    // The global part is matched as one string, which fixes the order of the keys as well as their
    // values. Whole numbers carry no decimals, the null character is written as 0, and the coins
    // show that the file was read.
    EXPECT_NE(rec.find("\"frame\":1,\"scene\":\"r_logo\",\"score\":0,\"global\":{\"coins\":12,\"sound\":1,"
                       "\"character\":0,\"subimage\":0,\"unlocked\":[1,0,0,0],\"price\":[0,150,375,1000],"
                       "\"high_score\":[0,0,0,0],\"trophy\":[0,0,0,0,0,0,0,0,0,0],\"tutorial\":0,"
                       "\"tutorial_outside\":0,\"ratio\":4.3}"),
              std::string::npos)
        << rec;
    EXPECT_NE(rec.find("\"type\":\"o_ini\""), std::string::npos) << rec;
}

}  // namespace

namespace {

// Start-up still runs before the scene asked for, which is why the 9 coins are there. The tutorial
// flag is 1 here, where an ordinary launch leaves it at 0, and o_ini must not remain in the title.
TEST_F(GameFixture, DirectSceneSkipsTheLogoOnceStartUpHasSetTheGameUp) {
    save.write("ZND.ini", "[progress]\ncoins=9\n");
    boot({1920, 1080}, "r_select_iphone");
    frames(3);
    EXPECT_EQ(world->scene_name(), "r_select_iphone");
    EXPECT_DOUBLE_EQ(g().coins, 9) << "the progress was read first";
    EXPECT_EQ(g().tutorial, 1);
    EXPECT_FALSE(world->exists<game::o_ini>());
}

// Asking for the logo gives no shortcut past it: o_ini is present and the usual fade leads on.
TEST_F(GameFixture, DirectLogoSceneRunsTheLogoAsUsual) {
    boot({1024, 768}, "r_logo");
    frames(3);
    EXPECT_EQ(world->scene_name(), "r_logo");
    EXPECT_TRUE(world->exists<game::o_ini>());
    // The 203 frames run in all are well past the 160 or so that an ordinary launch takes to reach
    // the title.
    frames(200);
    EXPECT_EQ(world->scene_name(), "r_select");
}

}  // namespace
