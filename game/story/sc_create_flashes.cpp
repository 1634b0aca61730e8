/*
 * Creates the two background flashes of the dream at fixed spots.
 */
#include "game/story/sc_create_flashes.h"

#include "engine/core/world.h"
#include "game/shared/page_area.h"
#include "game/story/o_flash.h"

namespace game {
namespace {

// In story coordinates.
constexpr double kFirstX = 656, kFirstY = 336;
constexpr double kSecondX = 397, kSecondY = 185;

}  // namespace

void sc_create_flashes(engine::World& w) {
    // Only x is shifted by the page's left edge; the y values are used as they stand.
    const double left = x_value(w);
    o_flash::create_background_flash(w, left + kFirstX, kFirstY, true);
    o_flash::create_background_flash(w, left + kSecondX, kSecondY, false);
}

}  // namespace game
