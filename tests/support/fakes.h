/*
 * Records what the engine asks to draw, and what it asks of the device, in public fields that a
 * test reads or sets directly; nothing is rendered. The records of drawing last one frame, because
 * starting a frame clears them, while the lists of warmed and prefetched sprites, the opened links
 * and the counters grow until the test resets them. FakeServices owns one complete set and hands
 * the world raw pointers into itself, so it has to stay in place and outlive that world.
 */
#pragma once
// Stand-ins for the canvas and the platform, so that tests drive the world and
// the game frame by frame without SDL.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/manifest.h"
#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "engine/platform/platform.h"

namespace testing_support {

// Each sprite call leaves its name in `drawn` in call order, so a test can check both presence and
// layering. Position, scale and tint are dropped except where `parts` or `texts` keeps them.
class FakeCanvas final : public engine::Canvas {
public:
    std::vector<std::string> warmed;  // sprite names, in order
    std::vector<std::string> drawn;   // "sprite:NAME", "text:WORD", "rect", ... of the last frame
    struct Text {
        std::string text;
        double x, y, scale, alpha;
        engine::Rgb color{};
        engine::HAlign halign = engine::HAlign::Left;
    };
    std::vector<Text> texts;  // texts of the last frame, where and how they were drawn
    struct Part {
        std::string sprite;
        double left, top, w, h, x, y;
    };
    std::vector<Part> parts;  // parts of sprites drawn in the last frame
    // The colour, alignment and alpha last set are copied into each record of draw_text_ext().
    // begin_frame() leaves them alone, so a value set in one frame still applies in the next.
    engine::Rgb color_ = engine::kWhite;
    engine::HAlign halign_ = engine::HAlign::Left;
    int frames = 0;
    // Ids start at 1 and only count up. A freed or lost id is therefore not handed out again, and
    // surface_exists() stays false for it.
    engine::SurfaceId next_surface = 1;
    std::vector<engine::SurfaceId> live_surfaces;
    double alpha_ = 1;

    // Clearing here and not in end_frame() lets a test look at a frame's records after that frame
    // has finished.
    void begin_frame() override {
        drawn.clear();
        texts.clear();
        parts.clear();
    }
    void end_frame() override { ++frames; }
    void set_scene_size(int, int) override {}
    void set_view_offset(double, double) override {}
    // Reports success without writing a file.
    bool save_png(const std::string&) override { return true; }
    void set_alpha(double a) override { alpha_ = a; }
    double alpha() const override { return alpha_; }
    void set_color(engine::Rgb c) override { color_ = c; }
    void set_blend(engine::Blend) override {}
    void set_font(const engine::FontInfo&) override {}
    void set_halign(engine::HAlign a) override { halign_ = a; }
    void set_valign(engine::VAlign) override {}
    void draw_sprite(const engine::SpriteInfo& s, int, double, double) override { drawn.push_back("sprite:" + s.name); }
    void draw_sprite_ext(const engine::SpriteInfo& s, int, double, double, double, double, double, engine::Rgb,
                         double) override {
        drawn.push_back("sprite:" + s.name);
    }
    // A part goes into both lists: its name into `drawn` for the order, its source rectangle and
    // position into `parts` for the geometry.
    void draw_sprite_part(const engine::SpriteInfo& s, int, double l, double t, double w, double h, double x,
                          double y) override {
        drawn.push_back("sprite:" + s.name);
        parts.push_back({s.name, l, t, w, h, x, y});
    }
    void draw_sprite_part_ext(const engine::SpriteInfo& s, int, double l, double t, double w, double h, double x,
                              double y, double, double, engine::Rgb, double) override {
        drawn.push_back("sprite:" + s.name);
        parts.push_back({s.name, l, t, w, h, x, y});
    }
    // Forwards to the plain part call, so a turned part is recorded once and looks the same as an
    // unturned one; the angle is lost.
    void draw_sprite_part_turned(const engine::SpriteInfo& s, int f, double l, double t, double w, double h,
                                 double x, double y, double xs, double ys, double, engine::Rgb tint,
                                 double a) override {
        draw_sprite_part_ext(s, f, l, t, w, h, x, y, xs, ys, tint, a);
    }
    void draw_sprite_stretched(const engine::SpriteInfo& s, int, double, double, double, double) override {
        drawn.push_back("sprite:" + s.name);
    }
    void draw_sprite_tiled(const engine::SpriteInfo& s, int, double, double, double, double) override {
        drawn.push_back("sprite:" + s.name);
    }
    // Text drawn this way appears in `drawn` only. `texts` is filled by draw_text_ext() alone.
    void draw_text(double, double, const std::string& t) override { drawn.push_back("text:" + t); }
    void draw_text_ext(double x, double y, const std::string& t, double xs, double, double) override {
        drawn.push_back("text:" + t);
        texts.push_back({t, x, y, xs, alpha_, color_, halign_});
    }
    // Ten units per byte, so "PLAY" measures 40 and the empty string 0. A character that takes two
    // bytes in UTF-8 counts as 20.
    double text_width(const std::string& t) override { return 10.0 * static_cast<double>(t.size()); }
    double text_height(const std::string&) override { return 20; }
    void fill_rect(double, double, double, double) override { drawn.push_back("rect"); }
    void fill_triangle(double, double, double, double, double, double) override { drawn.push_back("triangle"); }
    void fill_disc(double, double, double, int) override { drawn.push_back("disc"); }
    engine::SurfaceId create_surface(int, int) override {
        live_surfaces.push_back(next_surface);
        return next_surface++;
    }
    bool surface_exists(engine::SurfaceId id) const override {
        for (auto s : live_surfaces)
            if (s == id) return true;
        return false;
    }
    // An id that is not live is ignored, so freeing twice does no harm here.
    void free_surface(engine::SurfaceId id) override { std::erase(live_surfaces, id); }
    void set_target(engine::SurfaceId) override {}
    void reset_target() override {}
    void clear_target(engine::Rgb, double) override {}
    void draw_surface(engine::SurfaceId, double, double) override {}
    // All surfaces vanish at once, but next_surface keeps counting, so surfaces created afterwards
    // get ids that differ from the lost ones.
    void lose_surfaces() override { live_surfaces.clear(); }
    void warm(const engine::SpriteInfo& s) override { warmed.push_back(s.name); }
    void prefetch(const engine::SpriteInfo& s) override { prefetched.push_back(s.name); }
    void flush_textures() override { ++flushes; }
    engine::GfxStats stats() const override { return {}; }
    int flushes = 0;
    std::vector<std::string> prefetched;
};

// Game services whose state a test sets, counting what the game asked of them.
class FakeGameServices final : public engine::GameServices {
public:
    // The test sets these two flags itself: sign_in() only counts the request and leaves
    // signed_in_ as it was.
    bool signed_in_ = false;
    bool available_ = false;
    int achievements_shown = 0, leaderboards_shown = 0, sign_ins = 0;

    bool signed_in() const override { return signed_in_; }
    bool available() const override { return available_; }
    void show_achievements() override { ++achievements_shown; }
    void show_leaderboards() override { ++leaderboards_shown; }
    void sign_in() override { ++sign_ins; }
};

class FakePlatform final : public engine::Platform {
public:
    engine::Size display{1024, 768};
    std::string caption_;
    // Stays 0 by 0 until the game sets a window size; it does not follow `display`.
    engine::Size window{0, 0};
    bool bars_hidden = false;
    // Starts true, so a test can tell that the game switched it off.
    bool power_saving = true;
    std::vector<std::string> urls;
    std::string dir;
    FakeGameServices services_;

    engine::Size display_size() const override { return display; }
    void set_caption(const std::string& c) override { caption_ = c; }
    std::string caption() const override { return caption_; }
    void set_window_size(int w, int h) override { window = {w, h}; }
    engine::Size window_size() const override { return window; }
    void hide_system_bars() override { bars_hidden = true; }
    void set_power_saving(bool on) override { power_saving = on; }
    void set_double_tap_as_second_button(bool) override {}
    // Keeps the link in call order and reports that it opened.
    bool open_url(const std::string& u) override {
        urls.push_back(u);
        return true;
    }
    engine::GameServices& services() override { return services_; }
    std::string storage_dir() const override { return dir; }
};

// A world on fakes, over a manifest given as text or loaded from a folder.
struct FakeServices {
    engine::Manifest manifest;
    FakeCanvas canvas;
    FakePlatform platform;
    engine::FrameLog log;
    std::unique_ptr<engine::Audio> audio;

    // The audio is built from the member `manifest`, since `m` has been moved from by then. As the
    // last member declared, it is also destroyed first, before the manifest and the log it was
    // given.
    explicit FakeServices(engine::Manifest m) : manifest(std::move(m)) {
        audio = std::make_unique<engine::Audio>(manifest, engine::make_silent_audio_device(), log);
    }
    // These are pointers to this object's own members, with no ownership passed on.
    engine::Services services() { return {&manifest, &canvas, audio.get(), &platform, &log}; }
};

}  // namespace testing_support
