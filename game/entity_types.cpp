/*
 * Answers whether a name belongs to one of a fixed list of entity classes. is_entity_type passes
 * the list to the named template, which compares the text with the name each class reports for
 * itself. The list is fixed at compile time and nothing is registered at run time, so the answer
 * doesn't depend on which entities exist in the world. make_game hands this check to the engine as
 * its has_type hook.
 */
#include "game/entity_types.h"

#include <array>

#include "game/endrun/o_gameover.h"
#include "game/endrun/o_gameover_buttons.h"
#include "game/endrun/o_revive.h"
#include "game/endrun/o_trophy_effect.h"
#include "game/endrun/o_trophy_mask_gameover.h"
#include "game/loading/o_loading_character.h"
#include "game/menus/o_main_arrow.h"
#include "game/menus/o_main_character.h"
#include "game/menus/o_main_coin.h"
#include "game/menus/o_main_play.h"
#include "game/menus/o_main_sound.h"
#include "game/menus/o_main_story.h"
#include "game/menus/o_main_trophies.h"
#include "game/menus/o_more.h"
#include "game/menus/o_selector_title.h"
#include "game/menus/o_social_parent.h"
#include "game/menus/o_transition_out_effect.h"
#include "game/menus/o_trophies.h"
#include "game/menus/o_unlock.h"
#include "game/menus/stats_service_button.h"
#include "game/menus/tip_mask.h"

#include "game/run/o_bck.h"
#include "game/run/o_characters.h"
#include "game/run/o_coins.h"
#include "game/run/o_controller.h"
#include "game/run/o_objects.h"
#include "game/run/o_sea_values.h"
#include "game/run/o_slide_indicator.h"
#include "game/shared/o_main_facebook.h"
#include "game/shared/o_main_twitter.h"
#include "game/shared/o_parent_tween.h"
#include "game/shared/o_pause_count.h"
#include "game/shared/o_story_buttons.h"
#include "game/shared/o_story_exit.h"
#include "game/shared/o_text.h"
#include "game/shared/o_transition_out.h"
#include "game/shared/o_tutorial_parent.h"
#include "game/shared/world_settings.h"
#include "game/startup/o_ini.h"
#include "game/story/o_balloon.h"
#include "game/story/o_bubble.h"
#include "game/story/o_bubble2.h"
#include "game/story/o_camera.h"
#include "game/story/o_eye.h"
#include "game/story/o_flash.h"
#include "game/story/o_flower.h"
#include "game/story/o_medal.h"
#include "game/story/o_paper.h"
#include "game/story/o_penguin2.h"
#include "game/story/o_penguin_dream.h"
#include "game/story/o_star.h"
#include "game/story/o_story.h"
#include "game/story/o_story_parent.h"
#include "game/story/o_story4_fish.h"
#include "game/story/o_story4_kiwi.h"
#include "game/story/o_story4_ostrich.h"
#include "game/story/o_story4_penguin.h"
#include "game/story/o_sweat.h"
#include "game/story/o_sweat_top.h"
#include "game/tutorial/o_hand_slide.h"
#include "game/tutorial/o_hand_tap.h"
#include "game/tutorial/o_tutorial.h"

namespace game {
namespace {

// The classes are given explicitly as template arguments, since none can be deduced from the name.
// No object is created: the call uses only the static type information, so asking has no effect on
// the world.
template <class... T>
bool named(std::string_view name) {
    // The fold joins the comparisons with "or" from left to right and stops at the first match.
    // Names must match in full, including case: "o_retry" is found, while "o_ret" and "O_retry"
    // run through the whole list and give false. An empty name is compared like any other.
    return ((name == T::static_type().name) || ...);
}

}  // namespace

bool is_entity_type(std::string_view name) {
    // Being listed covers a class alone, not those derived from it: o_gameover_buttons doesn't
    // bring in o_retry, o_main or o_revive, so they stand here too. A new entity class needs its
    // header above and its own entry here, or its name is refused. Order doesn't change the
    // answer, and a repeated entry would only cost a comparison.
    return named<o_ini, o_text, o_transition_out, o_selector_title, o_main_coin, o_controller, o_bck, o_characters,
                 o_penguin, o_ostrich, o_kiwi, o_fish, o_objects, o_ice_object, o_cactus_object, o_jungle_object,
                 o_sea_object, o_coins, o_slide_indicator, o_sea_values, o_pause_count, o_gameover, o_gameover_buttons, o_retry, o_main, o_revive,
                 o_main_facebook, o_main_twitter, o_trophy_effect, o_trophy_mask_gameover, o_parent_tween, o_main_sound,
                 o_main_story, o_main_trophies, o_main_play, o_main_arrow, o_main_character, o_more, o_social_parent,
                 o_achievements, o_leaderboards, o_unlock, o_button_unlock, o_transition_out_effect,
                 o_tutorial_parent, o_tutorial, o_hand_tap, o_hand_slide, o_loading_character, o_story,
                 o_story_parent, o_story_buttons, o_story_exit, o_eye, o_paper, o_penguin2, o_bubble2,
                 o_penguin_dream, o_camera, o_flash, o_balloon, o_flower, o_story4_penguin, o_sweat_top, o_sweat_right,
                 o_sweat_left, o_sweat, o_story4_ostrich, o_story4_kiwi, o_kiwi_back_foot, o_kiwi_left_foot,
                 o_kiwi_right_foot, o_kiwi_sweat, o_story4_fish, o_fish_wing_left, o_fish_wing_right,
                 o_story4_fish_splash, o_bubble, o_medal, o_star, o_trophies,
                 o_trophy_mask, o_chicken_mask, o_stats_leaderboards, o_stats_achievements>(name);
}

}  // namespace game
