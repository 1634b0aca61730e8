#pragma once
// A world scene on fakes, entered as --scene enters it (start-up first), over a
// manifest whose run sprites have sizes the tests choose, so that the run's
// geometry is checked against numbers worked by hand and not against the art.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/frame.h"
#include "engine/core/json.h"
#include "engine/core/options.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "game/game.h"
#include "game/run/o_characters.h"
#include "game/run/o_coins.h"
#include "game/run/o_controller.h"
#include "game/run/o_objects.h"
#include "game/run/o_slide_indicator.h"
#include "game/shared/global.h"
#include "tests/support/fakes.h"
#include "tests/support/draw_log.h"
#include "tests/support/fake_game.h"
#include "tests/support/game_fixture.h"

namespace testing_support {

// The end-of-run sprites, sized and anchored as in the game's manifest.
inline std::string endrun_manifest() {
    return "sprite s_gameover x.png frames=1 w=760 h=420 origin=380,210 bbox=4,4,756,408\n"
           "sprite s_score_area x.png frames=1 w=170 h=72 origin=0,0 bbox=0,0,170,72\n"
           "sprite s_revive x.png frames=2 w=240 h=76 origin=120,38 bbox=3,3,237,73\n"
           "sprite s_retry x.png frames=1 w=200 h=110 origin=100,55 bbox=4,6,196,104\n"
           "sprite s_main x.png frames=1 w=200 h=110 origin=100,55 bbox=4,6,196,104\n"
           "sprite s_trophies_enabled x.png frames=10 w=110 h=110 origin=55,55 bbox=10,4,100,106\n";
}

// Sizes of the run's art in the test manifest.
struct RunArt {
    int obstacle_w = 100, obstacle_h = 400;  // anchor at the top-left corner
    int coin_w = 40, coin_h = 40;            // anchored at the centre
    int creature_w = 80, creature_h = 60;    // anchored at the feet, centred
    int marker_w = 60, marker_h = 80;
    int layer_w = 2048;
};

inline std::string run_manifest(const RunArt& a) {
    std::string m;
    auto sprite = [&](const std::string& name, int frames, int w, int h, int ox, int oy) {
        m += "sprite " + name + " x.png frames=" + std::to_string(frames) + " w=" + std::to_string(w) +
             " h=" + std::to_string(h) + " origin=" + std::to_string(ox) + "," + std::to_string(oy) +
             " bbox=0,0," + std::to_string(w) + "," + std::to_string(h) + "\n";
    };
    for (const char* o : {"s_ice_object", "s_cactus_object", "s_jungle_object", "s_sea_object"})
        sprite(o, 1, a.obstacle_w, a.obstacle_h, 0, 0);
    for (const char* c : {"penguin", "ostrich", "kiwi", "fish"})
        for (const char* pose : {"run", "slide", "fly", "hit"})
            sprite(std::string("s_") + c + "_" + pose, 4, a.creature_w, a.creature_h, a.creature_w / 2, a.creature_h);
    sprite("s_coin", 1, a.coin_w, a.coin_h, a.coin_w / 2, a.coin_h / 2);
    sprite("s_slide_indicator", 1, a.marker_w, a.marker_h, 0, 0);
    // The tutorial's hands, as in the game's manifest: every run from the title
    // passes the loading scene's tutorial.
    sprite("s_hand_tap", 1, 90, 112, 36, 6);
    sprite("s_hand_slide", 1, 90, 112, 36, 6);
    sprite("s_hand_complete", 1, 96, 136, 48, 21);
    sprite("s_hand_sea", 1, 96, 136, 48, 115);
    for (const char* world : {"penguin", "ostrich", "kiwi", "sea", "surface"}) {
        const std::string w = std::to_string(a.layer_w);
        m += std::string("image bck_") + world + "_ground g.png w=" + w + " h=180\n";
        m += std::string("image bck_") + world + "_middle m.png w=" + w + " h=628\n";
        m += std::string("image bck_") + world + "_far f.png w=" + w + " h=575\n";
    }
    m += "music mu_ostrich o.wav\nmusic mu_kiwi k.wav\nmusic mu_fish f.wav\n";
    return m + endrun_manifest();  // a run raises the game-over panel
}

class RunFixture : public FakeGame {
protected:
    // Starts the program as `--scene NAME` does and runs it into the scene's
    // first frame; the display maps 1:1 onto the scene.
    void enter(const std::string& scene, RunArt art = {}) {
        const bool wide = scene.size() > 7 && scene.substr(scene.size() - 7) == "_iphone";
        boot(startup_manifest() + run_manifest(art), {wide ? 1365 : 1024, 768}, scene);
        // r_initial, then the logo scene that sends the program on to the scene.
        while (world->scene_name() != scene) {
            ASSERT_LT(world->frame(), 10) << "never reached " << scene;
            frame();
        }
        ASSERT_NE(ctrl(), nullptr);
        ASSERT_NE(who(), nullptr);
    }

    using FakeGame::input;
    void press(double y, double x = 500) { input(engine::InputEvent::Kind::Press, x, y); }
    void move(double y, double x = 500) { input(engine::InputEvent::Kind::Move, x, y); }
    void release(double y, double x = 500) { input(engine::InputEvent::Kind::Release, x, y); }
    void back() { input(engine::InputEvent::Kind::Back, 0, 0); }

    // Runs frames until the white flash of a fresh run has faded.
    void past_flash() {
        while (ctrl()->flashing()) frame();
    }
    // A world without the first layout's obstacles, for tests that place their own.
    void clear_obstacles() { world->remove_all<game::o_objects>(); }

    game::o_controller* ctrl() const { return world->find<game::o_controller>(); }
    game::o_characters* who() const { return world->find<game::o_characters>(); }
    double score() const { return game::state(*world).score; }
    const engine::SpriteInfo* sprite(const std::string& name) const { return &world->sprite(name); }

    // An obstacle of the scene's world type, as the spawner places one.
    game::o_objects& obstacle(double x, double y, bool hangs, bool single = false) {
        game::o_objects& o = ctrl()->row->create_object(*world, x, y);
        o.image_angle = hangs ? 180 : 0;
        o.top = single ? 1 : 0;
        return o;
    }
};

}  // namespace testing_support
