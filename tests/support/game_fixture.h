#pragma once
// The game on fakes: start-up as the program runs it, frame by frame, with a
// manifest of the images start-up names (the fake canvas loads no files).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/frame.h"
#include "engine/core/json.h"
#include "engine/core/options.h"
#include "engine/core/trace.h"
#include "game/game.h"
#include "game/shared/global.h"
#include "tests/support/fakes.h"

namespace testing_support {

inline std::string startup_manifest() {
    std::string m;
    for (const char* s : {"s_logo", "s_main_title", "s_main_penguin", "s_main_coin", "s_main_trophies", "s_play",
                          "s_main_bank", "s_main_sound", "s_story_exit", "s_main_arrow", "s_main_ostrich",
                          "s_main_kiwi", "s_main_fish", "s_story1_paper", "s_story2_penguin", "s_story3_earth",
                          "s_story4_penguin", "s_story4_ostrich", "s_stairs", "s_story4_kiwi", "s_story4_fish",
                          "s_star_particle"})
        m += std::string("sprite ") + s + " x.png frames=2 w=100 h=50 origin=50,25 bbox=0,0,100,50\n";
    // The rest of the title's art, sized and anchored as in the game's manifest.
    m += "sprite s_main_story x.png frames=1 w=96 h=96 origin=48,48 bbox=4,4,92,92\n"
         "sprite s_more x.png frames=1 w=90 h=90 origin=45,45 bbox=4,4,86,86\n"
         "sprite s_social_tab x.png frames=1 w=103 h=212 origin=0,0 bbox=0,0,103,212\n"
         "sprite s_achievements x.png frames=1 w=70 h=70 origin=35,35 bbox=3,3,67,67\n"
         "sprite s_leaderboards x.png frames=1 w=70 h=70 origin=35,35 bbox=3,3,67,67\n"
         "sprite s_social x.png frames=1 w=84 h=84 origin=42,42 bbox=4,4,80,80\n"
         "sprite s_twitter x.png frames=1 w=84 h=84 origin=42,42 bbox=4,4,80,80\n"
         "sprite s_unlock x.png frames=1 w=700 h=400 origin=350,200 bbox=4,4,696,390\n"
         "sprite s_stats_area x.png frames=1 w=220 h=60 origin=0,0 bbox=0,0,220,60\n";
    // The story's pages and the art of page 1, which the story button opens.
    for (int page = 1; page <= 4; ++page) m += "image bck_story" + std::to_string(page) + " p.png w=800 h=600\n";
    m += "sprite s_story1_eye x.png frames=4 w=48 h=48 origin=24,24 bbox=2,2,46,46\n"
         "sprite s_story1_penguin x.png frames=1 w=340 h=460 origin=150,460 bbox=0,0,340,460\n"
         "music mu_story_1 s1.wav\nmusic mu_story_2 s2.wav\n";
    m += "image bck_title t.png w=1024 h=768\n";
    m += "font f_main f.ttf size=32\n";
    m += "music mu_main m.wav\nmusic mu_penguin p.wav\n";
    for (int n : {7, 8, 9, 11, 12, 13, 14, 15, 16, 17}) m += "sound " + std::to_string(n) + " s.wav\n";
    for (const char* p : {"p_sweat_top_right", "p_sweat_top_left", "p_sweat_middle_right", "p_sweat_middle_left",
                          "p_sweat_right", "p_sweat_left"})
        m += std::string("path ") + p + " closed=0 points=100,200;110,230\n";
    return m;
}

// Starts the game on a world as the program does: its set-up, then its first
// scene; with `direct_scene` as --scene gives it.
inline engine::GameHooks start_game(engine::World& world, const std::string& direct_scene = "") {
    engine::GameHooks hooks = game::make_game();
    engine::Options o;
    if (!direct_scene.empty()) o.game["--scene"] = direct_scene;
    hooks.setup(world, o);
    hooks.open_storage(world);
    world.start(hooks.first_scene);
    return hooks;
}

// A temporary save folder, removed with the fixture.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        static int n = 0;
        path = std::filesystem::temp_directory_path() /
               ("zandoo-test-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(path / name, std::ios::binary) << text;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

class GameFixture : public ::testing::Test {
protected:
    // Boots the game on a display of the given size; the first frame runs r_initial.
    void boot(engine::Size display = {1024, 768}, const std::string& direct_scene = "") {
        fakes = std::make_unique<FakeServices>(engine::Manifest::parse(startup_manifest(), "test-manifest"));
        fakes->platform.display = display;
        fakes->platform.dir = save.path.string();
        world = std::make_unique<engine::World>(fakes->services());
        world->view().port_w = display.w;
        world->view().port_h = display.h;
        hooks = start_game(*world, direct_scene);
        frame_no = 0;
    }
    // One frame as the program runs it; returns that frame's trace record.
    std::string frame() {
        engine::run_frame(*world, {.record = [this](engine::World& w, const engine::FrameLog& log) {
                                       json.clear();
                                       engine::Trace::record(json, frame_no, w, log, hooks.trace_values);
                                   }});
        ++frame_no;
        return json.str();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void press_back() {
        engine::InputEvent e;
        e.kind = engine::InputEvent::Kind::Back;
        world->give_input(e);
    }
    game::Global& g() { return game::global(*world); }

    TempDir save;
    std::unique_ptr<FakeServices> fakes;
    std::unique_ptr<engine::World> world;
    engine::GameHooks hooks;
    engine::JsonWriter json;
    long long frame_no = 0;
};

}  // namespace testing_support
