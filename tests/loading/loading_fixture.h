#pragma once
// The loading scene on fakes, reached as the program reaches it: through the
// title's play curtain with the creature steered to on the carousel, or
// straight in (--scene). A stand-in for the tutorial panel can be wired into
// the tutorial's hooks: it takes the tap as the panel does (every sound
// stopped, the world's music started, the launch), so that the launch is
// tested through the frame loop, in the touch handlers of the frame of the tap.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/frame.h"
#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/game.h"
#include "game/loading/o_loading_character.h"
#include "game/menus/o_main_arrow.h"
#include "game/menus/o_main_character.h"
#include "game/menus/o_main_play.h"
#include "game/shared/global.h"
#include "game/shared/launch.h"
#include "game/shared/music.h"
#include "game/shared/o_parent_tween.h"
#include "game/shared/o_tutorial_parent.h"
#include "game/shared/scene_role.h"
#include "tests/run/run_fixture.h"
#include "tests/support/draw_log.h"
#include "tests/support/fakes.h"
#include "tests/support/game_fixture.h"

namespace loading_test {

// What the tutorial panel does for the loading scene, and no more: opened by
// the loading creature, told when the loading is done, and launching on the
// first touch after that.
class StandInTutorial : public game::o_tutorial_parent {
    ZN_ENTITY(StandInTutorial, game::o_tutorial_parent)
public:
    game::WorldSettings* reference = nullptr;
    int loaded = 0;
    static inline int opened = 0;  // how many panels were opened

    static void open(engine::World& w, game::WorldSettings& ref) {
        ++opened;
        w.create<StandInTutorial>(0, 0).reference = &ref;
    }
    static void mark_loaded(engine::World& w) {
        if (auto* t = w.find<StandInTutorial>()) t->loaded = 1;
    }
    static void wire(engine::World& w) {
        opened = 0;
        game::state(w).tutorial.open = open;
        game::state(w).tutorial.loaded = mark_loaded;
    }

    void on_press_anywhere(const engine::Touch&) override {
        if (loaded != 1 || !reference || !reference->launchable()) return;
        engine::World& w = world();
        const std::string& scene = game::world_scene_for(w, reference->creature());
        game::start_world_music(w, game::find_scene_role(w, scene)->music);
        reference->launch();
        w.remove_all<game::o_tutorial_parent>();
    }
};

// A canvas that keeps what the drawing log keeps, and besides: every call of
// the last frame by name in order (targets and surfaces included), the images
// made resident with the frame of the loading scene they were made in, and
// the off-screen surfaces alive.
class Recorder final : public engine::Canvas {
public:
    testing_support::DrawLog log;
    std::vector<std::string> calls;  // "part:NAME", "sprite:NAME", "target", "clear", "disc", "reset", "surface"
    struct Warm {
        int frame;
        std::string name;
    };
    std::vector<Warm> warmed;
    int now = 0;  // the frame being run, as the fixture counts it
    std::vector<engine::SurfaceId> live, freed;
    int created = 0;
    int flushes = 0;
    // The last frame's surface work: what was aimed at, cleared with, drawn.
    engine::SurfaceId target = 0, drawn_surface = 0;
    engine::Rgb cleared_with{1, 2, 3};
    double cleared_alpha = -1, surface_alpha = -1;
    engine::Blend surface_blend = engine::Blend::Add;
    double surface_x = -1, surface_y = -1;

    std::vector<std::string> warmed_in(int frame) const {
        std::vector<std::string> out;
        for (const Warm& w : warmed)
            if (w.frame == frame) out.push_back(w.name);
        return out;
    }

    void begin_frame() override {
        log.begin_frame();
        calls.clear();
        target = drawn_surface = 0;
        cleared_alpha = surface_alpha = -1;
    }
    void end_frame() override { log.end_frame(); }
    void set_scene_size(int w, int h) override { log.set_scene_size(w, h); }
    void set_view_offset(double x, double y) override { log.set_view_offset(x, y); }
    bool save_png(const std::string&) override { return true; }
    void set_alpha(double a) override { log.set_alpha(a); }
    double alpha() const override { return log.alpha(); }
    void set_color(engine::Rgb c) override { log.set_color(c); }
    void set_blend(engine::Blend b) override {
        blend_ = b;
        log.set_blend(b);
    }
    void set_font(const engine::FontInfo& f) override { log.set_font(f); }
    void set_halign(engine::HAlign a) override { log.set_halign(a); }
    void set_valign(engine::VAlign a) override { log.set_valign(a); }
    void draw_sprite(const engine::SpriteInfo& s, int f, double x, double y) override {
        calls.push_back("sprite:" + s.name);
        log.draw_sprite(s, f, x, y);
    }
    void draw_sprite_ext(const engine::SpriteInfo& s, int f, double x, double y, double xs, double ys, double a,
                         engine::Rgb t, double al) override {
        calls.push_back("sprite:" + s.name);
        log.draw_sprite_ext(s, f, x, y, xs, ys, a, t, al);
    }
    void draw_sprite_part(const engine::SpriteInfo& s, int f, double l, double t, double w, double h, double x,
                          double y) override {
        calls.push_back("part:" + s.name);
        log.draw_sprite_part(s, f, l, t, w, h, x, y);
    }
    void draw_sprite_part_ext(const engine::SpriteInfo& s, int f, double l, double t, double w, double h, double x,
                              double y, double xs, double ys, engine::Rgb tint, double a) override {
        calls.push_back("part:" + s.name);
        log.draw_sprite_part_ext(s, f, l, t, w, h, x, y, xs, ys, tint, a);
    }
    void draw_sprite_part_turned(const engine::SpriteInfo& s, int f, double l, double t, double w, double h,
                                 double x, double y, double xs, double ys, double angle, engine::Rgb tint,
                                 double a) override {
        calls.push_back("part:" + s.name);
        log.draw_sprite_part_turned(s, f, l, t, w, h, x, y, xs, ys, angle, tint, a);
    }
    void draw_sprite_stretched(const engine::SpriteInfo& s, int f, double x, double y, double w, double h) override {
        calls.push_back("sprite:" + s.name);
        log.draw_sprite_stretched(s, f, x, y, w, h);
    }
    void draw_sprite_tiled(const engine::SpriteInfo& s, int f, double x, double y, double w, double h) override {
        calls.push_back("sprite:" + s.name);
        log.draw_sprite_tiled(s, f, x, y, w, h);
    }
    void draw_text(double x, double y, const std::string& t) override {
        calls.push_back("text:" + t);
        log.draw_text(x, y, t);
    }
    void draw_text_ext(double x, double y, const std::string& t, double xs, double ys, double a) override {
        calls.push_back("text:" + t);
        log.draw_text_ext(x, y, t, xs, ys, a);
    }
    double text_width(const std::string& t) override { return log.text_width(t); }
    double text_height(const std::string& t) override { return log.text_height(t); }
    void fill_rect(double x1, double y1, double x2, double y2) override {
        calls.push_back("rect");
        log.fill_rect(x1, y1, x2, y2);
    }
    void fill_triangle(double x1, double y1, double x2, double y2, double x3, double y3) override {
        calls.push_back("triangle");
        log.fill_triangle(x1, y1, x2, y2, x3, y3);
    }
    void fill_disc(double x, double y, double r, int segments) override {
        calls.push_back("disc");
        log.fill_disc(x, y, r, segments);
    }
    engine::SurfaceId create_surface(int, int) override {
        ++created;
        live.push_back(next_);
        return next_++;
    }
    bool surface_exists(engine::SurfaceId id) const override {
        return std::find(live.begin(), live.end(), id) != live.end();
    }
    void free_surface(engine::SurfaceId id) override {
        freed.push_back(id);
        std::erase(live, id);
    }
    void set_target(engine::SurfaceId id) override {
        calls.push_back("target");
        target = id;
    }
    void reset_target() override { calls.push_back("reset"); }
    void clear_target(engine::Rgb c, double a) override {
        calls.push_back("clear");
        cleared_with = c;
        cleared_alpha = a;
    }
    void draw_surface(engine::SurfaceId id, double x, double y) override {
        calls.push_back("surface");
        drawn_surface = id;
        surface_x = x;
        surface_y = y;
        surface_alpha = log.alpha();
        surface_blend = blend_;
    }
    void lose_surfaces() override { live.clear(); }
    void warm(const engine::SpriteInfo& s) override { warmed.push_back({now, s.name}); }
    void flush_textures() override { ++flushes; }
    engine::GfxStats stats() const override { return {}; }

    int index_of(const std::string& call) const {
        const auto it = std::find(calls.begin(), calls.end(), call);
        return it == calls.end() ? -1 : static_cast<int>(it - calls.begin());
    }

private:
    engine::SurfaceId next_ = 1;
    engine::Blend blend_ = engine::Blend::Normal;
};

inline engine::Size display_for(bool wide) { return wide ? engine::Size{1365, 768} : engine::Size{1024, 768}; }

class LoadingFixture : public ::testing::Test {
protected:
    // The program on a display of that size, with the test's art, straight
    // into `direct_scene` when one is named.
    void boot(engine::Size display, const std::string& direct_scene) {
        world.reset();
        manifest = make_manifest();
        audio = std::make_unique<engine::Audio>(*manifest, engine::make_silent_audio_device(), log);
        platform.display = display;
        platform.dir = save.path.string();
        engine::Canvas& drawing = make_canvas(display);
        world = std::make_unique<engine::World>(
            engine::Services{manifest.get(), &drawing, audio.get(), &platform, &log});
        world->view().port_w = display.w;
        world->view().port_h = display.h;
        hooks = testing_support::start_game(*world, direct_scene);
        // The stand-in, which taps as the tutorial does, or no tutorial at all:
        // the loading scene's own work, apart from the panel the game shows.
        if (real_tutorial) {
            // As the program wires it.
        } else if (tutorial) {
            StandInTutorial::wire(*world);
        } else {
            game::state(*world).tutorial = {};
        }
        scene_frame = 0;
    }

    // The art and the canvas of the world that boot() makes: by default the
    // test's art and the recording canvas.
    virtual std::unique_ptr<engine::Manifest> make_manifest() {
        return std::make_unique<engine::Manifest>(engine::Manifest::parse(
            testing_support::startup_manifest() + testing_support::run_manifest(art), "test-manifest"));
    }
    virtual engine::Canvas& make_canvas(engine::Size) { return canvas; }

    // One frame as the program runs it. scene_frame counts the frames of the
    // current scene: 1 in its first.
    void frame() {
        ++scene_frame;
        canvas.now = scene_frame;
        const std::string before = world->scene_name();
        engine::run_frame(*world, {.record = [this](engine::World&, const engine::FrameLog& done) {
                                       sounds = done.sounds;
                                       music = done.music;
                                   }});
        if (world->scene_name() != before) scene_frame = 0;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Until the loading scene's frame `n` has run.
    void to_frame(int n) {
        while (scene_frame < n) frame();
    }

    void input(engine::InputEvent::Kind k, engine::DisplayPoint at) {
        world->give_input(engine::InputEvent{k, at.x, at.y, static_cast<double>(platform.display.w),
                                             static_cast<double>(platform.display.h)});
    }
    // A touch on the middle of the screen: pressed in this frame, released in the next.
    void tap_anywhere() {
        const engine::DisplayPoint middle{platform.display.w / 2.0, platform.display.h / 2.0};
        input(engine::InputEvent::Kind::Press, middle);
        frame();
        input(engine::InputEvent::Kind::Release, middle);
        frame();
    }
    // A tap pressed in the scene's frame n and released in the next;
    // tap_music keeps what the frame of the press did to the music.
    void tap_in_frame(int n) {
        to_frame(n - 1);
        const engine::DisplayPoint middle{platform.display.w / 2.0, platform.display.h / 2.0};
        input(engine::InputEvent::Kind::Press, middle);
        frame();
        tap_music = music;
        input(engine::InputEvent::Kind::Release, middle);
        frame();
    }
    void tap(const engine::Entity& e) {
        const engine::DisplayPoint at = world->display_point_on(e);
        input(engine::InputEvent::Kind::Press, at);
        frame();
        input(engine::InputEvent::Kind::Release, at);
        frame();
    }

    // From the title at rest: the carousel steered to the creature, play, and
    // the curtain; ends as the loading scene's first frame is due.
    void through_title(int creature, bool wide, int sound = 1) {
        save.write("ZND.ini", "[progress]\nunlocked1=1\nunlocked2=1\nunlocked3=1\n");
        const std::string title = wide ? "r_select_iphone" : "r_select";
        boot(display_for(wide), title);
        while (world->scene_name() != title) {
            ASSERT_LT(world->frame(), 20) << "never reached " << title;
            frame();
        }
        game::global(*world).sound = sound;
        frames(game::o_parent_tween::kEntranceFrames + 10);
        for (int i = 0; i < creature; ++i) {
            for (game::o_main_arrow* a : world->all<game::o_main_arrow>())
                if (a->image_xscale < 0) {
                    tap(*a);
                    break;
                }
        }
        frames(20);  // the creature grown in again
        ASSERT_EQ(world->find<game::o_main_character>()->character, creature);
        tap(*world->find<game::o_main_play>());
        const std::string loading = wide ? "r_loading_169" : "r_loading";
        for (int f = 0; world->scene_name() != loading; ++f) {
            ASSERT_LT(f, 30) << "the curtain never closed";
            frame();
        }
        ASSERT_NE(who(), nullptr);
    }

    game::o_loading_character* who() const { return world->find<game::o_loading_character>(); }
    game::Global& g() const { return game::global(*world); }
    double width() const { return world->scene_width(); }

    testing_support::RunArt art;
    bool tutorial = true;  // the stand-in wired into the tutorial's hooks; false: no tutorial at all
    bool real_tutorial = false;  // the game's own panel instead of the stand-in
    testing_support::TempDir save;
    std::unique_ptr<engine::Manifest> manifest;
    Recorder canvas;
    testing_support::FakePlatform platform;
    engine::FrameLog log;
    std::unique_ptr<engine::Audio> audio;
    engine::GameHooks hooks;
    std::unique_ptr<engine::World> world;
    int scene_frame = 0;
    std::vector<int> sounds;
    std::vector<engine::MusicOp> music;
    std::vector<engine::MusicOp> tap_music;
};

}  // namespace loading_test
