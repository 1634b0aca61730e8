#pragma once
#include <array>

#include "game/story/o_story_parent.h"

namespace engine {
class World;
}

namespace game {

// Page 3's bubble: it grows in over 5 frames to its `scale` and, when its
// timer fires, shows itself (the first bubble of a chain grows unseen) and
// makes the next link of its chain: the next bubble, or after the third the
// chain's medal. A bubble knows its chain and link by its x alone.
class o_bubble : public o_story_parent {
    ZN_ENTITY(o_bubble, o_story_parent)
public:
    double scale = 0;  // the size it grows to

    static constexpr auto kFields = engine::field_table(engine::field("scale", &o_bubble::scale));

    static constexpr int kGrowFrames = 5;
    static constexpr int kNextTimer = 0;
    // Its timer runs this many frames past the delay it is made with.
    static constexpr int kDelayExtra = 2;

    // The five chains, in story coordinates: three bubbles growing from a
    // quarter to full size, then a medal. The first bubble of a chain starts
    // unseen with the chain's own delay; the next two come shown.
    struct Spot {
        double x, y;
    };
    struct Chain {
        std::array<Spot, 3> bubbles;
        int first_delay;
        const char* medal;
        Spot medal_at;
    };
    static constexpr std::array<double, 3> kScales{0.25, 0.5, 1};
    static constexpr double kFirstAlpha = 0, kShownAlpha = 1;
    static constexpr int kNextDelay = 6;
    static constexpr std::array<Chain, 5> kChains{{
        {{{{400, 487}, {383, 487}, {361, 481}}}, 8, "s_story3_medal3", {300, 435}},
        {{{{511, 347}, {524, 343}, {540, 328}}}, 12, "s_story3_medal4", {579, 270}},
        {{{{547, 508}, {560, 522}, {583, 532}}}, 16, "s_story3_medal1", {657, 528}},
        {{{{231, 278}, {220, 267}, {211, 246}}}, 20, "s_story3_medal5", {208, 177}},
        {{{{302, 562}, {294, 578}, {273, 593}}}, 24, "s_story3_medal2", {205, 573}},
    }};

    void on_create() override;
    void on_step() override;
    void on_timer(int i) override;
};

// A bubble at story (x, y) that grows to `scale`, at `opacity`, whose timer
// fires after delay + 2 frames.
o_bubble& sc_create_bubble(engine::World& w, double x, double y, double scale, double opacity, int delay);

// The first bubble of chain `chain` (0 to 4).
void sc_start_bubble_chain(engine::World& w, int chain);

}  // namespace game
