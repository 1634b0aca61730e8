// The more panel on the title: the tab unrolling out of its button with the
// achievements and leaderboards buttons in their slots, its reversal, what the
// panel buttons do for each state of the game services, how it is drawn, the
// back key, and the social page and share buttons of the title.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/menus/o_main_trophies.h"
#include "game/menus/o_social_parent.h"
#include "game/menus/o_unlock.h"
#include "game/shared/links.h"
#include "game/shared/o_main_facebook.h"
#include "game/shared/o_main_twitter.h"
#include "tests/menus/title_fixture.h"

namespace {

using engine::InputEvent;
using testing_support::TitleFixture;

// Drives the title scene one frame at a time with synthetic presses and releases, then reads the
// panel's height, angle, child buttons, sounds and draw log after each step. The more button holds
// the state: its unrolled height grows or shrinks by 20 per frame, and that height decides the
// angle and which panel buttons exist. Helpers in the fixture bring the scene to a known state, so
// they must run in order: title at rest, then panel, then unlock dialog. Recorded sounds cover the
// latest frame alone, so a sound has to be checked before the next frame runs.
constexpr double kTab = 212;         // the tab's height in the test manifest
constexpr double kPanelButton = 70;  // the achievements and leaderboards images' height
// The turn follows the height, 180 degrees over 212 units, so a 20-unit step turns it 20 * 180 /
// 212, about 16.98 degrees.
constexpr double kTurnPerFrame = 3600.0 / kTab;
// Ten steps reach 200 and the eleventh is cut short at 212, so the last frame moves the tab by 12
// and not by 20.
constexpr int kOpenFrames = 11;  // ceil(212 / 20)

class MoreFixture : public TitleFixture {
protected:
    // Null while the button is not on the tab; the tests use that to tell whether it has come or
    // gone, so look it up again after a frame instead of keeping the pointer.
    game::o_achievements* achievements() const { return world->find<game::o_achievements>(); }
    game::o_leaderboards* leaderboards() const { return world->find<game::o_leaderboards>(); }

    // Input events take display coordinates while entities live in scene coordinates, so a point
    // must be converted before it is pressed.
    engine::DisplayPoint at(double sx, double sy) const {
        return {world->scene_to_display_x(sx), world->scene_to_display_y(sy)};
    }
    // Near a button's upper edge: clear of the more button even while a panel
    // button still stands low on the tab.
    engine::DisplayPoint top_of(const engine::Entity& e) const { return at(e.x, e.box().top + 3); }

    // A finger down and up again within one frame.
    void touch(engine::DisplayPoint p) {
        // Both events are queued before the single frame runs, so a touch costs exactly one frame.
        // Frame counts after a touch are therefore one lower than the total wanted.
        input(InputEvent::Kind::Press, p);
        input(InputEvent::Kind::Release, p);
        frame();
    }
    void touch(const engine::Entity& e) { touch(on(e)); }

    // Where a panel button stands on the tab now.
    double slot_y(int slot) const {
        // The tab's top is the button's centre line minus the unrolled height. A 7-unit margin and
        // half a button give the first centre, 42 below the top; the second is 80 further down, at
        // 122.
        return more()->y - more()->panel_y + 7 + kPanelButton / 2 + slot * (kPanelButton + 10);
    }

    // Leaves the panel fully open with no finger down. A failed ASSERT returns from this helper
    // alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
    void open_panel() {
        touch(*more());
        // The touch has already run the first opening frame, so ten more make eleven.
        frames(kOpenFrames - 1);
        ASSERT_EQ(more()->panel_height, kTab);
        ASSERT_EQ(more()->show_panel, 1);
    }

    // The unlock dialog, over the title: the carousel stepped on to the
    // ostrich, which an empty bank cannot buy, and the play button tapped.
    void open_unlock_dialog() {
        // Needs the title at rest. If the panel is to be open under the dialog it has to be opened
        // first, because the dialog keeps presses from the more button.
        tap(*arrow(true));
        ASSERT_EQ(creature()->character, 1);
        // With the creature already unlocked, the play button would not bring up the dialog, so
        // the precondition is checked before the tap.
        ASSERT_EQ(g().unlocked[1], 0);
        tap(*play());
        ASSERT_TRUE(world->exists<game::o_unlock>());
    }
};

// --- opening ---

TEST_F(MoreFixture, UnrollsInElevenFramesTurningHalfATurnWithTheButtonsRidingInTheirSlots) {
    ASSERT_NO_FATAL_FAILURE(open_at_rest());
    const game::o_more& m = *more();
    const game::o_main_trophies& trophies = *world->find<game::o_main_trophies>();
    const double trophies_x = trophies.x, trophies_y = trophies.y;
    // The finger is never lifted in this test, which shows that the press alone starts the
    // unrolling.
    input(InputEvent::Kind::Press, on(m));
    // The three frames past the end check that the height, the angle and the two buttons hold
    // still once the tab is open.
    for (int f = 1; f <= kOpenFrames + 3; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        frame();
        if (f == 1) {
            EXPECT_EQ(sounds, std::vector<int>{9});
        }
        // Clamped at the tab's height: frame 10 gives 200, frame 11 gives 212 instead of 220.
        const double shown = std::min(20.0 * f, kTab);
        EXPECT_DOUBLE_EQ(m.panel_height, shown);
        EXPECT_DOUBLE_EQ(m.panel_y, shown);
        if (f < kOpenFrames) {
            EXPECT_NEAR(m.image_angle, kTurnPerFrame * f, 1e-9);
        } else {
            // Compared exactly, not within a tolerance: the finished turn must be 180 itself and
            // not a sum of rounded steps.
            EXPECT_EQ(m.image_angle, 180);
        }
        EXPECT_EQ(m.fully_open(), f >= kOpenFrames);

        // Each comes in the first frame the tab has unrolled past its threshold:
        // 70 for the achievements, 2 * 70 + 17 for the leaderboards.
        ASSERT_EQ(achievements() != nullptr, 20.0 * f > 70);
        ASSERT_EQ(leaderboards() != nullptr, 20.0 * f > 157);
        if (achievements()) {
            EXPECT_EQ(achievements()->x, m.x);
            EXPECT_DOUBLE_EQ(achievements()->y, slot_y(0));
        }
        if (leaderboards()) {
            EXPECT_EQ(leaderboards()->x, m.x);
            EXPECT_DOUBLE_EQ(leaderboards()->y, slot_y(1));
        }
        // The title's own trophies button stays where it is, the only one.
        EXPECT_LE(world->count<game::o_social_parent>(), 2);
        // The panel's achievements button must not be counted as, or replace, the trophies button
        // that the title already has.
        EXPECT_EQ(world->count<game::o_main_trophies>(), 1);
        EXPECT_EQ(trophies.x, trophies_x);
        EXPECT_EQ(trophies.y, trophies_y);
    }
    // Open, the two buttons stand one under the other from the tab's top.
    EXPECT_DOUBLE_EQ(achievements()->y, m.y - kTab + 42);
    EXPECT_DOUBLE_EQ(leaderboards()->y, m.y - kTab + 122);
}

TEST_F(MoreFixture, ActsOnThePressWithoutEnlargingEvenDuringItsEntrance) {
    open();
    // Half of the thirty-frame entrance, so the button is still to the right of its resting place.
    frames(15);
    const game::o_more& m = *more();
    ASSERT_GT(m.x, m.start_x) << "still coming in";
    // The button's centre may still be beyond the screen's edge, so the press aims just inside its
    // left side, and the next line makes sure that this point is visible.
    const engine::DisplayPoint p = at(m.box().left + 4, m.y);
    ASSERT_LT(p.x, platform.display.w) << "the finger lands on the screen";

    input(InputEvent::Kind::Press, p);
    frame();
    EXPECT_EQ(sounds, std::vector<int>{9});
    EXPECT_EQ(m.show_panel, 1);
    EXPECT_DOUBLE_EQ(m.panel_height, 20);
    // The other title buttons grow to 1.1 while pressed; this one keeps its size.
    EXPECT_EQ(m.image_xscale, 1);
    EXPECT_EQ(m.image_yscale, 1);

    // Lifting the finger on it does nothing more.
    input(InputEvent::Kind::Release, on(m));
    frame();
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(m.show_panel, 1);
    EXPECT_EQ(m.image_xscale, 1);

    // Nor does a finger that came down elsewhere and lifts on it.
    frames(kOpenFrames);
    // By now the panel has had time to open fully, so a stray toggle would show as a height below
    // 212.
    input(InputEvent::Kind::Press, nowhere());
    frame();
    input(InputEvent::Kind::Release, on(m));
    frame();
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(m.show_panel, 1);
    EXPECT_EQ(m.panel_height, kTab);
}

// --- reversing and closing ---

struct ReverseCase {
    const char* name;
    int open_frames;  // frames of opening before the second tap
};

class PanelReversal : public MoreFixture, public ::testing::WithParamInterface<ReverseCase> {};

// Opens the tab for a chosen number of frames, reverses it with a second press and predicts every
// closing frame from the height reached.
TEST_P(PanelReversal, TheTabAndItsTurnGoBackAndTheButtonsSinkAwayAtTheButtonsCentre) {
    const ReverseCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(open_at_rest());
    const game::o_more& m = *more();
    touch(m);
    // The touch was the first opening frame; with one opening frame this runs none.
    frames(c.open_frames - 1);
    // A copy, because the height read through the reference changes with each frame below.
    const double peak = m.panel_height;
    ASSERT_DOUBLE_EQ(peak, std::min(20.0 * c.open_frames, kTab));
    bool had_achievements = achievements() != nullptr, had_leaderboards = leaderboards() != nullptr;

    input(InputEvent::Kind::Press, on(m));
    // A partly opened tab takes only as long to close as it took to open: from 100 it needs 5
    // frames, from 212 it needs 11. Three more frames check that it stays shut.
    const int closing = static_cast<int>(std::ceil(peak / 20));
    double before = peak;
    for (int f = 1; f <= closing + 3; ++f) {
        SCOPED_TRACE("closing frame " + std::to_string(f));
        frame();
        if (f == 1) {
            EXPECT_EQ(sounds, std::vector<int>{9});
        }
        // The direction stays at -1 even after the height has reached 0, so a closed panel cannot
        // be recognised by a value of 0 here.
        EXPECT_EQ(m.show_panel, -1);
        // From 212 the heights run 192, 172 and so on down to 12, and the last step is cut at 0.
        const double expected = std::max(before - 20, 0.0);
        EXPECT_DOUBLE_EQ(m.panel_height, expected);
        EXPECT_DOUBLE_EQ(m.panel_y, expected);
        before = expected;
        if (expected > 0) {
            // The angle depends on the height alone, so reversing halfway continues from the
            // present angle without a jump.
            EXPECT_NEAR(m.image_angle, expected * 180 / kTab, 1e-9);
        } else {
            EXPECT_EQ(m.image_angle, 0);
        }

        // A button goes in the frame its centre would reach the more button's
        // centre line (achievements: tab top + 42, leaderboards: + 122), and
        // none comes while the tab rolls in.
        had_achievements = had_achievements && m.panel_y > 42;
        had_leaderboards = had_leaderboards && m.panel_y > 122;
        ASSERT_EQ(achievements() != nullptr, had_achievements);
        ASSERT_EQ(leaderboards() != nullptr, had_leaderboards);
        if (achievements()) {
            EXPECT_DOUBLE_EQ(achievements()->y, slot_y(0));
            EXPECT_LT(achievements()->y, m.y);
        }
        if (leaderboards()) {
            EXPECT_DOUBLE_EQ(leaderboards()->y, slot_y(1));
            EXPECT_LT(leaderboards()->y, m.y);
        }
    }
    EXPECT_EQ(m.panel_height, 0);
    EXPECT_EQ(m.image_angle, 0);
    EXPECT_EQ(world->count<game::o_social_parent>(), 0);
}

// The peaks are 20, 60, 100, 180, 212 and 212. They fall on both sides of the 70 and 157
// thresholds, so the reversal is tried with no button, with one and with two.
INSTANTIATE_TEST_SUITE_P(
    Taps, PanelReversal,
    ::testing::Values(ReverseCase{"after_one_frame", 1}, ReverseCase{"before_any_button", 3},
                      ReverseCase{"with_the_achievements_only", 5}, ReverseCase{"with_both_buttons", 9},
                      ReverseCase{"fully_open", kOpenFrames}, ReverseCase{"long_open", kOpenFrames + 20}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(MoreFixture, ATapWhileClosingOpensAgainAndBringsBackASunkButton) {
    ASSERT_NO_FATAL_FAILURE(open_at_rest());
    ASSERT_NO_FATAL_FAILURE(open_panel());
    const game::o_more& m = *more();
    touch(m);
    // The touch brings the height to 192 and four frames more to 112: below 122, where the
    // leaderboards button goes, but above 42, where the achievements button would.
    frames(4);
    ASSERT_DOUBLE_EQ(m.panel_height, 112);
    ASSERT_EQ(leaderboards(), nullptr) << "sunk at the button's centre";
    ASSERT_NE(achievements(), nullptr);

    touch(m);
    EXPECT_EQ(sounds, std::vector<int>{9});
    EXPECT_EQ(m.show_panel, 1);
    EXPECT_DOUBLE_EQ(m.panel_height, 132);
    EXPECT_NEAR(m.image_angle, 132 * 180 / kTab, 1e-9);
    frame();
    // At 152 the tab is past the 122 where the button sank but not past the 157 where it comes.
    // The two limits differ, so it stays away for one more frame.
    EXPECT_EQ(leaderboards(), nullptr);
    frame();  // 172: past 157 again
    ASSERT_NE(leaderboards(), nullptr);
    EXPECT_DOUBLE_EQ(leaderboards()->y, slot_y(1));
    // 192, then 212, then one frame more to see that the height is held there.
    frames(3);
    EXPECT_EQ(m.panel_height, kTab);
    EXPECT_EQ(m.image_angle, 180);
    // The achievements button never left, so crossing its threshold again must not make a second
    // one.
    EXPECT_EQ(world->count<game::o_achievements>(), 1);
    EXPECT_EQ(world->count<game::o_leaderboards>(), 1);
}

// --- drawing ---

TEST_F(MoreFixture, DrawsTheTabCutAtItsCentreThenThePanelButtonsThenItselfOnTop) {
    ASSERT_NO_FATAL_FAILURE(open_at_rest());
    const game::o_more& m = *more();
    // An ASSERT inside the lambda leaves only the lambda, and the frame loop goes on to its next
    // frame.
    auto check = [&] {
        const int button = canvas.index_of("s_more");
        ASSERT_GE(button, 0);
        const std::vector<testing_support::DrawLog::Op> tab = canvas.named("s_social_tab");
        // With nothing unrolled the tab must not be drawn at all, not even as a part of zero
        // height.
        if (m.panel_height == 0) {
            EXPECT_TRUE(tab.empty());
            EXPECT_EQ(canvas.index_of("s_achievements"), -1);
            return;
        }
        ASSERT_EQ(tab.size(), 1u);
        const testing_support::DrawLog::Op& t = tab[0];
        EXPECT_EQ(t.what, "part");
        EXPECT_EQ(t.frame, 0);
        EXPECT_EQ(t.left, 0);
        EXPECT_EQ(t.top, 0);
        EXPECT_EQ(t.w, 103);
        // Only the top of the image is drawn, as much as has unrolled. Placed that far above the
        // button's centre, its cut lower edge stays on the centre line, where the button covers
        // it.
        EXPECT_DOUBLE_EQ(t.h, m.panel_height);
        // 45 and 6.5 add up to 51.5, half of the 103 width, so the tab is centred on the button.
        EXPECT_DOUBLE_EQ(t.x, m.x - 45 - 6.5);
        EXPECT_DOUBLE_EQ(t.y, m.y - m.panel_y);
        EXPECT_EQ(t.xscale, 1);
        EXPECT_EQ(t.yscale, 1);
        EXPECT_EQ(t.alpha, 1);
        const int tab_at = canvas.index_of("s_social_tab");
        EXPECT_LT(tab_at, button);
        for (const game::o_social_parent* b : world->all<game::o_social_parent>()) {
            const std::string name = b->sprite->name;
            const std::vector<testing_support::DrawLog::Op> drawn = canvas.named(name);
            ASSERT_EQ(drawn.size(), 1u) << name;
            EXPECT_DOUBLE_EQ(drawn[0].x, b->x);
            EXPECT_DOUBLE_EQ(drawn[0].y, b->y);
            // Above the tab and below the more button in drawing order, so a panel button low on
            // the tab slides out from behind the more button.
            EXPECT_GT(canvas.index_of(name), tab_at) << name;
            EXPECT_LT(canvas.index_of(name), button) << name;
        }
        if (achievements() && leaderboards()) {
            EXPECT_LT(canvas.index_of("s_achievements"), canvas.index_of("s_leaderboards"));
        }
    };
    frame();
    check();
    touch(m);
    for (int f = 1; f <= 2 * kOpenFrames + 4; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        // The touch was the first opening frame, so the tab is open after loop frame 10. The press
        // in frame 13 starts the closing, which ends in frame 23 and leaves three frames to check
        // the closed state.
        if (f == kOpenFrames + 2) input(InputEvent::Kind::Press, on(m));
        frame();
        check();
    }
    EXPECT_EQ(m.panel_height, 0);
}

TEST_F(MoreFixture, PanelButtonsAreHalfOpaqueWhileSignedOutFollowingTheStatusWhileOpen) {
    ASSERT_NO_FATAL_FAILURE(open_at_rest());
    ASSERT_NO_FATAL_FAILURE(open_panel());
    auto expect_alpha = [&](double a) {
        // The casts give both list elements one common base pointer type, without which the list's
        // type could not be deduced.
        for (const game::o_social_parent* b : {static_cast<game::o_social_parent*>(achievements()),
                                              static_cast<game::o_social_parent*>(leaderboards())}) {
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->image_alpha, a) << b->sprite->name;
            ASSERT_EQ(canvas.named(b->sprite->name).size(), 1u);
            EXPECT_EQ(canvas.named(b->sprite->name)[0].alpha, a) << b->sprite->name;
        }
    };
    expect_alpha(0.5);
    platform.services_.signed_in_ = true;
    // One frame is enough: the status is read again while the panel is open, not only when the
    // buttons are made.
    frame();
    expect_alpha(1);
    platform.services_.signed_in_ = false;
    frame();
    expect_alpha(0.5);
}

TEST_F(MoreFixture, APanelButtonComesAtTheOpacityOfTheStatus) {
    ASSERT_NO_FATAL_FAILURE(open_at_rest());
    platform.services_.signed_in_ = true;
    // The status is set before the panel opens, so a button that took its opacity a frame late
    // would show up in the very first drawing of it.
    touch(*more());
    frames(3);  // 80: the achievements button's first frame
    ASSERT_NE(achievements(), nullptr);
    EXPECT_EQ(achievements()->image_alpha, 1);
    EXPECT_EQ(canvas.named("s_achievements").at(0).alpha, 1);
}

// --- the panel buttons' presses ---

struct ServicesCase {
    const char* name;
    bool leaderboards;  // which button is pressed
    bool signed_in, available;
    std::vector<int> sounds;
    int achievements_shown, leaderboards_shown, sign_ins;
};

class PanelButtonPress : public MoreFixture, public ::testing::WithParamInterface<ServicesCase> {};

TEST_P(PanelButtonPress, OnceFullyOpenShowsTheScreenOrAsksForTheSignIn) {
    const ServicesCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(open_at_rest());
    platform.services_.signed_in_ = c.signed_in;
    platform.services_.available_ = c.available;
    ASSERT_NO_FATAL_FAILURE(open_panel());
    const game::o_social_parent* b = c.leaderboards ? static_cast<game::o_social_parent*>(leaderboards())
                                                   : static_cast<game::o_social_parent*>(achievements());
    ASSERT_NE(b, nullptr);
    // It acts on the press: the finger is still down after it.
    input(InputEvent::Kind::Press, on(*b));
    frame();
    EXPECT_EQ(sounds, c.sounds);
    // A reference, so the counters read after the release below are the current ones.
    const testing_support::FakeGameServices& s = platform.services_;
    EXPECT_EQ(s.achievements_shown, c.achievements_shown);
    EXPECT_EQ(s.leaderboards_shown, c.leaderboards_shown);
    EXPECT_EQ(s.sign_ins, c.sign_ins);
    // No press animation, and the panel stays open.
    EXPECT_EQ(b->image_xscale, 1);
    EXPECT_EQ(more()->show_panel, 1);
    input(InputEvent::Kind::Release, on(*b));
    frame();
    EXPECT_TRUE(sounds.empty());
    // The release must add no call, whichever of the three counters it would have raised.
    EXPECT_EQ(s.achievements_shown + s.leaderboards_shown + s.sign_ins,
              c.achievements_shown + c.leaderboards_shown + c.sign_ins);
}

// Signed out, availability makes no difference: the press asks for the sign-in. Signed in but
// unavailable, the press still clicks but shows no screen and asks for nothing.
INSTANTIATE_TEST_SUITE_P(
    Services, PanelButtonPress,
    ::testing::Values(
        ServicesCase{"achievements_signed_out", false, false, true, {9, 13}, 0, 0, 1},
        ServicesCase{"achievements_signed_out_unavailable", false, false, false, {9, 13}, 0, 0, 1},
        ServicesCase{"achievements_signed_in", false, true, true, {9}, 1, 0, 0},
        ServicesCase{"achievements_signed_in_unavailable", false, true, false, {9}, 0, 0, 0},
        ServicesCase{"leaderboards_signed_out", true, false, true, {9, 13}, 0, 0, 1},
        ServicesCase{"leaderboards_signed_out_unavailable", true, false, false, {9, 13}, 0, 0, 1},
        ServicesCase{"leaderboards_signed_in", true, true, true, {9}, 0, 1, 0},
        ServicesCase{"leaderboards_signed_in_unavailable", true, true, false, {9}, 0, 0, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(MoreFixture, PanelButtonsIgnorePressesWhileTheTabMoves) {
    ASSERT_NO_FATAL_FAILURE(open_at_rest());
    // Signed in and available, a press that got through would raise a counter, so the zero at the
    // end means something.
    platform.services_.signed_in_ = true;
    platform.services_.available_ = true;
    const game::o_more& m = *more();
    const testing_support::FakeGameServices& s = platform.services_;
    touch(m);
    // The touch was frame 1. The button is looked up before the frame runs, so the first press on
    // the achievements button falls in frame 5 and on the leaderboards button in frame 9. The
    // press in frame 11, which completes the opening, is ignored as well.
    for (int f = 2; f <= kOpenFrames; ++f) {
        SCOPED_TRACE("opening frame " + std::to_string(f));
        // The newest button stands lowest; its top edge is clear of the more button.
        const game::o_social_parent* b = leaderboards() ? static_cast<game::o_social_parent*>(leaderboards())
                                                        : static_cast<game::o_social_parent*>(achievements());
        if (b) input(InputEvent::Kind::Press, top_of(*b));
        frame();
        EXPECT_TRUE(sounds.empty());
        EXPECT_EQ(m.show_panel, 1) << "the press missed the more button";
    }
    ASSERT_TRUE(m.fully_open());
    touch(m);
    frame();
    ASSERT_FALSE(m.fully_open());
    // Time is short here: the height is 172 now, 152 after this touch and 132 after the next. At
    // 122 or less the leaderboards button is gone, and following its pointer would fail.
    touch(top_of(*achievements()));
    touch(top_of(*leaderboards()));
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(s.achievements_shown + s.leaderboards_shown + s.sign_ins, 0);
}

// --- the back key ---

enum class PanelState { Closed, Opening, Open, Closing };

struct BackCase {
    const char* name;
    PanelState state;
    bool closes;  // the panel was open or opening: the key closes it and the title stays
};

class MoreBackKey : public MoreFixture, public ::testing::WithParamInterface<BackCase> {};

TEST_P(MoreBackKey, ClosesAnOpenOrOpeningPanelInsteadOfQuitting) {
    const BackCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(open_at_rest());
    switch (c.state) {
        case PanelState::Closed:
            break;
        case PanelState::Opening:
            touch(*more());
            // Three frames in all, height 60: the panel is opening but has no button on it yet.
            frames(2);
            break;
        case PanelState::Open:
            ASSERT_NO_FATAL_FAILURE(open_panel());
            break;
        case PanelState::Closing:
            ASSERT_NO_FATAL_FAILURE(open_panel());
            touch(*more());
            break;
    }
    ASSERT_FALSE(world->quit_requested());
    const game::o_more& m = *more();
    // Copied before the key, because the reference shows the height after it.
    const double height = m.panel_height;
    back();
    // A closed panel and one already rolling in count the same for the key: there is nothing to
    // close, so it quits without a click.
    if (!c.closes) {
        EXPECT_TRUE(sounds.empty());
        EXPECT_TRUE(world->quit_requested());
        return;
    }
    EXPECT_EQ(sounds, std::vector<int>{9});
    EXPECT_FALSE(world->quit_requested());
    EXPECT_EQ(m.show_panel, -1);
    // The key acts within its own frame: 60 becomes 40, and 212 becomes 192.
    EXPECT_DOUBLE_EQ(m.panel_height, height - 20);
    // The next press finds the panel closing: the title quits.
    back();
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(world->quit_requested());
}

INSTANTIATE_TEST_SUITE_P(Panel, MoreBackKey,
                         ::testing::Values(BackCase{"closed", PanelState::Closed, false},
                                           BackCase{"opening", PanelState::Opening, true},
                                           BackCase{"open", PanelState::Open, true},
                                           BackCase{"closing", PanelState::Closing, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(MoreFixture, BackKeyClosesTheOpenPanelWithOneClickAndASecondQuits) {
    ASSERT_NO_FATAL_FAILURE(open_at_rest());
    ASSERT_NO_FATAL_FAILURE(open_panel());
    back();
    EXPECT_EQ(sounds, std::vector<int>{9});
    EXPECT_FALSE(world->quit_requested());
    // The key's frame left 192, which takes ten frames more, so eleven are enough to reach 0.
    frames(kOpenFrames);
    ASSERT_EQ(more()->panel_height, 0);
    EXPECT_FALSE(world->quit_requested());
    back();
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(world->quit_requested());
}

// --- under the unlock dialog ---

class MoreUnderUnlock : public MoreFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(MoreUnderUnlock, NeitherTheMoreButtonNorTheBackKeyTouchThePanel) {
    const bool panel_open = GetParam();
    ASSERT_NO_FATAL_FAILURE(open_at_rest());
    // With the services ready, a press that slipped past the dialog would show a screen and be
    // counted.
    platform.services_.signed_in_ = true;
    platform.services_.available_ = true;
    if (panel_open) {
        ASSERT_NO_FATAL_FAILURE(open_panel());
    }
    ASSERT_NO_FATAL_FAILURE(open_unlock_dialog());
    const game::o_more& m = *more();
    // The state under the dialog is copied and compared after each input, so the same checks serve
    // the open and the closed panel.
    const int show = m.show_panel;
    const double height = m.panel_height;

    touch(m);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(m.show_panel, show);
    EXPECT_EQ(m.panel_height, height);
    if (panel_open) {
        touch(*achievements());
        touch(*leaderboards());
        EXPECT_TRUE(sounds.empty());
        EXPECT_EQ(platform.services_.achievements_shown + platform.services_.leaderboards_shown, 0);
    }

    // The key closes the dialog alone, with its own click.
    back();
    EXPECT_FALSE(world->exists<game::o_unlock>());
    EXPECT_EQ(sounds, std::vector<int>{9});
    EXPECT_FALSE(world->quit_requested());
    EXPECT_EQ(m.show_panel, show);
    EXPECT_EQ(m.panel_height, height);

    if (panel_open) {
        // With the dialog gone the key works on the panel again, so an open panel takes one press
        // more before the title quits.
        back();
        EXPECT_EQ(m.show_panel, -1);
        EXPECT_FALSE(world->quit_requested());
        frames(kOpenFrames);
    }
    back();
    EXPECT_TRUE(world->quit_requested());
}

INSTANTIATE_TEST_SUITE_P(Panel, MoreUnderUnlock, ::testing::Bool(),
                         [](const auto& p) { return std::string(p.param ? "panel_open" : "panel_closed"); });

// --- the social page and share buttons on the title ---

struct LinkCase {
    const char* name;
    bool share;
};

class TitleLink : public MoreFixture, public ::testing::WithParamInterface<LinkCase> {
protected:
    // The two buttons are of different classes, so they are handed out through their common base,
    // which has the scale fields the tests read.
    game::o_parent_tween* button() const {
        if (GetParam().share) return world->find<game::o_main_twitter>();
        return world->find<game::o_main_facebook>();
    }
    // What a completed tap opens: the title has no score, so the post tells of
    // 0 points, in the singular.
    std::string address() const {
        if (!GetParam().share) return game::links::kSocialPage;
        // The message is spelled out already encoded, while the two links go through the game's
        // own encoder. The comma between the hashtags stays as it is, unlike the one in the text.
        return std::string(game::links::kPostIntentHost) + "/intent/tweet?original_referer=" +
               game::percent_encode(game::links::kSocialPage) +
               "&text=I%20scored%200%20point%20at%20this%20crazy%20game%2C%20try%20to%20beat%20me%21%20"
               "Download%20here%3A%20&url=" +
               game::percent_encode(game::links::kStorePage) + "&hashtags=Zandoo,lol";
    }
};

TEST_P(TitleLink, ACompletedTapOpensTheAddress) {
    ASSERT_NO_FATAL_FAILURE(open_at_rest());
    game::o_parent_tween& b = *button();
    input(InputEvent::Kind::Press, on(b));
    frame();
    EXPECT_DOUBLE_EQ(b.image_xscale, 1.1);
    // Unlike the more button, these act on the release: the press only enlarges them.
    EXPECT_TRUE(platform.urls.empty());
    input(InputEvent::Kind::Release, on(b));
    frame();
    EXPECT_EQ(sounds, std::vector<int>{9});
    EXPECT_DOUBLE_EQ(b.image_xscale, 1);
    ASSERT_EQ(platform.urls.size(), 1u);
    EXPECT_EQ(platform.urls[0], address());
    EXPECT_EQ(platform.urls[0].find(' '), std::string::npos) << "every space is encoded";
}

TEST_P(TitleLink, APressReleasedElsewhereOpensNothingAndShrinksItBack) {
    ASSERT_NO_FATAL_FAILURE(open_at_rest());
    game::o_parent_tween& b = *button();
    input(InputEvent::Kind::Press, on(b));
    frame();
    ASSERT_DOUBLE_EQ(b.image_xscale, 1.1);
    // Lifting the finger elsewhere cancels the tap, but the button must still return to its size.
    input(InputEvent::Kind::Release, nowhere());
    frame();
    EXPECT_DOUBLE_EQ(b.image_xscale, 1);
    EXPECT_DOUBLE_EQ(b.image_yscale, 1);
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(platform.urls.empty());
    // Nor does a finger that came down elsewhere and lifts on it.
    input(InputEvent::Kind::Press, nowhere());
    frame();
    input(InputEvent::Kind::Release, on(b));
    frame();
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(platform.urls.empty());
}

TEST_P(TitleLink, UnderTheUnlockDialogPressesDoNothing) {
    ASSERT_NO_FATAL_FAILURE(open_at_rest());
    ASSERT_NO_FATAL_FAILURE(open_unlock_dialog());
    game::o_parent_tween& b = *button();
    input(InputEvent::Kind::Press, on(b));
    frame();
    // A button that took the press would stand at 1.1 here, so this catches one that reacts even
    // before the release.
    EXPECT_EQ(b.image_xscale, 1);
    input(InputEvent::Kind::Release, on(b));
    frame();
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(platform.urls.empty());
    // The dialog is still up, so both events were made under it and neither of them closed it.
    ASSERT_TRUE(world->exists<game::o_unlock>());
}

INSTANTIATE_TEST_SUITE_P(Buttons, TitleLink,
                         ::testing::Values(LinkCase{"social_page", false}, LinkCase{"share", true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
