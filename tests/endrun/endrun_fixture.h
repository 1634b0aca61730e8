#pragma once
// A world scene on fakes, entered as --scene enters it, with the end-of-run art
// at the sizes of the game's own manifest, a canvas that records every drawing
// call with its colour, alignment and opacity, and helpers that end a run the
// way the creature does: a hit, then the panel 30 frames later.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/options.h"
#include "engine/core/world.h"
#include "game/endrun/o_gameover.h"
#include "game/endrun/o_gameover_buttons.h"
#include "game/endrun/o_main_facebook.h"
#include "game/endrun/o_main_twitter.h"
#include "game/endrun/o_revive.h"
#include "game/endrun/o_transition_out.h"
#include "game/endrun/o_trophy_effect.h"
#include "game/endrun/o_trophy_mask_gameover.h"
#include "game/game.h"
#include "game/run/o_characters.h"
#include "game/run/o_controller.h"
#include "game/run/o_objects.h"
#include "game/shared/global.h"
#include "game/startup/progress.h"
#include "tests/run/run_fixture.h"
#include "tests/support/fakes.h"
#include "tests/support/game_fixture.h"

namespace testing_support {


// Every drawing call of the last frame.
class DrawLog final : public engine::Canvas {
public:
    struct Op {
        std::string what;  // "sprite", "part", "rect", "disc", "triangle", "text"
        std::string name;  // sprite name or text
        int frame = 0;
        double x = 0, y = 0;  // sprites and texts: the position; shapes: the first point
        double x2 = 0, y2 = 0, x3 = 0, y3 = 0;  // rectangles: the far corner; triangles: the others
        double xscale = 1, yscale = 1;
        double radius = 0;
        int segments = 0;
        double w = 0, h = 0;  // parts
        double alpha = 1;
        engine::Rgb color{};
        engine::HAlign halign = engine::HAlign::Left;
        engine::VAlign valign = engine::VAlign::Top;
        engine::Blend blend = engine::Blend::Normal;
    };
    std::vector<Op> ops;

    std::vector<Op> named(const std::string& name) const {
        std::vector<Op> out;
        for (const Op& o : ops)
            if (o.name == name) out.push_back(o);
        return out;
    }
    std::vector<Op> shapes(const std::string& what) const {
        std::vector<Op> out;
        for (const Op& o : ops)
            if (o.what == what) out.push_back(o);
        return out;
    }
    int index_of(const std::string& name) const {
        for (std::size_t i = 0; i < ops.size(); ++i)
            if (ops[i].name == name) return static_cast<int>(i);
        return -1;
    }

    void begin_frame() override { ops.clear(); }
    void end_frame() override {}
    void set_scene_size(int, int) override {}
    void set_view_offset(double, double) override {}
    bool save_png(const std::string&) override { return true; }
    void set_alpha(double a) override { alpha_ = a; }
    double alpha() const override { return alpha_; }
    void set_color(engine::Rgb c) override { color_ = c; }
    void set_blend(engine::Blend b) override { blend_ = b; }
    void set_font(const engine::FontInfo&) override {}
    void set_halign(engine::HAlign a) override { halign_ = a; }
    void set_valign(engine::VAlign a) override { valign_ = a; }
    void draw_sprite(const engine::SpriteInfo& s, int f, double x, double y) override {
        Op o = base("sprite", s.name);
        o.frame = f;
        o.x = x;
        o.y = y;
        ops.push_back(o);
    }
    void draw_sprite_ext(const engine::SpriteInfo& s, int f, double x, double y, double xs, double ys, double,
                         engine::Rgb, double a) override {
        Op o = base("sprite", s.name);
        o.frame = f;
        o.x = x;
        o.y = y;
        o.xscale = xs;
        o.yscale = ys;
        o.alpha = a;
        ops.push_back(o);
    }
    void draw_sprite_part(const engine::SpriteInfo& s, int f, double, double, double w, double h, double x,
                          double y) override {
        draw_sprite_part_ext(s, f, 0, 0, w, h, x, y, 1, 1, engine::kWhite, alpha_);
    }
    void draw_sprite_part_ext(const engine::SpriteInfo& s, int f, double, double, double w, double h, double x,
                              double y, double xs, double ys, engine::Rgb, double a) override {
        Op o = base("part", s.name);
        o.frame = f;
        o.x = x;
        o.y = y;
        o.w = w;
        o.h = h;
        o.xscale = xs;
        o.yscale = ys;
        o.alpha = a;
        ops.push_back(o);
    }
    void draw_sprite_stretched(const engine::SpriteInfo& s, int f, double x, double y, double, double) override {
        draw_sprite(s, f, x, y);
    }
    void draw_sprite_tiled(const engine::SpriteInfo& s, int f, double x, double y, double, double) override {
        draw_sprite(s, f, x, y);
    }
    void draw_text(double x, double y, const std::string& t) override { draw_text_ext(x, y, t, 1, 1, 0); }
    void draw_text_ext(double x, double y, const std::string& t, double xs, double ys, double) override {
        Op o = base("text", t);
        o.x = x;
        o.y = y;
        o.xscale = xs;
        o.yscale = ys;
        ops.push_back(o);
    }
    // Ten pixels a character, so that text geometry can be worked by hand.
    double text_width(const std::string& t) override { return 10.0 * static_cast<double>(t.size()); }
    double text_height(const std::string&) override { return 20; }
    void fill_rect(double x1, double y1, double x2, double y2) override {
        Op o = base("rect", "rect");
        o.x = x1;
        o.y = y1;
        o.x2 = x2;
        o.y2 = y2;
        ops.push_back(o);
    }
    void fill_triangle(double x1, double y1, double x2, double y2, double x3, double y3) override {
        Op o = base("triangle", "triangle");
        o.x = x1;
        o.y = y1;
        o.x2 = x2;
        o.y2 = y2;
        o.x3 = x3;
        o.y3 = y3;
        ops.push_back(o);
    }
    void fill_disc(double x, double y, double r, int segments) override {
        Op o = base("disc", "disc");
        o.x = x;
        o.y = y;
        o.radius = r;
        o.segments = segments;
        ops.push_back(o);
    }
    engine::SurfaceId create_surface(int, int) override { return next_surface_++; }
    bool surface_exists(engine::SurfaceId) const override { return true; }
    void free_surface(engine::SurfaceId) override {}
    void set_target(engine::SurfaceId) override {}
    void reset_target() override {}
    void clear_target(engine::Rgb, double) override {}
    void draw_surface(engine::SurfaceId, double, double) override {}
    void lose_surfaces() override {}
    void warm(const engine::SpriteInfo&) override {}
    void flush_textures() override {}
    engine::GfxStats stats() const override { return {}; }

private:
    Op base(const char* what, const std::string& name) const {
        Op o;
        o.what = what;
        o.name = name;
        o.alpha = alpha_;
        o.color = color_;
        o.halign = halign_;
        o.valign = valign_;
        o.blend = blend_;
        return o;
    }
    double alpha_ = 1;
    engine::Rgb color_{};
    engine::HAlign halign_ = engine::HAlign::Left;
    engine::VAlign valign_ = engine::VAlign::Top;
    engine::Blend blend_ = engine::Blend::Normal;
    engine::SurfaceId next_surface_ = 1;
};

// What a run ends with: the score, the bank, the run's coins.
struct RunEnd {
    double score = 0;
    double bank = 0;
    double run_coins = 0;
};

class EndFixture : public ::testing::Test {
protected:
    // Starts the program as `--scene NAME` does, with the progress file `ini`
    // in the save folder (none when empty), and runs into the scene's first frame.
    void enter(const std::string& scene, const std::string& ini = "") {
        if (!ini.empty()) save.write("ZND.ini", ini);
        const bool wide = scene.size() > 7 && scene.substr(scene.size() - 7) == "_iphone";
        const engine::Size display{wide ? 1365 : 1024, 768};
        manifest = std::make_unique<engine::Manifest>(engine::Manifest::parse(
            startup_manifest() + run_manifest(RunArt{}), "endrun-test-manifest"));
        audio = std::make_unique<engine::Audio>(*manifest, engine::make_silent_audio_device(), log);
        platform.display = display;
        platform.dir = save.path.string();
        world = std::make_unique<engine::World>(
            engine::Services{manifest.get(), &canvas, audio.get(), &platform, &log});
        world->view().port_w = display.w;
        world->view().port_h = display.h;
        world->random().set_replay_seed(1234);
        hooks = testing_support::start_game(*world, scene);
        while (world->scene_name() != scene) {
            ASSERT_LT(world->frame(), 10) << "never reached " << scene;
            frame();
        }
        ASSERT_NE(ctrl(), nullptr);
        ASSERT_NE(who(), nullptr);
    }

    // One frame as the program runs it; `sounds`, `writes` and `opened` hold
    // what it started, wrote and opened.
    void frame() {
        world->step();
        world->draw();
        sounds = log.sounds;
        writes = log.writes;
        opened = log.opened;
        all_writes.insert(all_writes.end(), log.writes.begin(), log.writes.end());
        log.clear();
        world->end_frame();
        audio->advance(1000.0 / 60);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    void input(engine::InputEvent::Kind k, double x, double y) {
        world->give_input(engine::InputEvent{k, x, y, static_cast<double>(platform.display.w),
                                             static_cast<double>(platform.display.h)});
    }
    static double centre_x(const engine::Entity& e) { return (e.box().left + e.box().right) / 2; }
    static double centre_y(const engine::Entity& e) { return (e.box().top + e.box().bottom) / 2; }
    void press_on(const engine::Entity& e) { input(engine::InputEvent::Kind::Press, centre_x(e), centre_y(e)); }
    void release_on(const engine::Entity& e) { input(engine::InputEvent::Kind::Release, centre_x(e), centre_y(e)); }
    // Press on the entity in one frame, release there in the next.
    void tap(const engine::Entity& e) {
        const double x = centre_x(e), y = centre_y(e);
        input(engine::InputEvent::Kind::Press, x, y);
        frame();
        input(engine::InputEvent::Kind::Release, x, y);
        frame();
    }
    // A release on the scene's top-left corner, where no button stands.
    void release_elsewhere() { input(engine::InputEvent::Kind::Release, 2, 2); }
    void back() { input(engine::InputEvent::Kind::Back, 0, 0); }

    // The creature hits an obstacle hanging over it; the frame of the hit runs.
    void hit() {
        world->remove_all<game::o_objects>();
        while (ctrl()->flashing()) frame();
        game::o_objects& o = ctrl()->row->create_object(*world, 250, who()->y - 20);
        o.image_angle = 180;
        o.spawn = 1;  // it must not score: the tests set the score
        frame();
        ASSERT_EQ(who()->dead, 1);
    }
    // A run that ends as `end` says: the hit, then 30 frames later the panel,
    // raised as the creature's frame timer 2 raises it.
    void game_over(const RunEnd& end) {
        hit();
        game::state(*world).score = end.score;
        g().coins = end.bank;
        ctrl()->coins = end.run_coins;
        // The panel is raised here, so the creature's own timer must not also raise one.
        who()->timers.cancel(game::o_characters::kGameOver);
        frames(29);
        raise();
    }
    // Raises the panel where the 30th frame after the hit would: before its step.
    void raise() {
        writes_before_panel = progress().writes();
        game::sc_raise_gameover(*world);
        ASSERT_NE(panel(), nullptr);
    }
    // Runs frames until the panel has arrived; returns how many.
    int until_arrived() {
        int n = 0;
        while (!panel()->arrived()) {
            EXPECT_LT(n, 60) << "the panel never arrived";
            if (n >= 60) break;
            frame();
            ++n;
        }
        return n;
    }

    // The [progress] section of the file in the save folder, key by value text.
    std::map<std::string, std::string> file_keys() const {
        std::map<std::string, std::string> keys;
        std::istringstream in(save.read("ZND.ini"));
        std::string line;
        bool inside = false;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty() && line.front() == '[') {
                inside = line == "[progress]";
                continue;
            }
            const auto eq = line.find('=');
            if (inside && eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
        }
        return keys;
    }
    // Every key written to the progress file so far, in order, with the
    // writes of a panel raised since the last frame.
    std::vector<std::string> keys_written() const {
        std::vector<std::string> out;
        for (const auto& w : all_writes) out.push_back(w.key);
        for (const auto& w : log.writes) out.push_back(w.key);
        return out;
    }

    game::o_controller* ctrl() const { return world->find<game::o_controller>(); }
    game::o_characters* who() const { return world->find<game::o_characters>(); }
    game::o_gameover* panel() const { return world->find<game::o_gameover>(); }
    game::o_retry* retry() const { return world->find<game::o_retry>(); }
    game::o_main* main_button() const { return world->find<game::o_main>(); }
    game::o_revive* revive() const { return world->find<game::o_revive>(); }
    game::o_trophy_mask_gameover* mask() const { return world->find<game::o_trophy_mask_gameover>(); }
    game::o_main_twitter* share() const { return world->find<game::o_main_twitter>(); }
    game::o_main_facebook* social() const { return world->find<game::o_main_facebook>(); }
    game::Global& g() const { return game::global(*world); }
    game::Progress& progress() const { return *game::state(*world).progress; }
    bool played(int sound) const {
        for (int s : sounds)
            if (s == sound) return true;
        return false;
    }

    TempDir save;
    std::unique_ptr<engine::Manifest> manifest;
    DrawLog canvas;
    FakePlatform platform;
    engine::FrameLog log;
    std::unique_ptr<engine::Audio> audio;
    engine::GameHooks hooks;  // owns the game state the world points at: outlives the world
    std::unique_ptr<engine::World> world;
    std::vector<int> sounds;
    std::vector<engine::StoreWrite> writes;
    std::vector<engine::StoreWrite> all_writes;
    std::vector<std::string> opened;
    int writes_before_panel = 0;
};

}  // namespace testing_support
