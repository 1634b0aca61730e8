#pragma once
#include "game/shared/title_overlay.h"

namespace engine {
class Canvas;
}

namespace game {

// An overlay over the whole title whose pages the page arrows step: the story
// and the trophies screen. The arrows ask it for its page and turn it; what a
// turn does (music, sound, the page's set-up) is the overlay's own.
class PagedOverlay : public TitleOverlay {
    ZN_ENTITY(PagedOverlay, TitleOverlay)
public:
    Cover covers() const override { return Cover::Title; }
    // The page shown, from 1 to page_count().
    virtual int page() const = 0;
    virtual int page_count() const = 0;
    // One page back (direction -1) or on (+1). The arrows call it only when
    // there is a page that way.
    virtual void turn(int direction) = 0;

protected:
    // Black over the whole scene, the title showing faintly through.
    static constexpr double kCoverAlpha = 0.9;
    void draw_cover(engine::Canvas& c) const;
};

}  // namespace game
