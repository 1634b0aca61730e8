// The story over the title: opened by the story button, its pages turned both
// ways by the page arrows with their music and click, the arrows' entrance,
// press rule and hiding, the exit button, and the close by the exit button or
// the back key from every page.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/menus/o_main_sound.h"
#include "game/menus/o_transition_out_effect.h"
#include "game/shared/music.h"
#include "game/shared/sc_sound.h"
#include "game/story/o_eye.h"
#include "game/story/o_paper.h"
#include "tests/story/story_fixture.h"

namespace {

using testing_support::StoryFixture;
using Kind = engine::InputEvent::Kind;

// Both sizes are 768 high, so only the horizontal layout differs. With a page 800 wide, the side
// margin is (1024 - 800) / 2 = 112 on the first and (1365 - 800) / 2 = 282.5 on the second.
constexpr engine::Size kStandard{1024, 768}, kWide{1365, 768};

// Looks at the width alone, and any width but 1365 becomes "Standard". A third size would need its
// own name here, as gtest refuses two parameters of one suite with the same name.
std::string layout_name(engine::Size d) { return d.w == kWide.w ? "Wide" : "Standard"; }

// Order counts: the operations are compared position by position, the names exactly and the
// numbers within 1e-9. The size check comes first so that the loop can index both lists by one
// counter.
bool same_ops(const std::vector<engine::MusicOp>& got, const std::vector<engine::MusicOp>& want) {
    if (got.size() != want.size()) return false;
    for (std::size_t i = 0; i < got.size(); ++i)
        if (got[i].track != want[i].track || got[i].op != want[i].op || std::abs(got[i].to - want[i].to) > 1e-9 ||
            std::abs(got[i].ms - want[i].ms) > 1e-9)
            return false;
    return true;
}

// Gives the failure text, for example "mu_story_1 gain 0.600000 0.000000; ". The numbers are
// printed to six decimals, so two lists that differ by less than that can look alike here and
// still fail same_ops.
std::string show(const std::vector<engine::MusicOp>& ops) {
    std::string s;
    for (const engine::MusicOp& op : ops) {
        s += op.track;
        s += ' ';
        s += op.op;
        s += ' ';
        s += std::to_string(op.to);
        s += ' ';
        s += std::to_string(op.ms);
        s += "; ";
    }
    return s;
}

// The fields are track, operation, target gain and duration in milliseconds. Starting a story
// track is expected as two operations, play at gain 1 and then an immediate gain of 0.6, so kPlay1
// and kFull1 go together and in that order.
const engine::MusicOp kPlay1{"mu_story_1", "play", 1, 0}, kFull1{"mu_story_1", "gain", 0.6, 0},
    kStop1{"mu_story_1", "stop", 0, 0};
const engine::MusicOp kPlay2{"mu_story_2", "play", 1, 0}, kFull2{"mu_story_2", "gain", 0.6, 0},
    kStop2{"mu_story_2", "stop", 0, 0};

// --- opening ---

struct Opening {
    engine::Size display;
    // 1 is sound on and -1 is sound off, the same values the game's own setting takes.
    int sound;
};

class StoryOpening : public StoryFixture, public ::testing::WithParamInterface<Opening> {};

TEST_P(StoryOpening, TheStoryButtonsTapSilencesTheTitleAndSetsUpPageOne) {
    const Opening& o = GetParam();
    // A fatal assertion inside a helper returns from that helper alone. The wrapper stops the test
    // as well, so that nothing below dereferences a story that did not open.
    ASSERT_NO_FATAL_FAILURE(open_story(o.display, o.sound));
    EXPECT_EQ(sounds, (o.sound == 1 ? std::vector<int>{game::kSoundClick} : std::vector<int>{}));
    const int title_music = title()->music;
    if (o.sound == 1) {
        // The title track is muted before the story track starts, and same_ops holds the code to
        // that order. The mute is a gain of 0 over 0 ms and not a stop, which is why the same
        // track can be brought back when the story closes.
        EXPECT_TRUE(same_ops(music, {{"mu_main", "gain", 0, 0}, kPlay1, kFull1})) << show(music);
        EXPECT_TRUE(audio->is_playing(title_music)) << "the title track plays on, silent";
        EXPECT_DOUBLE_EQ(audio->gain(title_music), 0);
    } else {
        EXPECT_TRUE(music.empty()) << show(music);
        EXPECT_FALSE(audio->track_playing("mu_story_1"));
    }

    const game::o_story& s = *story();
    const double xv = x_value();
    // Everything on the page is placed relative to this left edge, so the expectations below add
    // their offsets to xv and hold for both displays.
    EXPECT_DOUBLE_EQ(xv, o.display.w == kWide.w ? 282.5 : 112);
    EXPECT_EQ(s.story, 1);
    EXPECT_DOUBLE_EQ(s.stairs_x, xv + 935);
    EXPECT_DOUBLE_EQ(s.stairs_y, 380);
    EXPECT_DOUBLE_EQ(s.stairs_width, 337);
    EXPECT_DOUBLE_EQ(s.stairs_height, 217);
    EXPECT_TRUE(surfaces.surface_exists(s.story2_id())) << "the page-two canvas is made at the opening";
    // The last canvas made has the size of the page area, 800 by 600.
    EXPECT_EQ(surfaces.sizes.back(), (std::pair<int, int>{800, 600}));

    const game::o_eye* eye = world->find<game::o_eye>();
    const game::o_paper* paper = world->find<game::o_paper>();
    ASSERT_NE(eye, nullptr);
    ASSERT_NE(paper, nullptr);
    EXPECT_DOUBLE_EQ(eye->x, xv + 259.5);
    EXPECT_DOUBLE_EQ(eye->y, 336);
    EXPECT_DOUBLE_EQ(paper->x, xv + 394);
    EXPECT_DOUBLE_EQ(paper->y, 559);

    ASSERT_NE(exit_button(), nullptr);
    EXPECT_DOUBLE_EQ(exit_button()->x, xv + 800);
    EXPECT_DOUBLE_EQ(exit_button()->y, 84);

    const double w = world->sprite("s_main_arrow").width;
    const double width = world->scene_width();
    const game::o_story_buttons* back = arrow_of(false);
    const game::o_story_buttons* on = arrow_of(true);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(on, nullptr);
    // The two rest positions mirror each other about the middle of the scene: half the side margin
    // plus half an arrow in from either edge. On the 1024 display that is 56 + w / 2 and 1024 - 56
    // - w / 2.
    EXPECT_DOUBLE_EQ(back->start_x, xv / 2 + w / 2);
    EXPECT_DOUBLE_EQ(on->start_x, width - xv / 2 - w / 2);
    EXPECT_DOUBLE_EQ(back->y, 384);
    EXPECT_DOUBLE_EQ(on->y, 384);
    // The forward arrow is the same sprite flipped by a negative scale, so tests of its size must
    // allow for the sign.
    EXPECT_DOUBLE_EQ(on->image_xscale, -1);
    // The distance is the whole way the arrow slides: from -w to start_x here, and from width + w
    // back to start_x for the forward arrow.
    EXPECT_DOUBLE_EQ(back->distance, back->start_x + w) << "from beyond the left edge";
    EXPECT_DOUBLE_EQ(on->distance, width + w - on->start_x) << "from beyond the right edge";
    // Page 1 has no page before it, so the backward arrow exists from the start but is fully
    // transparent.
    EXPECT_DOUBLE_EQ(back->image_alpha, 0);
    EXPECT_DOUBLE_EQ(on->image_alpha, 1);
}

INSTANTIATE_TEST_SUITE_P(Story, StoryOpening,
                         ::testing::Values(Opening{kStandard, 1}, Opening{kStandard, -1}, Opening{kWide, 1},
                                           Opening{kWide, -1}),
                         [](const auto& p) {
                             // The setting is spelled out because gtest allows just letters,
                             // digits and underscores in these names, and -1 would bring in a
                             // minus sign.
                             return layout_name(p.param.display) + (p.param.sound == 1 ? "SoundOn" : "SoundOff");
                         });

TEST_F(StoryFixture, WhileTheStoryIsUpTheTitleShowsOnlyItsBackdropAndItsButtonsAreInert) {
    ASSERT_NO_FATAL_FAILURE(open_story());
    settle();
    frame();
    for (const char* hidden : {"s_main_title", "s_play", "s_main_penguin", "PLAY"})
        EXPECT_TRUE(canvas.named(hidden).empty()) << hidden;
    EXPECT_EQ(canvas.named("bck_title").size(), 1u);
    // The two page arrows draw, the carousel's arrows not.
    EXPECT_EQ(canvas.named("s_main_arrow").size(), 2u);

    // The button is pressed where it stands although it is not drawn. Both halves of the tap are
    // sent, since the press would show in the scale and the release in a click or a transition.
    input(Kind::Press, on(*play()));
    frame();
    EXPECT_DOUBLE_EQ(play()->image_xscale, 1);
    input(Kind::Release, on(*play()));
    frame();
    EXPECT_TRUE(sounds.empty());
    EXPECT_FALSE(world->exists<game::o_transition_out_effect>());
}

// --- page turns ---

struct Turn {
    bool forward;
    int to;                                // the page after the tap
    std::vector<engine::MusicOp> with_sound;  // the music of the tap, sound on (sound off: none)
};

// From page 1 to page 4 and back, in order.
const std::vector<Turn> kTurns = {
    {true, 2, {}},
    {true, 3, {kStop1, kPlay2, kFull2}},
    {true, 4, {}},
    {false, 3, {}},
    {false, 2, {kStop2, kPlay1, kFull1}},
    {false, 1, {}},
};

class StoryTurns : public StoryFixture, public ::testing::WithParamInterface<int> {};

// The turns run in one story, one after another, so a turn's expectations depend on the state the
// turn before it left. Reordering or dropping a row of the table breaks the rows after it.
TEST_P(StoryTurns, EachTurnClicksSetsUpItsPageFreshAndPlaysItsPagesTrack) {
    const int sound = GetParam();
    ASSERT_NO_FATAL_FAILURE(open_story(kStandard, sound));
    const int title_music = title()->music;
    settle();
    std::uint64_t eye_id = world->find<game::o_eye>()->id();
    for (const Turn& t : kTurns) {
        const int from = story()->story;
        SCOPED_TRACE("page " + std::to_string(from) + " to " + std::to_string(t.to));
        ASSERT_TRUE(turn(t.forward));
        EXPECT_EQ(story()->story, t.to);
        EXPECT_EQ(sounds, (sound == 1 ? std::vector<int>{game::kSoundClick} : std::vector<int>{}));
        // Pages 1 and 2 share one track and pages 3 and 4 the other, so music operations are due
        // just at the two crossings between 2 and 3. There the old track stops before the new one
        // plays; the other turns must leave the running track untouched.
        EXPECT_TRUE(same_ops(music, sound == 1 ? t.with_sound : std::vector<engine::MusicOp>{})) << show(music);
        EXPECT_TRUE(ops_on("mu_main").empty()) << "the title track is left silent";
        if (sound == 1) {
            EXPECT_TRUE(audio->is_playing(title_music));
            EXPECT_EQ(audio->track_playing("mu_story_1"), t.to <= 2);
            EXPECT_EQ(audio->track_playing("mu_story_2"), t.to >= 3);
        } else {
            EXPECT_FALSE(audio->track_playing("mu_story_1") || audio->track_playing("mu_story_2"));
        }
        // Only page 1 has the eye and the paper; back on page 1 they are new.
        const game::o_eye* eye = world->find<game::o_eye>();
        EXPECT_EQ(eye != nullptr, t.to == 1);
        EXPECT_EQ(world->exists<game::o_paper>(), t.to == 1);
        if (eye) {
            // A different id proves that the eye was made anew and not kept from the opening. With
            // the present table page 1 is reached once, by the last turn; storing the new id lets
            // the check hold if the table came back there again.
            EXPECT_NE(eye->id(), eye_id);
            eye_id = eye->id();
        }
        // Shown while there is a page that way, in the tap's frame and after.
        for (int f = 0; f < 2; ++f) {
            // The first pass looks at the state the tap itself left, the second at the state one
            // frame later, so an arrow that changes a frame late or flickers back is caught.
            EXPECT_DOUBLE_EQ(arrow_of(false)->image_alpha, t.to > 1 ? 1 : 0) << "backward, frame " << f;
            EXPECT_DOUBLE_EQ(arrow_of(true)->image_alpha, t.to < 4 ? 1 : 0) << "forward, frame " << f;
            frame();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Story, StoryTurns, ::testing::Values(1, -1),
                         [](const auto& p) { return std::string(p.param == 1 ? "SoundOn" : "SoundOff"); });

TEST_F(StoryFixture, AnArrowWithNoPageItsWayTurnsNothingAndStaysHidden) {
    ASSERT_NO_FATAL_FAILURE(open_story());
    settle();
    for (const int page : {1, 4}) {
        SCOPED_TRACE("page " + std::to_string(page));
        to_page(page);
        // Picks the arrow that has nowhere to go: backward on page 1, forward on page 4.
        const bool forward = page == 4;
        game::o_story_buttons& a = *arrow_of(forward);
        ASSERT_DOUBLE_EQ(a.image_alpha, 0);
        // Remembers which actor the page has, with 0 standing for none. Setting the page up again
        // would replace it by one with another id, even though the page number stayed the same.
        const std::uint64_t actor = world->find<game::o_story_parent>() ? world->find<game::o_story_parent>()->id() : 0;
        EXPECT_FALSE(turn(forward));
        EXPECT_TRUE(sounds.empty());
        EXPECT_TRUE(music.empty()) << show(music);
        EXPECT_EQ(story()->story, page);
        EXPECT_DOUBLE_EQ(a.image_alpha, 0);
        EXPECT_DOUBLE_EQ(std::abs(a.image_xscale), 1) << "the tap's release gave it back its size";
        const game::o_story_parent* now = world->find<game::o_story_parent>();
        EXPECT_EQ(now ? now->id() : 0, actor) << "the page was not set up again";
    }
}

TEST_F(StoryFixture, LeavingPageThreeEitherWayCancelsItsFourChainTimers) {
    ASSERT_NO_FATAL_FAILURE(open_story());
    settle();
    // The two rounds also enter page 3 from both sides: the first comes from page 1 through 2, the
    // second back from page 4. The timers must be armed afresh either way.
    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "on to page 4" : "back to page 2");
        to_page(3);
        game::o_story& s = *story();
        // Armed for 15, 30, 45 and 60 frames in the tap's frame.
        EXPECT_EQ(s.timers.left(2), 15);
        EXPECT_EQ(s.timers.left(3), 30);
        EXPECT_EQ(s.timers.left(4), 45);
        EXPECT_EQ(s.timers.left(5), 60);
        // Ten frames are fewer than the shortest timer's 15, leaving 5, 20, 35 and 50 before the
        // tap. The timers are thus still running when the page is left, and finding them unarmed
        // means cancelled, not run out.
        frames(10);
        ASSERT_TRUE(turn(forward));
        for (int t = 2; t <= 5; ++t) EXPECT_FALSE(s.timers.armed(t)) << "timer " << t;
    }
}

TEST_F(StoryFixture, PageThreeCountsItsFramesAndNoOtherPageDoes) {
    ASSERT_NO_FATAL_FAILURE(open_story());
    settle();
    to_page(2);
    frames(7);
    EXPECT_DOUBLE_EQ(story()->step_count, 0);
    to_page(3);
    const double at_arrival = story()->step_count;
    EXPECT_DOUBLE_EQ(at_arrival, 1) << "the tap's frame counts";
    frames(11);
    // One frame counted on arrival plus these eleven makes 12.
    EXPECT_DOUBLE_EQ(story()->step_count, 12);
    to_page(4);
    // Read after the turn instead of assumed to be 12, because the tap that leaves page 3 can
    // itself take frames that are counted there.
    const double left_at = story()->step_count;
    frames(5);
    EXPECT_DOUBLE_EQ(story()->step_count, left_at);
    to_page(3);
    // The count goes on from where it stopped, plus one for the frame of arrival. Code that reads
    // it cannot take it for the frames since the page was last entered.
    EXPECT_DOUBLE_EQ(story()->step_count, left_at + 1) << "never reset";
}

// --- the arrows' entrance and press rule ---

class ArrowEntrance : public StoryFixture, public ::testing::WithParamInterface<engine::Size> {};

TEST_P(ArrowEntrance, TheArrowsComeInInTwentyFramesAndTakeNoPressBefore) {
    ASSERT_NO_FATAL_FAILURE(open_story(GetParam()));
    struct Seen {
        game::o_story_buttons* arrow;
        double from;
    };
    // From beyond the edges, by the arrow's width.
    const double w = world->sprite("s_main_arrow").width;
    const std::vector<Seen> arrows = {{arrow_of(false), -w}, {arrow_of(true), world->scene_width() + w}};
    // The first step was taken in the frame the story opened. A press on the
    // forward arrow, then its release, alternate frame by frame as it slides.
    game::o_story_buttons& forward = *arrows[1].arrow;
    for (int f = 1; f <= 20; ++f) {
        SCOPED_TRACE("entrance frame " + std::to_string(f));
        for (const Seen& s : arrows) {
            // The slide is linear: at f = 5 a quarter of the way is done, at f = 10 half. The last
            // frame is compared with start_x itself, not with the formula.
            const double expected = f < 20 ? s.from + (s.arrow->start_x - s.from) * f / 20.0 : s.arrow->start_x;
            EXPECT_NEAR(s.arrow->x, expected, 1e-9);
            // Exact equality is meant. The arrow must land on start_x without a rounding
            // remainder, since a tiny offset would leave it short of its rest position, and it
            // must not get there before frame 20.
            EXPECT_EQ(s.arrow->x == s.arrow->start_x, f == 20);
        }
        if (f == 20) break;
        // Odd frames press and even ones release. The position is taken anew in each round, so the
        // pointer follows the sliding arrow and a refused press cannot be put down to a miss.
        input(f % 2 == 1 ? Kind::Press : Kind::Release, on(forward));
        frame();
        EXPECT_DOUBLE_EQ(forward.image_xscale, -1) << "no press before rest";
        EXPECT_DOUBLE_EQ(forward.image_yscale, 1);
        EXPECT_EQ(story()->story, 1);
        EXPECT_TRUE(sounds.empty());
    }
    // The last input of the loop, at f = 19, was a press. It is let go away from the arrow so that
    // the tap below starts with nothing held.
    input(Kind::Release, nowhere());
    frame();
    EXPECT_TRUE(turn(true)) << "at rest the tap turns the page";
}

INSTANTIATE_TEST_SUITE_P(Story, ArrowEntrance, ::testing::Values(kStandard, kWide),
                         [](const auto& p) { return layout_name(p.param); });

TEST_F(StoryFixture, APressOnAnArrowReleasedElsewhereTurnsNothingAndRestoresItsScale) {
    ASSERT_NO_FATAL_FAILURE(open_story());
    settle();
    // Page 2 has a neighbour on both sides, so both arrows are shown and can be pressed.
    to_page(2);
    for (const bool forward : {false, true}) {
        SCOPED_TRACE(forward ? "forward" : "backward");
        game::o_story_buttons& a = *arrow_of(forward);
        const double sign = forward ? -1 : 1;
        input(Kind::Press, on(a));
        frame();
        EXPECT_DOUBLE_EQ(a.image_xscale, sign * 1.1);
        EXPECT_DOUBLE_EQ(a.image_yscale, 1.1);
        // A second press while pressed does not enlarge it further.
        input(Kind::Press, on(a));
        frame();
        EXPECT_DOUBLE_EQ(a.image_xscale, sign * 1.1);
        input(Kind::Release, nowhere());
        frame();
        EXPECT_DOUBLE_EQ(a.image_xscale, sign);
        EXPECT_DOUBLE_EQ(a.image_yscale, 1);
        EXPECT_EQ(story()->story, 2);
        EXPECT_TRUE(sounds.empty());
    }
}

// --- the exit button ---

TEST_F(StoryFixture, TheExitButtonGrowsInInFifteenFrames) {
    ASSERT_NO_FATAL_FAILURE(open_story());
    const game::o_story_exit& e = *exit_button();
    // Its first step was in the frame the story opened.
    for (int f = 1; f <= 17; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        // Growth is linear as well: 1/15 in the opening's frame, 0.2 at the third, full size at
        // the fifteenth. The two further frames show that it stops there and does not overshoot.
        EXPECT_NEAR(e.image_xscale, f < 15 ? f / 15.0 : 1, 1e-9);
        EXPECT_EQ(e.image_xscale == 1, f >= 15);
        EXPECT_DOUBLE_EQ(e.image_yscale, e.image_xscale);
        frame();
    }
}

class ExitWhileGrowing : public StoryFixture, public ::testing::WithParamInterface<int> {};

// Unlike the arrows, the exit button does not wait until its entrance is over. The parameters add
// 0, 6 or 12 frames to the opening's one, so it is pressed at about 1/15, 7/15 and 13/15 of its
// size.
TEST_P(ExitWhileGrowing, APressTakesAtOnceAndItsReleaseCloses) {
    ASSERT_NO_FATAL_FAILURE(open_story());
    frames(GetParam());
    game::o_story_exit& e = *exit_button();
    ASSERT_LT(e.image_xscale, 1);
    input(Kind::Press, on(e));
    frame();
    // The press sets the scale outright, whatever size the growth had reached, and ends up at 1.1
    // and not at a tenth more than the current size.
    EXPECT_DOUBLE_EQ(e.image_xscale, 1.1);
    EXPECT_TRUE(sounds.empty());
    input(Kind::Release, on(e));
    frame();
    EXPECT_EQ(sounds, std::vector<int>{game::kSoundClick}) << "one click";
    // Asked of the world and not through e, because the reference must not be used once the button
    // has been removed.
    EXPECT_FALSE(world->exists<game::o_story>());
    EXPECT_FALSE(world->exists<game::o_story_exit>());
}

INSTANTIATE_TEST_SUITE_P(Story, ExitWhileGrowing, ::testing::Values(0, 6, 12),
                         [](const auto& p) { return "AfterFrame" + std::to_string(p.param + 1); });

TEST_F(StoryFixture, APressOnTheExitReleasedElsewhereOnlyGivesItBackItsSize) {
    ASSERT_NO_FATAL_FAILURE(open_story());
    frames(4);  // still growing
    game::o_story_exit& e = *exit_button();
    input(Kind::Press, on(e));
    frame();
    input(Kind::Release, nowhere());
    frame();
    EXPECT_DOUBLE_EQ(e.image_xscale, 1) << "back to full size, not to where it had grown";
    EXPECT_TRUE(world->exists<game::o_story>());
    EXPECT_TRUE(sounds.empty());
    // Long enough for the rest of the growth to have run, had it still been active: the press ends
    // the entrance for good.
    frames(15);
    EXPECT_DOUBLE_EQ(e.image_xscale, 1);
}

// --- closing ---

struct Close {
    int page;
    bool by_back_key;
    int sound;
};

class StoryClose : public StoryFixture, public ::testing::WithParamInterface<Close> {};

TEST_P(StoryClose, RemovesEverythingOfTheStoryClicksOnceAndBringsTheTitleBack) {
    const Close& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(open_story(kStandard, c.sound));
    const int title_music = title()->music;
    settle();
    to_page(c.page);
    frames(3);
    if (c.by_back_key) {
        back();
    } else {
        tap(*exit_button());
    }
    EXPECT_EQ(sounds, (c.sound == 1 ? std::vector<int>{game::kSoundClick} : std::vector<int>{}));
    for (const char* gone : {"o_story", "o_story_buttons", "o_story_exit", "o_story_parent"})
        EXPECT_EQ(world->find_by_name(gone), nullptr) << gone;
    EXPECT_FALSE(world->exists<game::o_story_parent>());
    // Matters most for pages 1 and 2, where the canvas is still held until the close. Page 3 has
    // already released it on arrival.
    EXPECT_TRUE(surfaces.live.empty()) << "the page-two canvas is released";
    // The back key that closes the story must be used up by it. On the title the same key quits,
    // as the end of this test shows.
    EXPECT_FALSE(world->quit_requested());

    const char* track = c.page <= 2 ? "mu_story_1" : "mu_story_2";
    if (c.sound == 1) {
        // The story track is cut at once, then the title track rises to 0.6 over 500 ms. No play
        // is expected for it, since it has been running silently all along.
        EXPECT_TRUE(same_ops(music, {{track, "stop", 0, 0}, {"mu_main", "gain", 0.6, 500}})) << show(music);
        EXPECT_TRUE(audio->is_playing(title_music));
    } else {
        EXPECT_TRUE(music.empty()) << show(music);
    }
    EXPECT_FALSE(audio->track_playing("mu_story_1") || audio->track_playing("mu_story_2"));

    // The title is back: its artwork drawn and its buttons taking presses.
    frame();
    EXPECT_EQ(canvas.named("s_main_title").size(), 1u);
    // Pressed and then released elsewhere, so the button shows that it reacts without switching
    // the sound setting.
    input(Kind::Press, on(*sound_button()));
    frame();
    EXPECT_DOUBLE_EQ(sound_button()->image_xscale, 1.1);
    input(Kind::Release, nowhere());
    frame();
    // And the next back key quits.
    back();
    EXPECT_TRUE(world->quit_requested());
}

// Ten cases: four pages by two ways of closing with the sound on, and two with it off. The silent
// pair covers both ways of closing and a page of each story track.
std::vector<Close> all_closes() {
    std::vector<Close> out;
    for (int page = 1; page <= 4; ++page)
        for (const bool key : {false, true}) out.push_back({page, key, 1});
    out.push_back({3, true, -1});
    out.push_back({1, false, -1});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Story, StoryClose, ::testing::ValuesIn(all_closes()), [](const auto& p) {
    return "Page" + std::to_string(p.param.page) + (p.param.by_back_key ? "BackKey" : "Exit") +
           (p.param.sound == 1 ? "SoundOn" : "SoundOff");
});

// No frames are let pass after the opening, so the exit button is still at its first step of
// growth. The back key does not depend on it being full size.
TEST_F(StoryFixture, TheBackKeyWhileTheExitIsStillGrowingCloses) {
    ASSERT_NO_FATAL_FAILURE(open_story());
    back();
    EXPECT_FALSE(world->exists<game::o_story>());
    EXPECT_EQ(sounds, std::vector<int>{game::kSoundClick});
    EXPECT_FALSE(world->quit_requested());
}

}  // namespace

namespace {

using testing_support::StoryFixture;

TEST_F(StoryFixture, ATitleTrackTheSoundButtonSilencedStaysSilentThroughTheStoryAndAfter) {
    ASSERT_NO_FATAL_FAILURE(open_title());
    const int title_music = title()->music;
    tap(*sound_button());  // off: the track plays on at gain 0
    // Checked as a precondition: without the switch to -1 the silence expected below would not be
    // put to the test.
    ASSERT_EQ(g().sound, -1);
    frames(40);
    ASSERT_TRUE(audio->is_playing(title_music));
    // The story is opened by a tap of its own here, because the title must first run with sound
    // and then be silenced by its button, all in the same session.
    tap(*world->find<game::o_main_story>());
    ASSERT_NE(story(), nullptr);
    EXPECT_FALSE(audio->track_playing("mu_story_1"));
    settle();
    tap(*exit_button());
    EXPECT_FALSE(world->exists<game::o_story>());
    EXPECT_TRUE(ops_on("mu_main").empty()) << "no ramp back with the sound off";
    // The gain is read after a further forty frames, so a rise that began late or went up
    // gradually would show as well.
    frames(40);
    EXPECT_DOUBLE_EQ(audio->gain(title_music), 0);
}

}  // namespace
