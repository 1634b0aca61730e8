// Page 4: the four creatures at work; the ostrich on a moving stair.
#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/shared/layout.h"
#include "game/shared/page_area.h"
#include "game/story/o_story.h"
#include "game/story/o_story4_fish.h"
#include "game/story/o_story4_kiwi.h"
#include "game/story/o_story4_ostrich.h"
#include "game/story/o_story4_penguin.h"
#include "game/story/story_pages.h"

namespace game {
namespace {

// Each frame the stair's window grows left and up while the image slides
// down and left under it; at this story x it jumps back (17 frames a cycle).
constexpr double kStairsStepX = -4, kStairsStepY = 2.1;
constexpr double kStairsBackAt = 868;

}  // namespace

void story_page4_setup(o_story& s) {
    engine::World& w = s.world();
    const double left = x_value(w);
    w.create<o_story4_penguin>(left + o_story4_penguin::kX, o_story4_penguin::kY);
    w.create<o_story4_ostrich>(left + o_story4_ostrich::kX, o_story4_ostrich::kY);
    w.create<o_story4_kiwi>(left + o_story4_kiwi::kX, o_story4_kiwi::kY);
    w.create<o_story4_fish>(left + o_story4_fish::kX, o_story4_fish::kY);
}

// The stair runs on from where it was when the page was last shown; the
// ostrich rides it.
void story_page4_step(o_story& s) {
    engine::World& w = s.world();
    const double left = x_value(w);
    o_story4_ostrich* ostrich = w.find<o_story4_ostrich>();
    if (ostrich) {
        ostrich->x += o_story4_ostrich::kCarryX;
        ostrich->y += o_story4_ostrich::kCarryY;
    }
    s.stairs_x += kStairsStepX;
    s.stairs_y += kStairsStepY;
    s.stairs_width -= kStairsStepX;
    s.stairs_height -= kStairsStepY;
    if (s.stairs_x <= left + kStairsBackAt + kEpsilon) {
        s.stairs_x = left + o_story::kStairsX;
        s.stairs_y = o_story::kStairsY;
        s.stairs_width = o_story::kStairsWidth;
        s.stairs_height = o_story::kStairsHeight;
        if (ostrich) {
            ostrich->x = left + o_story4_ostrich::kX;
            ostrich->y = o_story4_ostrich::kY;
        }
    }
}

void story_page4_draw(o_story& s, engine::Canvas& c) {
    engine::World& w = s.world();
    c.draw_sprite(w.sprite("bck_story4"), 0, x_value(w), kPageTop);
    // The stair's window keeps its right and bottom edges where they are.
    const engine::SpriteInfo& stairs = w.sprite("s_stairs");
    c.draw_sprite_part(stairs, 0, 0, 0, s.stairs_width, s.stairs_height, s.stairs_x - stairs.width,
                       s.stairs_y - stairs.height);
}

}  // namespace game
