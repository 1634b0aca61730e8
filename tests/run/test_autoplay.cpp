// The built-in player: long runs in every world without a hit.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/options.h"
#include "engine/core/world.h"
#include "game/game.h"
#include "game/run/autoplay.h"
#include "game/run/o_characters.h"
#include "game/run/o_objects.h"
#include "game/shared/global.h"
#include "tests/support/fakes.h"
#include "tests/support/game_fixture.h"

namespace {

class AutoplayRun : public ::testing::Test {
protected:
    void enter(const std::string& scene, std::uint64_t seed) {
        const bool wide = scene.ends_with("_iphone");
        fakes = std::make_unique<testing_support::FakeServices>(engine::Manifest::load(ZANDOO_ASSET_DIR));
        fakes->platform.display = {wide ? 1365 : 1024, 768};
        fakes->platform.dir = save.path.string();
        world = std::make_unique<engine::World>(fakes->services());
        world->view().port_w = fakes->platform.display.w;
        world->view().port_h = fakes->platform.display.h;
        world->random().set_replay_seed(seed);
        hooks = game::make_game();
        engine::Options o;
        o.scene = scene;
        hooks.setup(*world, o);
        world->start(hooks.first_scene);
        while (world->scene_name() != scene && world->frame() < 10) frame();
        player = std::make_unique<game::Autoplay>();
    }
    void frame() {
        world->step();
        world->draw();
        fakes->log.clear();
        world->end_frame();
    }
    void play(int n) {
        for (int i = 0; i < n && who()->dead == 0; ++i) {
            std::vector<engine::InputEvent> ev;
            player->play(*world, ev);
            for (auto& e : ev) {
                e.out_w = fakes->platform.display.w;
                e.out_h = fakes->platform.display.h;
                world->give_input(e);
            }
            frame();
            if (std::getenv("AP_DEBUG") && player->stats().unsafe != last_unsafe) {
                last_unsafe = player->stats().unsafe;
                std::printf("unsafe at %lld y %.1f vs %.1f ang %.1f spr %s\n", (long long)world->frame(), who()->y,
                            who()->vspeed, who()->image_angle, who()->sprite->name.c_str());
                for (auto* o : world->all<game::o_objects>()) {
                    auto b = o->box();
                    std::printf("   obst x %.0f y %.0f top %d box %.0f %.0f %.0f %.0f\n", o->x, o->y, o->top, b.left,
                                b.top, b.right, b.bottom);
                }
            }
        }
    }
    std::uint64_t last_unsafe = 0;
    game::o_characters* who() const { return world->find<game::o_characters>(); }

    testing_support::TempDir save;
    std::unique_ptr<testing_support::FakeServices> fakes;
    engine::GameHooks hooks;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<game::Autoplay> player;
};

TEST_F(AutoplayRun, Scratch) {
    const char* env_frames = std::getenv("AP_FRAMES");
    const char* env_seeds = std::getenv("AP_SEEDS");
    const char* env_scenes = std::getenv("AP_SCENES");
    const int n = env_frames ? std::atoi(env_frames) : 6000;
    const int seeds = env_seeds ? std::atoi(env_seeds) : 1;
    std::vector<std::string> scenes{"r_penguin", "r_ostrich", "r_kiwi", "r_sea", "r_sea_outside"};
    if (env_scenes) scenes = {env_scenes};
    for (int seed = 1; seed <= seeds; ++seed)
    for (const std::string& scene : scenes) {
        enter(scene, static_cast<std::uint64_t>(seed));
        play(n);
        const auto& s = player->stats();
        std::printf("seed %d %s score %.0f dead %d frames %llu mis %llu unsafe %llu nodes %llu max %llu ents %zu\n", seed, scene.c_str(),
                    game::state(*world).score, who()->dead, (unsigned long long)s.frames,
                    (unsigned long long)s.mispredicted, (unsigned long long)s.unsafe, (unsigned long long)s.nodes,
                    (unsigned long long)s.max_nodes, world->entity_count());
    }
}

}  // namespace
