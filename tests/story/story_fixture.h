#pragma once
// The story over the title, on fakes: the title reached straight (as --scene
// does) with the story's art in the manifest, sized as in the game's own, and
// a canvas that records every drawing call (into the fixture's `canvas`) and
// keeps the off-screen surfaces alive, so that a test can drop them as a lost
// graphics context does. The story opens as the player opens it: a tap on
// the story button.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/menus/o_main_story.h"
#include "game/shared/o_story_buttons.h"
#include "game/shared/o_story_exit.h"
#include "game/shared/page_area.h"
#include "game/story/o_story.h"
#include "game/story/o_story_parent.h"
#include "tests/menus/title_fixture.h"
#include "tests/run/run_fixture.h"
#include "tests/story/page2_art.h"
#include "tests/story/page3_art.h"
#include "tests/story/page4_art.h"

namespace testing_support {

// Draws into a drawing log and keeps the surfaces: which are alive, which
// were made, and the surfaces lost or freed.
class SurfaceCanvas final : public engine::Canvas {
public:
    explicit SurfaceCanvas(DrawLog& log) : log_(log) {}

    std::vector<engine::SurfaceId> live;
    int created = 0;
    std::vector<std::pair<int, int>> sizes;  // of every surface made
    std::vector<engine::SurfaceId> shown;    // the surfaces the last frame drew

    void begin_frame() override {
        log_.begin_frame();
        shown.clear();
    }
    void end_frame() override { log_.end_frame(); }
    void set_scene_size(int w, int h) override { log_.set_scene_size(w, h); }
    void set_view_offset(double x, double y) override { log_.set_view_offset(x, y); }
    bool save_png(const std::string& f) override { return log_.save_png(f); }
    void set_alpha(double a) override { log_.set_alpha(a); }
    double alpha() const override { return log_.alpha(); }
    void set_color(engine::Rgb c) override { log_.set_color(c); }
    void set_blend(engine::Blend b) override { log_.set_blend(b); }
    void set_font(const engine::FontInfo& f) override { log_.set_font(f); }
    void set_halign(engine::HAlign a) override { log_.set_halign(a); }
    void set_valign(engine::VAlign a) override { log_.set_valign(a); }
    void draw_sprite(const engine::SpriteInfo& s, int f, double x, double y) override { log_.draw_sprite(s, f, x, y); }
    void draw_sprite_ext(const engine::SpriteInfo& s, int f, double x, double y, double xs, double ys, double a,
                         engine::Rgb t, double al) override {
        log_.draw_sprite_ext(s, f, x, y, xs, ys, a, t, al);
    }
    void draw_sprite_part(const engine::SpriteInfo& s, int f, double l, double t, double w, double h, double x,
                          double y) override {
        log_.draw_sprite_part(s, f, l, t, w, h, x, y);
    }
    void draw_sprite_part_ext(const engine::SpriteInfo& s, int f, double l, double t, double w, double h, double x,
                              double y, double xs, double ys, engine::Rgb tint, double a) override {
        log_.draw_sprite_part_ext(s, f, l, t, w, h, x, y, xs, ys, tint, a);
    }
    void draw_sprite_part_turned(const engine::SpriteInfo& s, int f, double l, double t, double w, double h,
                                 double x, double y, double xs, double ys, double angle, engine::Rgb tint,
                                 double a) override {
        log_.draw_sprite_part_turned(s, f, l, t, w, h, x, y, xs, ys, angle, tint, a);
    }
    void draw_sprite_stretched(const engine::SpriteInfo& s, int f, double x, double y, double w, double h) override {
        log_.draw_sprite_stretched(s, f, x, y, w, h);
    }
    void draw_sprite_tiled(const engine::SpriteInfo& s, int f, double x, double y, double w, double h) override {
        log_.draw_sprite_tiled(s, f, x, y, w, h);
    }
    void draw_text(double x, double y, const std::string& t) override { log_.draw_text(x, y, t); }
    void draw_text_ext(double x, double y, const std::string& t, double xs, double ys, double a) override {
        log_.draw_text_ext(x, y, t, xs, ys, a);
    }
    double text_width(const std::string& t) override { return log_.text_width(t); }
    double text_height(const std::string& t) override { return log_.text_height(t); }
    void fill_rect(double x1, double y1, double x2, double y2) override { log_.fill_rect(x1, y1, x2, y2); }
    void fill_triangle(double x1, double y1, double x2, double y2, double x3, double y3) override {
        log_.fill_triangle(x1, y1, x2, y2, x3, y3);
    }
    void fill_disc(double x, double y, double r, int n) override { log_.fill_disc(x, y, r, n); }

    engine::SurfaceId create_surface(int w, int h) override {
        ++created;
        sizes.emplace_back(w, h);
        live.push_back(next_);
        return next_++;
    }
    bool surface_exists(engine::SurfaceId id) const override {
        return std::find(live.begin(), live.end(), id) != live.end();
    }
    void free_surface(engine::SurfaceId id) override { std::erase(live, id); }
    void set_target(engine::SurfaceId) override {}
    void reset_target() override {}
    void clear_target(engine::Rgb, double) override {}
    void draw_surface(engine::SurfaceId id, double, double) override { shown.push_back(id); }
    void lose_surfaces() override { live.clear(); }
    void warm(const engine::SpriteInfo& s) override { log_.warm(s); }
    void flush_textures() override {}
    engine::GfxStats stats() const override { return {}; }

private:
    DrawLog& log_;
    engine::SurfaceId next_ = 1;
};

class StoryFixture : public TitleFixture {
protected:
    // The world goes before the canvas it draws on.
    ~StoryFixture() override { world.reset(); }

    // The title straight in, with the sound switch as the player left it
    // (1 on, -1 off), until every button has come in.
    void open_title(engine::Size display = {1024, 768}, int sound = 1) {
        const bool wide = display.w * 3 != display.h * 4;
        scene = wide ? "r_select_iphone" : "r_select";
        world.reset();
        manifest = std::make_unique<engine::Manifest>(
            engine::Manifest::parse(with_page4_art(startup_manifest() + run_manifest({})) + page2_art() + page3_art(),
                                    "test-manifest"));
        audio = std::make_unique<engine::Audio>(*manifest, engine::make_silent_audio_device(), log);
        platform.display = display;
        platform.dir = save.path.string();
        world = std::make_unique<engine::World>(
            engine::Services{manifest.get(), &surfaces, audio.get(), &platform, &log});
        world->view().port_w = display.w;
        world->view().port_h = display.h;
        world->random().set_replay_seed(seed);
        hooks = start_game(*world, scene);
        while (world->scene_name() != scene) {
            ASSERT_LT(world->frame(), 400) << "never reached " << scene;
            frame();
            if (world->scene_name() != scene) game::global(*world).sound = sound;
        }
        frames(game::o_parent_tween::kEntranceFrames + 10);
    }
    // The title, then a tap on the story button: the story is up from the
    // frame of the release on (the frame the test sees last).
    void open_story(engine::Size display = {1024, 768}, int sound = 1) {
        ASSERT_NO_FATAL_FAILURE(open_title(display, sound));
        tap(*world->find<game::o_main_story>());
        ASSERT_NE(story(), nullptr) << "the story button's tap opens the story";
    }
    // Until the page arrows have come in.
    void settle() { frames(game::o_story_buttons::kEntranceFrames); }
    // A tap on the arrow that steps back, or on; true when it turned the page.
    bool turn(bool forward) {
        const int before = story()->story;
        tap(*arrow_of(forward));
        return story() && story()->story != before;
    }
    void to_page(int page) {
        while (story()->story < page) ASSERT_TRUE(turn(true));
        while (story()->story > page) ASSERT_TRUE(turn(false));
    }

    game::o_story* story() const { return world->find<game::o_story>(); }
    game::o_story_exit* exit_button() const { return world->find<game::o_story_exit>(); }
    game::o_story_buttons* arrow_of(bool forward) const {
        for (game::o_story_buttons* a : world->all<game::o_story_buttons>())
            if (a->forward() == forward) return a;
        return nullptr;
    }
    double x_value() const { return game::x_value(*world); }
    // The music operations of the last frame on a track.
    std::vector<engine::MusicOp> ops_on(const std::string& track) const {
        std::vector<engine::MusicOp> out;
        for (const engine::MusicOp& op : music)
            if (op.track == track) out.push_back(op);
        return out;
    }

    SurfaceCanvas surfaces{canvas};
};

}  // namespace testing_support
