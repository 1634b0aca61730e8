#pragma once

namespace engine {
class World;
}

namespace game {

// The title scene in both layouts, r_select and r_select_iphone.
void register_title_scenes(engine::World& w);

}  // namespace game
