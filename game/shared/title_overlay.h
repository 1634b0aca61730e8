#pragma once
#include "engine/core/entity.h"

namespace engine {
class World;
}

namespace game {

// What opens over the title: the play curtain, the unlock dialog, the story and
// the trophies screen. While one exists the title's buttons take no press; how
// much of the title it hides decides what the title still draws.
class TitleOverlay : public engine::Entity {
    ZN_ENTITY(TitleOverlay, engine::Entity)
public:
    enum class Cover {
        Nothing,   // the play curtain: the title draws on under its sweep
        Carousel,  // the unlock dialog: the carousel, the play button and the arrows go
        Title,     // the story and the trophies screen: the title's artwork goes too
    };
    virtual Cover covers() const = 0;
};

// Whether the title's buttons are inert now: under an overlay or a fade.
bool title_inert(const engine::World& w);
// Whether an overlay up now covers at least that much of the title.
bool title_covered(const engine::World& w, TitleOverlay::Cover cover);

}  // namespace game
