// Page 3 frame by frame: the five bubble chains growing into medals, the
// chains a page change cuts off and a visit again restarts, the six twinkling
// stars, the sparkles around the page's edge that show only on this page, and
// the order and blending of what the page draws.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/particles.h"
#include "game/shared/global.h"
#include "game/story/o_bubble.h"
#include "game/story/o_medal.h"
#include "game/story/o_star.h"
#include "tests/story/story_fixture.h"

namespace {

using testing_support::DrawLog;
using testing_support::StoryFixture;

constexpr engine::Size kStandard{1024, 768}, kWide{1365, 768};

std::string layout_name(engine::Size d) { return d.w == kWide.w ? "Wide" : "Standard"; }

// A page-3 fixture: the story open, turned to page 3; the frame of the turn
// is frame 0 of the page.
class PageThree : public StoryFixture {
protected:
    void open_page3(engine::Size display = kStandard) {
        ASSERT_NO_FATAL_FAILURE(open_story(display));
        settle();
        to_page(3);
    }
};

// --- the bubble chains ---

struct ChainCase {
    const char* name;
    int starts;  // frame of the page the chain begins
    double first_x, first_y;
    int delay;
    double second_x, second_y, third_x, third_y;
    const char* medal;
    double medal_x, medal_y;
    int completes;  // the frame its medal appears
};

const ChainCase kChainCases[] = {
    {"Chain1", 0, 400, 487, 8, 383, 487, 361, 481, "s_story3_medal3", 300, 435, 26},
    {"Chain2", 15, 511, 347, 12, 524, 343, 540, 328, "s_story3_medal4", 579, 270, 45},
    {"Chain3", 30, 547, 508, 16, 560, 522, 583, 532, "s_story3_medal1", 657, 528, 64},
    {"Chain4", 45, 231, 278, 20, 220, 267, 211, 246, "s_story3_medal5", 208, 177, 83},
    {"Chain5", 60, 302, 562, 24, 294, 578, 273, 593, "s_story3_medal2", 205, 573, 102},
};

// What was drawn of one image at one story position, frame by frame.
struct Seen {
    std::optional<int> made, shown;  // first frame drawn at all, and seen
    std::map<int, DrawLog::Op> ops;  // every frame's drawing there
};

class BubbleChain : public PageThree, public ::testing::WithParamInterface<std::tuple<engine::Size, ChainCase>> {
protected:
    // The frames 0 to `last` of the page, what was drawn of `image` at story
    // (x, y) (the first drawing there: medals float off it later).
    std::map<std::string, Seen> watch(int last, const std::vector<std::tuple<std::string, std::string, double, double>>& spots) {
        std::map<std::string, Seen> seen;
        const double xv = x_value();
        for (int f = 0; f <= last; ++f) {
            if (f > 0) frame();
            for (const auto& [key, image, x, y] : spots) {
                Seen& s = seen[key];
                for (const DrawLog::Op& o : canvas.named(image)) {
                    const bool floated = image != "s_story3_bubble" && s.made;
                    if (o.x != xv + x || (!floated && o.y != y)) continue;
                    if (!s.made) s.made = f;
                    if (!s.shown && o.alpha > 0) s.shown = f;
                    s.ops[f] = o;
                }
            }
        }
        return seen;
    }
};

TEST_P(BubbleChain, ItsBubblesShowAndItsMedalComesAtTheirFrames) {
    const auto& [display, c] = GetParam();
    ASSERT_NO_FATAL_FAILURE(open_page3(display));
    const auto seen = watch(c.completes + 32, {{"first", "s_story3_bubble", c.first_x, c.first_y},
                                               {"second", "s_story3_bubble", c.second_x, c.second_y},
                                               {"third", "s_story3_bubble", c.third_x, c.third_y},
                                               {"medal", c.medal, c.medal_x, c.medal_y}});
    const Seen& first = seen.at("first");
    const Seen& second = seen.at("second");
    const Seen& third = seen.at("third");
    const Seen& medal = seen.at("medal");

    // The first bubble grows unseen from the chain's start, and shows with
    // the second after its delay + 2 frames; the third and the medal 8 each.
    const int shows = c.starts + c.delay + 2;
    EXPECT_EQ(first.made, c.starts);
    EXPECT_EQ(first.shown, shows);
    EXPECT_EQ(second.made, shows);
    EXPECT_EQ(second.shown, shows);
    EXPECT_EQ(third.made, shows + 8);
    EXPECT_EQ(third.shown, shows + 8);
    EXPECT_EQ(medal.made, c.completes);
    EXPECT_EQ(shows + 16, c.completes);

    // Each bubble grows to its size in 5 frames and stays there.
    const struct {
        const Seen* bubble;
        double scale;
    } sizes[] = {{&first, 0.25}, {&second, 0.5}, {&third, 1}};
    for (const auto& b : sizes) {
        SCOPED_TRACE("bubble of scale " + std::to_string(b.scale));
        ASSERT_TRUE(b.bubble->made);
        const int made = *b.bubble->made;
        for (int k = 0; k < 12; ++k) {
            const DrawLog::Op& o = b.bubble->ops.at(made + k);
            const double want = b.scale * std::min(k + 1, 5) / 5.0;
            EXPECT_NEAR(o.xscale, want, 1e-9) << "frame " << k << " of the bubble";
            EXPECT_NEAR(o.yscale, want, 1e-9) << "frame " << k << " of the bubble";
        }
    }

    // The medal grows in 10 frames, then floats up 0.1 a frame for 20 frames,
    // then down.
    ASSERT_TRUE(medal.made);
    for (int k = 0; k <= 31; ++k) {
        SCOPED_TRACE("frame " + std::to_string(k) + " of the medal");
        const DrawLog::Op& o = medal.ops.at(c.completes + k);
        EXPECT_NEAR(o.xscale, std::min(k + 1, 10) / 10.0, 1e-9);
        EXPECT_DOUBLE_EQ(o.alpha, 1);
        const int floated = std::max(0, k - 9);
        const double up = floated <= 20 ? floated : 40 - floated;
        EXPECT_NEAR(o.y, c.medal_y - 0.1 * up, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Story, BubbleChain,
                         ::testing::Combine(::testing::Values(kStandard, kWide), ::testing::ValuesIn(kChainCases)),
                         [](const auto& p) {
                             return layout_name(std::get<0>(p.param)) + std::get<1>(p.param).name;
                         });

// --- leaving before the chains are done ---

class LeavingPageThree : public PageThree, public ::testing::WithParamInterface<bool> {};

TEST_P(LeavingPageThree, AtItsTwentiethFrameCutsTheChainsOffAndAVisitAgainStartsAllFive) {
    const bool forward = GetParam();
    ASSERT_NO_FATAL_FAILURE(open_page3());
    // The turn's release lands on frame 20 of the page.
    frames(18);
    ASSERT_EQ(world->count<game::o_bubble>(), 4) << "chain 1's three bubbles and chain 2's first";
    const double xv = x_value();
    const game::o_bubble* chain2 = nullptr;
    for (const game::o_bubble* b : world->all<game::o_bubble>())
        if (b->x == xv + 511) chain2 = b;
    ASSERT_NE(chain2, nullptr);
    EXPECT_DOUBLE_EQ(chain2->image_alpha, 0) << "still unseen";
    ASSERT_TRUE(turn(forward));
    EXPECT_EQ(story()->story, forward ? 4 : 2);

    // Nothing of the chains on the other page, and no chain starts later.
    for (int f = 0; f < 120; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f) + " on the other page");
        ASSERT_EQ(world->count<game::o_bubble>(), 0);
        ASSERT_EQ(world->count<game::o_medal>(), 0);
        ASSERT_EQ(canvas.index_of("s_story3_bubble"), -1);
        frame();
    }

    ASSERT_TRUE(turn(!forward));
    ASSERT_EQ(story()->story, 3);
    std::map<std::string, int> medal_at;
    for (int f = 0; f <= 102; ++f) {
        if (f > 0) frame();
        for (const ChainCase& c : kChainCases)
            if (!medal_at.contains(c.medal) && !canvas.named(c.medal).empty()) medal_at[c.medal] = f;
    }
    for (const ChainCase& c : kChainCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(medal_at.contains(c.medal));
        EXPECT_EQ(medal_at[c.medal], c.completes);
    }
    EXPECT_EQ(world->count<game::o_medal>(), 5);
    EXPECT_EQ(world->count<game::o_bubble>(), 15);
}

INSTANTIATE_TEST_SUITE_P(Story, LeavingPageThree, ::testing::Bool(),
                         [](const auto& p) { return std::string(p.param ? "Forward" : "Backward"); });

// --- the stars ---

struct StarCase {
    int frame;
    double x, y, opacity;
    int dimmest;  // the first frame of the page at opacity 0.3
};

const StarCase kStarCases[] = {
    {0, 643, 169, 1, 23}, {1, 729, 479, 0.9, 19}, {2, 504, 658, 0.8, 16},
    {3, 111, 605, 0.7, 13}, {4, 132, 342, 0.6, 9}, {5, 319, 134, 0.8, 16},
};

class StarTwinkle : public PageThree, public ::testing::WithParamInterface<std::tuple<engine::Size, StarCase>> {};

TEST_P(StarTwinkle, ItsOpacitySwingsBetweenPointThreeAndOneAndItsScaleFollows) {
    const auto& [display, c] = GetParam();
    ASSERT_NO_FATAL_FAILURE(open_page3(display));
    const double xv = x_value();
    std::vector<double> alpha;
    for (int f = 0; f <= c.dimmest + 60; ++f) {
        if (f > 0) frame();
        SCOPED_TRACE("frame " + std::to_string(f) + " of the page");
        std::vector<DrawLog::Op> mine;
        for (const DrawLog::Op& o : canvas.named("s_story3_stars"))
            if (o.blend == engine::Blend::Add && o.frame == c.frame) mine.push_back(o);
        ASSERT_EQ(mine.size(), 1u) << "one twinkling star of that frame";
        const DrawLog::Op& o = mine[0];
        EXPECT_DOUBLE_EQ(o.x, xv + c.x);
        EXPECT_DOUBLE_EQ(o.y, c.y);
        EXPECT_NEAR(o.xscale, 1 + 0.15 * o.alpha, 1e-9);
        EXPECT_NEAR(o.yscale, 1 + 0.15 * o.alpha, 1e-9);
        alpha.push_back(o.alpha);
    }
    // The first step comes in the frame the star is made.
    EXPECT_NEAR(alpha[0], c.opacity - 0.03, 1e-9);
    for (std::size_t f = 0; f < alpha.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f) + " of the page");
        EXPECT_GE(alpha[f], 0.3 - 1e-9);
        EXPECT_LE(alpha[f], 1 + 1e-9);
        const int d = c.dimmest;
        const int i = static_cast<int>(f);
        // Down to 0.3, then 24 frames up to 1, then 24 down again.
        if (i < d) {
            EXPECT_NEAR(alpha[f], c.opacity - 0.03 * (i + 1), 1e-9);
        } else if (i <= d + 24) {
            EXPECT_NEAR(alpha[f], std::min(1.0, 0.3 + 0.03 * (i - d)), 1e-9);
        } else if (i <= d + 48) {
            EXPECT_NEAR(alpha[f], std::max(0.3, 1 - 0.03 * (i - d - 24)), 1e-9);
        }
    }
    EXPECT_NEAR(alpha[static_cast<std::size_t>(c.dimmest + 48)], 0.3, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Story, StarTwinkle,
                         ::testing::Combine(::testing::Values(kStandard, kWide), ::testing::ValuesIn(kStarCases)),
                         [](const auto& p) {
                             return layout_name(std::get<0>(p.param)) + "Star" + std::to_string(std::get<1>(p.param).frame);
                         });

// --- the sparkles ---

struct Strip {
    const char* name;
    int x1, x2, y1, y2;
};
const Strip kStrips[] = {
    {"left", 0, 160, 84, 683},
    {"right", 636, 798, 84, 683},
    {"top", 163, 633, 84, 160},
    {"bottom", 163, 633, 607, 683},
};

class Sparkles : public PageThree, public ::testing::WithParamInterface<engine::Size> {
protected:
    const engine::ParticleSystem& sparkles() { return *game::global(*world).star_particles; }
    // The particles born in the last frame (aged once since).
    std::vector<engine::ParticleSystem::Particle> newborn() {
        std::vector<engine::ParticleSystem::Particle> out;
        for (const auto& p : sparkles().particles())
            if (p.age == 1) out.push_back(p);
        return out;
    }
    // One page-3 frame more, `n` counting every page-3 frame so far: four
    // sparkles, one in each strip, on every 12th, none on the others.
    void check_sparkles(int n) {
        SCOPED_TRACE("page-3 frame " + std::to_string(n));
        const auto born = newborn();
        if (n % 12 != 0) {
            EXPECT_TRUE(born.empty());
            return;
        }
        ASSERT_EQ(born.size(), 4u);
        const double xv = x_value();
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(kStrips[i].name);
            const double a = born[i].x - xv;
            EXPECT_EQ(a, std::floor(a)) << "a whole story x";
            EXPECT_EQ(born[i].y, std::floor(born[i].y));
            EXPECT_GE(a, kStrips[i].x1);
            EXPECT_LE(a, kStrips[i].x2);
            EXPECT_GE(born[i].y, kStrips[i].y1);
            EXPECT_LE(born[i].y, kStrips[i].y2);
            EXPECT_EQ(born[i].kind, &game::global(*world).stars);
        }
        EXPECT_DOUBLE_EQ(story()->star_x, born[3].x) << "the last spot";
        EXPECT_DOUBLE_EQ(story()->star_y, born[3].y);
    }
    // On page 3 every live sparkle is drawn, additively, right over the
    // page's picture.
    void check_drawn() {
        const auto drawn = canvas.named("s_star_particle");
        ASSERT_EQ(drawn.size(), sparkles().count());
        const std::size_t picture = static_cast<std::size_t>(canvas.index_of("bck_story3"));
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            ASSERT_LT(picture + 1 + i, canvas.ops.size());
            EXPECT_EQ(canvas.ops[picture + 1 + i].name, "s_star_particle");
            EXPECT_EQ(drawn[i].blend, engine::Blend::Add);
        }
    }
};

TEST_P(Sparkles, FourEveryTwelfthFrameOfThePageOneInEachStripShownOnlyThere) {
    ASSERT_NO_FATAL_FAILURE(open_page3(GetParam()));
    int n = 1;  // the page's frame 0 is its first step
    check_sparkles(n);
    for (; n < 40;) {
        frame();
        check_sparkles(++n);
        check_drawn();
    }
    ASSERT_GT(sparkles().count(), 0u);

    // On page 4 the sparkles age out but are never drawn, and none are made.
    ASSERT_TRUE(turn(true));
    ++n;  // the press came on page 3
    const double counter = story()->step_count;
    for (int f = 0; f < 45; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f) + " of page 4");
        EXPECT_TRUE(newborn().empty());
        EXPECT_EQ(canvas.index_of("s_star_particle"), -1);
        frame();
    }
    EXPECT_EQ(sparkles().count(), 0u) << "every sparkle lives 40 frames at most";
    EXPECT_DOUBLE_EQ(story()->step_count, counter);

    // Back on page 3 the count goes on from where it was.
    ASSERT_TRUE(turn(false));
    check_sparkles(++n);
    for (int f = 0; f < 30; ++f) {
        frame();
        check_sparkles(++n);
        check_drawn();
    }
}

INSTANTIATE_TEST_SUITE_P(Story, Sparkles, ::testing::Values(kStandard, kWide),
                         [](const auto& p) { return layout_name(p.param); });

TEST_F(PageThree, ASparkleSpotUnderASolidEntityIsDrawnAgain) {
    ASSERT_NO_FATAL_FAILURE(open_page3());
    // A solid block over the left strip's whole width, from the top down to
    // y 500: every left sparkle lands below it.
    auto& block = world->create<engine::Entity>(x_value() + 80, 250);
    block.sprite = &world->sprite("s_story3_bubble");
    block.image_speed = 0;
    block.solid = true;
    block.image_xscale = 5;
    block.image_yscale = 250 / 18.0;
    const engine::Entity::Box b = block.box();
    ASSERT_LT(b.left, x_value());
    ASSERT_GT(b.right, x_value() + 161);
    ASSERT_LE(b.top, 84);
    ASSERT_NEAR(b.bottom, 500, 1e-6);
    int left_sparkles = 0;
    for (int f = 0; f < 12 * 6; ++f) {
        frame();
        // The newest four, left strip first, when they were born this frame.
        const auto& all = game::global(*world).star_particles->particles();
        if (all.size() >= 4 && all[all.size() - 4].age == 1) {
            ++left_sparkles;
            EXPECT_GE(all[all.size() - 4].y, b.bottom) << "not under the solid block";
            EXPECT_LE(all[all.size() - 4].x, x_value() + 160);
        }
    }
    EXPECT_EQ(left_sparkles, 6) << "one left sparkle every 12 frames";
}

// --- the page's drawing ---

class PageThreeDrawing : public PageThree, public ::testing::WithParamInterface<engine::Size> {};

TEST_P(PageThreeDrawing, PictureSparklesFaintStarsTwinklingStarsEarthThenBubblesAndMedals) {
    ASSERT_NO_FATAL_FAILURE(open_page3(GetParam()));
    frames(30);  // a sparkle, chain 1's medal and chain 2's bubbles
    const double xv = x_value();
    const auto& ops = canvas.ops;
    const int picture = canvas.index_of("bck_story3");
    ASSERT_GE(picture, 0);
    EXPECT_DOUBLE_EQ(ops[static_cast<std::size_t>(picture)].x, xv);
    EXPECT_DOUBLE_EQ(ops[static_cast<std::size_t>(picture)].y, 84);

    std::size_t i = static_cast<std::size_t>(picture) + 1;
    const std::size_t sparkles = canvas.named("s_star_particle").size();
    ASSERT_GT(sparkles, 0u);
    for (std::size_t k = 0; k < sparkles; ++k, ++i) {
        ASSERT_EQ(ops[i].name, "s_star_particle");
        EXPECT_EQ(ops[i].blend, engine::Blend::Add);
    }
    // The page's faint stars: frames 0 to 5 at 0.8, unscaled, blended
    // normally, at the stars' places.
    for (const StarCase& c : kStarCases) {
        SCOPED_TRACE("faint star " + std::to_string(c.frame));
        ASSERT_EQ(ops[i].name, "s_story3_stars");
        EXPECT_EQ(ops[i].frame, c.frame);
        EXPECT_DOUBLE_EQ(ops[i].alpha, 0.8);
        EXPECT_EQ(ops[i].blend, engine::Blend::Normal);
        EXPECT_DOUBLE_EQ(ops[i].xscale, 1);
        EXPECT_DOUBLE_EQ(ops[i].x, xv + c.x);
        EXPECT_DOUBLE_EQ(ops[i].y, c.y);
        ++i;
    }
    // The twinkling stars over them, additively, then nothing else of them.
    for (int k = 0; k < 6; ++k, ++i) {
        ASSERT_EQ(ops[i].name, "s_story3_stars");
        EXPECT_EQ(ops[i].blend, engine::Blend::Add);
        EXPECT_GT(ops[i].xscale, 1);
    }
    EXPECT_EQ(canvas.named("s_story3_stars").size(), 12u) << "no star draws itself too";
    // The earth, blended normally.
    ASSERT_EQ(ops[i].name, "s_story3_earth");
    EXPECT_EQ(ops[i].blend, engine::Blend::Normal);
    EXPECT_DOUBLE_EQ(ops[i].x, xv + 408);
    EXPECT_DOUBLE_EQ(ops[i].y, 384);
    EXPECT_DOUBLE_EQ(ops[i].alpha, 1);
    const int earth = static_cast<int>(i);

    // The bubbles and the medal draw themselves over it all, blended normally,
    // and under the exit button.
    const int exit_at = canvas.index_of("s_story_exit");
    int actors = 0;
    for (std::size_t k = 0; k < ops.size(); ++k)
        if (ops[k].name == "s_story3_bubble" || ops[k].name == "s_story3_medal3") {
            SCOPED_TRACE(ops[k].name);
            ++actors;
            EXPECT_GT(static_cast<int>(k), earth);
            EXPECT_LT(static_cast<int>(k), exit_at);
            EXPECT_EQ(ops[k].blend, engine::Blend::Normal);
        }
    EXPECT_EQ(actors, 3 + 1 + 2 + 1) << "chain 1 whole, chain 2's first two bubbles and chain 3's first";
}

INSTANTIATE_TEST_SUITE_P(Story, PageThreeDrawing, ::testing::Values(kStandard, kWide),
                         [](const auto& p) { return layout_name(p.param); });

}  // namespace
