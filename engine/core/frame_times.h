#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/gfx/canvas.h"
#include "engine/platform/platform.h"

namespace engine {

class World;

// The frame-times log: one text line a drawing, what its steps, its drawing and
// its presenting took, in microseconds. Two header lines come first:
//
//   # frame times: renderer opengl, display 1365x768, clock0_unix_us 1712345678901234
//   frame scene visit steps step_us draw_us present_us at_us
//   0 r_initial 0 1 5210 840 95 41877
//
// frame       the last step drawn (the frame number of the trace and the replay)
// scene       the scene that was drawn
// visit       how many scene starts came before it: it grows at every scene start,
//             also when a scene starts again under the same name
// steps       the steps run for this drawing (a window runs as many as are due)
// step_us     those steps, with their input and their end (removals, a scene change)
// draw_us     the world pass and the screen pass, up to the present
// present_us  the present (in a window with vsync, the wait for the display is in
//             it), then the program's record of the frame: its pictures and its
//             trace line. Headless there is no present: the software renderer's
//             flush and the record.
// at_us       when the frame was shown: microseconds from clock0, the instant the
//             program started its run (clock0_unix_us is that instant on the system
//             clock, so that a launcher can tell the cold start)
class FrameTimesFile {
public:
    // Throws UserError naming the file when it cannot be opened for writing.
    explicit FrameTimesFile(const std::string& path);
    ~FrameTimesFile();
    FrameTimesFile(const FrameTimesFile&) = delete;
    FrameTimesFile& operator=(const FrameTimesFile&) = delete;

    struct Line {
        std::int64_t frame = 0;
        std::string_view scene;
        std::int64_t visit = 0;
        int steps = 0;
        std::int64_t step_us = 0, draw_us = 0, present_us = 0, at_us = 0;
    };
    void write_header(std::string_view renderer, Size display, std::int64_t clock0_unix_us);
    // Each throws UserError naming the file when the disk does not take the line
    // (the buffer's, at the latest on close): a log with frames missing would mislead.
    void write(const Line& line);
    void close();
    // Closes and removes the file: a run refused before its first frame leaves nothing.
    void discard();

private:
    void put(const char* data, std::size_t n);
    [[noreturn]] void fail() const;

    std::FILE* file_ = nullptr;
    std::string path_;
    char buf_[256];
};

// Forwards every call to the canvas under it, noting when the drawing began
// (begin_frame), when the present began (end_frame) and when it ended.
class TimedCanvas final : public Canvas {
public:
    using Clock = std::chrono::steady_clock;
    explicit TimedCanvas(Canvas& inner) : c_(inner) {}

    bool drew() const { return drew_; }
    void forget_drawing() { drew_ = false; }
    Clock::time_point draw_began() const { return draw_began_; }
    Clock::time_point present_began() const { return present_began_; }
    Clock::time_point present_ended() const { return present_ended_; }

    void begin_frame() override {
        draw_began_ = Clock::now();
        drew_ = true;
        c_.begin_frame();
    }
    void end_frame() override {
        present_began_ = Clock::now();
        c_.end_frame();
        present_ended_ = Clock::now();
    }
    void set_scene_size(int w, int h) override { c_.set_scene_size(w, h); }
    void set_view_offset(double x, double y) override { c_.set_view_offset(x, y); }
    bool save_png(const std::string& file) override { return c_.save_png(file); }

    void set_alpha(double a) override { c_.set_alpha(a); }
    double alpha() const override { return c_.alpha(); }
    void set_color(Rgb c) override { c_.set_color(c); }
    void set_blend(Blend b) override { c_.set_blend(b); }
    void set_font(const FontInfo& f) override { c_.set_font(f); }
    void set_halign(HAlign a) override { c_.set_halign(a); }
    void set_valign(VAlign a) override { c_.set_valign(a); }

    void draw_sprite(const SpriteInfo& s, int frame, double x, double y) override { c_.draw_sprite(s, frame, x, y); }
    void draw_sprite_ext(const SpriteInfo& s, int frame, double x, double y, double xscale, double yscale, double angle,
                         Rgb tint, double alpha) override {
        c_.draw_sprite_ext(s, frame, x, y, xscale, yscale, angle, tint, alpha);
    }
    void draw_sprite_part(const SpriteInfo& s, int frame, double left, double top, double w, double h, double x,
                          double y) override {
        c_.draw_sprite_part(s, frame, left, top, w, h, x, y);
    }
    void draw_sprite_part_ext(const SpriteInfo& s, int frame, double left, double top, double w, double h, double x,
                              double y, double xscale, double yscale, Rgb tint, double alpha) override {
        c_.draw_sprite_part_ext(s, frame, left, top, w, h, x, y, xscale, yscale, tint, alpha);
    }
    void draw_sprite_part_turned(const SpriteInfo& s, int frame, double left, double top, double w, double h, double x,
                                 double y, double xscale, double yscale, double angle, Rgb tint,
                                 double alpha) override {
        c_.draw_sprite_part_turned(s, frame, left, top, w, h, x, y, xscale, yscale, angle, tint, alpha);
    }
    void draw_sprite_stretched(const SpriteInfo& s, int frame, double x, double y, double w, double h) override {
        c_.draw_sprite_stretched(s, frame, x, y, w, h);
    }
    void draw_sprite_tiled(const SpriteInfo& s, int frame, double x, double y, double w, double h) override {
        c_.draw_sprite_tiled(s, frame, x, y, w, h);
    }

    void draw_text(double x, double y, const std::string& text) override { c_.draw_text(x, y, text); }
    void draw_text_ext(double x, double y, const std::string& text, double xscale, double yscale,
                       double angle) override {
        c_.draw_text_ext(x, y, text, xscale, yscale, angle);
    }
    double text_width(const std::string& text) override { return c_.text_width(text); }
    double text_height(const std::string& text) override { return c_.text_height(text); }

    void fill_rect(double x1, double y1, double x2, double y2) override { c_.fill_rect(x1, y1, x2, y2); }
    void fill_triangle(double x1, double y1, double x2, double y2, double x3, double y3) override {
        c_.fill_triangle(x1, y1, x2, y2, x3, y3);
    }
    void fill_disc(double x, double y, double r, int segments) override { c_.fill_disc(x, y, r, segments); }
    bool subtract_uses_custom_blend() const override { return c_.subtract_uses_custom_blend(); }

    SurfaceId create_surface(int w, int h) override { return c_.create_surface(w, h); }
    bool surface_exists(SurfaceId id) const override { return c_.surface_exists(id); }
    void free_surface(SurfaceId id) override { c_.free_surface(id); }
    void set_target(SurfaceId id) override { c_.set_target(id); }
    void reset_target() override { c_.reset_target(); }
    void clear_target(Rgb c, double alpha) override { c_.clear_target(c, alpha); }
    void draw_surface(SurfaceId id, double x, double y) override { c_.draw_surface(id, x, y); }
    void lose_surfaces() override { c_.lose_surfaces(); }

    void warm(const SpriteInfo& s) override { c_.warm(s); }
    void prefetch(const SpriteInfo& s) override { c_.prefetch(s); }
    void warm_text(const std::string& text, double xscale, double yscale) override {
        c_.warm_text(text, xscale, yscale);
    }
    void warm_glyphs(const std::string& chars, double smallest, double largest) override {
        c_.warm_glyphs(chars, smallest, largest);
    }
    void flush_textures() override { c_.flush_textures(); }
    void flush_textures_except(const std::vector<const SpriteInfo*>& kept) override { c_.flush_textures_except(kept); }
    void release(const SpriteInfo& s) override { c_.release(s); }
    GfxStats stats() const override { return c_.stats(); }

private:
    Canvas& c_;
    bool drew_ = false;
    Clock::time_point draw_began_{}, present_began_{}, present_ended_{};
};

// Tells scene starts apart, a scene started again under its own name included:
// a scene start forgets every entity that does not persist, so a frame whose
// entities that do not persist are all newer than every entity of the frame
// before began a new visit.
class SceneVisits {
public:
    // Called once a frame, after its step; returns the visit of the frame's scene.
    std::int64_t see(const World& world);

private:
    std::int64_t visit_ = -1;
    const std::string* scene_ = nullptr;
    std::uint64_t newest_ = 0;  // the newest entity id of the frame before
    bool had_own_ = false;      // the frame before had entities that do not persist
};

// The timing of the program's frames into the log. Around each frame the loop
// calls step_begins() (before the frame's input) and step_ends(); the frame's
// record calls recorded() last. A drawing ends the line of the steps since the
// line before.
class FrameTimer {
public:
    using Clock = std::chrono::steady_clock;
    FrameTimer(FrameTimesFile& file, TimedCanvas& canvas, Clock::time_point clock0)
        : file_(file), canvas_(canvas), clock0_(clock0) {}

    void step_begins();
    void recorded(const World& world, std::int64_t frame);
    void step_ends();

private:
    static std::int64_t us(Clock::duration d);

    FrameTimesFile& file_;
    TimedCanvas& canvas_;
    Clock::time_point clock0_;
    SceneVisits visits_;
    Clock::time_point began_{}, recorded_at_{};
    bool recorded_drawing_ = false;
    FrameTimesFile::Line line_{};
    Clock::duration steps_time_{};
};

}  // namespace engine
