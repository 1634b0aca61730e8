// The built-in player: long runs in every world without a hit.
#include <gtest/gtest.h>

#include <cstdio>

#include "game/run/autoplay.h"
#include "tests/run/run_fixture.h"

namespace {

using testing_support::RunFixture;

class AutoplayRun : public RunFixture {
protected:
    void play(int n) {
        for (int i = 0; i < n && who()->dead == 0; ++i) {
            std::vector<engine::InputEvent> ev;
            player->play(*world, ev);
            for (auto& e : ev) {
                e.out_w = platform.display.w;
                e.out_h = platform.display.h;
                world->give_input(e);
            }
            frame();
        }
    }
    std::unique_ptr<game::Autoplay> player;
};

TEST_F(AutoplayRun, Scratch) {
    for (const char* scene : {"r_penguin", "r_ostrich", "r_kiwi", "r_sea", "r_sea_outside"}) {
        enter(scene);
        player = std::make_unique<game::Autoplay>();
        play(6000);
        const auto& s = player->stats();
        std::printf("%s score %.0f dead %d frames %llu mis %llu unsafe %llu nodes %llu max %llu ents %zu\n", scene,
                    score(), who()->dead, (unsigned long long)s.frames, (unsigned long long)s.mispredicted,
                    (unsigned long long)s.unsafe, (unsigned long long)s.nodes, (unsigned long long)s.max_nodes,
                    world->entity_count());
    }
}

}  // namespace
