#pragma once
#include <array>
#include <string_view>
#include <vector>

namespace engine {
class World;
struct SpriteInfo;
}  // namespace engine

namespace game {

// The images of the title and of the story it opens, in the four batches the
// logo makes resident before they are needed (the trophies button's image is
// drawn twice in the second batch).
inline constexpr std::array<std::array<std::string_view, 8>, 4> kTitleWarmUp{{
    {"bck_title", "s_main_title", "s_main_penguin"},
    {"s_main_coin", "s_main_trophies", "s_play", "s_main_bank", "s_main_sound", "s_story_exit", "s_main_arrow",
     "s_main_trophies"},
    {"s_main_ostrich", "s_main_kiwi", "s_main_fish", "s_story1_paper", "s_story2_penguin"},
    {"s_story3_earth", "s_story4_penguin", "s_story4_ostrich", "s_stairs", "s_story4_kiwi", "s_story4_fish"},
}};

// What the title draws besides, which the logo leaves to the title's first frame.
inline constexpr std::array<std::string_view, 4> kTitleButtons{"s_main_story", "s_more", "s_social", "s_twitter"};

// Of the batches, the story's own, which it makes resident itself when it opens.
inline constexpr std::array<std::string_view, 8> kStoryInWarmUp{
    "s_story1_paper", "s_story2_penguin", "s_story3_earth", "s_story4_penguin",
    "s_story4_ostrich", "s_stairs", "s_story4_kiwi", "s_story4_fish"};

// Every image of those batches, then the buttons, each once, in their order;
// without the story's when `with_story` is false.
std::vector<const engine::SpriteInfo*> title_images(const engine::World& w, bool with_story = true);

}  // namespace game
