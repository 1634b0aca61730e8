// The bank display: made once before the title, unfolding on the title and at a
// run's start, the count and the score with their pulses and fades, the red
// count of a refused unlock, and what the fades between scenes do to it.
#include <gtest/gtest.h>

#include "game/endrun/o_gameover.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "game/shared/o_transition_out.h"
#include "game/menus/o_main_coin.h"
#include "game/shared/scene_role.h"
#include "game/shared/global.h"
#include "game/shared/o_text.h"
#include "tests/run/run_fixture.h"
#include "tests/support/game_fixture.h"

namespace {

using game::o_main_coin;
using testing_support::FakeCanvas;
using testing_support::GameFixture;

constexpr engine::Rgb kShadow{69, 122, 167};
constexpr engine::Rgb kPaleYellow{252, 255, 150};
constexpr engine::Rgb kRed{255, 0, 0};
// Any scene but the title is a run for the display; this bare one stands in
// for a world scene.
constexpr const char* kRunScene = "r_bank_run";

class BankDisplay : public GameFixture {
protected:
    o_main_coin& bank() {
        auto* b = world->find<o_main_coin>();
        EXPECT_NE(b, nullptr);
        return *b;
    }
    // Boots and runs the logo until the fade has brought up the title.
    void to_title(engine::Size display = {1024, 768}) {
        boot(display);
        while (world->scene_name() != "r_select" && world->scene_name() != "r_select_iphone") frame();
    }
    // Boots and puts the display into a run as the loading scene hands it over.
    void to_run(engine::Size display = {1024, 768}) {
        boot(display);
        frame();  // r_initial; the logo starts and makes the display
        game::SceneRole run;
        run.screen = game::Screen::World;
        run.retry = kRunScene;
        game::add_scene(*world, engine::SceneDef{kRunScene, world->scene_width(), 768, {}, {}}, run);
        world->goto_scene(kRunScene);
        frame();
        ASSERT_EQ(world->scene_name(), kRunScene);
        bank().reveal_for_run();
        bank().alpha = 1;
    }
    // The run until the display has slid in and unfolded.
    void settle() {
        g().coins = 345;  // not to be taken for a score
        frames(o_main_coin::kEntranceFrames + 30);
        ASSERT_DOUBLE_EQ(bank().length, 162);
        ASSERT_DOUBLE_EQ(bank().x, bank().start_x);
    }
    const FakeCanvas::Text* text(const std::string& word, int nth = 0) {
        for (const auto& t : fakes->canvas.texts)
            if (t.text == word && nth-- == 0) return &t;
        return nullptr;
    }
    const FakeCanvas::Text* count() { return text(std::to_string(static_cast<long long>(g().coins))); }
};

TEST_F(BankDisplay, MadeOnceBeforeTheTitleHiddenDuringTheLogoAndKeptForGood) {
    boot();
    frame();  // r_initial
    ASSERT_EQ(world->scene_name(), "r_logo");
    ASSERT_EQ(world->count<o_main_coin>(), 1);
    const o_main_coin& b = bank();
    const auto id = b.id();
    EXPECT_TRUE(b.persistent);
    EXPECT_DOUBLE_EQ(b.x, o_main_coin::kRestX);
    EXPECT_DOUBLE_EQ(b.start_x, o_main_coin::kRestX);
    EXPECT_DOUBLE_EQ(b.y, o_main_coin::kRestY);
    EXPECT_EQ(b.sprite->name, "s_main_coin");
    EXPECT_DOUBLE_EQ(b.pos, 162);
    EXPECT_DOUBLE_EQ(b.alpha, 0);
    EXPECT_DOUBLE_EQ(b.scale, 1);
    EXPECT_DOUBLE_EQ(b.coin_scale, 1);
    EXPECT_DOUBLE_EQ(b.score_alpha, 1);
    EXPECT_EQ(b.unavailable, 0);

    frames(20);
    for (const std::string& d : fakes->canvas.drawn) EXPECT_NE(d, "sprite:s_main_coin") << "not over the logo";

    while (world->scene_name() != "r_select") frame();
    frames(40);
    ASSERT_EQ(world->count<o_main_coin>(), 1);
    EXPECT_EQ(bank().id(), id);
    EXPECT_DOUBLE_EQ(bank().image_alpha, 1) << "the fade into the title shows it";
}

TEST_F(BankDisplay, UnfoldsOnTheTitleInThirtyFramesAndShowsTheCountOnlyThen) {
    to_title();
    g().coins = 345;
    const o_main_coin& b = bank();
    // The first title frame has not run yet: the fade left the strip folded.
    ASSERT_DOUBLE_EQ(b.length, 0);
    for (int f = 1; f <= 32; ++f) {
        frame();
        SCOPED_TRACE("title frame " + std::to_string(f));
        const double expected = f < 30 ? 5.4 * f : 162;
        EXPECT_NEAR(b.length, expected, 1e-9);
        EXPECT_NEAR(b.pos, 162 - expected, 1e-9);
        const auto& parts = fakes->canvas.parts;
        ASSERT_EQ(parts.size(), 1u);
        EXPECT_EQ(parts[0].sprite, "s_main_bank");
        EXPECT_NEAR(parts[0].left, 162 - expected, 1e-9);
        EXPECT_NEAR(parts[0].w, expected, 1e-9);
        EXPECT_DOUBLE_EQ(parts[0].h, 56);
        EXPECT_DOUBLE_EQ(parts[0].x, b.x);
        EXPECT_DOUBLE_EQ(parts[0].y, b.y - 28);
        if (f < 30) {
            EXPECT_EQ(count(), nullptr) << "only the strip and the icon while it unfolds";
        } else {
            const auto* c = count();
            ASSERT_NE(c, nullptr);
            EXPECT_DOUBLE_EQ(c->x, b.x + 60);
            EXPECT_DOUBLE_EQ(c->y, b.y - 2);
            EXPECT_NEAR(c->scale, 0.8, 1e-9);
            EXPECT_EQ(c->halign, engine::HAlign::Left);
            EXPECT_EQ(c->color, engine::kBlack);
        }
        // Besides the play button's word, only the count: no score on the title.
        std::size_t bank_texts = 0;
        for (const auto& t : fakes->canvas.texts) bank_texts += t.text != "PLAY";
        EXPECT_EQ(bank_texts, f < 30 ? 0u : 1u) << "no score on the title";
    }
}

TEST_F(BankDisplay, SlidesInFromTheLeftInFifteenFramesThenUnfolds) {
    to_run();
    g().coins = 345;
    const o_main_coin& b = bank();
    const double half = b.sprite->width / 2.0;
    ASSERT_DOUBLE_EQ(b.x, -half);
    ASSERT_DOUBLE_EQ(b.length, 0);
    const double step = (b.start_x + half) / 15;
    for (int f = 1; f <= 14; ++f) {
        frame();
        EXPECT_NEAR(b.x, -half + step * f, 1e-9) << f;
        EXPECT_LT(b.x, b.start_x) << f;
        EXPECT_DOUBLE_EQ(b.length, 0) << "no unfolding while it slides, frame " << f;
    }
    frame();  // the 15th: at rest, and the strip starts unfolding in the same frame
    EXPECT_DOUBLE_EQ(b.x, b.start_x);
    EXPECT_NEAR(b.length, 5.4, 1e-9);
    frames(28);
    EXPECT_LT(b.length, 162);
    EXPECT_EQ(count(), nullptr);
    frame();
    EXPECT_DOUBLE_EQ(b.length, 162);
    EXPECT_DOUBLE_EQ(b.pos, 0);
    EXPECT_NE(count(), nullptr);
    frames(5);
    EXPECT_DOUBLE_EQ(b.x, b.start_x) << "never past its resting place";
}

struct ScoreCase {
    engine::Size display;
    double centre;
};

class ScoreDrawing : public BankDisplay, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(ScoreDrawing, ShadowUnderTheScoreAtTheSceneCentreLevelWithTheDisplay) {
    to_run(GetParam().display);
    settle();
    game::state(*world).score = 7;
    frame();
    const o_main_coin& b = bank();
    const auto* shadow = text("7", 0);
    const auto* score = text("7", 1);
    ASSERT_NE(shadow, nullptr);
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(shadow->color, kShadow);
    EXPECT_DOUBLE_EQ(shadow->x, GetParam().centre);
    EXPECT_DOUBLE_EQ(shadow->y, b.y + 5);
    EXPECT_EQ(score->color, engine::kWhite);
    EXPECT_DOUBLE_EQ(score->x, GetParam().centre);
    EXPECT_DOUBLE_EQ(score->y, b.y);
    EXPECT_DOUBLE_EQ(score->scale, 3);
    EXPECT_EQ(score->halign, engine::HAlign::Center);
    EXPECT_DOUBLE_EQ(score->alpha, 1);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ScoreDrawing,
                         ::testing::Values(ScoreCase{{1024, 768}, 512}, ScoreCase{{1920, 1080}, 682.5}),
                         [](const auto& p) {
                             return std::to_string(p.param.display.w) + "x" + std::to_string(p.param.display.h);
                         });

struct PulseCase {
    double score;
    double top;
};

class ScorePulse : public BankDisplay, public ::testing::WithParamInterface<PulseCase> {};

TEST_P(ScorePulse, StrongerOnEveryTenthPointAndSettlingInFifteenFrames) {
    to_run();
    settle();
    const PulseCase c = GetParam();
    game::state(*world).score = c.score;
    o_main_coin& b = bank();
    b.scale = c.top;  // as the point scored sets it
    const std::string word = std::to_string(static_cast<long long>(c.score));
    for (int f = 1; f <= 16; ++f) {
        frame();
        SCOPED_TRACE("frame " + std::to_string(f));
        const double expected = f < 15 ? c.top - (c.top - 1) * f / 15 : 1;
        EXPECT_NEAR(b.scale, expected, 1e-9);
        const auto* shadow = text(word, 0);
        const auto* score = text(word, 1);
        ASSERT_NE(score, nullptr);
        EXPECT_EQ(shadow->color, kShadow) << "the shadow keeps its colour through the pulse";
        EXPECT_EQ(score->color, f < 15 ? kPaleYellow : engine::kWhite);
        EXPECT_NEAR(score->scale, 3 * expected, 1e-9);
    }
    EXPECT_DOUBLE_EQ(b.scale, 1);
}

INSTANTIATE_TEST_SUITE_P(Points, ScorePulse,
                         ::testing::Values(PulseCase{1, 1.2}, PulseCase{7, 1.2}, PulseCase{10, 1.4},
                                           PulseCase{20, 1.4}, PulseCase{21, 1.2}, PulseCase{110, 1.4}),
                         [](const auto& p) { return "score_" + std::to_string(static_cast<int>(p.param.score)); });

TEST_F(BankDisplay, CountPulsesOnACoinAndSettlesInFifteenFrames) {
    to_run();
    settle();
    o_main_coin& b = bank();
    b.coin_scale = 1.1;  // as a coin picked up sets it
    for (int f = 1; f <= 16; ++f) {
        frame();
        const double expected = f < 15 ? 1.1 - 0.1 * f / 15 : 1;
        EXPECT_NEAR(b.coin_scale, expected, 1e-9) << f;
        const auto* c = count();
        ASSERT_NE(c, nullptr);
        EXPECT_NEAR(c->scale, expected - 0.2, 1e-9) << f;
    }
}

TEST_F(BankDisplay, FloatingTextHidesTheScoreAtOnceAndItReturnsAfterTheLastText) {
    to_run();
    settle();
    game::state(*world).score = 3;
    o_main_coin& b = bank();
    game::sc_text(*world, "Go!", {59, 255, 0}, {22, 92, 0});
    EXPECT_DOUBLE_EQ(b.score_alpha, 0) << "hidden at the text's creation";
    frames(15);
    game::sc_text(*world, "Ouch!", {255, 48, 48}, {22, 92, 0});
    // The second text lives 30 frames; the score stays hidden all that time.
    for (int f = 1; f <= 30; ++f) {
        frame();
        EXPECT_DOUBLE_EQ(b.score_alpha, 0) << f;
        EXPECT_EQ(text("3"), nullptr) << f;
    }
    ASSERT_FALSE(world->exists<game::o_text>());
    for (int f = 1; f <= 16; ++f) {
        frame();
        const double expected = f < 15 ? f / 15.0 : 1;
        EXPECT_NEAR(b.score_alpha, expected, 1e-9) << f;
        const auto* score = text("3", 1);
        ASSERT_NE(score, nullptr) << f;
        EXPECT_NEAR(score->alpha, expected, 1e-9) << f;
    }
}

// Stands for the game-over panel without its run: the display asks only whether
// one is up.
class PanelStandIn : public game::o_gameover {
    ZN_ENTITY(PanelStandIn, game::o_gameover)
public:
    void on_create() override {}
    void on_step() override {}
    void on_draw(engine::Canvas&) override {}
    void on_draw_screen(engine::Canvas&) override {}
};

TEST_F(BankDisplay, GameOverPanelFadesTheScoreOutAndKeepsItOut) {
    to_run();
    settle();
    game::state(*world).score = 12;
    o_main_coin& b = bank();
    auto& panel = world->create<PanelStandIn>(512, 900);
    for (int f = 1; f <= 20; ++f) {
        frame();
        EXPECT_NEAR(b.score_alpha, f < 15 ? 1 - f / 15.0 : 0, 1e-9) << f;
    }
    EXPECT_EQ(text("12"), nullptr) << "not drawn at opacity 0";
    game::sc_text(*world, "Ouch!", {255, 48, 48}, {22, 92, 0});
    frames(40);  // the text has come and gone: the panel still keeps the score out
    EXPECT_DOUBLE_EQ(b.score_alpha, 0);
    panel.remove();  // the revive takes the panel away
    frames(15);
    EXPECT_DOUBLE_EQ(b.score_alpha, 1);
}

// Refuses an unlock from inside a frame's step, as the carousel does, at the
// given frames counted from its creation.
class Refuser : public engine::Entity {
    ZN_ENTITY(Refuser, engine::Entity)
public:
    std::vector<int> at;
    int frame_no = 0;
    void on_step() override {
        for (int f : at)
            if (f == frame_no) world().find<o_main_coin>()->refuse();
        ++frame_no;
    }
    void on_draw(engine::Canvas&) override {}
};

struct RefusalCase {
    const char* name;
    std::vector<int> refusals;
    std::vector<std::pair<int, int>> red;  // frames [from, to) shown red
};

class RefusedUnlock : public BankDisplay, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedUnlock, CountTurnsRedForExactlyTenFramesFromTheLastRefusal) {
    to_title();
    frames(30);
    world->create<Refuser>(0, 0).at = GetParam().refusals;
    for (int f = 0; f < 45; ++f) {
        frame();
        const auto* c = count();
        ASSERT_NE(c, nullptr);
        bool expected = false;
        for (auto [from, to] : GetParam().red) expected = expected || (f >= from && f < to);
        // Red from the refusal's own frame on.
        EXPECT_EQ(c->color == kRed, expected) << "frame " << f;
        EXPECT_EQ(bank().unavailable == 1, expected) << "frame " << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Refusals, RefusedUnlock,
                         ::testing::Values(RefusalCase{"once", {0}, {{0, 10}}},
                                           RefusalCase{"again_within", {0, 5}, {{0, 15}}},
                                           RefusalCase{"again_on_the_last_red_frame", {0, 9}, {{0, 19}}},
                                           RefusalCase{"again_on_the_first_black_frame", {0, 10}, {{0, 20}}},
                                           RefusalCase{"again_later", {0, 25}, {{0, 10}, {25, 35}}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(BankDisplay, MainFadeFoldsTheStripAndTheTitleUnfoldsItAgain) {
    to_run();
    settle();
    o_main_coin& b = bank();
    b.image_alpha = 0;  // as the play curtain left it
    game::create_transition(*world, "main");
    frames(9);
    EXPECT_DOUBLE_EQ(b.length, 162) << "nothing changes before full black";
    frame();
    EXPECT_DOUBLE_EQ(b.image_alpha, 1);
    EXPECT_DOUBLE_EQ(b.length, 0);
    EXPECT_DOUBLE_EQ(b.pos, 162);
    EXPECT_DOUBLE_EQ(b.x, b.start_x);
    EXPECT_EQ(world->scene_name(), "r_select");
    frames(30);
    EXPECT_DOUBLE_EQ(b.length, 162);
}

TEST_F(BankDisplay, RetryFadeLeavesTheStripUnfolded) {
    to_run();
    settle();
    game::create_transition(*world, "retry");
    for (int f = 0; f < 30; ++f) {
        frame();
        EXPECT_DOUBLE_EQ(bank().length, 162) << f;
        EXPECT_DOUBLE_EQ(bank().x, bank().start_x) << f;
    }
}

// Entered with --scene, as if through the title and the loading scene.
class DirectEntry : public testing_support::RunFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(DirectEntry, AWorldSceneRevealsTheDisplayToSlideInAndUnfold) {
    enter(GetParam());
    const o_main_coin* b = world->find<o_main_coin>();
    ASSERT_NE(b, nullptr);
    // Revealed in the frame that changes the scene, as the loading scene's end
    // does, which is the first of its 15 frames of entrance.
    const double half = b->sprite->width / 2.0;
    EXPECT_DOUBLE_EQ(b->image_alpha, 1);
    EXPECT_NEAR(b->x, -half + (b->start_x + half) / 15, 1e-9);
    EXPECT_DOUBLE_EQ(b->length, 0);
    EXPECT_DOUBLE_EQ(b->pos, 162);
    EXPECT_DOUBLE_EQ(b->alpha, 1) << "the count shows as the title left it";
    frames(13);
    EXPECT_LT(b->x, b->start_x);
    frame();
    EXPECT_DOUBLE_EQ(b->x, b->start_x);
    frames(29);
    EXPECT_DOUBLE_EQ(b->length, 162);
}

INSTANTIATE_TEST_SUITE_P(Scenes, DirectEntry, ::testing::Values("r_penguin", "r_sea", "r_kiwi_iphone"),
                         [](const auto& p) { return std::string(p.param); });

TEST_F(BankDisplay, TheTitleEnteredDirectlyShowsTheDisplayUnfolding) {
    boot({1024, 768}, "r_select");
    while (world->scene_name() != "r_select") frame();
    EXPECT_DOUBLE_EQ(bank().image_alpha, 1);
    EXPECT_LT(bank().length, 162);
    frames(29);
    EXPECT_DOUBLE_EQ(bank().length, 162);
}

}  // namespace
