// Every white flash of a run covers the whole picture of the world pass, the
// bank display with its strip, its count and the run's score included.
#include <gtest/gtest.h>

#include <string>

#include "tests/endrun/endrun_fixture.h"

namespace {

using testing_support::EndFixture;

class Flash : public EndFixture {
protected:
    // The white rectangle of the flash is drawn after every drawing of the bank
    // display (its icon, strip and count), in this frame's world pass.
    void expect_flash_over_the_bank(const char* when) {
        int flash = -1, last_bank = -1;
        for (std::size_t i = 0; i < canvas.ops.size(); ++i) {
            const auto& op = canvas.ops[i];
            if (op.what == "rect" && op.color == engine::kWhite && op.alpha > 0) flash = static_cast<int>(i);
            if (op.name == "s_main_coin" || op.name == "s_main_bank") last_bank = static_cast<int>(i);
        }
        ASSERT_GE(flash, 0) << when << ": no flash drawn";
        ASSERT_GE(last_bank, 0) << when << ": no bank display drawn";
        EXPECT_GT(flash, last_bank) << when;
    }
};

TEST_F(Flash, AtTheRunsStartAtTheHitAndAtTheReviveItCoversTheBankDisplay) {
    enter("r_penguin", "[progress]\ncoins=500\n");
    // The display slides in under the run's first flash.
    frames(8);
    expect_flash_over_the_bank("the run's start");

    game_over(testing_support::RunEnd{3, 500, 0});
    // The hit's flash has faded by the time the panel rises; look at it as it starts.
    until_arrived();
    frames(5);
    ASSERT_NE(revive(), nullptr);
    tap(*revive());
    ASSERT_TRUE(ctrl()->flashing());
    expect_flash_over_the_bank("the revive");
}

TEST_F(Flash, AtTheHitItCoversTheBankDisplay) {
    enter("r_kiwi");
    hit();
    expect_flash_over_the_bank("the hit");
}

}  // namespace
