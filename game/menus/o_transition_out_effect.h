#pragma once
#include <cstddef>
#include <vector>

#include "game/shared/title_overlay.h"

namespace game {

// The play curtain: a black sweep from the right edge across the title in 20
// frames. Closed, it hands the chosen creature on (its flying sprite, the
// frame the carousel showed), lets go of the title's textures, hides the bank
// display and goes to the loading scene.
//
// The loading scene's first frame draws a dozen images the title never shows
// (the tutorial's panel): making all their textures in that one frame would
// cost it three run frames. So the curtain starts decoding them away from the
// frame loop as it starts, makes their textures one a frame under its sweep,
// and its flush spares them.
class o_transition_out_effect : public TitleOverlay {
    ZN_ENTITY(o_transition_out_effect, TitleOverlay)
public:
    static constexpr int kSweepFrames = 20;
    // The first texture is made this many frames after the decoding starts.
    static constexpr int kFirstUploadAfter = 2;

    Cover covers() const override { return Cover::Nothing; }
    void on_create() override;
    void on_step() override;
    void on_draw(engine::Canvas&) override {}
    bool draws_in_screen_pass() const override { return true; }
    void on_draw_screen(engine::Canvas& c) override;

private:
    void closed();
    void make_next_resident();

    std::vector<const engine::SpriteInfo*> ahead_;  // the loading scene's first images
    std::size_t made_ = 0;  // how many of them are resident
    int frames_ = 0;        // the curtain's steps so far
};

}  // namespace game
