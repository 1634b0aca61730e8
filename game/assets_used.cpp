#include "game/assets_used.h"

namespace game {

engine::AssetNames assets_used() {
    engine::AssetNames a;
    a.sprites = {
        // Start-up and the title.
        "s_logo", "bck_title", "s_main_title", "s_main_penguin", "s_main_ostrich", "s_main_kiwi", "s_main_fish",
        "s_main_coin", "s_main_bank", "s_main_trophies", "s_main_sound", "s_main_arrow", "s_play",
        "s_main_story", "s_more", "s_social_tab", "s_achievements", "s_leaderboards", "s_unlock", "s_stats_area",
        // The story's images that start-up warms, and its sparkle.
        "s_story_exit", "s_story1_paper", "s_story2_penguin", "s_story3_earth", "s_story4_penguin",
        "s_story4_ostrich", "s_story4_kiwi", "s_story4_fish", "s_stairs", "s_star_particle",
        // The story's pages and page 1's actors.
        "bck_story1", "bck_story2", "bck_story3", "bck_story4", "s_story1_eye", "s_story1_penguin",
        // Page 2: the thinking penguin and its dream.
        "s_story2_bubble1", "s_story2_bubble2", "s_story2_bubble", "s_story2_penguin_dream", "s_story2_camera",
        "s_story2_flash1", "s_story2_flash2", "s_story2_red_balloon", "s_story2_green_balloon",
        "s_story2_blue_balloon", "s_story2_red_flower", "s_story2_purple_flower",
        // Page 4's actors.
        "s_story4_sweat", "s_story4_kiwi_back_foot", "s_story4_kiwi_left_foot", "s_story4_kiwi_right_foot",
        "s_story4_kiwi_sweat", "s_story4_fish_fin_left", "s_story4_fish_fin_right", "s_story4_stick",
        "s_story4_fish_splash",
        // Page 3's stars, bubbles and medals.
        "s_story3_stars", "s_story3_bubble", "s_story3_medal1", "s_story3_medal2", "s_story3_medal3",
        "s_story3_medal4", "s_story3_medal5",
        // The worlds: obstacles, layers, creatures, coins and markers.
        "s_ice_object", "s_cactus_object", "s_jungle_object", "s_sea_object",
        "bck_penguin_ground", "bck_penguin_middle", "bck_penguin_far", "bck_ostrich_ground", "bck_ostrich_middle",
        "bck_ostrich_far", "bck_kiwi_ground", "bck_kiwi_middle", "bck_kiwi_far", "bck_sea_ground", "bck_sea_middle",
        "bck_sea_far", "bck_surface_ground", "bck_surface_middle", "bck_surface_far",
        "s_penguin_run", "s_penguin_slide", "s_penguin_fly", "s_penguin_hit", "s_ostrich_run", "s_ostrich_slide",
        "s_ostrich_fly", "s_ostrich_hit", "s_kiwi_run", "s_kiwi_slide", "s_kiwi_fly", "s_kiwi_hit", "s_fish_run",
        "s_fish_fly", "s_fish_hit", "s_coin", "s_slide_indicator",
        // The end of run.
        "s_gameover", "s_score_area", "s_revive", "s_retry", "s_main", "s_social", "s_twitter",
        "s_trophies_enabled",
        // The trophies screen.
        "s_trophies_disabled", "s_trophies_arrow", "s_main_angry_chicken",
        // The tutorial's hands and swipe trails.
        "s_hand_tap", "s_hand_slide", "s_hand_complete", "s_hand_sea"};
    a.paths = {"p_sweat_top_right", "p_sweat_top_left", "p_sweat_middle_right",
               "p_sweat_middle_left", "p_sweat_right", "p_sweat_left"};
    a.music = {"mu_main", "mu_penguin", "mu_ostrich", "mu_kiwi", "mu_fish", "mu_story_1", "mu_story_2"};
    a.fonts = {"f_main"};
    a.sounds = {7, 8, 9, 11, 12, 13, 14, 15, 16, 17};
    return a;
}

}  // namespace game
