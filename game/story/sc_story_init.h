#pragma once

namespace engine {
class World;
}

namespace game {

// A page's set-up from the beginning: every story actor goes, then the page
// (1 to 4) gets its own.
void sc_story_init(engine::World& w, int page);

}  // namespace game
