#include "engine/sdl/app.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/audio/audio.h"
#include "engine/core/asset_names.h"
#include "engine/core/fixed_step.h"
#include "engine/core/free_pages.h"
#include "engine/core/frame.h"
#include "engine/core/frame_times.h"
#include "engine/core/replay.h"
#include "engine/core/report.h"
#include "engine/core/user_error.h"
#include "engine/gfx/asset_check.h"
#include "engine/platform/browser_storage.h"
#include "engine/sdl/asset_dir.h"
#include "engine/sdl/browser_page.h"
#include "engine/sdl/quiet_libraries.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_canvas.h"
#include "engine/sdl/sdl_platform.h"

namespace engine {
namespace {

constexpr Size kHeadlessDisplay{1024, 768};
constexpr Size kFirstWindow{1024, 768};  // until the game sizes it for its first scene

// SDL and its image and font libraries, for the life of the run. Audio is not
// started here: the audio device starts it when it opens (never when muted or
// headless), so that a machine without sound still gets its window.
struct SdlLibraries {
    explicit SdlLibraries(bool window) {
        const Uint32 flags = window ? (SDL_INIT_VIDEO | SDL_INIT_EVENTS) : SDL_INIT_EVENTS;
        // The display libraries SDL tries in turn print their own complaints (the
        // Wayland client without XDG_RUNTIME_DIR): only the program's line is shown.
        QuietLibraries quiet;
        const int started = SDL_Init(flags);
        const std::string said = quiet.release();
        if (started != 0) fail("cannot start SDL: " + library_reason(SDL_GetError(), said));
        if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) fail(std::string("cannot start SDL_image: ") + IMG_GetError());
        if (TTF_Init() != 0) fail(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    }
    ~SdlLibraries() { quit(); }
    SdlLibraries(const SdlLibraries&) = delete;
    SdlLibraries& operator=(const SdlLibraries&) = delete;

private:
    static void quit() {
        if (TTF_WasInit()) TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }
    // A constructor that throws gets no destructor: what was started is ended here.
    [[noreturn]] static void fail(const std::string& message) {
        quit();
        throw UserError(message);
    }
};

// With no display to reach (no X server, no Wayland compositor), SDL falls back to
// a video driver that draws into memory, and a window would play unseen for ever.
// Such a driver is kept only when the user asked for it (SDL_VIDEODRIVER, for
// tests and pictures without a display).
void require_display() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string chosen = driver ? driver : "";
    if (chosen != "offscreen" && chosen != "dummy") return;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked && *asked) return;
    throw UserError("no display found; run with --headless --frames N, or under xvfb-run for a virtual display");
}

// Large blocks (decoded images, the software renderer's textures) come and
// go with the scenes. glibc raises its threshold for mapping a block on its
// own each time one is freed, after which large blocks are carved from the
// heap, and a fragmented heap keeps what a scene let go. A fixed threshold
// maps every large block apart, so that memory let go leaves the process.
void keep_large_blocks_mapped() {
#ifdef __GLIBC__
    constexpr int kMappedFrom = 128 * 1024;  // glibc's own first threshold
    mallopt(M_MMAP_THRESHOLD, kMappedFrom);
#endif
}

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};

struct GamepadCloser {
    void operator()(SDL_GameController* pad) const { SDL_GameControllerClose(pad); }
};

// A picture that cannot be written would otherwise stop the program only when
// its frame comes, after the run it was meant to show.
void check_shot_folders(const std::vector<Shot>& shots) {
    namespace fs = std::filesystem;
    for (const Shot& shot : shots) {
        const fs::path parent = fs::path(shot.file).parent_path();
        const std::string folder = parent.empty() ? std::string(".") : parent.string();
        std::error_code ec;
        if (!fs::is_directory(folder, ec))
            throw UserError("cannot write the picture " + shot.file + ": there is no folder " + folder);
        if (::access(folder.c_str(), W_OK) != 0)
            throw UserError("cannot write the picture " + shot.file + ": the folder " + folder + " is not writable");
    }
}

// The frame times written over the replay script being played, or over the
// trace, would destroy the one and garble both.
// The files the program writes on request must not be one it reads: a trace
// or a picture named like the replay script, or like a file the game keeps in
// its storage folder (the progress file), would be emptied before the game
// ever read it. Two of them naming one file would garble both.
void check_output_files(const Options& o, const std::string& storage_dir, const std::vector<std::string>& kept) {
    namespace fs = std::filesystem;
    const auto same = [](const std::string& a, const std::string& b) {
        if (a.empty() || b.empty()) return false;
        std::error_code ea, eb;
        const fs::path pa = fs::weakly_canonical(a, ea), pb = fs::weakly_canonical(b, eb);
        return ea || eb ? a == b : pa == pb;
    };
    struct Named {
        const char* option;
        std::string file;
    };
    std::vector<Named> written{{"--trace", o.trace_file}, {"--frame-times", o.frame_times_file}};
    for (const Shot& shot : o.shots) written.push_back({"--shot", shot.file});
    std::vector<Named> read{{"--input", o.input_file}};
    if (!storage_dir.empty())
        for (const std::string& name : kept) read.push_back({"--save-dir", (fs::path(storage_dir) / name).string()});
    for (std::size_t k = 0; k < written.size(); ++k) {
        const Named& w = written[k];
        for (const Named& r : read)
            if (same(w.file, r.file)) throw UserError(std::string(w.option) + " and " + r.option + " name the same file " + w.file);
        for (std::size_t m = 0; m < k; ++m)
            if (same(w.file, written[m].file) && std::string(w.option) != written[m].option)
                throw UserError(std::string(w.option) + " and " + written[m].option + " name the same file " + w.file);
    }
}

// The renderer's name as SDL gives it, for the frame times.
std::string renderer_name(SDL_Window* window) {
    if (!window) return "software";  // headless draws with SDL's software renderer
    SDL_RendererInfo info{};
    SDL_Renderer* r = SDL_GetRenderer(window);
    if (!r || SDL_GetRendererInfo(r, &info) != 0 || !info.name) return "unknown";
    std::string name = info.name;
    if (info.flags & SDL_RENDERER_PRESENTVSYNC) name += "+vsync";
    return name;
}

// Everything one run of the program holds. The members are declared in the
// order they are made, so they are destroyed in reverse: the world before the
// canvas, the canvas before the window, and SDL itself last of all.
class Session {
public:
    Session(const Options& o, GameHooks& g) : opt_(o), game_(g) {}

    int run() {
        clock0_ = std::chrono::steady_clock::now();
        clock0_unix_us_ = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
        keep_large_blocks_mapped();
        check_shot_folders(opt_.shots);
        // The default per-user folder is only known by making it, which a
        // refused start must not do: the files kept there are checked when a
        // folder is named.
        check_output_files(opt_, opt_.save_dir, game_.storage_files);
        const bool window = !opt_.headless;
        libs_.emplace(window);
        if (window) require_display();
        manifest_ = Manifest::load(find_asset_dir(game_.app));
        check_asset_files(manifest_);
        check_asset_names(manifest_, game_.assets);
        load_script();
        window ? open_window() : open_headless();

        // With frame times the world draws through a canvas that notes when the
        // drawing and the present begin and end.
        if (!opt_.frame_times_file.empty()) timed_ = std::make_unique<TimedCanvas>(*canvas_);
        Canvas* canvas = timed_ ? static_cast<Canvas*>(timed_.get()) : canvas_.get();
        world_ = std::make_unique<World>(Services{&manifest_, canvas, audio_.get(), platform_.get(), &log_});
        World& world = *world_;
        world.random().set_replay_seed(opt_.seed);
        world.random().seed_from_clock();
        world.view().port_w = display_.w;
        world.view().port_h = display_.h;
        if (game_.setup) game_.setup(world, opt_);
        if (!opt_.trace_file.empty()) trace_.emplace(opt_.trace_file, game_.trace_values);
        open_frame_times();
        keep_storage_in_browser();
        open_storage(world);

        autoplay_ = game_.autoplay_at_start && game_.autoplay_at_start(opt_);
        world.start(game_.first_scene);
#ifdef __EMSCRIPTEN__
        if (window) browser_loop(world);
#endif
        const std::int64_t frames_run = window ? window_loop(world) : headless_loop(world);
        end_program(world, frames_run);
        return 0;
    }

private:
    void load_script() {
        if (opt_.input_file.empty()) return;
        const std::vector<ReplayEvent> events = load_replay(opt_.input_file);
        check_types(events, opt_.input_file, game_.has_type);
        replay_ = ReplayCursor(events);
    }

    void open_headless() {
        display_ = opt_.display.value_or(kHeadlessDisplay);
        canvas_ = SdlCanvas::headless(manifest_, display_);
        audio_ = std::make_unique<Audio>(manifest_, make_silent_audio_device(), log_);
        platform_ = std::make_unique<SdlPlatform>(nullptr, display_, log_);
    }

    void open_window() {
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers arrive once, as fingers
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        SDL_DisplayMode mode{};
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) desktop_ = {mode.w, mode.h};
        display_ = opt_.display.value_or(desktop_.w > 0 ? desktop_ : kHeadlessDisplay);
        window_.reset(SDL_CreateWindow(game_.app.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       kFirstWindow.w, kFirstWindow.h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
        if (!window_) throw UserError(std::string("cannot open a window: ") + SDL_GetError());
        // Gamepads are welcome, not needed: a system without them plays on.
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        canvas_ = SdlCanvas::for_window(window_.get(), manifest_);
        canvas_->set_picture_size(display_);
        std::unique_ptr<AudioDevice> device;
        if (!opt_.mute) {
            std::string why;
            device = SdlAudioDevice::open(manifest_, &why);
            // The game plays on silent, as muted; the user is told why once.
            if (!device) report("no sound output" + (why.empty() ? "" : " (" + why + ")") + "; playing without sound");
        }
        if (!device) device = make_silent_audio_device();
        audio_ = std::make_unique<Audio>(manifest_, std::move(device), log_);
        platform_ = std::make_unique<SdlPlatform>(window_.get(), display_, log_);
    }

    void open_frame_times() {
        if (!timed_) return;
        try {
            frame_times_.emplace(opt_.frame_times_file);
            frame_times_->write_header(renderer_name(window_.get()), display_, clock0_unix_us_);
        } catch (...) {
            if (trace_) trace_->discard();
            throw;
        }
        timer_.emplace(*frame_times_, *timed_, clock0_);
    }

    // Last of the start: SDL_GetPrefPath and the game's storage create folders,
    // which a refused start must not leave behind. Should it fail, the trace
    // file made just before goes too.
    std::string storage_dir() const {
        return opt_.save_dir.empty() ? SdlPlatform::default_storage_dir(game_.app) : opt_.save_dir;
    }

    void open_storage(World& world) {
        try {
            platform_->set_storage_dir(storage_dir());
            if (game_.open_storage) game_.open_storage(world);
        } catch (...) {
            if (trace_) trace_->discard();
            if (frame_times_) frame_times_->discard();
            throw;
        }
    }

    // The program's end may still write (the store's last values): the trace
    // gets a record of it, then is closed with every line on the disk.
    void end_program(World& world, std::int64_t frames_run) {
        if (game_.on_program_end) game_.on_program_end(world);
        if (trace_) {
            if (Trace::end_worth_recording(log_)) trace_->write_end(frames_run, world, log_);
            trace_->close();
        }
        if (frame_times_) frame_times_->close();
        log_.clear();
    }

    // One event of a script (a replay line, or a key's touch) as the world takes it.
    void give_scripted(World& world, const ReplayEvent& ev) {
        using K = ReplayEvent::Kind;
        if (ev.kind == K::AutoplayOn || ev.kind == K::AutoplayOff) {
            autoplay_ = ev.kind == K::AutoplayOn;
            return;
        }
        if (ev.kind == K::FocusLost || ev.kind == K::FocusGained) {
            tell_attention(world, ev.kind == K::FocusGained);
            return;
        }
        InputEvent in;
        in.out_w = display_.w;
        in.out_h = display_.h;
        in.kind = ev.kind == K::Press ? InputEvent::Kind::Press
                  : ev.kind == K::Move  ? InputEvent::Kind::Move
                  : ev.kind == K::Back  ? InputEvent::Kind::Back
                                        : InputEvent::Kind::Release;
        in.x = ev.x;
        in.y = ev.y;
        if (ev.on_type) {
            const Entity* target = world.find_by_name(ev.type);
            if (!target) return;  // nothing of that type now: the touch meets nothing
            const DisplayPoint on = world.display_point_on(*target);
            in.x = on.x;
            in.y = on.y;
        } else if (ev.at_touch) {
            in.x = last_display_x_;
            in.y = last_display_y_;
        }
        if (in.kind != InputEvent::Kind::Back) {
            last_display_x_ = in.x;
            last_display_y_ = in.y;
        }
        world.give_input(in);
    }

    // A key down or up: the game's touches for it, from the coming frame on.
    void key_touches(World& world, Key key, bool down) {
        if (!game_.keys) return;
        std::vector<ReplayEvent> made;
        game_.keys(world, key, down, made);
        for (ReplayEvent& ev : expand_taps(made)) {
            ev.frame += frame_;
            const auto at = std::upper_bound(key_touches_.begin(), key_touches_.end(), ev.frame,
                                             [](long long f, const ReplayEvent& e) { return f < e.frame; });
            key_touches_.insert(at, std::move(ev));
        }
    }

    void key_touches_due(World& world, std::int64_t frame) {
        std::size_t due = 0;
        while (due < key_touches_.size() && key_touches_[due].frame <= frame) give_scripted(world, key_touches_[due++]);
        key_touches_.erase(key_touches_.begin(), key_touches_.begin() + static_cast<std::ptrdiff_t>(due));
    }

    // Replay and built-in player touches for this frame, in display pixels.
    void scripted_input(World& world, std::int64_t frame) {
        const double dw = display_.w, dh = display_.h;
        for (const ReplayEvent& ev : replay_.take(frame)) give_scripted(world, ev);
        key_touches_due(world, frame);
        if (autoplay_ && game_.autoplay) {
            std::vector<InputEvent> touches;
            game_.autoplay(world, touches);
            for (InputEvent& t : touches) {
                t.out_w = dw;
                t.out_h = dh;
                world.give_input(t);
            }
        }
    }

    // What the program keeps of the frame `frame_`: its pictures, then its trace line.
    FrameRun frame_run(bool draw, double audio_ms) {
        return FrameRun{draw, audio_ms, [this](World& world, const FrameLog& log) {
                            for (const auto& shot : opt_.shots) {
                                if (shot.frame == frame_ && !canvas_->save_png(shot.file))
                                    throw UserError("cannot write the picture " + shot.file);
                            }
                            if (trace_) trace_->write_frame(frame_, world, log);
                            if (timer_) timer_->recorded(world, frame_);
                        }};
    }

    // --lose-surfaces N: the N-th frame and every N-th after it lose the
    // device between their step and their drawing, where it is hardest on
    // the owners of surfaces: the step found them whole, the drawing finds
    // them gone (a real loss arrives with the events, before the step).
    // A window's frame that is not drawn loses it after its step, so that
    // every N-th frame loses it all the same.
    void lose_device_if_due(std::int64_t frame) {
        if (opt_.lose_surfaces && (frame + 1) % *opt_.lose_surfaces == 0) canvas_->lose_device_before_drawing();
    }
    void lose_device_if_undrawn() {
        if (canvas_->device_loss_pending()) canvas_->on_render_reset(true);
    }

    bool shot_wanted(std::int64_t frame) const {
        for (const auto& shot : opt_.shots)
            if (shot.frame == frame) return true;
        return false;
    }

    // Returns the number of frames run.
    std::int64_t headless_loop(World& world) {
        const std::int64_t frames = opt_.frames.value_or(0);
        const FrameRun run = frame_run(true, FixedStep::kStepMs);
        for (frame_ = 0; frame_ < frames && !world.quit_requested(); ++frame_) {
            if (timer_) timer_->step_begins();
            scripted_input(world, frame_);
            lose_device_if_due(frame_);
            run_frame(world, run);
            if (timer_) timer_->step_ends();
        }
        return frame_;
    }

    // The window's loop, between its passes.
    struct WindowLoop {
        FixedStep stepper;
        double freq = 0;
        Uint64 last = 0;
        std::deque<std::pair<double, InputEvent>> pending;  // timestamp in ms, event
        std::int64_t limit = -1;
        FrameRun drawn, undrawn;
    };
    enum class Pass { Stepped, Idle, Ended };

    WindowLoop start_window_loop() {
        // The music's clock is the window's real time, moved once a batch below.
        WindowLoop loop{FixedStep{}, static_cast<double>(SDL_GetPerformanceFrequency()), SDL_GetPerformanceCounter(),
                        {}, opt_.frames.value_or(-1), frame_run(true, 0), frame_run(false, 0)};
        frame_ = 0;
        return loop;
    }

    // Returns the number of frames run.
    std::int64_t window_loop(World& world) {
        WindowLoop loop = start_window_loop();
        for (Pass pass = Pass::Stepped; pass != Pass::Ended;) {
            pass = window_pass(world, loop);
            if (pass == Pass::Idle) SDL_Delay(1);
        }
        return frame_;
    }

    // Borderless over the whole desktop, or back to the window as it was; the
    // picture keeps its aspect either way. Nothing of it is kept for the next start.
    void toggle_fullscreen() {
        if (!window_) return;
        const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            report(std::string("cannot switch fullscreen: ") + SDL_GetError());
    }

    // A gamepad plugged in is opened, so that its buttons come as events; one
    // pulled out is closed.
    void gamepad_came_or_went(const SDL_Event& e) {
        if (e.type == SDL_CONTROLLERDEVICEADDED) {
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) gamepads_.emplace_back(pad);
            return;
        }
        SDL_GameController* gone = SDL_GameControllerFromInstanceID(e.cdevice.which);
        std::erase_if(gamepads_, [gone](const auto& pad) { return pad.get() == gone; });
    }

    // Tells the game when the player's attention changes, and only then.
    void tell_attention(World& world, bool attending) {
        if (attending == attending_) return;
        attending_ = attending;
        if (game_.on_focus) game_.on_focus(world, attending);
    }

    // The window's focus, its being shown and the app's being in the
    // foreground: the player attends while all three hold. A run played from
    // a replay script is away only where its script says so ("focus lost"),
    // in a window as headless: a replay plays the same wherever it runs,
    // whatever other windows take the focus meanwhile.
    void window_attention(World& world, const SDL_Event& e) {
        if (!opt_.input_file.empty()) return;
        if (e.type == SDL_APP_WILLENTERBACKGROUND) foreground_ = false;
        if (e.type == SDL_APP_DIDENTERFOREGROUND) foreground_ = true;
        if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: shown_ = false; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN: shown_ = true; break;
                default: return;
            }
        }
        tell_attention(world, focused_ && shown_ && foreground_);
    }

    // One pass of the window's loop: the events, then the steps that are due and
    // one drawing.
    Pass window_pass(World& world, WindowLoop& loop) {
        FixedStep& stepper = loop.stepper;
        auto& pending = loop.pending;
        const std::int64_t limit = loop.limit;
        if (world.quit_requested() || (limit >= 0 && frame_ >= limit)) return Pass::Ended;
        SDL_Event e;
        bool running = true;
        while (SDL_PollEvent(&e)) {
            if (!handle_event(world, e, pending)) running = false;
        }
        if (!running) return Pass::Ended;
        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed = static_cast<double>(now - loop.last) * 1000.0 / loop.freq;
        loop.last = now;
        const int steps = stepper.advance(elapsed);
        audio_->advance(elapsed);
        if (steps == 0) return Pass::Idle;
        // Each touch goes to the step in whose time it happened: step k of
        // this batch ends (steps-1-k) steps and the leftover before now.
        const double now_ms = static_cast<double>(SDL_GetTicks64());
        for (int k = 0; k < steps && !world.quit_requested() && (limit < 0 || frame_ < limit); ++k) {
            if (timer_) timer_->step_begins();
            const double step_end = now_ms - (steps - 1 - k) * FixedStep::kStepMs - stepper.pending_ms();
            while (!pending.empty() && (pending.front().first <= step_end || k == steps - 1)) {
                world.give_input(pending.front().second);
                pending.pop_front();
            }
            scripted_input(world, frame_);
            // One drawing a batch, and one for every frame a picture is asked of.
            // The last frame of --frames is drawn even when it ends a batch early.
            const bool shot = shot_wanted(frame_);
            if (shot) canvas_->capture_next_frame();
            const bool batch_end = k == steps - 1 || frame_ + 1 == limit;
            lose_device_if_due(frame_);
            run_frame(world, batch_end || shot ? loop.drawn : loop.undrawn);
            lose_device_if_undrawn();
            if (timer_) timer_->step_ends();
            ++frame_;
        }
        return Pass::Stepped;
    }

#ifdef __EMSCRIPTEN__
    // In a browser the page must return to it between frames: the browser calls
    // each pass of the same loop from its animation frames, and this never returns
    // (what is on this stack stays where it is). The page's size is the window's.
    [[noreturn]] void browser_loop(World& world) {
        browser_world_ = &world;
        browser_loop_ = std::make_unique<WindowLoop>(start_window_loop());
        const auto pass = [](void* self) { static_cast<Session*>(self)->browser_pass(); };
        attach_browser_page(window_.get(), pass, this);
        emscripten_set_main_loop_arg(pass, this, 0, 1);
        std::abort();  // not reached: the call above leaves by the browser's way
    }

    void browser_pass() {
        if (browser_ended_) return;
        World& world = *browser_world_;
        try {
            fit_browser_page(window_.get());
            if (window_pass(world, *browser_loop_) != Pass::Ended) return;
            browser_ended_ = true;
            emscripten_cancel_main_loop();
            end_program(world, frame_);
            end_browser_page();
        } catch (const std::exception& e) {
            browser_ended_ = true;
            emscripten_cancel_main_loop();
            report(e.what());
        }
    }

    bool browser_ended_ = false;
    World* browser_world_ = nullptr;
    std::unique_ptr<WindowLoop> browser_loop_;
#endif

    // Returns false when the program must end.
    bool handle_event(World& world, const SDL_Event& e, std::deque<std::pair<double, InputEvent>>& pending) {
        auto push = [&](InputEvent::Kind kind, double x, double y) {
            InputEvent in;
            in.kind = kind;
            in.x = x;
            in.y = y;
            int w = 1, h = 1;
            SDL_GetWindowSize(window_.get(), &w, &h);
            in.out_w = w;
            in.out_h = h;
            pending.emplace_back(static_cast<double>(e.common.timestamp), in);
        };
        int w = 1, h = 1;
        SDL_GetWindowSize(window_.get(), &w, &h);
        switch (e.type) {
            case SDL_QUIT:
                return false;
            case SDL_APP_WILLENTERBACKGROUND:
                // A phone may end a game in the background without telling it.
                if (game_.on_program_end) game_.on_program_end(world);
                window_attention(world, e);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
            case SDL_WINDOWEVENT:
                window_attention(world, e);
                break;
            case SDL_RENDER_TARGETS_RESET:
                canvas_->on_render_reset(false);
                break;
            case SDL_RENDER_DEVICE_RESET:
                canvas_->on_render_reset(true);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (const DeviceInput d = device_input(e); d.kind == DeviceInput::Kind::Back)
                    push(InputEvent::Kind::Back, 0, 0);
                else if (d.kind == DeviceInput::Kind::Key)
                    key_touches(world, d.key, d.down);
                else if (d.kind == DeviceInput::Kind::Fullscreen)
                    toggle_fullscreen();
                break;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
                gamepad_came_or_went(e);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    push(InputEvent::Kind::Press, e.button.x, e.button.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    push(InputEvent::Kind::Release, e.button.x, e.button.y);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
                    push(InputEvent::Kind::Move, e.motion.x, e.motion.y);
                break;
            case SDL_FINGERDOWN:
                // One finger plays; a second finger on the glass is ignored.
                if (finger_ < 0) {
                    finger_ = e.tfinger.fingerId;
                    push(InputEvent::Kind::Press, e.tfinger.x * static_cast<double>(w), e.tfinger.y * static_cast<double>(h));
                }
                break;
            case SDL_FINGERMOTION:
                if (e.tfinger.fingerId == finger_) push(InputEvent::Kind::Move, e.tfinger.x * static_cast<double>(w), e.tfinger.y * static_cast<double>(h));
                break;
            case SDL_FINGERUP:
                if (e.tfinger.fingerId == finger_) {
                    finger_ = -1;
                    push(InputEvent::Kind::Release, e.tfinger.x * static_cast<double>(w), e.tfinger.y * static_cast<double>(h));
                }
                break;
            default:
                break;
        }
        return true;
    }

    const Options& opt_;
    GameHooks& game_;
    std::optional<SdlLibraries> libs_;
    Manifest manifest_;
    ReplayCursor replay_;
    FrameLog log_;
    Size display_{}, desktop_{};
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::vector<std::unique_ptr<SDL_GameController, GamepadCloser>> gamepads_;
    std::unique_ptr<SdlCanvas> canvas_;
    std::unique_ptr<TimedCanvas> timed_;  // over canvas_, with frame times
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<SdlPlatform> platform_;
    std::unique_ptr<World> world_;
    std::optional<Trace> trace_;
    std::optional<FrameTimesFile> frame_times_;
    std::optional<FrameTimer> timer_;
    std::chrono::steady_clock::time_point clock0_{};  // the run's start, frame times count from it
    std::int64_t clock0_unix_us_ = 0;
    std::int64_t frame_ = 0;  // the frame being run
    bool autoplay_ = false;
    double last_display_x_ = 0, last_display_y_ = 0;
    std::vector<ReplayEvent> key_touches_;  // the keys' touches still to come, by frame
    SDL_FingerID finger_ = -1;
    // The player's attention as last told to the game, and what the window says of it.
    bool attending_ = true;
    bool focused_ = true, shown_ = true, foreground_ = true;
};

}  // namespace

DeviceInput device_input(const SDL_Event& e) {
    DeviceInput d;
    const auto key = [&](Key k, bool down) {
        d.kind = DeviceInput::Kind::Key;
        d.key = k;
        d.down = down;
    };
    if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
        if (e.key.repeat) return d;
        const bool down = e.type == SDL_KEYDOWN;
        switch (e.key.keysym.sym) {
            case SDLK_ESCAPE:
            case SDLK_BACKSPACE:
            case SDLK_AC_BACK:
                if (down) d.kind = DeviceInput::Kind::Back;
                break;
            case SDLK_SPACE: key(Key::Action, down); break;
            case SDLK_UP: key(Key::Up, down); break;
            case SDLK_DOWN: key(Key::Down, down); break;
            case SDLK_LEFT: key(Key::Left, down); break;
            case SDLK_RIGHT: key(Key::Right, down); break;
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
                // Alt+Enter is the window's, not the game's.
                if ((e.key.keysym.mod & KMOD_ALT) == 0) key(Key::Confirm, down);
                else if (down) d.kind = DeviceInput::Kind::Fullscreen;
                break;
            case SDLK_F11:
                if (down) d.kind = DeviceInput::Kind::Fullscreen;
                break;
            default: break;
        }
        return d;
    }
    if (e.type == SDL_CONTROLLERBUTTONDOWN || e.type == SDL_CONTROLLERBUTTONUP) {
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        switch (e.cbutton.button) {
            case SDL_CONTROLLER_BUTTON_B:
                if (down) d.kind = DeviceInput::Kind::Back;
                break;
            case SDL_CONTROLLER_BUTTON_A: key(Key::Action, down); break;
            case SDL_CONTROLLER_BUTTON_DPAD_UP: key(Key::Up, down); break;
            case SDL_CONTROLLER_BUTTON_DPAD_DOWN: key(Key::Down, down); break;
            case SDL_CONTROLLER_BUTTON_DPAD_LEFT: key(Key::Left, down); break;
            case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: key(Key::Right, down); break;
            case SDL_CONTROLLER_BUTTON_START: key(Key::Confirm, down); break;
            default: break;
        }
    }
    return d;
}

int run_app(const Options& options, GameHooks& game) {
    set_report_program(game.app.program);
    keep_large_blocks_apart();
    try {
#ifdef __EMSCRIPTEN__
        // The browser runs the loop after this call has left, and the stack it
        // leaves is reused: what the run holds lives on the heap, for the page's life.
        struct Kept {
            Options options;
            GameHooks game;
        };
        Kept* kept = new Kept{options, game};
        return (new Session(kept->options, kept->game))->run();
#else
        Session session(options, game);
        return session.run();
#endif
    } catch (const std::exception& e) {
        report(e.what());
    } catch (...) {
        report("stopped by an error of unknown kind");
    }
    return 2;
}

}  // namespace engine
