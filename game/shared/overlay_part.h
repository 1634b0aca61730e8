#pragma once
#include "engine/core/entity.h"

namespace game {

// Whatever belongs to the story or the trophies screen beyond the overlay
// itself and its buttons: every story actor and the trophies screen's tap
// areas. The close routine removes them all by this type. The overlays
// themselves are title overlays (an entity has one parent type), so the
// routine finds them as paged overlays instead.
class OverlayPart : public engine::Entity {
    ZN_ENTITY(OverlayPart, engine::Entity)
};

}  // namespace game
