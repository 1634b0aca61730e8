#pragma once
#include <array>
#include <string>

#include "engine/gfx/color.h"
#include "game/shared/paged_overlay.h"

namespace engine {
class Canvas;
}

namespace game {

struct Statistics;

// The trophies screen over the darkened title, in a framed panel, with three
// pages the page arrows step: "Trophy Collection", the ten trophies in two rows
// of five (won in colour, the others greyed) over the angry chicken, with a tip
// for each trophy not won and one for the chicken; "Safari Collection", the
// four creatures with the price of each one still locked; and "Statistics",
// the player's counts with the game services' buttons. The title music plays
// at half volume while it is up. The exit button or the back key closes it.
class o_trophies : public PagedOverlay {
    ZN_ENTITY(o_trophies, PagedOverlay)
public:
    int panel = 1;  // the page shown, 1 to 3

    static constexpr auto kFields = engine::field_table(engine::field("panel", &o_trophies::panel));

    static constexpr int kPages = 3;
    static constexpr int kTrophyPage = 1, kSafariPage = 2, kStatisticsPage = 3;
    // Under its tap areas, tips and buttons, over the whole title.
    static constexpr int kDepth = -100;
    static constexpr double kAnimation = 0.2;  // the chicken's frames per game frame
    static constexpr double kMusicFactor = 0.5;

    // The panel: its outline around the 800 by 600 page area, then its fill.
    static constexpr engine::Rgb kOutlineColour{31, 131, 173};
    static constexpr engine::Rgb kFillColour{94, 215, 237};
    static constexpr double kOutlineWidth = 5;
    static constexpr double kOutlineLeft = 3, kOutlineLeftWide = 3.5, kOutlineTop = 81;
    static constexpr double kOutlineRight = 802, kOutlineBelow = 86;
    static constexpr double kPanelWidth = 800, kPanelBottom = 684;

    // The page's title, a shadow under a highlight.
    static constexpr double kTitleScale = 1.7;
    static constexpr double kTitleShadowY = 40, kTitleY = 35;
    static constexpr engine::Rgb kTitleShadow{110, 163, 34};
    static constexpr engine::Rgb kTitleColour{214, 237, 94};

    // The trophy grid: two rows of five, centred on the scene.
    static constexpr int kTrophies = 10;
    static constexpr int kColumns = 5;
    static constexpr std::array<double, 2> kRowY{200, 350};
    static constexpr double kColumnGap = 25;
    static constexpr double kEdgeGap = 50;  // the leftmost column stands 2 widths and this left of the centre
    // The first three trophies share the first greyed picture; trophy k >= 3 shows greyed frame k - 2.
    static constexpr int kSharedGreyed = 3;
    static constexpr int kGreyedShift = 2;

    // The page arrows stand this far in from the scene's edges.
    static constexpr double kArrowEdge = 56;
    // The arrow down to the chicken, faded under the tips that cover it.
    static constexpr double kArrowDx = 400, kArrowY = 425;
    static constexpr double kArrowCoveredAlpha = 0.3;
    // The tips that cover the arrow: the chicken's and those of trophies 6 to 8.
    static constexpr int kFirstCoveringTrophy = 6, kLastCoveringTrophy = 8;
    // The chicken, in story x, below the arrow by its height and this.
    static constexpr double kChickenDx = 400, kChickenTop = 400, kChickenGap = 45;
    static constexpr double kChickenScale = 0.8;

    // The safari page: the creatures' title sprites in a row, the locked ones
    // shadowed, with their price under them.
    static constexpr std::array<double, 4> kCreatureDx{-300, -100, 100, 300};
    static constexpr double kCreatureY = 200, kCreatureScale = 0.7;
    static constexpr engine::Rgb kLockedTint{90, 90, 90};
    static constexpr double kPriceGap = 30;  // from the sprite's scaled bottom to the price's centre
    static constexpr double kPriceScale = 0.8;

    // The statistics page: labels right-aligned on a common edge, a box with
    // the value beside each count, the game services' buttons beside the last
    // two labels. Measured from the panel's left edge (162 in the standard
    // layout), so that the page moves with the panel.
    static constexpr double kLabelLeft = 50;
    static constexpr double kFirstRow = 130, kRowGap = 100;
    static constexpr double kBoxGap = 10;
    static constexpr engine::Rgb kLabelColour{0, 119, 184};
    static constexpr engine::Rgb kValueColour{255, 255, 255};
    static constexpr double kValueScale = 0.8;
    static constexpr int kLeaderboardsRow = 4, kAchievementsRow = 5;
    // Runs and revives in a short column on the right of the last two rows,
    // beside the game services' buttons: narrower boxes ending as far from the
    // panel's right edge as the labels start from its left.
    static constexpr double kSideBoxScale = 0.5;
    static constexpr double kValueMargin = 8;  // a value is scaled down to keep this clear of its box's ends

    int page() const override { return panel; }
    int page_count() const override { return kPages; }
    void turn(int direction) override;

    void on_create() override;
    void on_draw(engine::Canvas&) override {}
    bool draws_in_screen_pass() const override { return true; }
    void on_draw_screen(engine::Canvas& c) override;
    void on_destroy() override;

    // Where trophy k stands on the first page.
    double trophy_x(int k) const;
    static double trophy_y(int k) { return kRowY[static_cast<std::size_t>(k / kColumns)]; }
    double chicken_y() const;
    // The frame of `s_trophies_disabled` that trophy k shows while not won.
    static int greyed_frame(int k) { return k < kSharedGreyed ? 0 : k - kGreyedShift; }
    // The statistics page's rows: y of row i, and the x where the labels end.
    static double row_y(int i) { return kFirstRow + i * kRowGap; }
    double label_right(engine::Canvas& c) const;
    // A count of seconds as the statistics page shows it: m:ss, or h:mm:ss from an hour on.
    static std::string time_text(double seconds);

private:
    void enter_page();
    void leave_page();
    void create_tip_areas();
    void create_service_buttons();
    bool arrow_covered() const;

    void draw_panel(engine::Canvas& c) const;
    void draw_title(engine::Canvas& c, const char* title) const;
    void draw_trophies(engine::Canvas& c) const;
    void draw_safari(engine::Canvas& c) const;
    void draw_statistics(engine::Canvas& c) const;
};

}  // namespace game
