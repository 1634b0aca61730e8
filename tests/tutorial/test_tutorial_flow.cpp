// The tutorial's flow: opened through its hook over a frozen scene, the fade,
// the dots until the loading is done, the pulse, and the tap: in the loading
// scene the world's music and the launch once loaded, above the sea a restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/fields.h"
#include "engine/core/json.h"
#include "game/run/o_characters.h"
#include "game/run/o_objects.h"
#include "tests/tutorial/tutorial_fixture.h"

namespace {

using tutorial_test::FakeLoader;
using tutorial_test::TutorialFixture;

std::vector<std::string> describe(const std::vector<engine::MusicOp>& ops) {
    std::vector<std::string> out;
    for (const auto& m : ops) {
        std::string s = m.op;
        if (!m.track.empty()) s += " " + m.track;
        if (m.op == "gain") s += " " + std::to_string(m.to).substr(0, 3) + " " + std::to_string(static_cast<int>(m.ms));
        out.push_back(s);
    }
    return out;
}

// The trace's fields of an entity, as one JSON object.
std::string fields_of(const engine::Entity& e) {
    engine::JsonWriter w;
    w.begin_object();
    engine::Fields f(w);
    e.fields(f);
    w.end_object();
    return w.str();
}

// --- the loading scene's flow, frame by frame ---

struct FlowFrame {
    int frame;  // frames run since the panel opened
    int dots;
    double alpha;    // the fade
    double content;  // the titles' opacity
    double scale;
    int scale_up;
};

class TutorialLoadingFlow : public TutorialFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(TutorialLoadingFlow, DotsEveryTwelveFramesFadeInFifteenPulseTwentyEachWay) {
    enter(GetParam());
    open(loader(game::kPenguin));
    const std::vector<FlowFrame> table{
        {1, 1, 0.06, 0.06, 1.01, 1},  {11, 1, 0.66, 0.66, 1.11, 1}, {12, 2, 0.72, 0.72, 1.12, 1},
        {14, 2, 0.84, 0.84, 1.14, 1}, {15, 2, 0.9, 1, 1.15, 1},      {20, 2, 0.9, 1, 1.2, -1},
        {23, 2, 0.9, 1, 1.17, -1},    {24, 3, 0.9, 1, 1.16, -1},    {36, 1, 0.9, 1, 1.04, -1},
        {40, 1, 0.9, 1, 1, 1},        {48, 2, 0.9, 1, 1.08, 1},     {60, 3, 0.9, 1, 1.2, -1},
    };
    const double W = world->scene_width();
    int ran = 0;
    for (const FlowFrame& f : table) {
        SCOPED_TRACE("frame " + std::to_string(f.frame));
        frames(f.frame - ran);
        ran = f.frame;
        const game::o_tutorial* t = tut();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->loaded, 0);
        EXPECT_EQ(t->dots, f.dots);
        EXPECT_NEAR(t->alpha, f.alpha, 1e-9);
        EXPECT_NEAR(t->scale, f.scale, 1e-9);
        EXPECT_EQ(t->scale_up, f.scale_up);

        // The panel is opaque from the first frame; its content fades in as
        // one: drawn at full opacity, then darkened by 1 - the content's opacity.
        auto rects = canvas.shapes("rect");
        const bool fading = f.content < 1;
        ASSERT_GE(rects.size(), fading ? 2u : 1u);
        if (fading) {
            const auto& dark = rects.back();
            EXPECT_EQ(dark.color, engine::kBlack);
            EXPECT_NEAR(dark.alpha, 1 - f.content, 1e-9);
            // Over the panel's drawn area alone: the black around it stays black.
            const game::o_tutorial::Area area = t->drawn_area(canvas);
            EXPECT_DOUBLE_EQ(dark.x, area.x0);
            EXPECT_DOUBLE_EQ(dark.y, area.y0);
            EXPECT_DOUBLE_EQ(dark.x2, area.x1);
            EXPECT_DOUBLE_EQ(dark.y2, area.y1);
            rects.pop_back();
        }
        const auto& back = rects.back();
        EXPECT_EQ(back.color, engine::kBlack);
        EXPECT_DOUBLE_EQ(back.alpha, 1);
        EXPECT_DOUBLE_EQ(back.x, 0);
        EXPECT_DOUBLE_EQ(back.x2, W);
        const auto titles = drawn("TAP TO FLY");
        ASSERT_EQ(titles.size(), 2u);
        EXPECT_DOUBLE_EQ(titles[0].alpha, 1);

        // The bottom line at full opacity, its shadow first, at scale 0.8.
        const std::string line = "Loading" + std::string(static_cast<std::size_t>(f.dots), '.');
        const auto text = drawn(line);
        ASSERT_EQ(text.size(), 2u) << line;
        EXPECT_EQ(text[0].color, (engine::Rgb{40, 40, 40}));
        EXPECT_DOUBLE_EQ(text[0].y, 768 - 95);
        EXPECT_EQ(text[1].color, engine::kWhite);
        EXPECT_DOUBLE_EQ(text[1].y, 768 - 100);
        for (const auto& t2 : text) {
            EXPECT_DOUBLE_EQ(t2.x, W / 2);
            EXPECT_DOUBLE_EQ(t2.xscale, 0.8);
            EXPECT_DOUBLE_EQ(t2.alpha, 1);
            EXPECT_EQ(t2.halign, engine::HAlign::Center);
        }
        EXPECT_TRUE(drawn("TAP TO START").empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, TutorialLoadingFlow, ::testing::Values("r_penguin", "r_penguin_iphone"),
                         [](const auto& p) { return std::string(p.param); });

// --- the tap in the loading scene ---

struct LaunchCase {
    const char* name;
    int creature;  // the chosen one (global character)
    int sound;
    std::vector<std::string> music;  // the tap frame's music operations, in order
};

class TutorialLaunch : public TutorialFixture, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(TutorialLaunch, OnlyOnceLoadedStopsEverySoundStartsTheWorldsMusicLaunchesAndGoes) {
    const LaunchCase c = GetParam();
    enter("r_penguin");
    g().character = &world->sprite(game::kCharacterSprites[static_cast<std::size_t>(c.creature)]);
    g().sound = c.sound;
    FakeLoader& l = loader(c.creature);
    // What the launch finds: the music already started, the panel still up.
    std::vector<std::string> music_at_launch;
    bool panel_at_launch = false;
    l.on_launch = [&] {
        music_at_launch = describe(log.music);
        panel_at_launch = world->exists<game::o_tutorial>();
    };
    open(l);

    // A tap while "Loading..." shows does nothing.
    frames(30);
    press();
    frame();
    release();
    frame();
    EXPECT_EQ(l.launches, 0);
    EXPECT_TRUE(music.empty());
    ASSERT_NE(tut(), nullptr);

    game::state(*world).tutorial.loaded(*world);
    EXPECT_EQ(tut()->loaded, 1);
    frame();
    const auto start = drawn("TAP TO START");
    ASSERT_EQ(start.size(), 2u);
    EXPECT_DOUBLE_EQ(start[1].xscale, tut()->scale);
    EXPECT_TRUE(drawn("Loading.").empty());
    const int dots = tut()->dots, dot_steps = tut()->dot_steps;
    frame();
    EXPECT_EQ(tut()->dots, dots) << "the dots stop once loaded";
    EXPECT_EQ(tut()->dot_steps, dot_steps);

    // A sound still playing is stopped by the tap.
    const int playing = audio->play_music("mu_main", 1);
    frame();
    press();
    frame();
    EXPECT_EQ(l.launches, 1);
    EXPECT_EQ(describe(music), c.music);
    EXPECT_EQ(music_at_launch, c.music) << "the music starts before the launch";
    EXPECT_TRUE(panel_at_launch) << "the panel goes after the launch";
    EXPECT_FALSE(audio->is_playing(playing));
    EXPECT_FALSE(world->exists<game::o_tutorial_parent>()) << "the panel and both hands go";

    // A second tap reaches nothing.
    release();
    frame();
    press();
    frame();
    EXPECT_EQ(l.launches, 1);
    EXPECT_TRUE(music.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Creatures, TutorialLaunch,
    ::testing::Values(
        LaunchCase{"penguin", game::kPenguin, 1, {"stop_all", "play mu_penguin", "gain mu_penguin 0.0 0",
                                                  "gain mu_penguin 0.6 1000"}},
        LaunchCase{"ostrich", game::kOstrich, 1, {"stop_all", "play mu_ostrich", "gain mu_ostrich 0.0 0",
                                                  "gain mu_ostrich 0.6 1000"}},
        LaunchCase{"kiwi", game::kKiwi, 1, {"stop_all", "play mu_kiwi", "gain mu_kiwi 0.0 0", "gain mu_kiwi 0.6 1000"}},
        LaunchCase{"fish", game::kFish, 1, {"stop_all", "play mu_fish", "gain mu_fish 0.0 0", "gain mu_fish 0.6 1000"}},
        // With the sound off the music plays on, silent.
        LaunchCase{"fish_sound_off", game::kFish, -1, {"stop_all", "play mu_fish", "gain mu_fish 0.0 0"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TutorialFixture, ATapDoesNotLaunchWhatCannotLaunchOrIsGone) {
    enter("r_penguin");
    // Launched already (its spawn is 1): nothing happens and the panel stays.
    FakeLoader& done = loader(game::kKiwi);
    done.spawn = 1;
    open(done);
    game::state(*world).tutorial.loaded(*world);
    frame();
    press();
    frame();
    EXPECT_EQ(done.launches, 0);
    EXPECT_TRUE(music.empty());
    ASSERT_NE(tut(), nullptr);
    world->remove_all<game::o_tutorial_parent>();
    release();
    frame();

    // The entity that carries the settings is gone: the panel, found again by
    // its id, reaches nothing.
    FakeLoader& gone = loader(game::kKiwi);
    open(gone);
    game::state(*world).tutorial.loaded(*world);
    gone.remove();
    frame();
    press();
    frame();
    EXPECT_TRUE(music.empty());
    EXPECT_NE(tut(), nullptr);
}

TEST_F(TutorialFixture, LoadedWithoutAPanelDoesNothing) {
    enter("r_penguin");
    EXPECT_NO_THROW(game::state(*world).tutorial.loaded(*world));
    frame();
    EXPECT_FALSE(world->exists<game::o_tutorial_parent>());
}

TEST_F(TutorialFixture, TheReferenceIsTracedByIdOnThePanelAndTheSlideHand) {
    enter("r_penguin");
    FakeLoader& l = loader(game::kOstrich);
    open(l);
    frame();
    const std::string id = std::to_string(l.id());
    EXPECT_NE(fields_of(*tut()).find("\"reference_object\":" + id), std::string::npos) << fields_of(*tut());
    EXPECT_NE(fields_of(*slide_hand()).find("\"reference_object\":" + id), std::string::npos);
    // Every field of the flow and of the demonstration, by its name.
    for (const char* f : {"loaded", "dots", "dot_steps", "alpha", "scale", "scale_up", "penguin_y", "penguin_vspeed",
                          "rise", "step_count", "bck_x", "bck_x6", "object_x", "object_width", "object_left_x",
                          "slide_x", "slide_y", "slide_width", "slide_left_x", "slide_rise", "slide_alpha",
                          "ostrich_image", "fish_x", "fish_y", "fish_angle", "fish_width"})
        EXPECT_NE(fields_of(*tut()).find(std::string("\"") + f + "\":"), std::string::npos) << f;
    EXPECT_NE(fields_of(*slide_hand()).find("\"hand_y\":45"), std::string::npos);
}

// --- above the sea ---

class TutorialUpperSea : public TutorialFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(TutorialUpperSea, TakesATapAtOnceSeeThroughAndRestartsTheScene) {
    enter(GetParam());
    g().tutorial = 0;
    g().tutorial_outside = 0;
    const std::uint64_t first_controller = controller().id();
    open(controller());
    EXPECT_EQ(g().tutorial_outside, 1);
    EXPECT_EQ(g().tutorial, 0) << "the land's flag is not the upper sea's";
    ASSERT_NE(tut(), nullptr);
    EXPECT_EQ(tut()->loaded, 1);

    for (int f = 1; f <= 20; ++f) {
        frame();
        SCOPED_TRACE("frame " + std::to_string(f));
        // The frozen scene shows through the black at 1 - alpha.
        const auto titles = drawn("SWIPE TO DIVE");
        ASSERT_EQ(titles.size(), 2u);
        const auto rects = canvas.shapes("rect");
        ASSERT_FALSE(rects.empty());
        EXPECT_EQ(rects.back().color, engine::kBlack);
        EXPECT_NEAR(rects.back().alpha, tut()->alpha, 1e-9);
        EXPECT_NEAR(rects.back().alpha, std::min(0.06 * f, 0.9), 1e-9);
        EXPECT_EQ(drawn("TAP TO START").size(), 2u);
        EXPECT_TRUE(drawn("Loading.").empty());
    }

    press();
    frame();
    EXPECT_FALSE(world->exists<game::o_tutorial_parent>()) << "the panel and both hands go at the tap";
    release();
    frame();
    EXPECT_EQ(world->scene_name(), GetParam());
    EXPECT_NE(controller().id(), first_controller) << "the scene started again";
    EXPECT_FALSE(world->exists<game::o_tutorial_parent>());
    EXPECT_EQ(g().tutorial_outside, 1);
}

INSTANTIATE_TEST_SUITE_P(Layouts, TutorialUpperSea, ::testing::Values("r_sea_outside", "r_sea_outside_iphone"),
                         [](const auto& p) { return std::string(p.param); });

// --- the freeze and the flag ---

struct FreezeCase {
    const char* scene;
    bool loading;  // opened by the loading scene's creature, or by the scene's controller
    bool outside;  // the flag it sets
};

class TutorialFreeze : public TutorialFixture, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(TutorialFreeze, StopsEveryCreaturesAnimationAndEveryEntitysHorizontalSpeedAndSetsItsFlag) {
    const FreezeCase c = GetParam();
    enter(c.scene);
    g().tutorial = 0;
    g().tutorial_outside = 0;
    game::o_characters* who = world->find<game::o_characters>();
    ASSERT_NE(who, nullptr);
    who->image_speed = 0.25;
    int moving = 0;
    for (engine::Entity* e : world->entities()) moving += e->hspeed != 0;
    ASSERT_GT(moving, 0) << "the world moves before";
    FakeLoader* l = c.loading ? &loader(game::kPenguin) : nullptr;
    open(l ? static_cast<game::WorldSettings&>(*l) : controller());

    for (engine::Entity* e : world->entities()) EXPECT_EQ(e->hspeed, 0) << e->entity_type().name;
    EXPECT_EQ(who->image_speed, 0);
    if (l) {
        EXPECT_DOUBLE_EQ(l->image_speed, 1.0 / 3) << "the loading scene's creature goes on running";
    }
    EXPECT_EQ(g().tutorial, c.outside ? 0 : 1);
    EXPECT_EQ(g().tutorial_outside, c.outside ? 1 : 0);

    std::vector<double> xs;
    for (const game::o_objects* o : world->all<game::o_objects>()) xs.push_back(o->x);
    frames(5);
    std::size_t i = 0;
    for (const game::o_objects* o : world->all<game::o_objects>()) EXPECT_DOUBLE_EQ(o->x, xs.at(i++));
}

INSTANTIATE_TEST_SUITE_P(Scenes, TutorialFreeze,
                         ::testing::Values(FreezeCase{"r_penguin", true, false}, FreezeCase{"r_sea", false, false},
                                           FreezeCase{"r_sea_outside", false, true},
                                           FreezeCase{"r_kiwi_iphone", true, false}),
                         [](const auto& p) { return std::string(p.param.scene) + (p.param.loading ? "_loading" : ""); });

}  // namespace
