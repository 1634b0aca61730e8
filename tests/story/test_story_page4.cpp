// Page 4, frame by frame: the penguin's rest, strain and sweat with its drops
// (where and when they start, how they shrink and spin, in front of or behind
// the penguin), the moving stair with the ostrich on it, the kiwi's push, the
// fish rocking on its stick with its fins and splash; in both layouts.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/story/o_story4_fish.h"
#include "game/story/o_story4_kiwi.h"
#include "game/story/o_story4_ostrich.h"
#include "game/story/o_story4_penguin.h"
#include "game/story/o_sweat.h"
#include "game/story/o_sweat_top.h"
#include "tests/story/story_fixture.h"

namespace {

using testing_support::DrawLog;
using testing_support::StoryFixture;

constexpr engine::Size kStandard{1024, 768}, kWide{1365, 768};

std::string layout_name(const ::testing::TestParamInfo<engine::Size>& p) {
    return p.param.w == kWide.w ? "Wide" : "Standard";
}

double path_length(const engine::PathInfo& p) {
    double len = 0;
    for (std::size_t i = 1; i < p.points.size(); ++i)
        len += std::hypot(p.points[i].x - p.points[i - 1].x, p.points[i].y - p.points[i - 1].y);
    return len;
}

// Page 4 in the given layout. The frame of the page turn is the actors'
// first step: frame 1 of every timeline below.
class Page4 : public StoryFixture, public ::testing::WithParamInterface<engine::Size> {
protected:
    void open_page4(engine::Size display) {
        ASSERT_NO_FATAL_FAILURE(open_story(display));
        settle();
        to_page(4);
        ASSERT_EQ(story()->story, 4);
    }
    template <class T>
    T& only() {
        const auto all = world->all<T>();
        EXPECT_EQ(all.size(), 1u) << T::static_type().name;
        T* t = world->find<T>();
        if (!t) throw std::runtime_error(std::string("no ") + T::static_type().name);
        return *t;
    }
    // Where an entity was drawn in the last frame, in the drawing order; -1
    // when it was not drawn.
    int drawn_at(const engine::Entity& e) const {
        for (std::size_t i = 0; i < canvas.ops.size(); ++i) {
            const DrawLog::Op& o = canvas.ops[i];
            if (o.what == "sprite" && o.name == e.sprite->name && o.x == e.x && o.y == e.y)
                return static_cast<int>(i);
        }
        return -1;
    }
};

// --- set-up ---

TEST_P(Page4, TheCreaturesAndTheirPartsStartWhereThePageSetsThemWithTheirImages) {
    ASSERT_NO_FATAL_FAILURE(open_page4(GetParam()));
    const double xv = x_value();
    struct Placed {
        const engine::Entity* e;
        const char* sprite;
        double a, b;
    };
    const Placed placed[] = {
        {&only<game::o_story4_penguin>(), "s_story4_penguin", 0, 82},
        {&only<game::o_story4_ostrich>(), "s_story4_ostrich", 548, 323},
        {&only<game::o_story4_kiwi>(), "s_story4_kiwi", 68, 517},
        {&only<game::o_kiwi_back_foot>(), "s_story4_kiwi_back_foot", 29, 575},
        {&only<game::o_kiwi_left_foot>(), "s_story4_kiwi_left_foot", 178, 641},
        {&only<game::o_kiwi_right_foot>(), "s_story4_kiwi_right_foot", 227, 578},
        {&only<game::o_story4_fish>(), "s_story4_fish", 599, 517},
        {&only<game::o_fish_wing_right>(), "s_story4_fish_fin_right", 599, 498},
        {&only<game::o_fish_wing_left>(), "s_story4_fish_fin_left", 577, 466},
        {&only<game::o_story4_fish_splash>(), "s_story4_fish_splash", 566, 679},
    };
    for (const Placed& p : placed) {
        SCOPED_TRACE(p.sprite);
        ASSERT_NE(p.e->sprite, nullptr);
        EXPECT_EQ(p.e->sprite->name, p.sprite);
        EXPECT_DOUBLE_EQ(p.e->xstart, xv + p.a);
        EXPECT_DOUBLE_EQ(p.e->ystart, p.b);
        EXPECT_TRUE(p.e->is<game::o_story_parent>()) << "removed with the page";
        EXPECT_GE(drawn_at(*p.e), 0) << "drawn in the screen pass";
    }
    // The stick, right under the fish; the stair's window over the page
    // picture and under every creature.
    const int fish = drawn_at(only<game::o_story4_fish>());
    const int stick = canvas.index_of("s_story4_stick");
    ASSERT_GE(stick, 0);
    EXPECT_EQ(stick + 1, fish);
    EXPECT_DOUBLE_EQ(canvas.ops[static_cast<std::size_t>(stick)].x, xv + 597);
    EXPECT_DOUBLE_EQ(canvas.ops[static_cast<std::size_t>(stick)].y, 553);
    const int picture = canvas.index_of("bck_story4"), stairs = canvas.index_of("s_stairs");
    EXPECT_EQ(stairs, picture + 1);
    EXPECT_LT(stairs, drawn_at(only<game::o_story4_penguin>()));
    EXPECT_LT(stairs, drawn_at(only<game::o_story4_ostrich>()));
    // Off page 4 they are all gone.
    ASSERT_TRUE(turn(false));
    EXPECT_TRUE(world->all<game::o_story4_penguin>().empty());
    EXPECT_TRUE(world->all<game::o_kiwi_left_foot>().empty());
    EXPECT_TRUE(world->all<game::o_story4_fish_splash>().empty());
    EXPECT_EQ(canvas.index_of("s_stairs"), -1);
}

// --- the penguin and its drops ---

// What a drop started as, at the end of the frame it was made.
struct DropStart {
    int frame;
    std::string type;
    double a, b;  // created at, story coordinates
    std::string path;
    double speed, angle, scale;
    int shrink;  // -1 for the top drops, which have no such field
    bool front;
};

// The penguin's image at frame f of the page: 19 frames of rest, the 20th
// starts a forward play at 0.2 (image 1 from frame 24, 2 from frame 29, held
// from frame 34), which plays back from frame 42 at 1/7 (image 1 at once,
// image 0 at frame 49); a cycle lasts 49 frames.
int penguin_image(int f) {
    const int t = (f - 1) % 49 + 1;
    if (t < 24) return 0;
    if (t < 29) return 1;
    if (t < 42) return 2;
    if (t < 49) return 1;
    return 0;
}

TEST_P(Page4, ThePenguinRestsStrainsAndPlaysBackFlingingEachPairOfDropsOnItsFrame) {
    ASSERT_NO_FATAL_FAILURE(open_page4(GetParam()));
    const double xv = x_value();
    const std::vector<DropStart> want = {
        {20, "o_sweat_right", 259, 159, "p_sweat_top_right", 2, 15, 1, -1, true},
        {20, "o_sweat_left", 229, 162, "p_sweat_top_left", 2, -15, 1, -1, true},
        {34, "o_sweat", 234, 280, "p_sweat_right", 2, 0, 1, 0, false},
        {34, "o_sweat", 86, 203, "p_sweat_left", 2, 0, 0.9, 0, true},
        {42, "o_sweat", 239, 161, "p_sweat_middle_right", 2.2, 30, 1, 1, true},
        {42, "o_sweat", 239, 161, "p_sweat_middle_left", 2.1, -30, 1, 1, true},
        {69, "o_sweat_right", 259, 159, "p_sweat_top_right", 2, 15, 1, -1, true},
        {69, "o_sweat_left", 229, 162, "p_sweat_top_left", 2, -15, 1, -1, true},
        {83, "o_sweat", 234, 280, "p_sweat_right", 2, 0, 1, 0, false},
        {83, "o_sweat", 86, 203, "p_sweat_left", 2, 0, 0.9, 0, true},
    };
    std::set<std::uint64_t> known;
    std::vector<DropStart> got;
    for (int f = 1; f <= 90; ++f) {
        if (f > 1) frame();
        SCOPED_TRACE("frame " + std::to_string(f));
        const game::o_story4_penguin& p = only<game::o_story4_penguin>();
        EXPECT_EQ(p.frame(), penguin_image(f));
        const auto drawn = canvas.named("s_story4_penguin");
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].frame, penguin_image(f));
        EXPECT_DOUBLE_EQ(drawn[0].x, xv);
        EXPECT_DOUBLE_EQ(drawn[0].y, 82);
        for (const engine::Entity* e : world->all<game::o_story_parent>()) {
            const bool drop = e->is<game::o_sweat>() || e->is<game::o_sweat_right>() || e->is<game::o_sweat_left>();
            if (!drop || !known.insert(e->id()).second) continue;
            const auto* s = dynamic_cast<const game::o_sweat*>(e);
            std::string path = "(none)";
            for (const char* name : {"p_sweat_top_right", "p_sweat_top_left", "p_sweat_middle_right",
                                     "p_sweat_middle_left", "p_sweat_right", "p_sweat_left"})
                if (e->path.path == &world->path(name)) path = name;
            got.push_back({f, e->entity_type().name, e->xstart - xv, e->ystart, path, e->path.speed,
                           e->image_angle, e->image_xscale, s ? s->shrink : -1,
                           drawn_at(*e) > drawn_at(p)});
            // Made at the path's first point, 2 px or so along it by the end of the frame.
            ASSERT_NE(path, "(none)") << e->entity_type().name << " follows a sweat path";
            const engine::PathInfo& route = world->path(path);
            const engine::PathPoint a = route.points[0], b = route.points[1];
            const double along = e->path.speed / std::hypot(b.x - a.x, b.y - a.y);
            EXPECT_NEAR(e->x, a.x + (b.x - a.x) * along, 1e-9) << path;
            EXPECT_NEAR(e->y, a.y + (b.y - a.y) * along, 1e-9) << path;
            EXPECT_DOUBLE_EQ(e->image_yscale, e->image_xscale);
            EXPECT_DOUBLE_EQ(e->image_speed, 0) << "not animated";
        }
    }
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        const DropStart& w = want[i];
        const DropStart& g = got[i];
        SCOPED_TRACE("drop " + std::to_string(i) + " on " + w.path);
        EXPECT_EQ(g.frame, w.frame);
        EXPECT_EQ(g.type, w.type);
        EXPECT_DOUBLE_EQ(g.a, w.a);
        EXPECT_DOUBLE_EQ(g.b, w.b);
        EXPECT_EQ(g.path, w.path);
        EXPECT_DOUBLE_EQ(g.speed, w.speed);
        EXPECT_DOUBLE_EQ(g.angle, w.angle);
        EXPECT_DOUBLE_EQ(g.scale, w.scale);
        EXPECT_EQ(g.shrink, w.shrink);
        EXPECT_EQ(g.front, w.front) << "in front of the penguin";
    }
}

// How a drop moves from frame to frame while it lives: its scale drops by
// `shrink` a frame (stopping at 0) and its rotation changes by `turn`, or
// for o_sweat by -4 at or right of the middle line and +4 left of it.
struct DropLife {
    const char* path;
    double shrink;
    double turn;  // 0: by the middle line
    bool gone_at_nothing;
};

TEST_P(Page4, EveryDropShrinksSpinsAndEndsAsItsKindDoes) {
    ASSERT_NO_FATAL_FAILURE(open_page4(GetParam()));
    const double middle = x_value() + 234;
    const std::map<std::string, DropLife> life = {
        {"p_sweat_top_right", {"p_sweat_top_right", 0.05, -1.8, false}},
        {"p_sweat_top_left", {"p_sweat_top_left", 0.05, 1.7, false}},
        {"p_sweat_right", {"p_sweat_right", 0.01, 0, false}},
        {"p_sweat_left", {"p_sweat_left", 0.01, 0, false}},
        {"p_sweat_middle_right", {"p_sweat_middle_right", 0.05, 0, true}},
        {"p_sweat_middle_left", {"p_sweat_middle_left", 0.05, 0, true}},
    };
    struct Seen {
        const DropLife* life;
        double x, scale, angle, distance;
        int born, last;
    };
    std::map<std::uint64_t, Seen> seen;
    std::set<std::string> turned_both_ways;
    std::map<std::string, int> lived;  // frames from creation to removal, by path
    for (int f = 1; f <= 160; ++f) {
        if (f > 1) frame();
        std::set<std::uint64_t> live;
        for (const engine::Entity* e : world->all<game::o_story_parent>()) {
            const DropLife* l = nullptr;
            for (const auto& [name, kind] : life)
                if (e->path.path == &world->path(name)) l = &kind;
            if (!l) {
                auto it = seen.find(e->id());
                if (it == seen.end()) continue;
                l = it->second.life;  // at its path's end it is removed; a drop never stops on it
                ADD_FAILURE() << l->path << " lives on off its path at frame " << f;
            }
            live.insert(e->id());
            auto it = seen.find(e->id());
            if (it == seen.end()) {
                seen[e->id()] = {l, e->x, e->image_xscale, e->image_angle, e->path.distance, f, f};
                continue;
            }
            Seen& s = it->second;
            SCOPED_TRACE(std::string(l->path) + " at frame " + std::to_string(f));
            const double scale = std::max(0.0, s.scale - l->shrink);
            EXPECT_NEAR(e->image_xscale, scale, 1e-9);
            EXPECT_GE(e->image_xscale, 0) << "never mirrored";
            EXPECT_DOUBLE_EQ(e->image_yscale, e->image_xscale);
            const double turn = l->turn != 0 ? l->turn : (s.x >= middle ? -4 : 4);
            if (l->turn == 0 && (s.x >= middle) != (e->x >= middle)) turned_both_ways.insert(l->path);
            EXPECT_NEAR(e->image_angle, s.angle + turn, 1e-9);
            EXPECT_NEAR(e->path.distance - s.distance, e->path.speed, 1e-9);
            s = {l, e->x, e->image_xscale, e->image_angle, e->path.distance, s.born, f};
        }
        for (auto& [id, s] : seen)
            if (!live.count(id) && s.last == f - 1) {
                SCOPED_TRACE(std::string(s.life->path) + " gone at frame " + std::to_string(f));
                const double length = path_length(world->path(s.life->path));
                const double speed = s.life->path == std::string("p_sweat_middle_right")  ? 2.2
                                     : s.life->path == std::string("p_sweat_middle_left") ? 2.1
                                                                                          : 2;
                if (s.life->gone_at_nothing) {
                    EXPECT_NEAR(s.scale - s.life->shrink, 0, 1e-9) << "gone when it has shrunk to nothing";
                    EXPECT_LT(s.distance + speed, length) << "before its path's end";
                } else {
                    EXPECT_GE(s.distance + speed, length - 1e-9) << "gone at its path's end";
                }
                lived[s.life->path] = f - s.born;
                s.last = -1;
            }
    }
    // A middle drop is gone after 20 frames; the others live to their path's end.
    EXPECT_EQ(lived["p_sweat_middle_right"], 20);
    EXPECT_EQ(lived["p_sweat_middle_left"], 20);
    for (const char* p : {"p_sweat_top_right", "p_sweat_top_left", "p_sweat_right", "p_sweat_left"})
        EXPECT_GT(lived[p], 0) << p << " ends within the test";
    // The middle-left drop starts right of the middle line and runs left across it.
    EXPECT_TRUE(turned_both_ways.count("p_sweat_middle_left"));
}

TEST_P(Page4, TheSideDropLiesBehindThePenguinUntilThePenguinShowsImageOne) {
    ASSERT_NO_FATAL_FAILURE(open_page4(GetParam()));
    frames(33);  // to frame 34, when the side drops start
    const auto side = [&](const char* path) -> const game::o_sweat* {
        for (const game::o_sweat* s : world->all<game::o_sweat>())
            if (s->path.path == &world->path(path)) return s;
        return nullptr;
    };
    ASSERT_NE(side("p_sweat_right"), nullptr);
    for (int f = 34; f <= 60; ++f) {
        if (f > 34) frame();
        SCOPED_TRACE("frame " + std::to_string(f));
        const game::o_story4_penguin& p = only<game::o_story4_penguin>();
        const int penguin = drawn_at(p);
        const game::o_sweat* right = side("p_sweat_right");
        const game::o_sweat* left = side("p_sweat_left");
        ASSERT_TRUE(right && left);
        // Image 1 first shows again at frame 42, as the penguin plays back.
        EXPECT_EQ(drawn_at(*right) > penguin, f >= 42);
        EXPECT_GT(drawn_at(*left), penguin) << "the near drop is in front from the start";
        EXPECT_GT(drawn_at(*right), canvas.index_of("bck_story4")) << "over the page picture";
    }
    // Once in front it stays there, whatever the penguin shows.
    frames(10);
    ASSERT_NE(side("p_sweat_right"), nullptr);
    EXPECT_EQ(only<game::o_story4_penguin>().frame(), 0);
    EXPECT_GT(drawn_at(*side("p_sweat_right")), drawn_at(only<game::o_story4_penguin>()));
}

TEST_P(Page4, TheSweatPathsLieAlongThePenguinInEitherLayout) {
    ASSERT_NO_FATAL_FAILURE(open_page4(GetParam()));
    // Each path starts where its drop is made, in this layout.
    const struct {
        const char* path;
        double a, b;
    } starts[] = {{"p_sweat_top_right", 259, 159}, {"p_sweat_top_left", 229, 162}, {"p_sweat_right", 234, 280},
                  {"p_sweat_left", 86, 203},       {"p_sweat_middle_right", 239, 161},
                  {"p_sweat_middle_left", 239, 161}};
    for (const auto& s : starts) {
        SCOPED_TRACE(s.path);
        EXPECT_DOUBLE_EQ(world->path(s.path).points[0].x, x_value() + s.a);
        EXPECT_DOUBLE_EQ(world->path(s.path).points[0].y, s.b);
    }
}

// --- the stair and the ostrich ---

TEST_P(Page4, TheStairRunsDownSeventeenFramesAndJumpsBackCarryingTheOstrich) {
    ASSERT_NO_FATAL_FAILURE(open_page4(GetParam()));
    const double xv = x_value();
    for (int f = 1; f <= 60; ++f) {
        if (f > 1) frame();
        SCOPED_TRACE("frame " + std::to_string(f));
        const int k = f % 17;  // frames since it last jumped back
        const game::o_story& s = *story();
        EXPECT_NEAR(s.stairs_x, xv + 935 - 4 * k, 1e-9);
        EXPECT_NEAR(s.stairs_y, 380 + 2.1 * k, 1e-9);
        EXPECT_NEAR(s.stairs_width, 337 + 4 * k, 1e-9);
        EXPECT_NEAR(s.stairs_height, 217 - 2.1 * k, 1e-9);
        const game::o_story4_ostrich& o = only<game::o_story4_ostrich>();
        EXPECT_NEAR(o.x, xv + 548 - 0.1 * k, 1e-9);
        EXPECT_NEAR(o.y, 323 + 0.5 * k, 1e-9);
        const auto part = canvas.named("s_stairs");
        ASSERT_EQ(part.size(), 1u);
        EXPECT_EQ(part[0].what, "part");
        EXPECT_DOUBLE_EQ(part[0].left, 0);
        EXPECT_DOUBLE_EQ(part[0].top, 0);
        EXPECT_NEAR(part[0].w, s.stairs_width, 1e-9);
        EXPECT_NEAR(part[0].h, s.stairs_height, 1e-9);
        // The window's right and bottom edges stay put.
        EXPECT_NEAR(part[0].x + part[0].w, xv + 800, 1e-9);
        EXPECT_NEAR(part[0].y + part[0].h, 380 - 240 + 217, 1e-9);
    }
    // The ostrich runs at 1/6 image a frame: its four images in 24 frames.
    const game::o_story4_ostrich& o = only<game::o_story4_ostrich>();
    EXPECT_DOUBLE_EQ(o.image_speed, 1.0 / 6);
    EXPECT_NEAR(o.image_index, std::fmod(60 / 6.0, 4), 1e-9);
}

TEST_P(Page4, TheStairGoesOnFromWhereItWasWhenThePageIsShownAgain) {
    ASSERT_NO_FATAL_FAILURE(open_page4(GetParam()));
    const double xv = x_value();
    frames(5);
    // The press of the backward arrow is a frame more on page 4; its release leaves it.
    ASSERT_TRUE(turn(false));
    const double x = story()->stairs_x, y = story()->stairs_y;
    EXPECT_NEAR(x, xv + 935 - 4 * 7, 1e-9);
    frames(40);
    EXPECT_DOUBLE_EQ(story()->stairs_x, x) << "still while page 3 is shown";
    EXPECT_DOUBLE_EQ(story()->stairs_y, y);
    ASSERT_TRUE(turn(true));
    // Two more frames of its run: the press on page 3 does not move it, the release on page 4 does.
    EXPECT_NEAR(story()->stairs_x, x - 4, 1e-9);
    EXPECT_NEAR(story()->stairs_y, y + 2.1, 1e-9);
    EXPECT_NEAR(story()->stairs_width, 337 + 4 * 8, 1e-9);
    // It jumps back after the rest of its 17 frames.
    frames(17 - 8 - 1);
    EXPECT_NEAR(story()->stairs_x, xv + 935 - 4 * 16, 1e-9);
    frame();
    EXPECT_DOUBLE_EQ(story()->stairs_x, xv + 935);
    EXPECT_DOUBLE_EQ(only<game::o_story4_ostrich>().x, xv + 548);
    EXPECT_DOUBLE_EQ(only<game::o_story4_ostrich>().y, 323);
}

// --- the kiwi ---

// The kiwi's rotation at frame f: still 19 frames, leaning -1 a frame from the
// 20th to -6 at the 25th, held to the 39th, back +0.5 a frame to 0 at the
// 51st; a cycle lasts 51 frames.
double kiwi_angle(int f) {
    const int t = (f - 1) % 51 + 1;
    if (t <= 19) return 0;
    if (t <= 25) return -(t - 19);
    if (t <= 39) return -6;
    return -6 + 0.5 * (t - 39);
}

TEST_P(Page4, TheKiwiRestsLeansHoldsAndReturnsSquashingItsLeftFootAndSweating) {
    ASSERT_NO_FATAL_FAILURE(open_page4(GetParam()));
    const double xv = x_value();
    const game::o_kiwi_right_foot& right = only<game::o_kiwi_right_foot>();
    int sweats_made = 0;
    std::uint64_t sweat_id = 0;
    for (int f = 1; f <= 130; ++f) {
        if (f > 1) frame();
        SCOPED_TRACE("frame " + std::to_string(f));
        const int t = (f - 1) % 51 + 1;
        const double angle = kiwi_angle(f);
        const game::o_story4_kiwi& k = only<game::o_story4_kiwi>();
        EXPECT_NEAR(k.image_angle, angle, 1e-9);
        const game::o_kiwi_left_foot& left = only<game::o_kiwi_left_foot>();
        // 0.04 a degree of lean, to 0.76 at -6.
        EXPECT_NEAR(left.image_yscale, 1 + 0.04 * angle, 1e-9);
        EXPECT_DOUBLE_EQ(left.image_xscale, 1);
        EXPECT_NEAR(left.image_angle, -angle, 1e-9);
        EXPECT_NEAR(only<game::o_kiwi_back_foot>().image_angle, angle, 1e-9);
        EXPECT_DOUBLE_EQ(right.image_angle, 0);
        EXPECT_DOUBLE_EQ(right.image_yscale, 1);
        EXPECT_DOUBLE_EQ(right.x, xv + 227);
        // The sweat, from the frame the lean reaches -6 to 8 frames into the next rest.
        const bool sweat_due = t >= 25 || (f > 51 && t <= 7);
        const auto sweat = world->all<game::o_kiwi_sweat>();
        ASSERT_EQ(sweat.size(), sweat_due ? 1u : 0u);
        if (sweat_due) {
            if ((*sweat.begin())->id() != sweat_id) ++sweats_made;
            sweat_id = (*sweat.begin())->id();
            EXPECT_DOUBLE_EQ((*sweat.begin())->xstart, xv + 298);
            EXPECT_DOUBLE_EQ((*sweat.begin())->ystart, 478);
            EXPECT_DOUBLE_EQ((*sweat.begin())->image_speed, 0.1);
            EXPECT_GE(drawn_at(*(*sweat.begin())), 0);
        }
    }
    EXPECT_EQ(sweats_made, 3) << "one sweat for each push, made at its lean";
}

// --- the fish ---

TEST_P(Page4, TheFishRocksBetweenMinusFourAndFourPausingAtTheTopWhileItsFinsFlap) {
    ASSERT_NO_FATAL_FAILURE(open_page4(GetParam()));
    // Its rotation at chosen frames: up 0.4 a frame to 4 at frame 10, there
    // to frame 15, down to -4 at 35, up again to 4 at 55, there to 60.
    const std::map<int, double> fish = {{1, 0.4},  {9, 3.6},   {10, 4},   {15, 4},  {16, 3.6}, {25, 0},
                                        {35, -4},  {36, -3.6}, {54, 3.6}, {55, 4},  {60, 4},   {61, 3.6},
                                        {80, -4},  {81, -3.6}};
    std::map<int, double> angles;
    for (int f = 1; f <= 90; ++f) {
        if (f > 1) frame();
        SCOPED_TRACE("frame " + std::to_string(f));
        const game::o_story4_fish& fsh = only<game::o_story4_fish>();
        if (auto it = fish.find(f); it != fish.end()) {
            EXPECT_NEAR(fsh.image_angle, it->second, 1e-9);
        }
        EXPECT_GE(fsh.image_angle, -4 - 1e-9);
        EXPECT_LE(fsh.image_angle, 4 + 1e-9);
        EXPECT_DOUBLE_EQ(fsh.image_index, 0) << "not animated";
        // The left fin: 2.5 a frame, clockwise first, 6 frames each way.
        const int t = (f - 1) % 12 + 1;
        const double fin = t <= 6 ? -2.5 * t : -15 + 2.5 * (t - 6);
        EXPECT_NEAR(only<game::o_fish_wing_left>().image_angle, fin, 1e-9);
        EXPECT_NEAR(only<game::o_fish_wing_right>().image_angle, -fin, 1e-9);
        // The splash: 0.125 an image a frame over its four images.
        EXPECT_EQ(only<game::o_story4_fish_splash>().frame(), (f / 8) % 4);
        const auto splash = canvas.named("s_story4_fish_splash");
        ASSERT_EQ(splash.size(), 1u);
        EXPECT_EQ(splash[0].frame, (f / 8) % 4);
        const auto drawn = canvas.named("s_story4_fish");
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_NEAR(drawn[0].angle, fsh.image_angle, 1e-9);
        angles[f] = fsh.image_angle;
    }
    // Down through the very angles it went up through, and round again the
    // same: the turned fish is the same picture each time.
    for (int k = 0; k <= 20; ++k) EXPECT_EQ(angles[35 + k], angles[80 - k]) << "up at " << 35 + k;
    for (int f = 35; f + 45 <= 90; ++f) EXPECT_EQ(angles[f], angles[f + 45]) << "frame " << f;
}

INSTANTIATE_TEST_SUITE_P(Story, Page4, ::testing::Values(kStandard, kWide), layout_name);

}  // namespace
