#pragma once
// The tutorial panel opened through its hook, as the loading scene and the run
// open it, over a world scene entered as --scene enters it. The art has sizes
// chosen so that every measure the panel takes from an image differs from the
// others (the penguin's run height against the world's, the slide width
// against the obstacle width...), and the loading scene's creature is stood in
// for by a world-settings entity that records its launches.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "game/shared/global.h"
#include "game/shared/world_settings.h"
#include "game/tutorial/o_hand_slide.h"
#include "game/tutorial/o_hand_tap.h"
#include "game/tutorial/o_tutorial.h"
#include "tests/run/run_fixture.h"
#include "tests/support/fake_game.h"
#include "tests/support/game_fixture.h"

namespace tutorial_test {

// The loading scene's creature as the tutorial sees it: a world's settings, a
// launch that may happen once, and a record of it.
class FakeLoader : public game::WorldSettings {
    ZN_ENTITY(FakeLoader, game::WorldSettings)

public:
    int who = game::kPenguin;
    int spawn = 0;
    int launches = 0;
    const engine::SpriteInfo* obstacle = nullptr;
    std::function<void()> on_launch;  // sees the world as the launch finds it

    int creature() const override { return who; }
    const engine::SpriteInfo* obstacle_image() const override { return obstacle; }
    bool launchable() const override { return spawn == 0; }
    void launch() override {
        ++launches;
        spawn = 1;
        if (on_launch) on_launch();
    }
};

// Sizes of the test art (px).
struct Art {
    struct Creature {
        const char* name;
        int run_w, run_h, slide_w, slide_h, fly_w, fly_h, fly_ox, fly_oy;
        const char* obstacle;
        int obstacle_w;
        const char* world;
    };
    static constexpr Creature kCreatures[4] = {
        {"penguin", 80, 64, 120, 40, 100, 80, 30, 70, "s_ice_object", 110, "penguin"},
        {"ostrich", 90, 96, 100, 50, 110, 90, 40, 80, "s_cactus_object", 130, "ostrich"},
        {"kiwi", 70, 56, 90, 36, 80, 60, 20, 50, "s_jungle_object", 96, "kiwi"},
        // The fish's slide entry is its hit image.
        {"fish", 130, 50, 140, 50, 120, 60, 60, 30, "s_sea_object", 100, "sea"},
    };
    static constexpr int kObstacleH = 600;
    static constexpr int kMarkerW = 64, kMarkerH = 84;
    static constexpr int kGroundW = 2000, kGroundH = 180;
    static constexpr int kMiddleW = 1400, kMiddleH = 628;
    static constexpr int kFarW = 1500, kFarH = 575;
    static constexpr int kTrailH = 136, kTrailW = 96;
    static constexpr double kHalf = 384;
    // The windows' top: the middle less half the penguin's run height, less 180.
    static constexpr double kTop = kHalf - 64 / 2.0 - 180;
    static constexpr double kBottom = kHalf + 30 + kGroundH / 2.0;
};

inline std::string tutorial_manifest() {
    std::string m;
    auto sprite = [&](const std::string& name, int frames, int w, int h, int ox, int oy) {
        m += "sprite " + name + " x.png frames=" + std::to_string(frames) + " w=" + std::to_string(w) +
             " h=" + std::to_string(h) + " origin=" + std::to_string(ox) + "," + std::to_string(oy) +
             " bbox=0,0," + std::to_string(w) + "," + std::to_string(h) + "\n";
    };
    for (const Art::Creature& c : Art::kCreatures) {
        const std::string s = std::string("s_") + c.name;
        const bool fish = std::string(c.name) == "fish";
        // Anchored at the feet, the fish at its centre.
        sprite(s + "_run", 8, c.run_w, c.run_h, c.run_w / 2, fish ? c.run_h / 2 : c.run_h);
        sprite(s + "_hit", 4, fish ? c.slide_w : c.run_w, c.run_h, (fish ? c.slide_w : c.run_w) / 2,
               fish ? c.run_h / 2 : c.run_h);
        if (!fish) sprite(s + "_slide", 4, c.slide_w, c.slide_h, c.slide_w / 2, c.slide_h);
        sprite(s + "_fly", 6, c.fly_w, c.fly_h, c.fly_ox, c.fly_oy);
        sprite(c.obstacle, 1, c.obstacle_w, Art::kObstacleH, 0, 0);
    }
    sprite("s_coin", 1, 40, 40, 20, 20);
    sprite("s_slide_indicator", 1, Art::kMarkerW, Art::kMarkerH, 0, 0);
    sprite("s_hand_tap", 1, 90, 112, 36, 6);
    sprite("s_hand_slide", 1, 90, 112, 36, 6);
    sprite("s_hand_complete", 1, Art::kTrailW, Art::kTrailH, 48, 21);
    sprite("s_hand_sea", 1, Art::kTrailW, Art::kTrailH, 48, 115);
    for (const char* world : {"penguin", "ostrich", "kiwi", "sea", "surface"}) {
        m += std::string("image bck_") + world + "_ground g.png w=" + std::to_string(Art::kGroundW) +
             " h=" + std::to_string(Art::kGroundH) + "\n";
        m += std::string("image bck_") + world + "_middle m.png w=" + std::to_string(Art::kMiddleW) +
             " h=" + std::to_string(Art::kMiddleH) + "\n";
        m += std::string("image bck_") + world + "_far f.png w=" + std::to_string(Art::kFarW) +
             " h=" + std::to_string(Art::kFarH) + "\n";
    }
    m += "music mu_ostrich o.wav\nmusic mu_kiwi k.wav\nmusic mu_fish f.wav\n";
    return m + testing_support::endrun_manifest();
}

class TutorialFixture : public testing_support::FakeGame {
protected:
    // Starts the program as `--scene NAME` does and runs it into the scene's first frame.
    void enter(const std::string& scene) {
        const bool wide = scene.ends_with("_iphone");
        boot(testing_support::startup_manifest() + tutorial_manifest(), {wide ? 1365 : 1024, 768}, scene);
        while (world->scene_name() != scene) {
            ASSERT_LT(world->frame(), 10) << "never reached " << scene;
            frame();
        }
    }

    // The scene's run controller, which carries its world's settings.
    game::WorldSettings& controller() const { return *world->find<game::WorldSettings>(); }

    // The loading scene's creature for a creature, with the loading scene's
    // settings for it.
    FakeLoader& loader(int creature) {
        const Art::Creature& c = Art::kCreatures[creature];
        auto& l = world->create<FakeLoader>(512, 480);
        const std::string s = std::string("s_") + c.name, bck = std::string("bck_") + c.world;
        l.who = creature;
        l.background = &world->sprite(bck + "_ground");
        l.background2 = &world->sprite(bck + "_middle");
        l.background3 = &world->sprite(bck + "_far");
        l.char_run = &world->sprite(s + "_run");
        l.char_slide = &world->sprite(creature == game::kFish ? "s_fish_hit" : s + "_slide");
        l.char_fly = &world->sprite(s + "_fly");
        l.obstacle = &world->sprite(c.obstacle);
        l.image_speed = 1.0 / 3;
        return l;
    }

    void open(game::WorldSettings& reference) { game::state(*world).tutorial.open(*world, reference); }

    game::o_tutorial* tut() const { return world->find<game::o_tutorial>(); }
    game::o_hand_tap* tap_hand() const { return world->find<game::o_hand_tap>(); }
    game::o_hand_slide* slide_hand() const { return world->find<game::o_hand_slide>(); }

    void press(double x = 500, double y = 600) { input(engine::InputEvent::Kind::Press, x, y); }
    void release(double x = 500, double y = 600) { input(engine::InputEvent::Kind::Release, x, y); }

    double xv() const { return world->scene_width() == 1365 ? 170.5 : 0; }

    // The panel's drawing calls of the last frame for an image or a text: those
    // from its black background on (the scene under it draws the same images).
    std::vector<testing_support::DrawLog::Op> drawn(const std::string& name) const {
        // From the panel's background on; the fade's darkening, drawn over the
        // content, is the other full-scene black rectangle.
        const game::o_tutorial* t = world->find<game::o_tutorial>();
        const bool darkens = t && t->fades_by_darkening() && t->content_alpha() < 1;
        std::size_t from = canvas.ops.size();
        for (std::size_t i = 0; i < canvas.ops.size(); ++i) {
            const auto& o = canvas.ops[i];
            const bool full = o.what == "rect" && o.color == engine::kBlack && o.x == 0 && o.y == 0 &&
                              o.x2 == world->scene_width();
            if (full && !(darkens && std::abs(o.alpha - (1 - t->content_alpha())) < 1e-9)) from = i;
        }
        std::vector<testing_support::DrawLog::Op> out;
        for (std::size_t i = from; i < canvas.ops.size(); ++i)
            if (canvas.ops[i].name == name) out.push_back(canvas.ops[i]);
        return out;
    }
};

// Whole pixels, as the panel puts the window parts.
inline double px(double v) { return std::round(v); }

}  // namespace tutorial_test
