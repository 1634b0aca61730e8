/*
 * Gathers the title's sprites without repeats, the warm-up batches first and then the buttons, in
 * order of first mention.
 */
#include "game/shared/title_images.h"

#include <algorithm>
#include <string>

#include "engine/core/world.h"

namespace game {

std::vector<const engine::SpriteInfo*> title_images(const engine::World& w, bool with_story) {
    std::vector<const engine::SpriteInfo*> images;
    auto add = [&](std::string_view name) {
        if (name.empty()) return;
        // Applies to the buttons as well, since both loops share this lambda.
        if (!with_story && std::find(kStoryInWarmUp.begin(), kStoryInWarmUp.end(), name) != kStoryInWarmUp.end())
            return;
        const engine::SpriteInfo* s = &w.sprite(std::string(name));
        // Compares sprite pointers, not names, so a sprite named in several batches is listed
        // once.
        if (std::find(images.begin(), images.end(), s) == images.end()) images.push_back(s);
    };
    for (const auto& batch : kTitleWarmUp)
        for (std::string_view name : batch) add(name);
    for (std::string_view name : kTitleButtons) add(name);
    return images;
}

}  // namespace game
