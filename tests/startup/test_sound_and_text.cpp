// The sound switch and the floating words of a run.
#include <gtest/gtest.h>

#include "game/shared/o_text.h"
#include "game/shared/sc_sound.h"
#include "tests/support/game_fixture.h"

namespace {

using testing_support::GameFixture;

class SoundSwitch : public GameFixture, public ::testing::WithParamInterface<int> {};

// The log is cleared after start-up and again before the second call, so each expectation sees the
// sounds of one call only. The switch holds 1 for on and -1 for off, not 0.
TEST_P(SoundSwitch, PlaysOnlyWhileTheSoundIsOn) {
    boot();
    frames(2);
    const int number = GetParam();
    fakes->log.clear();
    game::sc_sound(*world, number, 0);
    EXPECT_EQ(fakes->log.sounds, std::vector<int>{number});

    fakes->log.clear();
    g().sound = -1;
    game::sc_sound(*world, number, 0);
    EXPECT_TRUE(fakes->log.sounds.empty()) << "no silent instance is started either";
}

INSTANTIATE_TEST_SUITE_P(EveryEffect, SoundSwitch, ::testing::Values(7, 8, 9, 11, 12, 13, 14, 15, 16, 17),
                         [](const auto& p) { return "sound_" + std::to_string(p.param); });

// The centre is half the scene's width, not the display's: 1024 / 2 = 512 in the standard layout
// and 1365 / 2 = 682.5 in the wide one.
struct TextCase {
    engine::Size display;
    double centre;
};

class FloatingText : public GameFixture, public ::testing::WithParamInterface<TextCase> {};

// The pointer to the text is taken once and read only while f is below 30, because the object is
// gone after the thirtieth frame.
TEST_P(FloatingText, ShrinksTenFramesFadesTwentyAndIsGoneAfterThirty) {
    boot(GetParam().display);
    frames(2);
    game::sc_text(*world, "Go!", {59, 255, 0}, {22, 92, 0});
    auto* t = world->find<game::o_text>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text, "Go!");
    EXPECT_DOUBLE_EQ(t->image_xscale, 1.2);
    for (int f = 1; f <= 30; ++f) {
        frame();
        SCOPED_TRACE("frame " + std::to_string(f));
        if (f < 30) {
            ASSERT_TRUE(world->exists<game::o_text>());
            if (f <= 10) EXPECT_DOUBLE_EQ(t->image_alpha, 1);
            else EXPECT_LT(t->image_alpha, 1);
            // The scale loses 0.02 a frame, so it reads 1.1 at frame 5 and 1.0 at frame 10, then
            // holds while the alpha falls. The tolerance absorbs the rounding of repeated
            // subtraction.
            EXPECT_NEAR(t->image_xscale, f <= 10 ? 1.2 - 0.02 * f : 1.0, 1e-9);
            // Shadow first, 5 lower, then the word, both centred on the scene.
            const auto& texts = fakes->canvas.texts;
            // Exactly two draws each frame, so the index tells the shadow from the word.
            ASSERT_EQ(texts.size(), 2u);
            EXPECT_DOUBLE_EQ(texts[0].x, GetParam().centre);
            EXPECT_DOUBLE_EQ(texts[0].y, 105);
            EXPECT_DOUBLE_EQ(texts[1].x, GetParam().centre);
            EXPECT_DOUBLE_EQ(texts[1].y, 100);
            EXPECT_NEAR(texts[1].scale, 3 * t->image_xscale, 1e-9);
        }
    }
    EXPECT_FALSE(world->exists<game::o_text>());
}

INSTANTIATE_TEST_SUITE_P(Layouts, FloatingText,
                         ::testing::Values(TextCase{{1024, 768}, 512}, TextCase{{1920, 1080}, 682.5}),
                         [](const auto& p) {
                             return std::to_string(p.param.display.w) + "x" + std::to_string(p.param.display.h);
                         });

// The first text reaches its 30 frames when the second is 15 old, and the second ends 15 frames
// later. A lifetime shared between them would remove both together or keep the first too long.
TEST_F(GameFixture, SeveralFloatingTextsRunTheirOwnCourse) {
    boot();
    frames(2);
    game::sc_text(*world, "Go!", {255, 255, 255}, {0, 0, 0});
    frames(15);
    game::sc_text(*world, "Ouch!", {255, 0, 0}, {0, 0, 0});
    frames(15);
    ASSERT_EQ(world->count<game::o_text>(), 1);
    EXPECT_EQ(world->find<game::o_text>()->text, "Ouch!");
    frames(15);
    EXPECT_FALSE(world->exists<game::o_text>());
}

}  // namespace
