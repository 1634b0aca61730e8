#include "game/menus/title_scenes.h"

#include <utility>

#include "engine/core/world.h"
#include "game/menus/o_main_arrow.h"
#include "game/menus/o_main_character.h"
#include "game/menus/o_main_play.h"
#include "game/menus/o_main_sound.h"
#include "game/menus/o_main_story.h"
#include "game/menus/o_main_trophies.h"
#include "game/menus/o_more.h"
#include "game/menus/o_selector_title.h"
#include "game/shared/layout.h"
#include "game/shared/o_main_facebook.h"
#include "game/shared/o_main_twitter.h"
#include "game/shared/scene_role.h"

namespace game {
namespace {

using engine::place;

// Where the title's entities rest. The middle column (the artwork, the
// carousel and the play button) stands on the scene's centre line; the round
// buttons keep to the corners, at the same distance from the edges in both
// layouts; the bank display holds the top-left corner (o_main_coin).
constexpr double kTitleY = 200;
constexpr double kCarouselY = 445;
constexpr double kArrowsApart = 215;  // from the centre line to each arrow
constexpr double kPlayY = 630;
constexpr double kEdge = 64;          // from the side edges to a round button's centre
constexpr double kTopY = 64;          // the sound button
constexpr double kBottomY = 704;      // the bottom row: story, links, trophies, more
constexpr double kButtonsApart = 104;  // between neighbours in the bottom row

// The wide scene's creature is placed half a pixel left of the centre line:
// its own nudge puts it on the line.
engine::SceneDef title_scene(const char* name, int width, double creature_x) {
    const double middle = width / 2.0;
    engine::SceneDef def;
    def.name = name;
    def.width = width;
    def.height = kSceneHeight;
    const double right = width - kEdge;
    // The title entity first: its back key handler decides before any
    // overlay's closes it.
    def.entities = {
        place<o_selector_title>(middle, kTitleY),
        place<o_main_character>(creature_x, kCarouselY),
        place<o_main_arrow>(middle - kArrowsApart, kCarouselY),
        place<o_main_arrow>(middle + kArrowsApart, kCarouselY),
        place<o_main_play>(middle, kPlayY),
        place<o_main_sound>(right, kTopY),
        place<o_main_story>(kEdge, kBottomY),
        place<o_main_facebook>(kEdge + kButtonsApart, kBottomY),
        place<o_main_twitter>(kEdge + 2 * kButtonsApart, kBottomY),
        place<o_main_trophies>(right - kButtonsApart, kBottomY),
        place<o_more>(right, kBottomY),
    };
    return def;
}

}  // namespace

void register_title_scenes(engine::World& w) {
    add_scene(w, title_scene("r_select", kStandardWidth, kStandardWidth / 2.0),
              screen_role(Screen::Title, Layout::Standard, "r_select_iphone"));
    engine::SceneDef wide = title_scene("r_select_iphone", kWideWidth, kWideWidth / 2.0 - o_main_character::kWideNudge);
    wide.on_start = fit_view_to_display;
    add_scene(w, std::move(wide), screen_role(Screen::Title, Layout::Wide, "r_select"));
}

}  // namespace game
