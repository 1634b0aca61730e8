// The tutorial's demonstration, frame by frame, for the three kinds (land,
// below the sea, above it) in both layouts: the obstacle's and the marker's
// cycles and how they are cut at the right window's edges, the sea fish, the
// hands, the creatures and the layer strips of both windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "tests/tutorial/tutorial_fixture.h"

namespace {

using testing_support::DrawLog;
using tutorial_test::Art;
using tutorial_test::px;
using tutorial_test::TutorialFixture;

// Selects the expected numbers in the tests; both sea kinds use the fish's measurements.
enum class Kind { Land, SeaBelow, SeaAbove };

// The two texts are plain pointers that copies of a Demo share, so the strings behind them have to
// live as long as the tests do.
struct Demo {
    const char* name;
    const char* scene;
    int creature;  // the loading scene's creature; -1: the scene's controller opens the panel
    Kind kind;
};

// Becomes the suffix of the test's name, so it has to be unique within a suite and made of
// letters, digits and underscores only.
std::string demo_name(const Demo& d) { return d.name; }

// The kinds of demonstration: each bird's land, the fish below the sea from the
// loading scene (as the controller below the sea gives it too) and above it.
const Demo kPenguin{"penguin", "r_penguin", game::kPenguin, Kind::Land};
const Demo kOstrich{"ostrich", "r_penguin", game::kOstrich, Kind::Land};
const Demo kKiwi{"kiwi", "r_penguin", game::kKiwi, Kind::Land};
const Demo kSeaBelow{"sea_below", "r_sea", -1, Kind::SeaBelow};
const Demo kSeaAbove{"sea_above", "r_sea_outside", -1, Kind::SeaAbove};
// The same fish demonstration as kSeaBelow, but opened through the loading scene from r_penguin,
// so it shares that kind's expected values.
const Demo kFishLoading{"fish_loading", "r_penguin", game::kFish, Kind::SeaBelow};

// Returns the given demos followed by a wide copy of each, so five demos make ten test cases.
std::vector<Demo> both_layouts(const std::vector<Demo>& demos) {
    // A deque keeps its elements in place as it grows. In a vector, growth could move the short
    // strings and leave the earlier c_str() pointers dangling.
    static std::deque<std::string> names;  // outlive the parameters
    std::vector<Demo> out = demos;
    for (const Demo& d : demos) {
        Demo wide = d;
        // For example "penguin" in "r_penguin" gives "penguin_wide" in "r_penguin_iphone".
        wide.name = names.emplace_back(std::string(d.name) + "_wide").c_str();
        wide.scene = names.emplace_back(std::string(d.scene) + "_iphone").c_str();
        out.push_back(wide);
    }
    return out;
}

// Opens the panel for one Demo and counts the frames since, so that the tests can speak of
// absolute frame numbers. The measurements come from the creature's art, which lets one test body
// serve all its kinds.
class DemoFixture : public TutorialFixture, public ::testing::WithParamInterface<Demo> {
protected:
    void SetUp() override {
        const Demo d = GetParam();
        enter(d.scene);
        if (d.creature >= 0)
            open(loader(d.creature));
        else
            open(controller());
        // A fatal failure in SetUp() keeps the test body from running, so the tests may
        // dereference tut() without checking it.
        ASSERT_NE(tut(), nullptr);
    }
    // Runs until `frame` frames have run since the panel opened.
    void run_to(int frame) {
        // Time only moves forward: the checks in a test have to be in rising frame order. The
        // assertion leaves this function only, and the calling test goes on.
        ASSERT_GE(frame, ran_);
        frames(frame - ran_);
        ran_ = frame;
    }
    // Demos with creature -1 are the two sea scenes, so they fall back to the fish.
    const Art::Creature& art() const {
        return Art::kCreatures[GetParam().creature >= 0 ? GetParam().creature : game::kFish];
    }
    double wO() const { return art().obstacle_w; }
    std::string obstacle() const { return art().obstacle; }
    double hC() const { return art().run_h; }
    double wS() const { return art().slide_w; }
    // The parts of an image drawn at a whole-pixel x.
    std::vector<DrawLog::Op> parts_at(const std::string& name, double x) const {
        std::vector<DrawLog::Op> out;
        // The caller's x is rounded by px() as well and then compared exactly, which tells the
        // left window's strip from the right one's when both show the same image.
        for (const auto& o : drawn(name))
            if (o.what == "part" && o.x == px(x)) out.push_back(o);
        return out;
    }
    std::optional<DrawLog::Op> only(const std::string& name) const {
        const auto ops = drawn(name);
        if (ops.size() != 1) return std::nullopt;
        return ops[0];
    }
    int ran_ = 0;
};

// --- the obstacle ---

class TutorialObstacle : public DemoFixture {};

// Follows one whole cycle and the start of the next, computing for each frame where the obstacle
// is and how much of it shows, then comparing the panel's fields first and the drawn part second.
TEST_P(TutorialObstacle, SlidesInCutAtTheRightEdgeStopsExactlyAtTheLeftEdgeSlidesOutAndStartsAgain) {
    const Demo d = GetParam();
    // The right window is 300 px wide. Both edges take the layout's shift xv(), so distances
    // between them are the same in either layout.
    const double right = 924 + xv(), left = 624 + xv();
    // Its lower end and rows: the world's run image's height decides.
    double rows = 200, end = Art::kHalf - hC() / 2 + 20;
    if (d.kind != Kind::Land) {
        rows = 280;
        end = Art::kHalf - hC() / 2 + 74;
    } else if (d.creature == game::kOstrich) {
        rows = 177;
    } else if (d.creature == game::kKiwi) {
        rows = 215;
        end = Art::kHalf - hC() / 2 + 39;
    }
    // Never above the windows' top.
    rows = std::min(rows, end - Art::kTop);
    // The last step out may be a partial one, hence the rounding up. An obstacle 90 px wide needs
    // 20 frames: it is gone at frame 87 and the next cycle starts at 88.
    const int out_frames = static_cast<int>(std::ceil(wO() / 4.5));
    const int restart = 67 + out_frames + 1;

    for (int f = 1; f <= restart + 3; ++f) {
        run_to(f);
        SCOPED_TRACE("frame " + std::to_string(f));
        const game::o_tutorial& t = *tut();
        double x = 0, width = 0, cut = 0;
        // 300 / 4.5 is 66.7, so frame 66 is 3 px short of the left edge and frame 67 is held at
        // it.
        if (f <= 67) {
            // 300 px is no multiple of 4.5: the last step is cut short.
            x = std::max(left, right - 4.5 * f);
            width = std::min(wO(), 4.5 * f);
        } else if (f < restart) {
            x = left;
            // From here the obstacle stands still and loses columns instead: ten frames after it
            // stopped, 45 are cut off.
            cut = std::min(wO(), 4.5 * (f - 67));
            width = wO() - cut;
        } else {
            // At the restart frame itself the obstacle is at the right edge with width 0; its
            // first 4.5 px show one frame later.
            x = right - 4.5 * (f - restart);
            width = 4.5 * (f - restart);
        }
        EXPECT_NEAR(t.object_x, x, 1e-9);
        EXPECT_NEAR(t.object_width, width, 1e-9);
        EXPECT_NEAR(t.object_left_x, cut, 1e-9);
        if (f == 67) {
            EXPECT_DOUBLE_EQ(t.object_x, left) << "stops exactly at the window's left edge";
        }

        const auto parts = drawn(obstacle());
        // With no width left there must be no drawing call at all, not one of zero width.
        if (width <= 0) {
            EXPECT_TRUE(parts.empty());
            continue;
        }
        ASSERT_EQ(parts.size(), 1u);
        const auto& p = parts[0];
        // Hanging: mirrored, the image's top row at the lower end.
        EXPECT_DOUBLE_EQ(p.yscale, -1);
        EXPECT_DOUBLE_EQ(p.y, end);
        EXPECT_DOUBLE_EQ(p.top, 0);
        EXPECT_DOUBLE_EQ(p.h, rows);
        EXPECT_DOUBLE_EQ(p.x, px(x));
        // The right end is the rounded sum, not the rounded x plus the width. Rounding each end by
        // itself keeps a pinned edge still while the width changes by fractions of a pixel.
        EXPECT_DOUBLE_EQ(p.x + p.w, px(x + width));
        if (f <= 67 || f >= restart) {
            EXPECT_DOUBLE_EQ(p.left, 0) << "entering, its left columns show first";
            // Once the whole width is in, the obstacle leaves the right edge behind, so the
            // pinning holds only while it is partly hidden.
            if (width < wO()) {
                EXPECT_DOUBLE_EQ(p.x + p.w, px(right)) << "its right end stays at the window's edge";
            }
        } else {
            EXPECT_DOUBLE_EQ(p.x, px(left)) << "leaving, its left end stays at the window's edge";
            // The source rectangle always reaches the image's last column, so the columns vanish
            // from the left.
            EXPECT_DOUBLE_EQ(p.left + p.w, wO()) << "only its left columns are cut away";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TutorialObstacle,
                         ::testing::ValuesIn(both_layouts({kPenguin, kOstrich, kKiwi, kSeaBelow, kSeaAbove})),
                         [](const auto& p) { return demo_name(p.param); });

// --- the slide marker ---

class TutorialMarker : public DemoFixture {};

// Walks the marker through one cycle in frame order: bobbing, fading, sliding out, waiting, and
// coming back at the right edge. Its bobbing, fading and travel overlap, so each is checked at the
// frames where it changes.
TEST_P(TutorialMarker, BobsInItsBandMovesInFadesOverTheCreatureSlidesOutAndEntersAgainFromTheRightEdge) {
    const Demo d = GetParam();
    const double right = 924 + xv(), left = 624 + xv(), creature = 694 + xv();
    const bool below = d.kind == Kind::SeaBelow, ostrich = d.creature == game::kOstrich;
    // The band is 30 px high in both cases and lies 10 px higher below the sea.
    const double top = Art::kHalf - (below ? 210 : 200), bottom = Art::kHalf - (below ? 180 : 170);
    const double mw = Art::kMarkerW;

    // A reference to the live object: the values read through it change with every run_to().
    const game::o_tutorial& t = *tut();
    // The first cycle starts with the marker already inside the window, one obstacle width from
    // the right edge, or half of one for the ostrich. Later cycles start at the edge itself.
    const double x0 = right - (ostrich ? wO() / 2 : wO());
    EXPECT_DOUBLE_EQ(t.slide_x, x0);
    EXPECT_DOUBLE_EQ(t.slide_width, mw);
    EXPECT_DOUBLE_EQ(t.slide_y, below ? bottom : top);
    // A slide_rise of 1 means moving up the screen, with slide_y falling; -1 means moving down.
    // Below the sea the marker starts at the lower end and therefore goes up first.
    EXPECT_EQ(t.slide_rise, below ? 1 : -1);

    // Bobbing: 20 frames to the band's other end, where it turns.
    run_to(19);
    // 30 px in 20 frames is 1.5 a frame, so 19 frames make 28.5. The direction turns in the same
    // frame that reaches the end.
    EXPECT_NEAR(t.slide_y, below ? bottom - 28.5 : top + 28.5, 1e-9);
    EXPECT_EQ(t.slide_rise, below ? 1 : -1);
    run_to(20);
    EXPECT_NEAR(t.slide_y, below ? top : bottom, 1e-9);
    EXPECT_EQ(t.slide_rise, below ? -1 : 1);

    // It fades from the frame after it is over the creature, 0.05 a frame.
    const int over = static_cast<int>(std::ceil((x0 - creature) / 4.5));  // first frame at or left of it
    run_to(over);
    EXPECT_DOUBLE_EQ(t.slide_alpha, 1);
    run_to(over + 1);
    EXPECT_NEAR(t.slide_alpha, 0.95, 1e-9);
    const auto faded = drawn("s_slide_indicator");
    ASSERT_EQ(faded.size(), 1u);
    EXPECT_NEAR(faded[0].alpha, 0.95, 1e-9);
    // This relies on the fade having begun before frame 40, because run_to() cannot go back.
    run_to(40);
    EXPECT_NEAR(t.slide_y, below ? bottom : top, 1e-9) << "back after 40 frames";

    // It stops at the window's left edge, then slides out behind it.
    const int at_left = static_cast<int>(std::ceil((x0 - left) / 4.5));
    run_to(at_left - 1);
    EXPECT_GT(t.slide_x, left);
    run_to(at_left);
    EXPECT_DOUBLE_EQ(t.slide_x, left);
    // From here slide_x is fixed while the visible width shrinks and the cut grows by the same 4.5
    // px. All fifteen frames have to fit before the reset below.
    for (int j = 1; j <= 15; ++j) {
        run_to(at_left + j);
        SCOPED_TRACE("sliding out " + std::to_string(j));
        EXPECT_DOUBLE_EQ(t.slide_x, left);
        EXPECT_NEAR(t.slide_width, std::max(0.0, mw - 4.5 * j), 1e-9);
        EXPECT_NEAR(t.slide_left_x, std::min(mw, 4.5 * j), 1e-9);
        const auto ops = drawn("s_slide_indicator");
        // The fade usually ends first. The left edge is 70 px past the creature, about 16 frames,
        // so at 0.05 a frame roughly 0.2 of the alpha is left on arrival and the drawing checks
        // cover only the frames until it is used up.
        if (t.slide_width <= 0 || t.slide_alpha <= 0) continue;
        ASSERT_EQ(ops.size(), 1u);
        EXPECT_DOUBLE_EQ(ops[0].x, px(left));
        EXPECT_DOUBLE_EQ(ops[0].left + ops[0].w, mw);
    }

    // It comes back once the obstacle is at the left edge (the ostrich's half out).
    const int obstacle_at_left = 67;
    // The ostrich's marker waits for half the obstacle to leave: at 200 px wide that is 100 / 4.5,
    // or 23 frames, giving 67 + 23 + 1 = 91. For the others the reset is at frame 68.
    const int reset = ostrich ? obstacle_at_left + static_cast<int>(std::ceil(wO() / 2 / 4.5)) + 1
                              : obstacle_at_left + 1;
    run_to(reset - 1);
    EXPECT_DOUBLE_EQ(t.slide_x, left) << "waits";
    run_to(reset);
    // Everything is back at its starting value except the place: right edge and width 0, so
    // nothing is drawn in this frame.
    EXPECT_DOUBLE_EQ(t.slide_x, right);
    EXPECT_DOUBLE_EQ(t.slide_width, 0);
    EXPECT_DOUBLE_EQ(t.slide_left_x, 0);
    EXPECT_DOUBLE_EQ(t.slide_alpha, 1);
    EXPECT_DOUBLE_EQ(t.slide_y, below ? bottom : top);
    EXPECT_EQ(t.slide_rise, below ? 1 : -1);
    EXPECT_TRUE(drawn("s_slide_indicator").empty());
    for (int j = 1; j <= 16; ++j) {
        run_to(reset + j);
        SCOPED_TRACE("entering " + std::to_string(j));
        EXPECT_NEAR(t.slide_x, right - 4.5 * j, 1e-9);
        EXPECT_NEAR(t.slide_width, std::min(mw, 4.5 * j), 1e-9);
        const auto ops = drawn("s_slide_indicator");
        ASSERT_EQ(ops.size(), 1u);
        const auto& p = ops[0];
        EXPECT_DOUBLE_EQ(p.left, 0);
        EXPECT_DOUBLE_EQ(p.h, Art::kMarkerH);
        // While part of the marker is still outside, its right end is held at the window's edge;
        // afterwards it moves freely.
        if (t.slide_width < mw) {
            EXPECT_DOUBLE_EQ(p.x + p.w, px(right)) << "its right end stays at the edge";
        }
        // Below the sea upside down over the same rows.
        EXPECT_DOUBLE_EQ(p.yscale, below ? -1 : 1);
        // Mirrored drawing goes upward from y, so the anchor moves down by the marker's height to
        // cover the same rows.
        EXPECT_DOUBLE_EQ(p.y, below ? t.slide_y + Art::kMarkerH : t.slide_y);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TutorialMarker, ::testing::ValuesIn(both_layouts({kPenguin, kOstrich, kSeaBelow})),
                         [](const auto& p) { return demo_name(p.param); });

// --- the sea fish ---

// Where a part drawn turned about its top-left corner has that corner, from
// the whole frame drawn turned about its anchor.
class TutorialSeaFish : public DemoFixture {};

// Checks position, angle and visible width in each frame of one obstacle cycle, with every value
// moving at a constant rate until it reaches its limit.
TEST_P(TutorialSeaFish, EscapesOrDivesAndIsWholeAgainAtTheNextObstacle) {
    const Demo d = GetParam();
    const bool above = d.kind == Kind::SeaAbove;
    const double wF = Art::kCreatures[game::kFish].run_w;
    const engine::SpriteInfo& fish = world->sprite("s_fish_run");
    const game::o_tutorial& t = *tut();
    const int restart = 67 + static_cast<int>(std::ceil(wO() / 4.5)) + 1;

    for (int f = 1; f <= restart; ++f) {
        run_to(f);
        SCOPED_TRACE("frame " + std::to_string(f));
        // At the restart frame the fish shows its starting values, as if no step had been made,
        // whereas frame 1 already has one step behind it.
        const int k = f == restart ? 0 : f;
        double y = 0, angle = 0, width = wF;
        if (above) {
            // Sinks 6 px a frame through 270 px, so it stops after 45 frames; the angle reaches
            // -70 in the thirteenth.
            y = std::min(Art::kHalf + 100, Art::kHalf - 170 + 6 * k);
            angle = std::max(-70.0, -20.0 - 4 * k);
            // Cut as it enters the water, gone at H/2 + 75.
            const double water = Art::kHalf + 75 - wF;
            // One column is lost for each pixel sunk past `water`. A fish 80 px wide is half
            // visible at H/2 + 35. At frame 41, y is H/2 + 76 and nothing remains.
            if (y >= water) width = std::max(0.0, wF - (y - water));
        } else {
            // Rises 300 px in 50 frames, while the angle needs 15 to get from 10 to 70.
            y = std::max(-100.0, 200.0 - 6 * k);
            angle = std::min(70.0, 10.0 + 4 * k);
        }
        const double x = std::min(60.0, 8.0 * k);
        EXPECT_NEAR(t.fish_y, y, 1e-9);
        EXPECT_NEAR(t.fish_angle, angle, 1e-9);
        EXPECT_NEAR(t.fish_x, x, 1e-9);
        EXPECT_NEAR(t.fish_width, width, 1e-9);
        if (above && y >= Art::kHalf + 75) {
            // The tolerance above would accept a tiny remainder; here the width has to be exactly
            // 0.
            EXPECT_DOUBLE_EQ(t.fish_width, 0);
        }

        const auto ops = drawn("s_fish_run");
        if (width <= 0) {
            EXPECT_TRUE(ops.empty());
            continue;
        }
        ASSERT_EQ(ops.size(), 1u);
        const DrawLog::Op& o = ops[0];
        // Its left visible columns, whole height, unscaled, turned about their
        // top-left corner: above the sea in the window; below it in the fish's
        // own target.
        EXPECT_EQ(o.what, "part");
        EXPECT_DOUBLE_EQ(o.angle, angle);
        EXPECT_DOUBLE_EQ(o.left, 0);
        EXPECT_DOUBLE_EQ(o.top, 0);
        EXPECT_NEAR(o.w, width, 1e-9);
        EXPECT_DOUBLE_EQ(o.h, fish.height);
        EXPECT_DOUBLE_EQ(o.xscale, 1);
        EXPECT_DOUBLE_EQ(o.yscale, 1);
        // Below the sea the x is relative to the fish's own target: 70 is the creature's 694 less
        // the window's left edge 624, and xv() drops out. The fish is then centred there by half
        // its width.
        EXPECT_NEAR(o.x, above ? 644 + xv() + x : 70 - wF / 2 + x, 1e-9);
        EXPECT_NEAR(o.y, y, 1e-9);
    }
    EXPECT_DOUBLE_EQ(t.fish_width, wF) << "whole again";
}

INSTANTIATE_TEST_SUITE_P(Kinds, TutorialSeaFish, ::testing::ValuesIn(both_layouts({kSeaBelow, kSeaAbove})),
                         [](const auto& p) { return demo_name(p.param); });

// --- the creatures ---

class TutorialFlap : public DemoFixture {};

// Follows the creature through a rise, a sink and the next rise, and checks the tap hand's size at
// the same frames, since the hand is tapped when a rise begins.
TEST_P(TutorialFlap, RisesOneHundredTwentyInFifteenSinksBackAndTheTapHandTapsAsTheNextRiseStarts) {
    const game::o_tutorial& t = *tut();
    const double rest = Art::kHalf - 45;
    const engine::SpriteInfo& fly = *tut()->char_fly;
    // Captures by reference, so each call checks the frame just run. An assertion that fails
    // inside leaves only the lambda.
    auto check_drawing = [&] {
        // Centred on (200, penguin_y) whatever its anchor, turned by the tilt.
        const auto ops = drawn(fly.name);
        ASSERT_EQ(ops.size(), 1u);
        const DrawLog::Op& o = ops[0];
        EXPECT_DOUBLE_EQ(o.angle, t.tilt);
        const double r = o.angle * std::numbers::pi / 180.0;
        // dx and dy lead from the anchor to the image's centre and are turned counter-clockwise
        // with y pointing down. At 90 degrees a centre 10 px right of the anchor ends up 10 px
        // above it.
        const double dx = fly.width / 2.0 - fly.origin_x, dy = fly.height / 2.0 - fly.origin_y;
        EXPECT_NEAR(o.x + dx * std::cos(r) + dy * std::sin(r), 200 + xv(), 1e-9);
        EXPECT_NEAR(o.y - dx * std::sin(r) + dy * std::cos(r), t.penguin_y, 1e-9);
        EXPECT_EQ(o.frame, static_cast<int>(std::floor(t.animation)));
    };
    const auto* hand = tap_hand();
    ASSERT_NE(hand, nullptr);
    EXPECT_DOUBLE_EQ(hand->x, 330 + xv());
    EXPECT_DOUBLE_EQ(hand->y, Art::kHalf - 30);
    EXPECT_DOUBLE_EQ(hand->image_xscale, 0.8);

    run_to(1);
    EXPECT_DOUBLE_EQ(t.penguin_y, rest - 15);
    check_drawing();
    run_to(15);
    // The numbers fit steps that shrink by one each frame: 15 + 14 + ... + 1 = 120.
    EXPECT_DOUBLE_EQ(t.penguin_y, rest - 120);
    EXPECT_EQ(t.rise, -1);
    EXPECT_DOUBLE_EQ(t.penguin_vspeed, 3.2);
    EXPECT_DOUBLE_EQ(t.tilt, 0);
    run_to(16);
    EXPECT_NEAR(t.penguin_y, rest - 120 + 3.2, 1e-9);
    // The tilt uses the speed after its increase, 3.2 + 0.25, although the move in this frame
    // still used 3.2.
    EXPECT_NEAR(t.tilt, -0.1 * 3.45, 1e-9) << "the nose dips as it sinks";
    check_drawing();
    // The tap hand grows back over its first 20 frames, with its ghost while smaller.
    run_to(19);
    // 0.8 plus 19 times 0.01. At full size the ghost is no longer drawn, so the count of drawn
    // hands falls from two to one.
    EXPECT_NEAR(hand->image_xscale, 0.99, 1e-9);
    EXPECT_EQ(drawn("s_hand_tap").size(), 2u);
    run_to(20);
    EXPECT_DOUBLE_EQ(hand->image_xscale, 1);
    EXPECT_EQ(drawn("s_hand_tap").size(), 1u);

    // It sinks from 3.2, 0.25 faster each frame: 22 frames to its line.
    run_to(36);
    EXPECT_EQ(t.rise, -1);
    EXPECT_DOUBLE_EQ(hand->image_xscale, 1);
    run_to(37);
    EXPECT_EQ(t.rise, 1);
    // The last step may overshoot the line, so only reaching it is required.
    EXPECT_GE(t.penguin_y, rest);
    EXPECT_DOUBLE_EQ(t.penguin_vspeed, -14);
    // Tapped at 0.8 as the rise starts; the hand's own step follows in the frame.
    EXPECT_NEAR(hand->image_xscale, 0.81, 1e-9);
    const auto tapped = drawn("s_hand_tap");
    ASSERT_EQ(tapped.size(), 2u);
    // The ghost comes first in the log and so lies under the hand.
    EXPECT_DOUBLE_EQ(tapped[0].xscale, 1) << "the ghost at full size";
    EXPECT_NEAR(tapped[0].alpha, 0.25, 1e-9);
    EXPECT_NEAR(tapped[1].xscale, 0.81, 1e-9);
    EXPECT_NEAR(tapped[1].yscale, 0.81, 1e-9);
    // The dipped nose comes back 1 a frame while rising, and stops level.
    run_to(48);
    EXPECT_LT(t.tilt, 0);
    run_to(50);
    EXPECT_DOUBLE_EQ(t.tilt, 0);
    // From 0.81 at frame 37, 18 steps of 0.01 give 0.99 here.
    run_to(55);
    EXPECT_NEAR(hand->image_xscale, 0.99, 1e-9);
    run_to(56);
    EXPECT_DOUBLE_EQ(hand->image_xscale, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TutorialFlap, ::testing::ValuesIn(both_layouts({kPenguin, kOstrich, kSeaBelow})),
                         [](const auto& p) { return demo_name(p.param); });

class TutorialRunner : public DemoFixture {};

// Splits a cycle at the frame in which the obstacle's left edge meets the creature's right side:
// before it only the run image may be drawn, from it on only the slide image.
TEST_P(TutorialRunner, RunsUntilTheObstacleReachesItThenSlidesUnderIt) {
    const Demo d = GetParam();
    const game::o_tutorial& t = *tut();
    const bool kiwi = d.creature == game::kKiwi, ostrich = d.creature == game::kOstrich;
    const double feet = Art::kHalf + (kiwi ? 60 : 45);
    // Half the slide image's width is taken as the creature's reach to the right of its x.
    const double reach = 694 + xv() + wS() / 2;
    // With a slide image 100 px wide the distance is 180 px, exactly 40 frames. The small
    // subtraction keeps a rounding error in such a case from making it 41.
    const int slides_from = static_cast<int>(std::ceil((924 + xv() - reach) / 4.5 - 1e-9));
    const std::string run = std::string("s_") + art().name + "_run", slide = std::string("s_") + art().name + "_slide";
    std::vector<int> ostrich_frames;
    const int restart = 67 + static_cast<int>(std::ceil(wO() / 4.5)) + 1;
    for (int f = 1; f < restart; ++f) {
        run_to(f);
        SCOPED_TRACE("frame " + std::to_string(f));
        const auto runs = drawn(run), slides = drawn(slide);
        if (f < slides_from) {
            ASSERT_EQ(runs.size(), 1u);
            EXPECT_TRUE(slides.empty());
            EXPECT_DOUBLE_EQ(runs[0].x, 694 + xv());
            EXPECT_DOUBLE_EQ(runs[0].y, feet);
            // The running animation advances a quarter of a frame each time, so frame 7 shows
            // image 1. The number keeps growing and is not wrapped to the sprite's length.
            EXPECT_EQ(runs[0].frame, static_cast<int>(std::floor(0.25 * f)));
            continue;
        }
        ASSERT_EQ(slides.size(), 1u);
        EXPECT_TRUE(runs.empty());
        EXPECT_DOUBLE_EQ(slides[0].x, 694 + xv() + (ostrich ? 3 : 0));
        EXPECT_DOUBLE_EQ(slides[0].y, feet);
        if (ostrich) {
            // The ostrich's slide has a counter of its own, so its images are collected here and
            // compared as a sequence after the loop; the other birds carry on with the running
            // counter.
            ostrich_frames.push_back(slides[0].frame);
            EXPECT_DOUBLE_EQ(slides[0].frame, std::floor(t.ostrich_image));
        } else {
            EXPECT_EQ(slides[0].frame, static_cast<int>(std::floor(0.25 * f)));
        }
    }
    if (ostrich) {
        // From the first frame on: 0 four frames, then 1, 2, 3 and again from 1, never 0.
        ASSERT_GT(ostrich_frames.size(), 30u);
        EXPECT_EQ(std::vector<int>(ostrich_frames.begin(), ostrich_frames.begin() + 4), std::vector<int>(4, 0));
        const std::vector<int> loop{1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
        for (std::size_t i = 4; i < ostrich_frames.size(); ++i)
            EXPECT_EQ(ostrich_frames[i], loop[(i - 4) % loop.size()]) << "slide frame " << i;
    }
    // At the next obstacle it runs again (the ostrich's slide from frame 0).
    run_to(restart);
    EXPECT_EQ(drawn(run).size(), 1u);
    EXPECT_TRUE(drawn(slide).empty());
    EXPECT_DOUBLE_EQ(t.ostrich_image, 0);
}

INSTANTIATE_TEST_SUITE_P(Birds, TutorialRunner, ::testing::ValuesIn(both_layouts({kPenguin, kOstrich, kKiwi})),
                         [](const auto& p) { return demo_name(p.param); });

// --- the slide hand ---

class TutorialSlideHand : public DemoFixture {};

// The hand's travel is tied to the obstacle's: its speed is derived so that the swipe ends when
// the obstacle reaches the creature. The test follows the swipe frame by frame, then the lift, the
// hidden wait and the restart.
TEST_P(TutorialSlideHand, SwipesItsTrailWhileTheObstacleComesInThenLiftsVanishesAndStartsAgain) {
    const Demo d = GetParam();
    const bool below = d.kind == Kind::SeaBelow, land = d.kind == Kind::Land;
    const double hF = Art::kCreatures[game::kFish].run_h;
    const double x = 674 + xv() + (land ? 0 : hF);
    const double y0 = Art::kHalf - (below ? 76 : 170);
    const double run = 230 - wS() / 2;
    // The swipe's length spread over the obstacle's way at 4.5 px a frame. For a slide image 90 px
    // wide that way is 185 px, so the swipe takes 41.1 steps.
    const double step = (Art::kTrailH - 43.5) * 4.5 / run;
    const double dir = below ? -1 : 1;
    // Continuing that example, 41.1 rounds up to 42 and one is taken off, leaving 41 moves. The
    // frame after them is the one in which the creature starts to slide.
    const int moves = static_cast<int>(std::ceil(run / 4.5 - 1e-9)) - 1;  // frames the obstacle is short of the creature
    const std::string trail = below ? "s_hand_sea" : "s_hand_complete";
    const game::o_hand_slide& h = *slide_hand();
    EXPECT_DOUBLE_EQ(h.x, x);
    EXPECT_DOUBLE_EQ(h.y, y0);
    EXPECT_DOUBLE_EQ(h.hand_y, 45);
    // Hand and panel have to watch the same obstacle, or their timing would drift apart.
    EXPECT_EQ(h.reference_object, tut()->reference_object);

    // The expected trail length is carried along in the loop, because it grows only after the hand
    // has passed a mark and then stops at a cap.
    double hand_y = 45;
    for (int f = 1; f <= moves; ++f) {
        run_to(f);
        SCOPED_TRACE("frame " + std::to_string(f));
        EXPECT_NEAR(h.y, y0 + dir * step * f, 1e-9);
        // Pressed down from 1 to 0.8 over the first ten frames and held there.
        EXPECT_NEAR(h.image_xscale, std::max(0.8, 1 - 0.02 * f), 1e-9);
        EXPECT_DOUBLE_EQ(h.image_alpha, 1);
        // The trail lengthens behind the hand once it has passed its mark.
        if (below ? h.y <= Art::kHalf - 103 : h.y >= Art::kHalf - 132) hand_y = std::min(below ? 89.0 : 77.0, hand_y + step);
        EXPECT_NEAR(h.hand_y, hand_y, 1e-9);
        const auto ops = drawn(trail);
        ASSERT_EQ(ops.size(), 1u);
        const auto& p = ops[0];
        EXPECT_DOUBLE_EQ(p.x, x - Art::kTrailW / 2.0);
        EXPECT_NEAR(p.h, h.hand_y, 1e-9);
        // Below the sea the trail's bottom rows, growing upward.
        EXPECT_NEAR(p.top, below ? Art::kTrailH - h.hand_y : 0, 1e-9);
        EXPECT_NEAR(p.y, Art::kHalf - 191 + (below ? Art::kTrailH - h.hand_y : 0), 1e-9);
        const auto hand = drawn("s_hand_slide");
        ASSERT_EQ(hand.size(), 1u);
        EXPECT_GT(ops[0].alpha, 0);
        EXPECT_DOUBLE_EQ(hand[0].x, h.x);
        EXPECT_DOUBLE_EQ(hand[0].y, h.y);
    }
    // It arrives as the obstacle reaches the creature: its trail's length less 43.5.
    EXPECT_NEAR(h.y, y0 + dir * (Art::kTrailH - 43.5), step);
    const double arrived = h.y;
    run_to(moves + 10);
    EXPECT_DOUBLE_EQ(h.y, arrived);
    // From 0.8 back to 1 at 0.02 a frame; the hand vanishes in the frame after.
    EXPECT_DOUBLE_EQ(h.image_xscale, 1) << "lifted back in 10 frames";
    EXPECT_DOUBLE_EQ(h.image_alpha, 1);
    run_to(moves + 11);
    EXPECT_DOUBLE_EQ(h.image_alpha, 0);
    EXPECT_DOUBLE_EQ(h.hand_y, Art::kTrailH) << "the whole trail shows";
    // Only the hand is hidden: its trail is still drawn, now at full length.
    ASSERT_EQ(drawn(trail).size(), 1u);
    EXPECT_DOUBLE_EQ(drawn(trail)[0].h, Art::kTrailH);

    // The next obstacle: back at its start (and one step on in that frame).
    const int restart = 67 + static_cast<int>(std::ceil(wO() / 4.5)) + 1;
    run_to(restart - 1);
    EXPECT_DOUBLE_EQ(h.image_alpha, 0);
    run_to(restart);
    // Unlike the fish, the hand has already taken its first step in the restart frame. The trail
    // is still 45 because the mark is not reached yet.
    EXPECT_NEAR(h.y, y0 + dir * step, 1e-9);
    EXPECT_DOUBLE_EQ(h.image_alpha, 1);
    EXPECT_DOUBLE_EQ(h.hand_y, 45);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TutorialSlideHand,
                         ::testing::ValuesIn(both_layouts({kPenguin, kKiwi, kSeaBelow, kSeaAbove})),
                         [](const auto& p) { return demo_name(p.param); });

// --- the windows ---

struct Layer {
    const char* role;  // "ground", "middle", "far"
    double top, rows, y;
};

class TutorialWindows : public DemoFixture {
protected:
    // Lists the strips that both windows must show for this kind, far layer first. The two windows
    // share these rows and differ only in their horizontal offset.
    std::vector<Layer> layers() const {
        const Demo d = GetParam();
        const double hR = 64, hG = Art::kGroundH;
        // Two layers only: the last 300 rows of the far image and the upper half of the ground.
        if (d.kind == Kind::SeaBelow)
            return {{"far", Art::kFarH - 300.0, 300, Art::kTop}, {"ground", 0, hG / 2, Art::kHalf + 30}};
        const bool kiwi = d.creature == game::kKiwi;
        const double far_rows = kiwi ? 250 : 200;
        // The kiwi's rows are measured from the middle of the image, the others' from its bottom.
        const double middle_top = kiwi ? Art::kMiddleH / 2.0 - 110 : Art::kMiddleH - (200 + hR / 2 + 10 + hG);
        // Down to the ground strip's bottom and no further.
        const double middle_rows = std::min(kiwi ? Art::kMiddleH - 90.0 : 200 + hR / 2 + 10 + hG / 2,
                                            Art::kBottom - Art::kTop);
        return {{"far", Art::kFarH - far_rows, far_rows, Art::kTop},
                {"middle", middle_top, middle_rows, Art::kTop},
                {"ground", 0, hG / 2, Art::kHalf + 30}};
    }
    // Above the sea the images are named after "surface", not after the fish's own world.
    std::string image(const char* role) const {
        const Demo d = GetParam();
        const char* where = d.kind == Kind::SeaAbove ? "surface" : art().world;
        return std::string("bck_") + where + "_" + role;
    }
    static double width_of(const char* role) {
        // Turned into a string so that the comparison looks at the text; comparing the plain
        // pointers would compare addresses.
        const std::string r = role;
        return r == "ground" ? Art::kGroundW : r == "middle" ? Art::kMiddleW : Art::kFarW;
    }
    static double speed_of(const char* role) {
        const std::string r = role;
        return r == "ground" ? 4.5 : r == "middle" ? 1 : 0.5;
    }
};

// Derives each layer's offset from the frame number alone and checks it in the panel's fields and
// in the drawn parts. A strip that runs past the image's end must be made of two parts that meet
// without a gap.
TEST_P(TutorialWindows, ShowThreeHundredPixelStripsTheLeftHalfAnImageOnWrappingAtTheImagesEnd) {
    const Demo d = GetParam();
    const game::o_tutorial& t = *tut();
    // Frames where some strip of the left window wraps: the ground's from 156.
    for (int f : {1, 37, 156, 157, 223, 400}) {
        run_to(f);
        SCOPED_TRACE("frame " + std::to_string(f));
        if (d.kind == Kind::SeaBelow) {
            EXPECT_TRUE(drawn(image("middle")).empty()) << "no middle layer below the sea";
        }
        for (const Layer& l : layers()) {
            SCOPED_TRACE(l.role);
            const double w = width_of(l.role);
            // For an image 1000 px wide the ground at frame 37 is 166.5 px on in the right window
            // and 666.5 in the left one.
            const double right_offset = std::fmod(speed_of(l.role) * f, w);
            const double left_offset = std::fmod(w / 2 + speed_of(l.role) * f, w);
            const double* fields_right[] = {&t.bck_x, &t.bck_x2, &t.bck_x3};
            const double* fields_left[] = {&t.bck_x4, &t.bck_x5, &t.bck_x6};
            // The fields are numbered in the order ground, middle, far: the first three for the
            // right window, the next three for the left.
            const int i = std::string(l.role) == "ground" ? 0 : std::string(l.role) == "middle" ? 1 : 2;
            EXPECT_NEAR(*fields_right[i], right_offset, 1e-9);
            EXPECT_NEAR(*fields_left[i], left_offset, 1e-9);
            for (const auto& [window, offset] : {std::pair{100 + xv(), left_offset}, std::pair{624 + xv(), right_offset}}) {
                const auto parts = parts_at(image(l.role), window);
                // The source column is a whole pixel. The small addition keeps an offset such as
                // 165.9999999999 from dropping to 165.
                const double from = std::floor(offset + 1e-9);
                // An offset of exactly w - 300 still fits in one part.
                const bool wraps = from > w - 300;
                ASSERT_EQ(parts.size(), 1u) << "window at " << window;
                EXPECT_DOUBLE_EQ(parts[0].left, from);
                EXPECT_DOUBLE_EQ(parts[0].top, l.top);
                EXPECT_DOUBLE_EQ(parts[0].h, l.rows);
                EXPECT_DOUBLE_EQ(parts[0].y, l.y);
                // With 1000 px and a start at 850, the first part is 150 px wide and the image's
                // first 150 columns follow directly after it.
                EXPECT_DOUBLE_EQ(parts[0].w, wraps ? w - from : 300);
                if (wraps) {
                    // The image's beginning continues the strip.
                    const auto rest = parts_at(image(l.role), px(window) + (w - from));
                    ASSERT_EQ(rest.size(), 1u);
                    EXPECT_DOUBLE_EQ(rest[0].left, 0);
                    EXPECT_DOUBLE_EQ(rest[0].w, 300 - (w - from));
                    EXPECT_DOUBLE_EQ(rest[0].top, l.top);
                }
            }
        }
    }
}

// Each title is logged twice at the same x: the shadow first, 5 px lower, then the text over it.
TEST_P(TutorialWindows, TitlesOfTheKindAboveEachWindowShadowFirst) {
    const Demo d = GetParam();
    const char* left = d.kind == Kind::SeaBelow ? "TAP TO SWIM" : "TAP TO FLY";
    const char* right = d.kind == Kind::Land ? "SWIPE TO SLIDE" : d.kind == Kind::SeaBelow ? "SWIPE TO ESCAPE"
                                                                                       : "SWIPE TO DIVE";
    run_to(20);
    // 250 and 774 are the windows' centres, their left edges 100 and 624 plus half of 300.
    for (const auto& [text, x] : {std::pair{left, 250 + xv()}, std::pair{right, 774 + xv()}}) {
        SCOPED_TRACE(text);
        const auto ops = drawn(text);
        ASSERT_EQ(ops.size(), 2u);
        EXPECT_EQ(ops[0].color, (engine::Rgb{190, 129, 42}));
        EXPECT_DOUBLE_EQ(ops[0].y, 100);
        EXPECT_EQ(ops[1].color, (engine::Rgb{255, 237, 91}));
        EXPECT_DOUBLE_EQ(ops[1].y, 95);
        for (const auto& o : ops) {
            EXPECT_DOUBLE_EQ(o.x, x);
            EXPECT_DOUBLE_EQ(o.xscale, 1.25);
            EXPECT_EQ(o.halign, engine::HAlign::Center);
        }
    }
}

// Includes the fish from the loading scene, so both ways of opening the panel are held to the same
// strips and titles.
INSTANTIATE_TEST_SUITE_P(Kinds, TutorialWindows,
                         ::testing::ValuesIn(both_layouts({kPenguin, kKiwi, kSeaBelow, kSeaAbove, kFishLoading})),
                         [](const auto& p) { return demo_name(p.param); });

}  // namespace
