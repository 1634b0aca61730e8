#pragma once
// A world scene played by the built-in player, as `zandoo --headless --scene
// NAME --autoplay --seed S` plays it, on the real art and the real software
// canvas, with each frame's allocations on this thread counted (the program
// must link the counting operator new, tests/support/alloc_count_hook.h).
// Text drawing is counted apart as well as in the frame's total.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/fixed_step.h"
#include "engine/core/frame.h"
#include "engine/core/options.h"
#include "engine/core/world.h"
#include "engine/sdl/sdl_canvas.h"
#include "game/game.h"
#include "game/run/o_characters.h"
#include "game/run/o_controller.h"
#include "game/shared/global.h"
#include "tests/support/alloc_count.h"
#include "tests/support/fakes.h"

namespace alloc_count {

// The real canvas, with what its text drawing allocates counted apart.
class TextApartCanvas final : public engine::Canvas {
public:
    explicit TextApartCanvas(engine::SdlCanvas& real) : c_(real) {}

    Counts text;  // allocations made by text drawing and measuring, in all

    void begin_frame() override { c_.begin_frame(); }
    void end_frame() override { c_.end_frame(); }
    void set_scene_size(int w, int h) override { c_.set_scene_size(w, h); }
    void set_view_offset(double x, double y) override { c_.set_view_offset(x, y); }
    bool save_png(const std::string& file) override { return c_.save_png(file); }
    void set_alpha(double a) override { c_.set_alpha(a); }
    double alpha() const override { return c_.alpha(); }
    void set_color(engine::Rgb c) override { c_.set_color(c); }
    void set_blend(engine::Blend b) override { c_.set_blend(b); }
    void set_font(const engine::FontInfo& f) override { c_.set_font(f); }
    void set_halign(engine::HAlign a) override { c_.set_halign(a); }
    void set_valign(engine::VAlign a) override { c_.set_valign(a); }
    void draw_sprite(const engine::SpriteInfo& s, int f, double x, double y) override { c_.draw_sprite(s, f, x, y); }
    void draw_sprite_ext(const engine::SpriteInfo& s, int f, double x, double y, double xs, double ys, double a,
                         engine::Rgb t, double al) override {
        c_.draw_sprite_ext(s, f, x, y, xs, ys, a, t, al);
    }
    void draw_sprite_part(const engine::SpriteInfo& s, int f, double l, double t, double w, double h, double x,
                          double y) override {
        c_.draw_sprite_part(s, f, l, t, w, h, x, y);
    }
    void draw_sprite_part_ext(const engine::SpriteInfo& s, int f, double l, double t, double w, double h, double x,
                              double y, double xs, double ys, engine::Rgb tint, double a) override {
        c_.draw_sprite_part_ext(s, f, l, t, w, h, x, y, xs, ys, tint, a);
    }
    void draw_sprite_part_turned(const engine::SpriteInfo& s, int f, double l, double t, double w, double h,
                                 double x, double y, double xs, double ys, double angle, engine::Rgb tint,
                                 double a) override {
        c_.draw_sprite_part_turned(s, f, l, t, w, h, x, y, xs, ys, angle, tint, a);
    }
    void draw_sprite_stretched(const engine::SpriteInfo& s, int f, double x, double y, double w, double h) override {
        c_.draw_sprite_stretched(s, f, x, y, w, h);
    }
    void draw_sprite_tiled(const engine::SpriteInfo& s, int f, double x, double y, double w, double h) override {
        c_.draw_sprite_tiled(s, f, x, y, w, h);
    }
    void draw_text(double x, double y, const std::string& t) override {
        const Scope s;
        c_.draw_text(x, y, t);
        text += s.counted();
    }
    void draw_text_ext(double x, double y, const std::string& t, double xs, double ys, double a) override {
        const Scope s;
        c_.draw_text_ext(x, y, t, xs, ys, a);
        text += s.counted();
    }
    double text_width(const std::string& t) override {
        const Scope s;
        const double w = c_.text_width(t);
        text += s.counted();
        return w;
    }
    double text_height(const std::string& t) override {
        const Scope s;
        const double h = c_.text_height(t);
        text += s.counted();
        return h;
    }
    void warm_text(const std::string& t, double xs, double ys) override {
        const Scope s;
        c_.warm_text(t, xs, ys);
        text += s.counted();
    }
    void warm_glyphs(const std::string& chars, double smallest, double largest) override {
        const Scope s;
        c_.warm_glyphs(chars, smallest, largest);
        text += s.counted();
    }
    void fill_rect(double x1, double y1, double x2, double y2) override { c_.fill_rect(x1, y1, x2, y2); }
    void fill_triangle(double x1, double y1, double x2, double y2, double x3, double y3) override {
        c_.fill_triangle(x1, y1, x2, y2, x3, y3);
    }
    void fill_disc(double x, double y, double r, int n) override { c_.fill_disc(x, y, r, n); }
    bool subtract_uses_custom_blend() const override { return c_.subtract_uses_custom_blend(); }
    engine::SurfaceId create_surface(int w, int h) override { return c_.create_surface(w, h); }
    bool surface_exists(engine::SurfaceId id) const override { return c_.surface_exists(id); }
    void free_surface(engine::SurfaceId id) override { c_.free_surface(id); }
    void set_target(engine::SurfaceId id) override { c_.set_target(id); }
    void reset_target() override { c_.reset_target(); }
    void clear_target(engine::Rgb c, double a) override { c_.clear_target(c, a); }
    void draw_surface(engine::SurfaceId id, double x, double y) override { c_.draw_surface(id, x, y); }
    void lose_surfaces() override { c_.lose_surfaces(); }
    void warm(const engine::SpriteInfo& s) override { c_.warm(s); }
    void prefetch(const engine::SpriteInfo& s) override { c_.prefetch(s); }
    void flush_textures() override { c_.flush_textures(); }
    void flush_textures_except(const std::vector<const engine::SpriteInfo*>& kept) override {
        c_.flush_textures_except(kept);
    }
    void release(const engine::SpriteInfo& s) override { c_.release(s); }
    engine::GfxStats stats() const override { return c_.stats(); }

private:
    engine::SdlCanvas& c_;
};

// What one frame allocated: in all, and the part of it text drawing made.
struct FrameCounts {
    Counts all, text;
    Counts besides_text() const { return all - text; }
};

class PlayedRun {
public:
    // The program started in `scene` (a world scene; the wide ones end in
    // "_iphone" and get a 16:9 display), run until the scene is entered.
    PlayedRun(const std::string& scene, std::uint64_t seed)
        : manifest_(engine::Manifest::load(ZANDOO_ASSET_DIR)),
          display_(is_wide(scene) ? engine::Size{1365, 768} : engine::Size{1024, 768}),
          canvas_(engine::SdlCanvas::headless(manifest_, display_)),
          apart_(*canvas_),
          audio_(std::make_unique<engine::Audio>(manifest_, engine::make_silent_audio_device(), log_)),
          dir_(std::filesystem::temp_directory_path() /
               ("zandoo-allocations-" + std::to_string(::getpid()) + "-" + scene)) {
        std::filesystem::create_directories(dir_);
        platform_.dir = dir_.string();
        platform_.display = display_;
        world_ = std::make_unique<engine::World>(
            engine::Services{&manifest_, &apart_, audio_.get(), &platform_, &log_});
        world_->view().port_w = display_.w;
        world_->view().port_h = display_.h;
        world_->random().set_replay_seed(seed);
        hooks_ = game::make_game();
        engine::Options o;
        o.game["--scene"] = scene;
        hooks_.setup(*world_, o);
        hooks_.open_storage(*world_);
        world_->start(hooks_.first_scene);
        touches_.reserve(8);
        while (world_->scene_name() != scene && world_->frame() < 10) frame();
        entered_ = world_->scene_name() == scene;
        seen_types_.assign(64, false);
        new_kind();  // what the scene starts with is known from here
    }
    ~PlayedRun() {
        world_.reset();  // before the canvas it draws on
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    PlayedRun(const PlayedRun&) = delete;
    PlayedRun& operator=(const PlayedRun&) = delete;

    static bool is_wide(const std::string& scene) {
        return scene.size() > 7 && scene.compare(scene.size() - 7, 7, "_iphone") == 0;
    }

    // One frame as the headless program runs it with the built-in player: its
    // touches, the step, the drawing on the real canvas, the music's clock.
    void frame() {
        touches_.clear();
        hooks_.autoplay(*world_, touches_);
        for (engine::InputEvent& t : touches_) {
            t.out_w = display_.w;
            t.out_h = display_.h;
            world_->give_input(t);
        }
        engine::run_frame(*world_, run_);
        // A scene begins with its controller: the sea's two scenes take turns.
        const auto* c = world_->find<game::o_controller>();
        const std::uint64_t id = c ? c->id() : 0;
        if (id != controller_) {
            controller_ = id;
            scene_frames_ = 0;
        }
        ++scene_frames_;
    }
    // The same frame, its allocations counted.
    FrameCounts counted_frame() {
        const Counts text_before = apart_.text;
        const Scope scope;
        frame();
        return {scope.counted(), apart_.text - text_before};
    }

    // Whether something the run had not shown before is there after the last
    // frame (since the last call): an entity of a type not seen yet, or an
    // image decoded or made into textures. A frame that meets a new kind of
    // thing may rightly make room for it. New text rasters are not counted
    // here: text drawing's allocations are counted apart.
    bool new_kind() {
        bool fresh = false;
        for (const engine::Entity* e : world_->entities()) {
            const std::size_t slot = e->entity_type().slot;
            if (slot >= seen_types_.size()) seen_types_.resize(slot + 1, false);
            if (!seen_types_[slot]) fresh = true;
            seen_types_[slot] = true;
        }
        const engine::GfxStats now = canvas_->stats();
        if (now.image_decodes != gfx_.image_decodes || now.texture_creations != gfx_.texture_creations)
            fresh = true;
        gfx_ = now;
        return fresh;
    }

    // Whether the last frame was a steady one: the scene it ran in had run
    // for a second, and no new kind of thing appeared in it (new_kind(), which
    // this calls).
    bool steady() { return !new_kind() && scene_frames_ > kFirstSecond; }
    static constexpr int kFirstSecond = 60;

    bool entered() const { return entered_; }
    bool hit() const {
        const auto* who = world_->find<game::o_characters>();
        return !who || who->dead == 1;
    }
    double score() const { return game::state(*world_).score; }
    engine::World& world() { return *world_; }
    engine::SdlCanvas& canvas() { return *canvas_; }

private:
    engine::Manifest manifest_;
    engine::Size display_;
    std::unique_ptr<engine::SdlCanvas> canvas_;
    TextApartCanvas apart_;
    engine::FrameLog log_;
    std::unique_ptr<engine::Audio> audio_;
    testing_support::FakePlatform platform_;
    std::filesystem::path dir_;
    engine::GameHooks hooks_;  // owns the game state the world points at
    std::unique_ptr<engine::World> world_;
    std::vector<engine::InputEvent> touches_;
    const engine::FrameRun run_{.draw = true, .audio_ms = engine::FixedStep::kStepMs, .record = {}};
    bool entered_ = false;
    std::uint64_t controller_ = 0;
    int scene_frames_ = 0;  // frames run in the current scene
    std::vector<bool> seen_types_;
    engine::GfxStats gfx_{};
};

}  // namespace alloc_count
