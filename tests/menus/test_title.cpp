// The title scene: its start (caption, zoom, music), the buttons' entrances and
// taps, the sound switch, the play button and its curtain into the run, and the
// back key with the overlays it closes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/menus/o_main_story.h"
#include "game/menus/o_main_trophies.h"
#include "game/menus/o_transition_out_effect.h"
#include "game/menus/o_unlock.h"
#include "game/shared/o_main_facebook.h"
#include "game/shared/o_main_twitter.h"
#include "tests/menus/title_fixture.h"

namespace {

using testing_support::TitleFixture;

TEST_F(TitleFixture, StartsWithTheCaptionTheScreenAwakeAndTheTitleZoomingInOneClockwiseTurn) {
    open();
    EXPECT_EQ(platform.caption_, "Zandoo");
    EXPECT_FALSE(platform.power_saving);
    const game::o_selector_title& t = *title();
    for (int f = 1; f <= 31; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        frame();
        if (f < 30) {
            EXPECT_NEAR(t.image_xscale, f / 30.0, 1e-9);
            EXPECT_NEAR(t.image_angle, -12.0 * f, 1e-9);
        } else {
            EXPECT_EQ(t.image_xscale, 1);
            EXPECT_EQ(t.image_yscale, 1);
            EXPECT_EQ(t.image_angle, 0);
        }
    }
}

}  // namespace
