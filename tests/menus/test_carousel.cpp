// The title's carousel: the arrows stepping round the four creatures, the
// creature growing in, the play button's "PLAY" or price for each, the unlock
// dialog with its answers, its drawing and its file write, and what the title
// still draws and takes while an overlay is up.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ini_store.h"
#include "game/menus/o_main_story.h"
#include "game/menus/o_main_trophies.h"
#include "game/menus/o_transition_out_effect.h"
#include "game/menus/o_unlock.h"
#include "game/shared/o_main_facebook.h"
#include "game/shared/o_main_twitter.h"
#include "game/shared/progress.h"
#include "game/shared/title_overlay.h"
#include "tests/menus/title_fixture.h"

namespace {

using testing_support::DrawLog;
using Op = DrawLog::Op;

// Absorbs the rounding of values reached by repeated steps, such as fifteen additions of 1/15.
// Where a test compares with EXPECT_EQ instead, the value has to land on the number itself.
constexpr double kTol = 1e-9;
constexpr engine::Rgb kWhite{255, 255, 255};
constexpr engine::Rgb kBlack{0, 0, 0};
constexpr engine::Rgb kRed{255, 0, 0};
constexpr engine::Rgb kPlayYellow{252, 255, 150};
constexpr engine::Rgb kPriceGold{255, 205, 37};
// Indexed by the creature's number, 0 to 3, the same number that StepCase, LookCase and the
// "unlocked1" to "unlocked3" keys use.
const char* const kCreatureSprites[] = {"s_main_penguin", "s_main_ostrich", "s_main_kiwi", "s_main_fish"};

bool same(engine::Rgb a, engine::Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
std::string rgb(engine::Rgb c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// The title at rest with the carousel's helpers: steps, the dialog and its
// answers, and what the last frame drew where.
class CarouselFixture : public testing_support::TitleFixture {
protected:
    // The arrow is dereferenced unchecked, so the title has to be open before a step.
    void step(bool right) { tap(*arrow(right)); }
    // From the penguin, on to creature `which` with the right arrow.
    void show(int which) {
        // Steps are counted from 0, so this holds only while the penguin is showing: a second
        // show(1) would step on to 2 and fail the assertion below. That assertion leaves this
        // helper alone; the calling test runs on.
        for (int i = 0; i < which; ++i) step(true);
        ASSERT_EQ(creature()->character, which);
    }

    game::o_unlock* dialog() const { return world->find<game::o_unlock>(); }
    // Null once the dialog is closed, since its answers go with it. A pointer or reference taken
    // from here is good only while the dialog stays up.
    game::o_button_unlock* answer(bool yes) const {
        for (game::o_button_unlock* b : world->all<game::o_button_unlock>())
            if (b->yes() == yes) return b;
        return nullptr;
    }
    int answers() const { return static_cast<int>(world->all<game::o_button_unlock>().size()); }
    // Needs a locked creature on show: with an unlocked one the same tap on play starts the run
    // and no dialog appears. Looking up both answers here lets the tests dereference them.
    void open_dialog() {
        tap(*play());
        ASSERT_NE(dialog(), nullptr);
        ASSERT_NE(answer(true), nullptr);
        ASSERT_NE(answer(false), nullptr);
    }
    // Press on one spot, release on another, in two frames.
    void press_release(engine::DisplayPoint press, engine::DisplayPoint release) {
        input(engine::InputEvent::Kind::Press, press);
        frame();
        input(engine::InputEvent::Kind::Release, release);
        frame();
    }

    // The drawing calls of the last frame named `name` at (x, y).
    std::vector<Op> drawn_at(const std::string& name, double x, double y) const {
        // One name is often drawn in several places: "s_main_coin" for the bank, the price and the
        // dialog, "s_play" for the play button and both answers. The position tells them apart.
        // The calls are copied out, so the result stays usable after the next frame.
        std::vector<Op> out;
        for (const Op& o : canvas.named(name))
            if (std::abs(o.x - x) < kTol && std::abs(o.y - y) < kTol) out.push_back(o);
        return out;
    }
    // The one text drawn in the last frame; fails the test if it is not exactly one.
    const Op* text(const std::string& t) const {
        // The result points into the canvas's list of the last frame's calls, so it has to be used
        // before the next frame is run. Two matches give null just as none does, and callers
        // assert on null before reading it.
        const Op* found = nullptr;
        int n = 0;
        for (const Op& o : canvas.ops)
            if (o.what == "text" && o.name == t) {
                found = &o;
                ++n;
            }
        EXPECT_EQ(n, 1) << "\"" << t << "\" drawn " << n << " times";
        return n == 1 ? found : nullptr;
    }
    // Pointer arithmetic on the canvas's own list: it takes what text() and first_rect() return,
    // not the copies from drawn_at(). A higher index was drawn later and so lies on top; null
    // gives -1.
    int index_of(const Op* op) const { return op ? static_cast<int>(op - canvas.ops.data()) : -1; }
    // With no rectangle drawn this is null, which is how the flash test sees that the white cover
    // has gone.
    const Op* first_rect() const {
        for (const Op& o : canvas.ops)
            if (o.what == "rect") return &o;
        return nullptr;
    }

    game::Progress& progress() const { return *game::state(*world).progress; }
    // Loads the file through a store of its own, so the values come from the disk and not from
    // what the running game holds in memory.
    engine::IniStore file_on_disk() const {
        engine::IniStore s((save.path / "ZND.ini").string());
        s.load();
        return s;
    }
};

// ---- the arrows ----

struct StepCase {
    const char* name;
    int from;
    bool right;
    int to;
    int play_frame;  // with the kiwi bought: 0 penguin and kiwi, 1 ostrich and fish
};

// All four creatures in both directions. Right leads to (from + 1) % 4 and left to (from + 3) % 4,
// so the ends wrap: 0 left gives 3, and 3 right gives 0.
const StepCase kSteps[] = {
    {"PenguinLeftToFish", 0, false, 3, 1},   {"PenguinRightToOstrich", 0, true, 1, 1},
    {"OstrichLeftToPenguin", 1, false, 0, 0}, {"OstrichRightToKiwi", 1, true, 2, 0},
    {"KiwiLeftToOstrich", 2, false, 1, 1},    {"KiwiRightToFish", 2, true, 3, 1},
    {"FishLeftToKiwi", 3, false, 2, 0},       {"FishRightToPenguin", 3, true, 0, 0},
};

class CarouselStep : public CarouselFixture, public ::testing::WithParamInterface<StepCase> {};

// Press and release go in separate frames, unlike step(), so that the animation can be read
// between them. The release frame is then checked as the first frame of the growth.
TEST_P(CarouselStep, ShowsTheNextCreatureAtOnceAndGrowsItInWithItsAnimationCarryingOn) {
    const StepCase& c = GetParam();
    // With the kiwi bought, the play button's frame 0 is expected for a second creature besides
    // the penguin, so the button has to follow the unlock and not the number 0.
    save.write("ZND.ini", "[progress]\nunlocked2=1\n");
    open_at_rest();
    show(c.from);
    // The step changes this one entity's character and sprite in place, so the reference holds
    // through the whole test.
    game::o_main_character& who = *creature();
    // A frame well inside the animation, so that a reset to 0 would show.
    while (who.image_index < 0.5) frame();

    const engine::DisplayPoint at = on(*arrow(c.right));
    input(engine::InputEvent::Kind::Press, at);
    frame();
    // Exactly one frame, the release's, lies between this reading and the check, so the animation
    // may advance by one step of 0.2.
    const double before = who.image_index;
    input(engine::InputEvent::Kind::Release, at);
    frame();

    EXPECT_EQ(who.character, c.to);
    ASSERT_NE(who.sprite, nullptr);
    EXPECT_EQ(who.sprite->name, kCreatureSprites[c.to]);
    EXPECT_EQ(play()->image_index, c.play_frame);
    // The sprite has two frames, so the index wraps at 2: 0.6 goes on to 0.8, and 1.9 to 0.1. A
    // step that restarted the animation would give 0 or 0.2.
    EXPECT_NEAR(who.image_index, std::fmod(before + 0.2, 2), kTol) << "the animation carries on";
    // Set to 0 by the step, then one growth in the same frame.
    EXPECT_NEAR(who.image_xscale, 1 / 15.0, kTol);
    EXPECT_NEAR(who.image_yscale, 1 / 15.0, kTol);
    const std::vector<Op> drawn = drawn_at(kCreatureSprites[c.to], who.x, who.y);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].frame, who.frame());
    EXPECT_NEAR(drawn[0].xscale, 1 / 15.0, kTol);
    // The old creature is gone in the very frame that shows the new one; the two are not drawn
    // together.
    EXPECT_TRUE(canvas.named(kCreatureSprites[c.from]).empty());

    // The release frame was number 1, so the count goes on from 2: 2/15 here, 14/15 in frame 14,
    // and 1 in frame 15. Frame 16 shows that the growth stops there.
    for (int f = 2; f <= 16; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f) + " of the growth");
        frame();
        const double expected = f < 15 ? f / 15.0 : 1;
        // Compared exactly, because fifteen additions of 1/15 need not sum to 1: the growth has to
        // end on 1 itself.
        if (f >= 15) {
            EXPECT_EQ(who.image_xscale, 1);
            EXPECT_EQ(who.image_yscale, 1);
        } else {
            EXPECT_NEAR(who.image_xscale, expected, kTol);
            EXPECT_NEAR(who.image_yscale, expected, kTol);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Wrap, CarouselStep, ::testing::ValuesIn(kSteps),
                         [](const ::testing::TestParamInfo<StepCase>& i) { return std::string(i.param.name); });

// ---- the creature's first growth ----

struct LayoutCase {
    const char* name;
    engine::Size display;
    double creature_x;  // the wide scene places it at 682, half a pixel left of its centre line
};

// The creature is expected on the scene's centre line: 1024 / 2 = 512 and 1365 / 2 = 682.5.
const LayoutCase kLayouts[] = {
    {"Standard", {1024, 768}, 512},
    {"Wide", {1365, 768}, 682.5},
};

class CarouselEntrance : public CarouselFixture, public ::testing::WithParamInterface<LayoutCase> {};

// Follows two movements at once, the button's rise and the creature's growth, and notes the first
// frame of each, so that the delay between them is tested as well as their lengths.
TEST_P(CarouselEntrance, CreatureGrowsInOnceThePlayButtonIsHalfwayUpInFifteenFrames) {
    // Opened without waiting for rest, so the whole entrance is still to come.
    open(false, GetParam().display);
    const game::o_main_character& who = *creature();
    const game::o_main_play& p = *play();
    EXPECT_DOUBLE_EQ(who.x, GetParam().creature_x);
    EXPECT_EQ(who.image_xscale, 0);
    EXPECT_EQ(who.sprite->name, "s_main_penguin");
    // Within the rounding of its steps: fifteen of them may leave it a hair short of halfway.
    const double halfway = p.start_y + p.distance / 2 + kTol;
    // Screen y grows downwards: the button starts below halfway and rises towards start_y. Were it
    // already past, the frame counts below would mean nothing.
    ASSERT_GT(p.y, halfway);

    // The play button covers half its rise in 15 of its 30 steps; the creature,
    // which steps before it, grows from the frame after.
    int reached = 0, first_growth = 0;
    // Halfway is reached in frame 15, growth runs from frame 16 to frame 30, and the last fifteen
    // frames show that the size then stays at 1.
    for (int f = 1; f <= 45; ++f) {
        // Read before the frame runs, as this is the button position the creature sees when it
        // steps ahead of the button.
        const bool was_halfway = p.y <= halfway;
        const double scale_before = who.image_xscale;
        frame();
        // Zero stands for "not yet", so only the first frame at or above halfway is kept.
        if (!reached && p.y <= halfway) reached = f;
        if (!first_growth && who.image_xscale > 0) {
            first_growth = f;
            EXPECT_TRUE(was_halfway) << "grew in frame " << f << " before the play button was halfway up";
        }
        if (first_growth) {
            // Growth frames count from 1: f = 16 gives n = 1 and a scale of 1/15, f = 29 gives
            // 14/15, and f = 30 gives n = 15 and the full size.
            const int n = f - first_growth + 1;
            SCOPED_TRACE("growth frame " + std::to_string(n));
            if (n < 15) {
                EXPECT_NEAR(who.image_xscale, n / 15.0, kTol);
            } else {
                EXPECT_EQ(who.image_xscale, 1);
            }
            EXPECT_EQ(who.image_yscale, who.image_xscale);
        } else {
            EXPECT_EQ(who.image_xscale, scale_before);
        }
    }
    EXPECT_EQ(reached, 15);
    EXPECT_EQ(first_growth, 16);
    EXPECT_DOUBLE_EQ(who.x, GetParam().creature_x) << "the nudge is made once";
}

INSTANTIATE_TEST_SUITE_P(Layouts, CarouselEntrance, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<LayoutCase>& i) { return std::string(i.param.name); });

// ---- the play button's look ----

struct LookCase {
    const char* name;
    int creature;
    bool pressed;
    const char* text;  // "PLAY" or the price
    double coin_x;     // the coin beside a price, from the button's x (512); 10 px a character
    double scale;      // the button's
};

// The coin stands at x + 30 w(price) / w("100") - w(price) xscale: with ten
// pixels a character that is x - w(price) (xscale - 1), so only the pressed
// button shows the wider price's coin further left.
const LookCase kLooks[] = {
    {"PenguinPlay", 0, false, "PLAY", 0, 1},
    {"PenguinPlayPressed", 0, true, "PLAY", 0, 1.1},
    {"Ostrich150", 1, false, "150", 512, 1},
    {"Ostrich150Pressed", 1, true, "150", 512 - 3, 1.1},
    {"Kiwi375", 2, false, "375", 512, 1},
    {"Fish1000", 3, false, "1000", 512, 1},
    {"Fish1000Pressed", 3, true, "1000", 512 - 4, 1.1},
};

class PlayButtonLook : public CarouselFixture, public ::testing::WithParamInterface<LookCase> {};

// No save is written first, so the bank is empty and only the penguin is unlocked. The label, its
// place and colour, and the coin all follow from that.
TEST_P(PlayButtonLook, ShowsPlayOrThePriceWithItsCoin) {
    const LookCase& c = GetParam();
    open_at_rest();
    show(c.creature);
    frames(15);  // grown in again
    // The press is left without a release, so the button is still held, at 1.1, in the frame that
    // is examined.
    if (c.pressed) input(engine::InputEvent::Kind::Press, on(*play()));
    frame();
    const game::o_main_play& p = *play();
    ASSERT_NEAR(p.image_xscale, c.scale, kTol);

    const bool locked = c.creature != 0;
    const std::vector<Op> button = drawn_at("s_play", p.x, p.y);
    ASSERT_EQ(button.size(), 1u);
    EXPECT_EQ(button[0].frame, locked ? 1 : 0);
    EXPECT_NEAR(button[0].xscale, c.scale, kTol);

    const Op* t = text(c.text);
    ASSERT_NE(t, nullptr);
    // A price moves 30 pixels right of the button's centre to leave room for its coin; "PLAY"
    // stays centred.
    EXPECT_DOUBLE_EQ(t->x, locked ? p.x + 30 : p.x);
    EXPECT_DOUBLE_EQ(t->y, p.y - 5);
    EXPECT_NEAR(t->xscale, c.scale, kTol);
    EXPECT_NEAR(t->yscale, c.scale, kTol);
    EXPECT_TRUE(same(t->color, locked ? kPriceGold : kPlayYellow)) << rgb(t->color);
    EXPECT_EQ(t->halign, engine::HAlign::Center);
    EXPECT_EQ(t->valign, engine::VAlign::Middle);
    EXPECT_DOUBLE_EQ(t->alpha, 1);
    EXPECT_DOUBLE_EQ(t->angle, locked ? 0 : 1) << "\"PLAY\" leans a degree; a price stands straight";
    // The label of the other state must not be drawn as well, under or beside the right one.
    EXPECT_TRUE(canvas.named(locked ? "PLAY" : "150").empty());

    // The bank display's own coin stands in the corner; the price's is level with the button.
    std::vector<Op> coins;
    for (const Op& o : canvas.named("s_main_coin"))
        if (std::abs(o.y - p.y) < kTol) coins.push_back(o);
    if (!locked) {
        EXPECT_TRUE(coins.empty());
        return;
    }
    ASSERT_EQ(coins.size(), 1u);
    // Worked with ten pixels a character: "150" is 30 wide, so pressed it gives 512 + 30 * 30 / 30
    // - 30 * 1.1 = 509. "1000" is 40 wide and gives 512 + 30 * 40 / 30 - 40 * 1.1 = 508.
    EXPECT_NEAR(coins[0].x, c.coin_x, kTol);
    EXPECT_EQ(coins[0].frame, 0);
    // The coin grows with the button but 0.4 smaller: 0.6 at rest and 0.7 while pressed.
    EXPECT_NEAR(coins[0].xscale, c.scale - 0.4, kTol);
    EXPECT_NEAR(coins[0].yscale, c.scale - 0.4, kTol);
    EXPECT_DOUBLE_EQ(coins[0].alpha, 1);
}

INSTANTIATE_TEST_SUITE_P(Creatures, PlayButtonLook, ::testing::ValuesIn(kLooks),
                         [](const ::testing::TestParamInfo<LookCase>& i) { return std::string(i.param.name); });

// Calls the formula directly, with no world or canvas, because in the other tests every character
// is ten pixels wide and the widths cannot be varied. The arguments are the button's x, the
// price's width, the width of "100" and the scale.
TEST(PlayButtonCoin, StandsFurtherLeftTheWiderThePrice) {
    // A font whose "100" is 60 px wide: a four-digit price's coin 10 px further left than a three-digit one's.
    EXPECT_DOUBLE_EQ(game::o_main_play::coin_x(512, 60, 60, 1), 512 + 30 - 60);
    // 30 * 80 / 60 = 40, so the coin stands at 472, ten pixels left of the 482 above.
    EXPECT_DOUBLE_EQ(game::o_main_play::coin_x(512, 80, 60, 1), 512 + 40 - 80);
    // The scale acts on the price's width alone: 80 * 1.1 = 88, which puts the coin at 464.
    EXPECT_DOUBLE_EQ(game::o_main_play::coin_x(512, 80, 60, 1.1), 512 + 40 - 88);
}

using PlayButtonFade = CarouselFixture;

TEST_F(PlayButtonFade, PriceFadesInWithTheTextWhileItsCoinIsOpaque) {
    open();
    // Runs just the entrance slide. open_at_rest() would not do here, as the text has to be still
    // fading when the arrow is tapped.
    frames(game::o_parent_tween::kEntranceFrames);
    ASSERT_EQ(play()->y, play()->start_y);
    ASSERT_EQ(arrow(true)->x, arrow(true)->start_x);
    step(true);  // the ostrich, while the text is still fading in
    int fading = 0;
    while (play()->alpha < 1) {
        SCOPED_TRACE("alpha " + std::to_string(play()->alpha));
        const Op* price = text("150");
        ASSERT_NE(price, nullptr);
        EXPECT_DOUBLE_EQ(price->alpha, play()->alpha);
        const std::vector<Op> coin = drawn_at("s_main_coin", play()->x, play()->y);
        ASSERT_EQ(coin.size(), 1u);
        EXPECT_DOUBLE_EQ(coin[0].alpha, 1);
        ++fading;
        frame();
    }
    // Without this the test would pass with nothing checked if the text were already opaque when
    // the loop is reached.
    EXPECT_GT(fading, 3);
}

// ---- the unlock dialog ----

using UnlockDialog = CarouselFixture;

// The bank holds exactly the price, the smallest amount that may buy. The test follows the
// purchase through memory, the file, the play button and the flash.
TEST_F(UnlockDialog, ExactlyThePriceUnlocksWritesBothValuesInOneWriteAndFlashes) {
    save.write("ZND.ini", "[progress]\ncoins=150\n");
    open_at_rest();
    show(1);
    frames(15);
    open_dialog();
    EXPECT_EQ(sounds, std::vector<int>{9});
    // progress().writes() counts writes of the file, while `writes` lists the values written. One
    // purchase should add one to the first and two entries to the second.
    const int writes_before = progress().writes();

    tap(*answer(true));
    EXPECT_EQ(g().coins, 0);
    EXPECT_EQ(g().unlocked[1], 1);
    // The list starts afresh with this tap: the 9 from opening the dialog is not carried over, or
    // there would be two of them.
    EXPECT_EQ(sounds, (std::vector<int>{9, 15}));
    EXPECT_EQ(progress().writes(), writes_before + 1) << "the bank and the creature in one write";
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].section, "progress");
    EXPECT_EQ(writes[0].key, "coins");
    EXPECT_EQ(writes[0].value, 0);
    EXPECT_EQ(writes[1].section, "progress");
    EXPECT_EQ(writes[1].key, "unlocked1");
    EXPECT_EQ(writes[1].value, 1);
    EXPECT_TRUE(writes[0].saved && writes[1].saved);
    const engine::IniStore stored = file_on_disk();
    // The default of -1 tells a missing key from a stored 0, which is the very value expected
    // here.
    EXPECT_EQ(stored.read("progress", "coins", -1), 0);
    EXPECT_EQ(stored.read("progress", "unlocked1", -1), 1);

    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(answers(), 0);
    EXPECT_EQ(play()->image_index, 0);
    const Op* play_text = text("PLAY");
    ASSERT_NE(play_text, nullptr);
    EXPECT_EQ(drawn_at("s_play", play()->x, play()->y).at(0).frame, 0);

    // The flash: set to 2 and 1 in the release, down by 1/15 a frame from that
    // same frame on, 15 frames in all.
    const game::o_main_character& who = *creature();
    // Frame 1 is the release frame that the tap has already run, so no new frame is made for it:
    // scale 2 - 1/15 and alpha 14/15. By frame 15 both have to be exactly at rest.
    for (int f = 1; f <= 16; ++f) {
        SCOPED_TRACE("flash frame " + std::to_string(f));
        if (f > 1) frame();
        if (f >= 15) {
            EXPECT_EQ(who.scale, 1);
            EXPECT_EQ(who.alpha, 0);
            EXPECT_EQ(first_rect(), nullptr);
            // The creature itself is still drawn; only its additive copy has to be gone.
            for (const Op& o : canvas.named("s_main_ostrich")) EXPECT_EQ(o.blend, engine::Blend::Normal);
            continue;
        }
        EXPECT_NEAR(who.scale, 2 - f / 15.0, kTol);
        EXPECT_NEAR(who.alpha, 1 - f / 15.0, kTol);
        const std::vector<Op> shown = drawn_at("s_main_ostrich", who.x, who.y);
        // The order matters: the plain creature comes first and the copy is added on top of it, so
        // the glow brightens what is already there.
        ASSERT_EQ(shown.size(), 2u) << "the creature and its glowing copy";
        EXPECT_EQ(shown[0].blend, engine::Blend::Normal);
        EXPECT_DOUBLE_EQ(shown[0].xscale, 1);
        EXPECT_EQ(shown[1].blend, engine::Blend::Add);
        EXPECT_DOUBLE_EQ(shown[1].xscale, who.scale);
        EXPECT_DOUBLE_EQ(shown[1].yscale, who.scale);
        EXPECT_EQ(shown[1].frame, who.frame());
        const Op* cover = first_rect();
        ASSERT_NE(cover, nullptr);
        EXPECT_TRUE(same(cover->color, kWhite)) << rgb(cover->color);
        EXPECT_NEAR(cover->alpha, who.alpha, kTol);
        EXPECT_EQ(cover->x, 0);
        EXPECT_EQ(cover->y, 0);
        EXPECT_EQ(cover->x2, 1024);
        EXPECT_EQ(cover->y2, 768);
        EXPECT_EQ(cover->blend, engine::Blend::Normal);
    }

    tap(*play());
    EXPECT_TRUE(world->exists<game::o_transition_out_effect>()) << "the next tap on play starts the run";
}

// One coin below the price, the largest bank that must be refused. Besides the signal, nothing may
// change: the dialog, the bank, the creature and the file all stay as they were.
TEST_F(UnlockDialog, OneCoinShortPlaysTheSignalTurnsTheCountRedForTenFramesAndWritesNothing) {
    const std::string file = "[progress]\ncoins=149\n";
    save.write("ZND.ini", file);
    open_at_rest();
    show(1);
    open_dialog();
    const int writes_before = progress().writes();

    tap(*answer(true));
    EXPECT_EQ(sounds, std::vector<int>{13});
    int red = 0;
    // Frame 0 is the one the tap ended on, and it already counts as red. Ten red frames leave four
    // black ones, enough to see the colour return.
    for (int f = 0; f < 14; ++f) {
        if (f > 0) frame();
        SCOPED_TRACE("frame " + std::to_string(f) + " after the refusal");
        const Op* count = text("149");
        ASSERT_NE(count, nullptr);
        // The colour is checked against the flag in each frame, and the flag's length by the count
        // after the loop.
        if (bank()->unavailable == 1) {
            ++red;
            EXPECT_TRUE(same(count->color, kRed)) << rgb(count->color);
        } else {
            EXPECT_TRUE(same(count->color, kBlack)) << rgb(count->color);
        }
        EXPECT_TRUE(writes.empty());
        // The signal sounds once, in the frame of the refusal, and is not repeated while the count
        // stays red.
        if (f > 0) {
            EXPECT_TRUE(sounds.empty());
        }
    }
    EXPECT_EQ(red, 10);
    EXPECT_NE(dialog(), nullptr);
    EXPECT_EQ(answers(), 2);
    EXPECT_EQ(g().coins, 149);
    EXPECT_EQ(g().unlocked[1], 0);
    EXPECT_EQ(play()->image_index, 1);
    EXPECT_EQ(progress().writes(), writes_before);
    EXPECT_EQ(save.read("ZND.ini"), file);
}

TEST_F(UnlockDialog, AnUnlockTheDiskRefusesLeavesTheFileWithNeitherValueAndPlaysOn) {
    const std::string file = "[progress]\ncoins=150\n";
    save.write("ZND.ini", file);
    open_at_rest();
    show(1);
    open_dialog();
    // The hook makes the write fail at its rename step, before the new contents take the old
    // file's place. It is set after the dialog opens, so the purchase is the write it meets.
    progress().store().set_fault_hook([](engine::WriteStep s) { return s != engine::WriteStep::Rename; });
    tap(*answer(true));
    EXPECT_EQ(save.read("ZND.ini"), file) << "neither the bank nor the creature alone";
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_FALSE(writes[0].saved || writes[1].saved);
    // In memory the purchase stands although it was not saved, so the player can go on with the
    // ostrich. The file still says 150 coins and no unlock.
    EXPECT_EQ(g().coins, 0);
    EXPECT_EQ(g().unlocked[1], 1);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(play()->image_index, 0);
}

struct AnswerCase {
    const char* name;
    bool press_yes;
    int release;  // 1 on "Yes", 0 on "No", -1 on nothing
    bool closes;
    std::vector<int> sounds;
};

// The first three cases must do nothing; the last is the control, in which press and release meet
// and the dialog closes. "Yes" released on "Yes" is covered by the purchase tests.
const AnswerCase kAnswers[] = {
    {"YesReleasedOnNo", true, 0, false, {}},
    {"NoReleasedOnYes", false, 1, false, {}},
    {"YesReleasedOnNothing", true, -1, false, {}},
    {"NoReleasedOnNo", false, 0, true, {9}},
};

class UnlockAnswer : public CarouselFixture, public ::testing::WithParamInterface<AnswerCase> {};

// The bank could pay for the ostrich, so a "Yes" acting by mistake would show in the coins, the
// unlock and the writes, and not be hidden by a refusal.
TEST_P(UnlockAnswer, ActsOnlyWhenReleasedOnThePressedAnswer) {
    const AnswerCase& c = GetParam();
    save.write("ZND.ini", "[progress]\ncoins=900\n");  // enough for the ostrich: a stray "Yes" would buy it
    open_at_rest();
    show(1);
    open_dialog();
    game::o_button_unlock& yes = *answer(true);
    game::o_button_unlock& no = *answer(false);
    const engine::DisplayPoint release = c.release == 1 ? on(yes) : c.release == 0 ? on(no) : nowhere();

    input(engine::InputEvent::Kind::Press, on(c.press_yes ? yes : no));
    frame();
    // Only the pressed answer grows, and silently: the sound belongs to the release.
    EXPECT_DOUBLE_EQ((c.press_yes ? yes : no).image_xscale, 1.1);
    EXPECT_DOUBLE_EQ((c.press_yes ? no : yes).image_xscale, 1);
    EXPECT_TRUE(sounds.empty());
    input(engine::InputEvent::Kind::Release, release);
    frame();

    EXPECT_EQ(sounds, c.sounds);
    EXPECT_EQ(g().coins, 900);
    EXPECT_EQ(g().unlocked[1], 0);
    EXPECT_TRUE(writes.empty());
    // When the dialog closes, both answers go with it, so the test returns before it would read
    // `yes` and `no` again.
    if (c.closes) {
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_EQ(answers(), 0);
        return;
    }
    ASSERT_NE(dialog(), nullptr);
    ASSERT_EQ(answers(), 2);
    // A release that does nothing still has to let go of the button: both are back at full size,
    // ready for another press.
    for (const game::o_button_unlock* b : {&yes, &no}) {
        EXPECT_DOUBLE_EQ(b->image_xscale, 1);
        EXPECT_DOUBLE_EQ(b->image_yscale, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(PressAndRelease, UnlockAnswer, ::testing::ValuesIn(kAnswers),
                         [](const ::testing::TestParamInfo<AnswerCase>& i) { return std::string(i.param.name); });

TEST_F(UnlockDialog, BackKeyClosesItWithOneClickAndTheTitleStays) {
    open_at_rest();
    show(3);
    open_dialog();
    back();
    EXPECT_EQ(sounds, std::vector<int>{9});
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(answers(), 0);
    EXPECT_FALSE(world->quit_requested());
    // One more frame shows that the key press which closed the dialog is not also taken by the
    // title.
    frame();
    EXPECT_FALSE(world->quit_requested());
    back();  // the bare title now
    EXPECT_TRUE(world->quit_requested());
}

// The high score has no part in the purchase. It is in the file to show that writing the bank and
// the unlock keeps the other values.
TEST_F(UnlockDialog, AnUnlockSurvivesARestart) {
    // The kiwi for 375 with 400 in the bank.
    save.write("ZND.ini", "[progress]\ncoins=400\nhscore0=12\n");
    open_at_rest();
    show(2);
    open_dialog();
    tap(*answer(true));
    // 400 - 375 = 25. The rest of the test depends on this purchase, so a failure ends it here.
    ASSERT_EQ(g().coins, 25);

    // The save folder belongs to the fixture and outlives the world, so the second start has only
    // the file to learn the unlock from.
    world.reset();  // the program ends; a new launch on the same save folder
    open_at_rest();
    EXPECT_EQ(g().coins, 25);
    EXPECT_EQ(g().unlocked[1], 0);
    EXPECT_EQ(g().unlocked[2], 1);
    EXPECT_EQ(g().unlocked[3], 0);
    EXPECT_EQ(g().high_score[0], 12);
    EXPECT_EQ(creature()->character, 0) << "a new visit starts on the penguin";
    show(2);
    frame();
    EXPECT_EQ(play()->image_index, 0);
    EXPECT_NE(text("PLAY"), nullptr);
    EXPECT_NE(text("25"), nullptr) << "the bank's count";
    tap(*play());
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(world->exists<game::o_transition_out_effect>());
}

class UnlockDialogDrawing : public CarouselFixture, public ::testing::WithParamInterface<LayoutCase> {};

// Checks places relative to the scene's centre, so the same numbers hold in both layouts, and uses
// the order of the drawing calls to tell what lies over what.
TEST_P(UnlockDialogDrawing, DrawsTheQuestionTheCreatureAndThePriceOverTheHiddenCarousel) {
    open_at_rest(GetParam().display);
    show(1);
    // Lets the creature finish growing before the dialog opens.
    frames(15);
    open_dialog();
    frames(3);
    const game::o_unlock& d = *dialog();
    const double x = d.x, y = d.y;
    EXPECT_DOUBLE_EQ(x, world->scene_width() / 2.0);
    EXPECT_DOUBLE_EQ(y, world->scene_height() / 2.0);

    // The cover, then the dialog's sprite over it.
    const Op* cover = first_rect();
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(same(cover->color, kBlack)) << rgb(cover->color);
    EXPECT_DOUBLE_EQ(cover->alpha, 0.95);
    EXPECT_EQ(cover->x, 0);
    EXPECT_EQ(cover->y, 0);
    EXPECT_EQ(cover->x2, world->scene_width());
    EXPECT_EQ(cover->y2, world->scene_height());
    const std::vector<Op> box = drawn_at("s_unlock", x, y);
    ASSERT_EQ(box.size(), 1u);
    EXPECT_DOUBLE_EQ(box[0].xscale, 0.7);
    EXPECT_DOUBLE_EQ(box[0].yscale, 0.8);
    // The dark cover must come first, or it would dim the dialog as well.
    EXPECT_LT(index_of(cover), canvas.index_of("s_unlock"));

    struct Line {
        const char* text;
        double x, y, scale;
        engine::HAlign h;
        engine::VAlign v;
        engine::Rgb color;
    };
    // s_stats_area is 60 high, s_main_coin 100 wide (the test manifest).
    const Line lines[] = {
        {"Would you like to unlock?", x, y - 127, 0.75, engine::HAlign::Center, engine::VAlign::Top, kBlack},
        {"Character price is", x + 78, y + 127, 0.75, engine::HAlign::Right, engine::VAlign::Bottom, kBlack},
        {"150", x + 113 + 50, y + 127 - 30, 0.7, engine::HAlign::Left, engine::VAlign::Middle, kPriceGold},
    };
    // In the standard layout the centre is (512, 384), so the price stands at x = 512 + 113 + 50 =
    // 675 and y = 384 + 127 - 30 = 481, level with the middle of its box.
    for (const Line& l : lines) {
        SCOPED_TRACE(l.text);
        const Op* t = text(l.text);
        ASSERT_NE(t, nullptr);
        EXPECT_DOUBLE_EQ(t->x, l.x);
        EXPECT_DOUBLE_EQ(t->y, l.y);
        EXPECT_DOUBLE_EQ(t->xscale, l.scale);
        EXPECT_DOUBLE_EQ(t->yscale, l.scale);
        EXPECT_EQ(t->halign, l.h);
        EXPECT_EQ(t->valign, l.v);
        EXPECT_TRUE(same(t->color, l.color)) << rgb(t->color);
        EXPECT_DOUBLE_EQ(t->alpha, 1);
        EXPECT_GT(index_of(t), canvas.index_of("s_unlock"));
    }
    // The box is placed from its height of 60: in the standard layout its y is 384 + 127 - 60 - 2
    // = 449.
    const std::vector<Op> price_box = drawn_at("s_stats_area", x + 88, y + 127 - 60 - 2);
    ASSERT_EQ(price_box.size(), 1u);
    EXPECT_EQ(price_box[0].frame, 0);
    EXPECT_DOUBLE_EQ(price_box[0].xscale, 0.6);
    EXPECT_DOUBLE_EQ(price_box[0].yscale, 1);
    const std::vector<Op> coin = drawn_at("s_main_coin", x + 126, y + 127 - 30);
    ASSERT_EQ(coin.size(), 1u);
    EXPECT_EQ(coin[0].frame, 0);
    EXPECT_DOUBLE_EQ(coin[0].xscale, 0.5);
    EXPECT_DOUBLE_EQ(coin[0].yscale, 0.5);

    // The creature: only the dialog's copy, animating on.
    const game::o_main_character& who = *creature();
    // The dialog leaves the creature's animation running, whereas an overlay over the whole title
    // sets this speed to 0.
    EXPECT_DOUBLE_EQ(who.image_speed, 0.2);
    const std::vector<Op> creatures = canvas.named("s_main_ostrich");
    ASSERT_EQ(creatures.size(), 1u) << "the carousel does not draw its own";
    EXPECT_DOUBLE_EQ(creatures[0].x, x);
    EXPECT_DOUBLE_EQ(creatures[0].y, y - 10);
    EXPECT_DOUBLE_EQ(creatures[0].xscale, 0.8);
    EXPECT_DOUBLE_EQ(creatures[0].yscale, 0.8);
    EXPECT_DOUBLE_EQ(creatures[0].alpha, 1);
    EXPECT_DOUBLE_EQ(creatures[0].angle, 0);
    EXPECT_TRUE(same(creatures[0].tint, kWhite)) << rgb(creatures[0].tint);
    // The dialog's copy takes its frame from the carousel's own creature, which is why that entity
    // has to keep animating while it is not drawn.
    EXPECT_EQ(creatures[0].frame, who.frame());

    // Hidden: the play button, its price and coin, the arrows. Still up: the
    // title's artwork, and the bank's count over the cover, where a refusal shows.
    EXPECT_TRUE(drawn_at("s_play", play()->x, play()->y).empty());
    // Looked up by position, since the dialog draws a "150" and a coin of its own elsewhere. The
    // arrows have no such double, so their name is enough.
    EXPECT_TRUE(drawn_at("150", play()->x + 30, play()->y - 5).empty());
    EXPECT_TRUE(drawn_at("s_main_coin", play()->x, play()->y).empty());
    EXPECT_TRUE(canvas.named("s_main_arrow").empty());
    EXPECT_EQ(canvas.named("s_main_title").size(), 1u);
    const Op* count = text("0");
    ASSERT_NE(count, nullptr);
    EXPECT_GT(index_of(count), index_of(cover));

    // The answers: "No" left, "Yes" right, below the dialog (s_unlock is 400 high).
    const game::o_button_unlock& no = *answer(false);
    const game::o_button_unlock& yes = *answer(true);
    EXPECT_DOUBLE_EQ(no.x, x - 130);
    EXPECT_DOUBLE_EQ(yes.x, x + 120);
    // In both layouts this is 384 + 200 + 40 = 624: the centre, half the dialog's height, and a
    // gap of 40.
    EXPECT_DOUBLE_EQ(no.y, y + 200 + 40);
    EXPECT_DOUBLE_EQ(yes.y, y + 200 + 40);
    struct Answer {
        const game::o_button_unlock* b;
        const char* word;
        int frame;
        double scale;
        engine::Rgb color;
    };
    for (const Answer& a : {Answer{&yes, "Yes", 0, 0.95, kPriceGold}, Answer{&no, "No", 1, 0.8, kWhite}}) {
        SCOPED_TRACE(a.word);
        const std::vector<Op> button = drawn_at("s_play", a.b->x, a.b->y);
        ASSERT_EQ(button.size(), 1u);
        EXPECT_EQ(button[0].frame, a.frame);
        // "Yes" is the green frame tinted green; "No" the crimson one untinted.
        EXPECT_TRUE(same(button[0].tint, a.frame == 0 ? engine::Rgb{0, 255, 0} : kWhite)) << rgb(button[0].tint);
        // The buttons' own image_xscale is 1 at rest; 0.95 and 0.8 are applied in the drawing. The
        // word on top is drawn at 1, so it does not shrink with its button.
        EXPECT_NEAR(button[0].xscale, a.scale, kTol);
        EXPECT_NEAR(button[0].yscale, a.scale, kTol);
        const Op* word = text(a.word);
        ASSERT_NE(word, nullptr);
        EXPECT_DOUBLE_EQ(word->x, a.b->x);
        EXPECT_DOUBLE_EQ(word->y, a.b->y - 5);
        EXPECT_DOUBLE_EQ(word->xscale, 1);
        EXPECT_TRUE(same(word->color, a.color)) << rgb(word->color);
        EXPECT_EQ(word->halign, engine::HAlign::Center);
        EXPECT_EQ(word->valign, engine::VAlign::Middle);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, UnlockDialogDrawing, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<LayoutCase>& i) { return std::string(i.param.name); });

// Every title button, found in the world.
struct TitleButtonCase {
    const char* name;
    // A function and not a pointer, because the table is filled before any world exists; each test
    // looks its button up in its own world.
    std::function<engine::Entity*(const engine::World&)> find;
};

// Returns each type's first entity as a plain Entity pointer, so that buttons of different types
// fit in one table.
template <class T>
engine::Entity* first(const engine::World& w) {
    return w.find<T>();
}
// Both arrows are of one type and differ in the sign of their horizontal scale: the right one is
// mirrored, so its scale is negative.
engine::Entity* arrow_of(const engine::World& w, bool right) {
    for (game::o_main_arrow* a : w.all<game::o_main_arrow>())
        if ((a->image_xscale < 0) == right) return a;
    return nullptr;
}

const TitleButtonCase kTitleButtons[] = {
    {"Play", first<game::o_main_play>},
    {"LeftArrow", [](const engine::World& w) { return arrow_of(w, false); }},
    {"RightArrow", [](const engine::World& w) { return arrow_of(w, true); }},
    {"Sound", first<game::o_main_sound>},
    {"Story", first<game::o_main_story>},
    {"Trophies", first<game::o_main_trophies>},
    {"More", first<game::o_more>},
    {"SocialPage", first<game::o_main_facebook>},
    {"Share", first<game::o_main_twitter>},
};

class UnderTheDialog : public CarouselFixture, public ::testing::WithParamInterface<TitleButtonCase> {};

// One test serves every button, so it checks the possible effects of them all, whichever was
// pressed: sounds, opened addresses, the panel, the sound setting, the creature and the start of a
// run.
TEST_P(UnderTheDialog, TheTitlesButtonsTakeNoPress) {
    open_at_rest();
    // From the ostrich a stray step would show in either direction, as 0 or 2.
    show(1);
    open_dialog();
    engine::Entity* button = GetParam().find(*world);
    ASSERT_NE(button, nullptr);
    const int panel = more()->show_panel;
    const int sound = g().sound;

    const engine::DisplayPoint at = on(*button);
    input(engine::InputEvent::Kind::Press, at);
    frame();
    // The absolute value is taken because the right arrow's scale is -1 at rest. A button that
    // took the press would have grown.
    EXPECT_DOUBLE_EQ(std::abs(button->image_xscale), 1);
    EXPECT_TRUE(sounds.empty());
    input(engine::InputEvent::Kind::Release, at);
    frame();
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(platform.urls.empty());
    EXPECT_EQ(more()->show_panel, panel);
    EXPECT_EQ(g().sound, sound);
    EXPECT_EQ(creature()->character, 1);
    EXPECT_FALSE(world->exists<game::o_transition_out_effect>());
    EXPECT_NE(dialog(), nullptr);
    EXPECT_EQ(answers(), 2);
}

INSTANTIATE_TEST_SUITE_P(Buttons, UnderTheDialog, ::testing::ValuesIn(kTitleButtons),
                         [](const ::testing::TestParamInfo<TitleButtonCase>& i) { return std::string(i.param.name); });

// ---- an overlay over the whole title ----

// Stands for the story or the trophies screen, which cover the whole title.
class WholeTitleCover final : public game::TitleOverlay {
    ZN_ENTITY(WholeTitleCover, game::TitleOverlay)
public:
    // This answer is what tells the title to hide its artwork and stop the creature, beyond what
    // the unlock dialog hides.
    Cover covers() const override { return Cover::Title; }
    // Draws nothing, so whatever the canvas records under the cover comes from the title's own
    // entities.
    void on_draw(engine::Canvas&) override {}
};

using TitleUnderOverlay = CarouselFixture;

TEST_F(TitleUnderOverlay, PausesTheCreatureAndHidesTheCarouselAndTheArtworkUntilItGoes) {
    open_at_rest();
    frame();
    game::o_main_character& who = *creature();
    auto& cover = world->create<WholeTitleCover>(0, 0);
    // Gives the title one frame to notice the cover before the paused animation index is read.
    frame();
    const double paused_at = who.image_index;
    for (int f = 0; f < 12; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f) + " under the cover");
        EXPECT_EQ(who.image_speed, 0);
        EXPECT_DOUBLE_EQ(who.image_index, paused_at);
        for (const char* hidden : {"s_main_penguin", "s_play", "s_main_arrow", "s_main_title", "PLAY"})
            EXPECT_TRUE(canvas.named(hidden).empty()) << hidden;
        EXPECT_EQ(canvas.named("bck_title").size(), 1u) << "the backdrop stays";
        frame();
    }
    // Nor do its buttons take a press.
    input(engine::InputEvent::Kind::Press, on(*play()));
    frame();
    // At full size while the press is held: the button did not take it, so the release that
    // follows has nothing to act on.
    EXPECT_DOUBLE_EQ(play()->image_xscale, 1);
    input(engine::InputEvent::Kind::Release, on(*play()));
    frame();
    EXPECT_TRUE(sounds.empty());

    cover.remove();
    // Read after the cover is removed and before the next frame, so a single advance of 0.2 is
    // expected. The animation goes on from where it paused.
    const double resumed_from = who.image_index;
    frame();
    EXPECT_DOUBLE_EQ(who.image_speed, 0.2);
    EXPECT_NEAR(who.image_index, std::fmod(resumed_from + 0.2, 2), kTol);
    for (const char* shown : {"s_main_penguin", "s_play", "s_main_title", "PLAY"})
        EXPECT_EQ(canvas.named(shown).size(), 1u) << shown;
    EXPECT_EQ(canvas.named("s_main_arrow").size(), 2u);
}

}  // namespace
