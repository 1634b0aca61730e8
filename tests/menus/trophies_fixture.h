#pragma once
// The trophies screen over the title, with the screen's art in the manifest,
// sized and anchored as in the game's own: the title reached straight, from a
// given progress file, every button at rest.
#include <gtest/gtest.h>

#include <string>

#include "game/menus/o_trophies.h"
#include "game/menus/stats_service_button.h"
#include "game/menus/tip_mask.h"
#include "game/shared/o_story_buttons.h"
#include "game/shared/o_story_exit.h"
#include "tests/menus/title_fixture.h"

namespace testing_support {

inline std::string trophies_manifest() {
    return "sprite s_trophies_disabled x.png frames=8 w=110 h=110 origin=55,55 bbox=10,4,100,106\n"
           "sprite s_trophies_arrow x.png frames=1 w=60 h=40 origin=30,20 bbox=4,4,56,38\n"
           "sprite s_main_angry_chicken x.png frames=4 w=200 h=180 origin=96,8 bbox=18,4,176,178\n";
}

class TrophiesFixture : public TitleFixture {
protected:
    // The title at rest, from a progress file of these lines (none: a first
    // start), with the sound switch at `sound`.
    void open_title(const std::string& progress = "", engine::Size display = {1024, 768}, int sound = 1) {
        if (!progress.empty()) save.write("ZND.ini", "[progress]\n" + progress);
        const bool wide = display.w * 3 != display.h * 4;
        scene = wide ? "r_select_iphone" : "r_select";
        boot(startup_manifest() + run_manifest({}) + trophies_manifest(), display, scene);
        while (world->scene_name() != scene) {
            ASSERT_LT(world->frame(), 400) << "never reached " << scene;
            frame();
            if (world->scene_name() != scene) game::global(*world).sound = sound;
        }
        frames(game::o_parent_tween::kEntranceFrames + 10);
    }
    // The title at rest and the trophies screen opened by its button, every
    // music change on the way kept in `music_ops`.
    void open_screen(const std::string& progress = "", engine::Size display = {1024, 768}, int sound = 1) {
        ASSERT_NO_FATAL_FAILURE(open_title(progress, display, sound));
        tap(*world->find_by_name("o_main_trophies"));
        ASSERT_NE(screen(), nullptr);
        keep_music();
    }

    void keep_music() { music_ops.insert(music_ops.end(), music.begin(), music.end()); }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            frame();
            keep_music();
        }
    }
    // A finger down and up again within one frame.
    void touch(engine::DisplayPoint p) {
        input(engine::InputEvent::Kind::Press, p);
        input(engine::InputEvent::Kind::Release, p);
        step();
    }
    void touch(const engine::Entity& e) { touch(on(e)); }
    engine::DisplayPoint at(double sx, double sy) const {
        return {world->scene_to_display_x(sx), world->scene_to_display_y(sy)};
    }
    // A completed tap on a page arrow once it has come in.
    void turn(bool forward) {
        game::o_story_buttons* a = page_arrow(forward);
        ASSERT_NE(a, nullptr);
        while (!a->at_rest()) step();
        tap(*a);
        keep_music();
    }

    game::o_trophies* screen() const { return world->find<game::o_trophies>(); }
    game::o_trophy_mask* mask(int k) const {
        for (game::o_trophy_mask* m : world->all<game::o_trophy_mask>())
            if (m->image == k) return m;
        return nullptr;
    }
    game::o_chicken_mask* chicken() const { return world->find<game::o_chicken_mask>(); }
    game::o_story_buttons* page_arrow(bool forward) const {
        for (game::o_story_buttons* a : world->all<game::o_story_buttons>())
            if (a->forward() == forward) return a;
        return nullptr;
    }
    // The texts drawn in the last frame.
    bool drew_text(const std::string& t) const {
        for (const DrawLog::Op& o : canvas.ops)
            if (o.what == "text" && o.name == t) return true;
        return false;
    }

    std::vector<engine::MusicOp> music_ops;
};

}  // namespace testing_support
