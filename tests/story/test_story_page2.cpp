// Page 2 frame by frame: the penguin rises, stretches and thinks; the dream
// bubble opens and the dream comes up inside it (the dreaming penguin, the
// camera and its flashes, the background flashes, the balloons and the thrown
// flowers); the driver's drawing order with the bubble-shaped cut; and the
// page starting over when it is visited again.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/story/o_balloon.h"
#include "game/story/o_bubble2.h"
#include "game/story/o_camera.h"
#include "game/story/o_flash.h"
#include "game/story/o_flower.h"
#include "game/story/o_penguin2.h"
#include "game/story/o_penguin_dream.h"
#include "tests/story/story_fixture.h"

namespace {

using testing_support::DrawLog;
using testing_support::StoryFixture;

// The two screen sizes the parameterised tests run in. They differ only in width, so expected
// screen positions across are written as left() plus an offset, while those down are plain
// numbers.
constexpr engine::Size kStandard{1024, 768}, kWide{1365, 768};

// Tells the layouts apart by width alone; a size with any width other than kWide's is named
// Standard.
std::string layout_name(engine::Size d) { return d.w == kWide.w ? "Wide" : "Standard"; }

// The page's frames, counted from the frame the arrow turned to it (frame 1):
// the penguin rises in frames 1 to 15 and thinks from 16 on (a thought every
// 10 frames); the dream bubble is made in 45 and grows in 46 to 55; the
// dreaming penguin is made in 56 and rises in 57 to 71; the camera is made in
// 72, slides in in 73 to 87 and is at rest from 88, when the dream begins.
constexpr int kBubbleMade = 45, kDreamMade = 56, kCameraMade = 72, kDreamBegins = 88;

// Drives page 2 by its own frame count. Only step() and open_page2() keep f true: a test that runs
// the world through frame(), frames() or turn() leaves f behind and must set it again before it
// calls to().
class Page2 : public StoryFixture {
protected:
    // The turn to the page already runs the page's first frame, so f starts at 1 and not 0. The
    // fatal-failure check returns from this method only, which is why the tests wrap their call to
    // it in the same check.
    void open_page2(engine::Size d = kStandard) {
        ASSERT_NO_FATAL_FAILURE(open_story(d));
        settle();
        to_page(2);
        f = 1;
    }
    // The canvas is drawn again only when what it shows changes; these tests
    // look at what it is drawn with, so each of their frames draws it afresh.
    void step() {
        if (auto* s = world->find<game::o_story>()) s->story2_drawn.clear();
        frame();
        ++f;
    }
    // Runs forward only. With n at or below f nothing happens and the checks see the current
    // frame, so frame lists and loops must ask for rising numbers. Asking for f + 1 runs exactly
    // one frame.
    void to(int n) {
        while (f < n) step();
    }
    template <class T>
    std::vector<T*> all() const {
        // Copied into a vector so that the tests can ask for its size. The pointers are fetched
        // afresh after a step, since an entity may be gone by then.
        std::vector<T*> out;
        for (T* e : world->all<T>()) out.push_back(e);
        return out;
    }
    template <class T>
    T* one() const {
        // Tests dereference this result directly, so one of T must exist in that frame; several of
        // them first assert that the count is 1.
        return world->find<T>();
    }
    // The canvas's left edge on the screen. Screen x is left() plus canvas x, and screen y is 84
    // plus canvas y: the bubble at canvas (467, 259) stands at (left() + 467, 343).
    double left() const { return x_value(); }
    // The drawing calls of an image in the last frame, with a blend.
    std::vector<DrawLog::Op> drawn(const std::string& name, engine::Blend b = engine::Blend::Normal) const {
        // The blend has to match because the dream bubble's image is drawn twice in a frame, once
        // normally as a picture and once subtracted as the cut, both under the same name.
        std::vector<DrawLog::Op> out;
        for (const DrawLog::Op& o : canvas.named(name))
            if (o.blend == b) out.push_back(o);
        return out;
    }

    int f = 0;  // the page's frame
};

class Page2Layouts : public Page2, public ::testing::WithParamInterface<engine::Size> {};

// --- the rising penguin ---

TEST_P(Page2Layouts, ThePenguinRisesInFifteenFramesStretchesSettlesAndThinksAtTenTwentyAndThirty) {
    ASSERT_NO_FATAL_FAILURE(open_page2(GetParam()));
    const double h = world->sprite("s_story2_penguin").height;
    // One fifteenth of the way from a full penguin height below the scene up to 600. Frame n ends
    // n steps up, so frame 1 is already one step above start and frame 15 lands on 600.
    const double start = world->scene_height() + h, bottom = 600, rise = (start - bottom) / 15;
    struct Row {
        int frame;
        double y, yscale;
        int bubbles;
        bool dream_bubble;
    };
    // Rows must stay in frame order, as to() cannot go back. The stretch gains 0.04 a frame to
    // 1.12 in frame 18, then loses 0.02 a frame and is back at 1 six frames later, in 24. The
    // pairs 24 and 25, 34 and 35, 44 and 45 stand on either side of a new thought, and 120 shows
    // that the count stays at 3.
    const std::vector<Row> rows = {
        {1, start - rise, 1, 0, false},      {7, start - 7 * rise, 1, 0, false},
        {14, start - 14 * rise, 1, 0, false}, {15, bottom, 1, 0, false},
        {16, bottom, 1.04, 0, false},        {17, bottom, 1.08, 0, false},
        {18, bottom, 1.12, 0, false},        {19, bottom, 1.10, 0, false},
        {23, bottom, 1.02, 0, false},        {24, bottom, 1, 0, false},
        {25, bottom, 1, 1, false},           {34, bottom, 1, 1, false},
        {35, bottom, 1, 2, false},           {44, bottom, 1, 2, false},
        {45, bottom, 1, 3, true},            {120, bottom, 1, 3, true},
    };
    for (const Row& r : rows) {
        to(r.frame);
        SCOPED_TRACE("page frame " + std::to_string(r.frame));
        ASSERT_EQ(all<game::o_penguin2>().size(), 1u);
        const game::o_penguin2& p = *one<game::o_penguin2>();
        EXPECT_NEAR(p.y, r.y, 1e-9);
        EXPECT_DOUBLE_EQ(p.x, 0) << "canvas coordinates";
        EXPECT_NEAR(p.image_yscale, r.yscale, 1e-9);
        EXPECT_DOUBLE_EQ(p.image_xscale, 1);
        EXPECT_EQ(p.bubbles, r.bubbles);
        EXPECT_EQ(all<game::o_bubble2>().size(), r.dream_bubble ? 1u : 0u);
        // On the canvas: the penguin at its canvas place and stretch, the
        // thought bubbles once it thinks.
        const auto penguin = drawn("s_story2_penguin");
        ASSERT_EQ(penguin.size(), 1u);
        EXPECT_NEAR(penguin[0].y, r.y, 1e-9);
        EXPECT_DOUBLE_EQ(penguin[0].x, 0);
        EXPECT_NEAR(penguin[0].yscale, r.yscale, 1e-9);
        // Only two thoughts are small pictures on the canvas. The third is the dream bubble, an
        // entity of its own, so a count of 3 still means one drawing of each image here.
        const auto small = drawn("s_story2_bubble1"), larger = drawn("s_story2_bubble2");
        ASSERT_EQ(small.size(), r.bubbles >= 1 ? 1u : 0u);
        ASSERT_EQ(larger.size(), r.bubbles >= 2 ? 1u : 0u);
        if (!small.empty()) {
            EXPECT_DOUBLE_EQ(small[0].x, 201);
            EXPECT_DOUBLE_EQ(small[0].y, 394);
        }
        if (!larger.empty()) {
            EXPECT_DOUBLE_EQ(larger[0].x, 228);
            EXPECT_DOUBLE_EQ(larger[0].y, 364);
        }
    }
    const game::o_bubble2& b = *one<game::o_bubble2>();
    // The dream bubble keeps screen coordinates, unlike the penguin, whose x of 0 is counted from
    // the canvas's edge.
    EXPECT_DOUBLE_EQ(b.x, left() + 467);
    EXPECT_DOUBLE_EQ(b.y, 343);
}

// --- the dream bubble and the dreaming penguin ---

TEST_P(Page2Layouts, TheDreamBubbleGrowsInTenFramesAndItsShapeIsCutOutAtItsScale) {
    ASSERT_NO_FATAL_FAILURE(open_page2(GetParam()));
    // Stops on the last frame without a bubble, where neither its picture nor its cut may be
    // drawn.
    to(kBubbleMade - 1);
    EXPECT_TRUE(drawn("s_story2_bubble").empty());
    EXPECT_TRUE(drawn("s_story2_bubble", engine::Blend::Subtract).empty()) << "no hole before the bubble";
    for (int k = 0; k <= 12; ++k) {
        to(kBubbleMade + k);
        SCOPED_TRACE("frames since the bubble was made: " + std::to_string(k));
        // The bubble is made at scale 0 and first grows in the next frame: k = 5 gives 0.5, k = 10
        // gives 1, and the last two passes check that it stops there.
        const double want = std::min(1.0, 0.1 * k);
        const game::o_bubble2& b = *one<game::o_bubble2>();
        EXPECT_NEAR(b.image_xscale, want, 1e-9);
        EXPECT_NEAR(b.image_yscale, want, 1e-9);
        // Its own image under the dream, on the screen...
        const auto own = drawn("s_story2_bubble");
        // One drawing is expected even at k = 0, when the scale is still 0.
        ASSERT_EQ(own.size(), 1u);
        EXPECT_DOUBLE_EQ(own[0].x, left() + 467);
        EXPECT_DOUBLE_EQ(own[0].y, 343);
        EXPECT_NEAR(own[0].xscale, want, 1e-9);
        // ...and its shape taken out of the canvas, in canvas coordinates.
        const auto cut = drawn("s_story2_bubble", engine::Blend::Subtract);
        ASSERT_EQ(cut.size(), 1u);
        EXPECT_DOUBLE_EQ(cut[0].x, 467);
        // The canvas's top edge is 84 down the screen, so the cut goes to 259. Without the
        // subtraction the hole would lie 84 pixels below the bubble it has to show.
        EXPECT_DOUBLE_EQ(cut[0].y, 343 - 84);
        EXPECT_NEAR(cut[0].xscale, want, 1e-9);
        EXPECT_NEAR(cut[0].yscale, want, 1e-9);
        EXPECT_DOUBLE_EQ(cut[0].alpha, 1);
        // Turns to 1 at k = 11, which is frame 56, one frame after the bubble reached its full
        // size.
        EXPECT_EQ(all<game::o_penguin_dream>().size(), kBubbleMade + k >= kDreamMade ? 1u : 0u);
    }
}

TEST_P(Page2Layouts, TheDreamingPenguinComesUpOutOfAFixedLineInFifteenFramesThenTheCameraComes) {
    ASSERT_NO_FATAL_FAILURE(open_page2(GetParam()));
    to(kDreamMade);
    const double h = world->sprite("s_story2_penguin_dream").height;
    const double w = world->sprite("s_story2_penguin_dream").width;
    for (int k = 0; k <= 17; ++k) {
        to(kDreamMade + k);
        SCOPED_TRACE("frames since it was made: " + std::to_string(k));
        // The rows shown grow by a fifteenth of the height a frame while y goes up by as much. At
        // k = 5 a third of the rows show and y is 235 + 2h/3, so the bottom edge is at 235 + h, as
        // in all the other passes.
        const double rows = std::min(h, k * h / 15);
        const game::o_penguin_dream& p = *one<game::o_penguin_dream>();
        EXPECT_NEAR(p.y, 235 + h - rows, 1e-9);
        EXPECT_NEAR(p.penguin_y, rows, 1e-9);
        EXPECT_DOUBLE_EQ(p.x, left() + 491);
        const auto part = drawn("s_story2_penguin_dream");
        if (k == 0) {
            EXPECT_TRUE(part.empty()) << "no rows shown yet";
        } else {
            ASSERT_EQ(part.size(), 1u);
            EXPECT_EQ(part[0].what, "part");
            EXPECT_DOUBLE_EQ(part[0].left, 0);
            EXPECT_DOUBLE_EQ(part[0].top, 0);
            EXPECT_DOUBLE_EQ(part[0].w, w);
            EXPECT_NEAR(part[0].h, rows, 1e-9);
            // A part is placed by its top-left corner, while the entity's x is the middle of the
            // image, hence the half width taken off.
            EXPECT_DOUBLE_EQ(part[0].x, left() + 491 - w / 2);
            EXPECT_NEAR(part[0].y + part[0].h, 235 + h, 1e-9) << "its bottom edge stays put";
        }
        // The rise is complete at k = 15, in frame 71, and the camera is made one frame later, at
        // k = 16.
        EXPECT_EQ(all<game::o_camera>().size(), kDreamMade + k >= kCameraMade ? 1u : 0u);
    }
}

// --- the camera ---

TEST_P(Page2Layouts, TheCameraSlidesInInFifteenFramesAndAtRestBringsTheDream) {
    ASSERT_NO_FATAL_FAILURE(open_page2(GetParam()));
    to(kCameraMade);
    const double w = world->sprite("s_story2_camera").width;
    const double rest = left() + 283;
    for (int k = 0; k <= 16; ++k) {
        to(kCameraMade + k);
        SCOPED_TRACE("frames since it was made: " + std::to_string(k));
        const game::o_camera& c = *one<game::o_camera>();
        // Starts one image width left of its resting place and covers a fifteenth of that width a
        // frame. It arrives at k = 15; the cap holds it there in the last pass.
        EXPECT_NEAR(c.x, std::min(rest, rest - w + k * w / 15), 1e-9);
        EXPECT_DOUBLE_EQ(c.y, 505);
        const auto cam = drawn("s_story2_camera");
        ASSERT_EQ(cam.size(), 1u);
        EXPECT_NEAR(cam[0].x, c.x, 1e-9);
        // Nothing of the dream's effects before it rests.
        const bool begun = kCameraMade + k >= kDreamBegins;
        // Only the last pass, k = 16, is in the dream (72 + 16 = 88), so the fifteen frames of
        // sliding and the one it is made in all expect none of these.
        EXPECT_EQ(all<game::o_balloon>().size(), begun ? 3u : 0u);
        EXPECT_EQ(all<game::o_flower>().size(), begun ? 2u : 0u);
        EXPECT_EQ(all<game::o_flash>().size(), begun ? 3u : 0u) << "two background flashes and a camera flash";
    }
}

// What the camera's flash shows in a frame: 0 nothing, 1 the small half, 2 the large.
int camera_flash_seen(const DrawLog& c, double x, double y) {
    // The two halves use the same image and differ only in scale, 0.8 against 1. Any other scale
    // gives -1, which equals no expected value and so fails the caller's check.
    int seen = 0;
    for (const DrawLog::Op& o : c.named("s_story2_flash1")) {
        EXPECT_DOUBLE_EQ(o.x, x);
        EXPECT_DOUBLE_EQ(o.y, y);
        // A flash drawn with no alpha counts as dark, but its place has been checked by then.
        if (o.alpha <= 0) continue;
        EXPECT_EQ(seen, 0) << "one camera flash at a time";
        seen = std::fabs(o.xscale - 0.8) < 1e-9 ? 1 : std::fabs(o.xscale - 1) < 1e-9 ? 2 : -1;
        EXPECT_DOUBLE_EQ(o.yscale, o.xscale);
    }
    return seen;
}

TEST_P(Page2Layouts, ACameraFlashIsSmallThenDarkThenLargeEightFramesEachEveryHundredAndTenFrames) {
    ASSERT_NO_FATAL_FAILURE(open_page2(GetParam()));
    to(kDreamBegins - 1);
    const double x = left() + 283 + 76, y = 505 - 70;
    // Three whole cycles, then 30 frames of a fourth, enough to see its small, dark and large
    // stretches once more.
    for (int k = 0; k < 3 * 110 + 30; ++k) {
        to(kDreamBegins + k);
        const int in_cycle = k % 110;
        // In frame 115 of the dream the cycle is at 5, so the small half shows; in frame 130 it is
        // at 20, so the large one does.
        const int want = in_cycle < 8 ? 1 : in_cycle < 16 ? 0 : in_cycle < 24 ? 2 : 0;
        ASSERT_EQ(camera_flash_seen(canvas, x, y), want) << "frame " << k << " of the dream";
    }
}

TEST_P(Page2Layouts, TheBackgroundFlashesShowEightFramesAndHideEightyTheSecondEightBeforeTheFirst) {
    ASSERT_NO_FATAL_FAILURE(open_page2(GetParam()));
    to(kDreamBegins - 1);
    struct Spot {
        double x, y;
        int first_seen;  // frame of the dream it first shows in
    };
    // The second spot first shows at 80, after one hidden stretch, and the first comes back at 88.
    // From then on they take turns: in frame 85 only the second shows, in frame 90 only the first.
    const Spot spots[] = {{left() + 656, 336, 0}, {left() + 397, 185, 80}};
    for (int k = 0; k < 4 * 88 + 10; ++k) {
        to(kDreamBegins + k);
        const auto ops = canvas.named("s_story2_flash2");
        for (const Spot& s : spots) {
            const bool want = k >= s.first_seen && (k - s.first_seen) % 88 < 8;
            // A spot counts as lit only if a drawing at its exact place has some alpha, so a
            // hidden flash may still be in the log.
            bool seen = false;
            for (const DrawLog::Op& o : ops)
                if (o.x == s.x && o.y == s.y && o.alpha > 0) seen = true;
            ASSERT_EQ(seen, want) << "the flash at " << s.x - left() << " in frame " << k << " of the dream";
        }
    }
}

// --- the balloons ---

struct BalloonCase {
    const char* image;
    // The x is counted from left(); from and rest are the screen heights at which the rise begins
    // and ends.
    double x, rest, from;
    int rise;
    int unroll;  // frames to show every row; 0: drawn whole
};

TEST_P(Page2Layouts, TheBalloonsArriveAtFifteenTwentyAndTwentyFiveFramesThenDrift) {
    ASSERT_NO_FATAL_FAILURE(open_page2(GetParam()));
    const BalloonCase cases[] = {
        {"s_story2_red_balloon", 538, 122, 450, 15, 1},
        {"s_story2_green_balloon", 235, 169, 470, 20, 0},
        {"s_story2_blue_balloon", 654, 373, 590, 25, 10},
    };
    // The blue balloon's rows and half width are reckoned from the red image too, so the two
    // images must be of the same size for these expectations to hold.
    const double w = world->sprite("s_story2_red_balloon").width, h = world->sprite("s_story2_red_balloon").height;
    // The blue balloon is the last to arrive, at 25. Forty frames more take it through a whole
    // 36-frame drift and into the next.
    for (int k = 0; k <= 25 + 40; ++k) {
        to(kDreamBegins + k);
        ASSERT_EQ(all<game::o_balloon>().size(), 3u);
        for (const BalloonCase& b : cases) {
            SCOPED_TRACE(std::string(b.image) + ", frame " + std::to_string(k) + " of the dream");
            const game::o_balloon* found = nullptr;
            for (const game::o_balloon* o : all<game::o_balloon>())
                if (o->sprite->name == b.image) found = o;
            ASSERT_NE(found, nullptr);
            // Rising, then drifting 0.25 a frame: 18 frames down, 18 up.
            double want = b.from - k * (b.from - b.rest) / b.rise;
            if (k >= b.rise) {
                // The drift is a triangle between the resting height and 4.5 below it. For the red
                // balloon in frame 35, rest is 20, past the turn at 18, so 16 quarter steps remain
                // and y is 122 + 4 = 126.
                const int rest = k - b.rise, in_cycle = rest % 36;
                want = b.rest + 0.25 * (in_cycle <= 18 ? in_cycle : 36 - in_cycle);
            }
            EXPECT_NEAR(found->y, want, 1e-9);
            EXPECT_DOUBLE_EQ(found->x, left() + b.x);
            EXPECT_EQ(found->stop, k >= b.rise ? 1 : 0);
            const auto ops = canvas.named(b.image);
            if (b.unroll == 0) {
                ASSERT_EQ(ops.size(), 1u);
                EXPECT_EQ(ops[0].what, "sprite") << "drawn whole";
                EXPECT_NEAR(ops[0].y, want, 1e-9);
                continue;
            }
            // The top rows, their top-left corner at (x - half the width, y).
            const double rows = k == 0 ? 0 : std::min(h, k * h / b.unroll);
            // The red balloon shows all its rows from k = 1, the blue one a tenth more a frame
            // until k = 10, well before its rise is over.
            ASSERT_EQ(ops.size(), rows > 0 ? 1u : 0u) << "no rows, nothing drawn";
            if (rows == 0) continue;
            EXPECT_EQ(ops[0].what, "part");
            EXPECT_NEAR(ops[0].h, rows, 1e-9);
            EXPECT_DOUBLE_EQ(ops[0].top, 0);
            EXPECT_DOUBLE_EQ(ops[0].x, left() + b.x - w / 2);
            EXPECT_NEAR(ops[0].y, want, 1e-9);
        }
    }
}

// --- the flowers ---

struct FlowerCase {
    const char* image;
    // The throw starts at from, goes up to top, and the fall ends at gone. Since from lies below
    // gone (620 against 600), the line must count only on the way down, or a flower would vanish
    // as it is thrown.
    double x, top, from, gone;
};

TEST_P(Page2Layouts, FlowersAreThrownAtTheCamerasArrivalAndEveryHundredAndEightyFramesAndGoAtTheirLine) {
    ASSERT_NO_FATAL_FAILURE(open_page2(GetParam()));
    const FlowerCase cases[] = {{"s_story2_red_flower", 367, 357, 620, 600},
                                {"s_story2_purple_flower", 597, 309, 660, 610}};
    to(kDreamBegins - 1);
    EXPECT_TRUE(all<game::o_flower>().empty());
    // Each flower thrown, by the dream's frame it was thrown in and its image:
    // where it was last seen and how it turned.
    struct Seen {
        int thrown;
        // Points into cases, so the kinds can be compared by address.
        const FlowerCase* kind;
        // Flowers are followed by id, because later pairs use the same images and the entities
        // themselves go away between frames.
        std::uint64_t id;
        // Height and angle in the last frame it was seen, from which the change over one frame is
        // worked out.
        double y, angle;
        bool gone = false;
    };
    std::vector<Seen> seen;
    // Covers the throws at 0, 180 and 360 and sixty frames after the last of them.
    for (int k = 0; k <= 2 * 180 + 60; ++k) {
        to(kDreamBegins + k);
        for (const game::o_flower* o : all<game::o_flower>()) {
            Seen* s = nullptr;
            for (Seen& e : seen)
                if (e.id == o->id()) s = &e;
            // First sight of a flower: it must stand at its starting point, not yet moved. There
            // is no earlier frame to compare with, so it is recorded and the motion checks wait
            // for the next frame.
            if (!s) {
                const FlowerCase* kind = nullptr;
                for (const FlowerCase& c : cases)
                    if (o->sprite->name == c.image) kind = &c;
                ASSERT_NE(kind, nullptr);
                EXPECT_TRUE(k % 180 == 0) << "a flower thrown in frame " << k << " of the dream";
                EXPECT_DOUBLE_EQ(o->x, left() + kind->x);
                EXPECT_DOUBLE_EQ(o->y, kind->from);
                EXPECT_DOUBLE_EQ(o->start_y, kind->top);
                EXPECT_DOUBLE_EQ(o->distance, kind->from - kind->top);
                // Adding to the vector may move its elements, so s is looked up anew for each
                // flower and never kept across this line.
                seen.push_back({k, kind, o->id(), o->y, o->image_angle});
                continue;
            }
            SCOPED_TRACE(std::string(s->kind->image) + " thrown in frame " + std::to_string(s->thrown) +
                         ", now frame " + std::to_string(k));
            const int age = k - s->thrown;
            const double d = s->kind->from - s->kind->top;
            const bool red = s->kind == &cases[0];
            if (age <= 15) {
                // Thrown up in 15 frames, turning one degree a frame.
                EXPECT_NEAR(o->y, s->kind->from - age * d / 15, 1e-9);
                EXPECT_NEAR(o->image_angle - s->angle, red ? 1 : -1, 1e-9);
                EXPECT_EQ(o->stop, age == 15 ? 1 : 0);
            } else {
                // Here s->y is still the height of the frame before. A flower that had reached its
                // line then should be gone now; one more step is allowed only from above the line.
                EXPECT_LT(s->y, s->kind->gone) << "still here after it reached its line";
                EXPECT_NEAR(o->y - s->y, d / 35, 1e-9);
                // The purple flower turns by -3 until it has fallen a third of its throw and by 1
                // after that. Its throw is 660 - 309 = 351, so the change comes at 309 + 117 =
                // 426, judged by the height before this frame's move.
                const double turn = red ? 3.5 : s->y < s->kind->top + d / 3 ? -3 : 1;
                EXPECT_NEAR(o->image_angle - s->angle, turn, 1e-9);
            }
            s->y = o->y;
            s->angle = o->image_angle;
        }
        // Must follow the loop above, which has brought the flowers still present up to date. For
        // a missing one, s.y is therefore its last height, and that has to be at or past its line.
        for (Seen& s : seen) {
            if (s.gone) continue;
            bool here = false;
            for (const game::o_flower* o : all<game::o_flower>()) here = here || o->id() == s.id;
            if (here) continue;
            s.gone = true;
            EXPECT_GE(s.y, s.kind->gone) << s.kind->image << " gone before its line";
        }
        // Drawn by the driver, each once.
        EXPECT_EQ(canvas.named("s_story2_red_flower").size() + canvas.named("s_story2_purple_flower").size(),
                  all<game::o_flower>().size());
    }
    ASSERT_EQ(seen.size(), 6u) << "a pair at the arrival, at 180 and at 360";
    // The last pair is excused because the loop ends soon after its throw; the two earlier pairs
    // must have gone.
    for (const Seen& s : seen) EXPECT_TRUE(s.gone || s.thrown == 360) << s.kind->image << " " << s.thrown;
}

INSTANTIATE_TEST_SUITE_P(Story, Page2Layouts, ::testing::Values(kStandard, kWide),
                         [](const auto& p) { return layout_name(p.param); });

// --- the drawing order ---

TEST_F(Page2, TheDreamIsDrawnFirstThenThePageAndThePenguinWithTheBubbleCutOutOfThem) {
    ASSERT_NO_FATAL_FAILURE(open_page2());
    // Twenty frames into the dream the camera's large flash is lit and the first flowers are in
    // the air, so there is something to find in each group.
    to(kDreamBegins + 20);
    // Index of the first drawing with this name and blend, or -1 when there is none.
    const auto at = [&](const std::string& name, engine::Blend b = engine::Blend::Normal) {
        for (std::size_t i = 0; i < canvas.ops.size(); ++i)
            if (canvas.ops[i].name == name && canvas.ops[i].blend == b) return static_cast<int>(i);
        return -1;
    };
    const auto last = [&](const std::string& name) {
        int found = -1;
        for (std::size_t i = 0; i < canvas.ops.size(); ++i)
            if (canvas.ops[i].name == name) found = static_cast<int>(i);
        return found;
    };
    // In the driver's order; each of a kind together.
    const std::vector<std::vector<std::string>> order = {
        {"s_story2_bubble"},
        {"s_story2_flash1", "s_story2_flash2"},
        {"s_story2_red_balloon", "s_story2_green_balloon", "s_story2_blue_balloon"},
        {"s_story2_penguin_dream"},
        {"s_story2_camera"},
        {"s_story2_red_flower", "s_story2_purple_flower"},
        {"bck_story2"},
        {"s_story2_penguin"},
        {"s_story2_bubble1"},
        {"s_story2_bubble2"},
    };
    // Expected to be -1, which then also serves as the starting point that the first group has to
    // come after.
    int before = at("bck_story1") >= 0 ? at("bck_story1") : -1;
    EXPECT_EQ(before, -1) << "page 1's picture is not drawn";
    for (const auto& group : order) {
        // Starts beyond any real index, so the first member found sets it. Order inside a group is
        // left open; only the span from its first to its last drawing counts.
        int first = 1 << 30, end = -1;
        for (const std::string& n : group) {
            const int i = at(n), j = last(n);
            if (i < 0) continue;
            first = std::min(first, i);
            // The bubble's last drawing is the cut, which comes after the penguin. Taking it as
            // the end of the first group would make the groups that follow fail, so only its
            // normal drawing counts.
            end = std::max(end, n == "s_story2_bubble" ? i : j);
        }
        ASSERT_GE(end, 0) << group.front() << " is drawn";
        EXPECT_GT(first, before) << group.front() << " after what comes before it";
        before = end;
    }
    const int cut = at("s_story2_bubble", engine::Blend::Subtract);
    EXPECT_GT(cut, before) << "the hole is cut after the penguin and its thoughts";
    // A subtracting blend left on would eat into whatever is drawn next, so the very next drawing
    // must be back to normal.
    EXPECT_EQ(canvas.ops[static_cast<std::size_t>(cut) + 1].blend, engine::Blend::Normal)
        << "what comes after the cut draws normally";
    EXPECT_GT(canvas.index_of("s_story_exit"), cut) << "the buttons over the page";
    // The actors draw nothing by themselves: each is drawn once, by the driver.
    EXPECT_EQ(canvas.named("s_story2_camera").size(), 1u);
    EXPECT_EQ(canvas.named("s_story2_penguin").size(), 1u);
    EXPECT_EQ(canvas.named("s_story2_penguin_dream").size(), 1u);
    EXPECT_EQ(canvas.named("s_story2_bubble").size(), 2u) << "its own image and its cut";
}

// --- visiting again ---

struct Leave {
    const char* name;
    int at;        // the page's frame it is left in
    bool forward;  // to page 3 and back, or to page 1 and back
};

class Page2Again : public Page2, public ::testing::WithParamInterface<Leave> {};

TEST_P(Page2Again, LeavingThePageAndComingBackStartsTheRiseAgainFromBelowThePage) {
    const Leave& l = GetParam();
    ASSERT_NO_FATAL_FAILURE(open_page2());
    to(l.at);
    ASSERT_TRUE(turn(l.forward));
    for (const char* gone : {"o_penguin2", "o_bubble2", "o_penguin_dream", "o_camera", "o_flash", "o_balloon",
                             "o_flower"}) {
        // The lambda is called on the spot, so that one expectation covers the whole list and
        // names the type that stayed.
        EXPECT_TRUE(world->all<game::o_story_parent>().empty() ||
                    [&] {
                        for (const engine::Entity* e : world->all<game::o_story_parent>())
                            if (std::string(e->entity_type().name) == gone) return false;
                        return true;
                    }())
            << gone << " left behind on page " << story()->story;
    }
    // The stay on the other page does not move f, which is why it is set back to 1 before the page
    // is followed again.
    frames(30);
    ASSERT_TRUE(turn(!l.forward));
    ASSERT_EQ(story()->story, 2);
    const double start = world->scene_height() + world->sprite("s_story2_penguin").height;
    ASSERT_EQ(all<game::o_penguin2>().size(), 1u);
    const game::o_penguin2& p = *one<game::o_penguin2>();
    // The turn back runs the page's first frame, just as in open_page2(), so one of the fifteen
    // steps is already done.
    EXPECT_NEAR(p.y, start - (start - 600) / 15, 1e-9) << "one frame into its rise";
    EXPECT_EQ(p.bubbles, 0);
    EXPECT_DOUBLE_EQ(p.image_yscale, 1);
    EXPECT_TRUE(all<game::o_bubble2>().empty());
    EXPECT_TRUE(all<game::o_penguin_dream>().empty());
    EXPECT_TRUE(all<game::o_camera>().empty());
    EXPECT_TRUE(all<game::o_flash>().empty());
    EXPECT_TRUE(all<game::o_balloon>().empty());
    EXPECT_TRUE(all<game::o_flower>().empty());
    EXPECT_TRUE(drawn("s_story2_bubble", engine::Blend::Subtract).empty()) << "no hole yet";
    // And the page unfolds again on the same frames.
    f = 1;
    to(kBubbleMade);
    EXPECT_EQ(all<game::o_bubble2>().size(), 1u);
    to(kDreamBegins);
    EXPECT_EQ(all<game::o_balloon>().size(), 3u);
}

// The four moments are the middle of the rise, after the first thought, and two points in the
// dream. Frame 300 is frame 212 of the dream, 32 frames after the second throw, when flowers are
// in the air again.
INSTANTIATE_TEST_SUITE_P(Story, Page2Again,
                         ::testing::Values(Leave{"BackWhileRising", 8, false}, Leave{"OnWhileThinking", 30, true},
                                           Leave{"BackInTheDream", 150, false}, Leave{"OnInTheDream", 300, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// --- the canvas lost ---

TEST_F(Page2, TheCanvasLostInTheDreamIsMadeAgainAndTheBubbleIsCutOutOfTheNewOne) {
    ASSERT_NO_FATAL_FAILURE(open_page2());
    to(kDreamBegins + 5);
    const int first = story()->story2_surface;
    surfaces.lose_surfaces();
    step();
    EXPECT_NE(story()->story2_surface, first);
    EXPECT_TRUE(surfaces.surface_exists(story()->story2_id()));
    // Only the new canvas may be live: a second one here would mean that more were made than the
    // page uses.
    EXPECT_EQ(surfaces.live.size(), 1u);
    EXPECT_EQ(drawn("s_story2_bubble", engine::Blend::Subtract).size(), 1u);
    EXPECT_EQ(drawn("bck_story2").size(), 1u);
    EXPECT_EQ(all<game::o_camera>().size(), 1u) << "the dream goes on";
}

}  // namespace

namespace {

// Once the penguin has settled and the bubble is whole, the canvas keeps its
// picture: a frame only draws it, until a change or a lost canvas.
TEST_F(Page2, TheCanvasIsDrawnAgainOnlyWhenWhatItShowsChanges) {
    // This test calls frame() directly, because step() clears what the page remembers of its last
    // drawing and would force a new one.
    ASSERT_NO_FATAL_FAILURE(open_page2());
    auto story = [&] { return world->find<game::o_story>(); };
    // The page's picture goes onto the canvas whenever that is redrawn, so finding it in the log
    // tells a redraw from a frame that only shows the canvas.
    auto canvas_drawn = [&] { return !canvas.named("bck_story2").empty(); };
    auto shown = [&] {
        return surfaces.shown == std::vector<engine::SurfaceId>{static_cast<engine::SurfaceId>(story()->story2_surface)};
    };
    // Rising: drawn every frame.
    for (int k = 0; k < 5; ++k) {
        frame();
        EXPECT_TRUE(canvas_drawn()) << k;
    }
    // Settled, thinking done, the bubble whole (frame 56 on): drawn once more, then only shown.
    while (world->find<game::o_penguin_dream>() == nullptr) frame();
    // One frame is let pass unchecked, for the last redraw after the bubble has become whole.
    frame();
    // These are page frames 58 to 87, in which the dreaming penguin rises and the camera slides
    // in. Both are drawn outside the canvas, so their movement must not cause a redraw.
    for (int k = 0; k < 30; ++k) {
        frame();
        SCOPED_TRACE(k);
        EXPECT_FALSE(canvas_drawn());
        EXPECT_TRUE(shown());
    }
    // Lost with the graphics context: drawn again on the new canvas, once.
    const int lost = story()->story2_surface;
    surfaces.lose_surfaces();
    frame();
    EXPECT_NE(story()->story2_surface, lost);
    EXPECT_TRUE(canvas_drawn());
    // The new canvas keeps its picture in turn, so the loss costs a single redraw.
    frame();
    EXPECT_FALSE(canvas_drawn());
}

}  // namespace
