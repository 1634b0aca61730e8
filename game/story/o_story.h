#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "engine/gfx/canvas.h"
#include "game/shared/paged_overlay.h"

namespace game {

// The story driver: four illustrated pages over the darkened title, turned
// only by the page arrows. It plays the story music (mu_story_1 on pages 1 and
// 2, mu_story_2 on 3 and 4) with the title track silenced, draws the frame and
// the page picture under every actor, and sets up each page's actors through
// sc_story_init. Removed by the close routine, it stops its music and, with
// the sound on, brings the title track back.
class o_story : public PagedOverlay {
    ZN_ENTITY(o_story, PagedOverlay)
public:
    int story = 1;              // the page shown, 1 to 4
    int story2_surface = 0;     // the page-two canvas, 0 while there is none
    double step_count = 0;      // page 3's frame counter for its sparkles; never reset
    double star_x = 0, star_y = 0;  // the last sparkle spot
    double stairs_x = 0, stairs_y = 0, stairs_width = 0, stairs_height = 0;  // page 4's moving stair
    int title_music = -1;       // the title track it silenced, -1 while none plays
    // What the page-two canvas was last drawn from (page 2 redraws it only
    // when that changes); empty when it must be drawn.
    std::vector<double> story2_drawn;

    static constexpr auto kFields = engine::field_table(
        engine::field("story", &o_story::story),
        engine::field("story2_surface", &o_story::story2_surface),
        engine::field("step_count", &o_story::step_count),
        engine::field("star_x", &o_story::star_x),
        engine::field("star_y", &o_story::star_y),
        engine::field("stairs_x", &o_story::stairs_x),
        engine::field("stairs_y", &o_story::stairs_y),
        engine::field("stairs_width", &o_story::stairs_width),
        engine::field("stairs_height", &o_story::stairs_height),
        engine::field("title_music", &o_story::title_music));

    static constexpr int kPages = 4;
    // Under every actor and button, over the whole title.
    static constexpr int kDepth = -100;
    static constexpr engine::Rgb kFrameColour{255, 211, 138};
    static constexpr double kFrameWidth = 5;
    // The frame's corners around the picture: left of it, above it, right of
    // it and below it (the left a half pixel further out in the wide layout).
    static constexpr double kFrameLeft = 3, kFrameLeftWide = 3.5, kFrameTop = 81;
    static constexpr double kFrameRight = 2, kFrameBelow = 1.5;
    // Page 4's stair at the start, in story x and scene y.
    static constexpr double kStairsX = 935, kStairsY = 380, kStairsWidth = 337, kStairsHeight = 217;
    // Page 3's timers that start further bubble chains.
    static constexpr int kFirstChainTimer = 2, kLastChainTimer = 5;
    static constexpr std::array<int, 4> kChainTimerFrames{15, 30, 45, 60};
    // Page 3 makes sparkles every this many frames.
    static constexpr int kSparkleEvery = 12;
    static constexpr double kTitleReturnMs = 500;
    // Every image of the story: its pages, its exit button, its actors and
    // page 3's sparkles.
    static constexpr std::array<std::string_view, 44> kStoryImages{
        "bck_story1", "bck_story2", "bck_story3", "bck_story4", "s_story_exit", "s_story1_penguin", "s_story1_eye",
        "s_story1_paper", "s_story2_penguin", "s_story2_bubble1", "s_story2_bubble2", "s_story2_bubble",
        "s_story2_penguin_dream", "s_story2_camera", "s_story2_flash1", "s_story2_flash2", "s_story2_red_balloon",
        "s_story2_green_balloon", "s_story2_blue_balloon", "s_story2_red_flower", "s_story2_purple_flower",
        "s_story3_earth", "s_story3_stars", "s_story3_bubble", "s_story3_medal1", "s_story3_medal2",
        "s_story3_medal3", "s_story3_medal4", "s_story3_medal5", "s_star_particle", "s_story4_penguin",
        "s_story4_sweat", "s_stairs", "s_story4_ostrich", "s_story4_kiwi", "s_story4_kiwi_back_foot",
        "s_story4_kiwi_left_foot", "s_story4_kiwi_right_foot", "s_story4_kiwi_sweat", "s_story4_fish",
        "s_story4_fish_fin_left", "s_story4_fish_fin_right", "s_story4_stick", "s_story4_fish_splash"};

    // Opens the story over the title, which plays its track `title_music`
    // (-1 when none plays).
    static o_story& open(engine::World& w, int title_music);

    int page() const override { return story; }
    int page_count() const override { return kPages; }
    void turn(int direction) override;

    void on_create() override;
    void on_step() override;
    void on_timer(int i) override;
    void on_draw(engine::Canvas&) override {}
    bool draws_in_screen_pass() const override { return true; }
    void on_draw_screen(engine::Canvas& c) override;
    void on_destroy() override;

    // The page-two canvas, made when there is none (or the graphics context
    // dropped it), and released.
    bool has_story2_surface() const;
    void ensure_story2_surface();
    void release_story2_surface();
    // Frees the textures of every image of the story.
    static void release_story_images(engine::World& w);
    engine::SurfaceId story2_id() const { return static_cast<engine::SurfaceId>(story2_surface); }

private:
    // The story track of the page now shown, started when it does not play
    // (with the sound on), the other one stopped.
    void page_music(const char* playing, const char* stopped);
};

}  // namespace game
