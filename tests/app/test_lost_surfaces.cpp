// A graphics device lost again and again (--lose-surfaces N) takes every
// off-screen surface and every texture: the loading scene's iris mask, the
// story's page-two canvas, the images, the cached lines of text, the glyph
// sets, the stretched and turned copies. The game plays on through it, and its
// pictures are those of the same game, with the same seed and touches, played
// without a loss: every owner remakes what it had.
//
// The program is run in this process as `zandoo ARGS` runs it, so that the
// canvas's counts can be read as it ends: they show that the losses happened
// and what they took.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/manifest.h"
#include "engine/core/options.h"
#include "engine/sdl/app.h"
#include "engine/sdl/sdl_canvas.h"
#include "game/game.h"
#include "tests/app/program.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// --- the program in this process ---

struct Played {
    int code = -1;
    std::string err;
    engine::GfxStats gfx;  // the canvas's counts as the program ended
    std::string trace;
};

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Plays `zandoo ARGS` (words split at blanks) with the game's own hooks.
Played play(const std::vector<std::string>& args, const fs::path& trace) {
    const program_test::EnvVar assets("ZANDOO_ASSETS", ZANDOO_ASSET_DIR);
    Played r;
    engine::GameHooks game = game::make_game();
    std::vector<const char*> argv{"zandoo"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back("--trace");
    const std::string trace_file = trace.string();
    argv.push_back(trace_file.c_str());
    const engine::ParseResult parsed = engine::parse_options(static_cast<int>(argv.size()), argv.data(), game.options);
    if (!parsed.ok()) {
        r.err = parsed.error;
        return r;
    }
    const auto game_end = game.on_program_end;
    game.on_program_end = [&](engine::World& w) {
        if (game_end) game_end(w);
        r.gfx = w.canvas().stats();
    };
    ::testing::internal::CaptureStderr();
    r.code = engine::run_app(parsed.options, game);
    r.err = ::testing::internal::GetCapturedStderr();
    r.trace = program_test::slurp(trace);
    return r;
}

// The trace with the ids of off-screen surfaces blanked: a remade surface has
// a new id, and nothing else of the game may differ.
std::string without_surface_ids(const std::string& trace) {
    static const std::regex ids(R"rx("(story2_surface|mask|fish_target)":[0-9]+)rx");
    return std::regex_replace(trace, ids, R"("$1":_)");
}

// The first line where two traces part, for the message.
std::string first_difference(const std::string& a, const std::string& b) {
    std::istringstream ia(a), ib(b);
    std::string la, lb;
    for (int line = 1;; ++line) {
        const bool more_a = static_cast<bool>(std::getline(ia, la)), more_b = static_cast<bool>(std::getline(ib, lb));
        if (!more_a && !more_b) return "none";
        if (la != lb || more_a != more_b)
            return "line " + std::to_string(line) + ":\n  " + la.substr(0, 600) + "\n  " + lb.substr(0, 600);
    }
}

// --- pictures ---

// How two PNG pictures differ: the pixels that do and the box around them.
struct PictureDifference {
    std::string problem;  // a picture that cannot be read, or of another size
    long pixels = 0;
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    int largest = 0;  // the largest difference of one channel
    bool none() const { return problem.empty() && pixels == 0; }
    std::string said() const {
        if (!problem.empty()) return problem;
        return std::to_string(pixels) + " pixels differ, within (" + std::to_string(x0) + "," + std::to_string(y0) +
               ")-(" + std::to_string(x1) + "," + std::to_string(y1) + "), by up to " + std::to_string(largest);
    }
};

SDL_Surface* load_rgba(const fs::path& png) {
    SDL_Surface* raw = IMG_Load(png.string().c_str());
    if (!raw) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return rgba;
}

PictureDifference compare(const fs::path& a, const fs::path& b) {
    PictureDifference d;
    SDL_Surface* ia = load_rgba(a);
    SDL_Surface* ib = load_rgba(b);
    if (!ia || !ib) {
        d.problem = "cannot read " + (ia ? b : a).string();
    } else if (ia->w != ib->w || ia->h != ib->h) {
        d.problem = "the pictures' sizes differ";
    } else {
        d.x0 = ia->w;
        d.y0 = ia->h;
        for (int y = 0; y < ia->h; ++y) {
            const auto* ra = static_cast<const Uint8*>(ia->pixels) + y * ia->pitch;
            const auto* rb = static_cast<const Uint8*>(ib->pixels) + y * ib->pitch;
            for (int x = 0; x < ia->w; ++x) {
                int most = 0;
                for (int c = 0; c < 4; ++c) most = std::max(most, std::abs(int(ra[x * 4 + c]) - int(rb[x * 4 + c])));
                if (most == 0) continue;
                ++d.pixels;
                d.largest = std::max(d.largest, most);
                d.x0 = std::min(d.x0, x);
                d.y0 = std::min(d.y0, y);
                d.x1 = std::max(d.x1, x);
                d.y1 = std::max(d.y1, y);
            }
        }
    }
    SDL_FreeSurface(ia);
    SDL_FreeSurface(ib);
    return d;
}

// --- the option ---

TEST(LoseSurfacesOption, TakesAWholeNumberOfFramesAboveNought) {
    struct Case {
        std::vector<const char*> args;
        long long every;    // what the option holds; 0 when it was refused
        std::string error;  // the refusal
    };
    const std::vector<Case> cases = {
        {{"--lose-surfaces", "1"}, 1, ""},
        {{"--lose-surfaces=60"}, 60, ""},
        {{"--lose-surfaces", "7", "--lose-surfaces", "9"}, 9, ""},
        {{"--lose-surfaces", "0"}, 0, "--lose-surfaces needs a whole number > 0, got 0"},
        {{"--lose-surfaces", "-7"}, 0, "--lose-surfaces needs a whole number > 0, got -7"},
        {{"--lose-surfaces", "1.5"}, 0, "--lose-surfaces needs a whole number > 0, got 1.5"},
        {{"--lose-surfaces", "seven"}, 0, "--lose-surfaces needs a whole number > 0, got seven"},
        {{"--lose-surfaces="}, 0, "--lose-surfaces needs a whole number > 0, got nothing"},
        {{"--lose-surfaces"}, 0, "--lose-surfaces needs a whole number > 0"},
        {{"--lose-surfaces", "--mute"}, 0, "--lose-surfaces needs a whole number > 0"},
        {{"--lose-surfaces", "99999999999999999999"}, 0,
         "--lose-surfaces needs a whole number > 0, got 99999999999999999999"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const char* a : c.args) shown += std::string(a) + " ";
        SCOPED_TRACE(shown);
        std::vector<const char*> argv{"zandoo"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const engine::ParseResult r = engine::parse_options(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.options.lose_surfaces.value_or(0), c.error.empty() ? c.every : 0);
    }
    // Without it nothing is lost.
    const char* none[] = {"zandoo", "--headless", "--frames", "5"};
    EXPECT_FALSE(engine::parse_options(4, none).options.lose_surfaces);
    EXPECT_NE(engine::usage_text("zandoo").find("\n  --lose-surfaces N   every N frames"), std::string::npos)
        << engine::usage_text("zandoo");
}

// --- what a lost device makes again on the software canvas ---

class LostDevice : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }
    void fresh() { canvas = engine::SdlCanvas::headless(manifest, {1024, 768}); }
    engine::PixelImage frame(const std::function<void(engine::SdlCanvas&)>& draw) {
        canvas->begin_frame();
        canvas->set_scene_size(1024, 768);
        draw(*canvas);
        canvas->end_frame();
        return canvas->picture();
    }
    static long differing(const engine::PixelImage& a, const engine::PixelImage& b) {
        if (a.w != b.w || a.h != b.h) return -1;
        long n = 0;
        for (std::size_t i = 0; i < a.pixels.size(); ++i) n += !(a.pixels[i] == b.pixels[i]);
        return n;
    }

    const engine::Manifest manifest = engine::Manifest::load(ZANDOO_ASSET_DIR);
    std::unique_ptr<engine::SdlCanvas> canvas;
};

// The software canvas keeps the turns it draws again and again; after a lost
// device it turns them again wherever the sprite is then, often at another
// place than the first time. A hanging icicle (turned by 180 degrees about its
// corner) drawn from the copy looks as drawn turned at once, wherever the copy
// was made: on the output, or with part of it beyond the right edge, where
// rounding makes the box of the turn a pixel wider.
TEST_F(LostDevice, ATurnedSpriteLooksTheSameWhereverItsTurnWasMadeAgain) {
    const engine::SpriteInfo& icicle = manifest.sprite("s_ice_object");
    constexpr double kAt = 846, kY = 560;
    const auto draw_at = [&](double x) {
        return frame([&](engine::SdlCanvas& c) { c.draw_sprite_ext(icicle, 0, x, kY, 1, 1, 180, engine::kWhite, 1); });
    };
    const engine::PixelImage direct = draw_at(kAt);  // seen once: turned as it is drawn
    for (const double made_at : {kAt, 700.0, 1024.0, 1030.0, 1100.0, 1153.0}) {
        SCOPED_TRACE("turn made again at x = " + std::to_string(made_at));
        draw_at(kAt);
        canvas->on_render_reset(true);
        draw_at(made_at);  // the first sight after the loss
        draw_at(made_at - 5);  // the second: the turn is kept
        EXPECT_EQ(differing(draw_at(kAt), direct), 0);
    }
}

// The glyph sets a scene warmed as it started are made again at once with
// everything they held: the score that pulses looks as it did, and a score
// that changes still makes no texture.
TEST_F(LostDevice, TheGlyphSetsComeBackWithEveryCharacterTheyHeld) {
    constexpr double kPulse = 1.3;  // the score at the height of its pulse
    canvas->set_font(manifest.font("f_main"));
    canvas->set_color(engine::kWhite);
    canvas->set_halign(engine::HAlign::Center);
    canvas->warm_glyphs("0123456789", 1, 1);
    canvas->warm_glyphs("0123456789", kPulse, kPulse);
    canvas->set_color(engine::Rgb{255, 200, 0});
    canvas->warm_glyphs("0123456789 ", 1, 1);
    const auto score = [&](const std::string& text, engine::Rgb colour) {
        return frame([&](engine::SdlCanvas& c) {
            c.set_color(colour);
            c.draw_text_ext(512, 60, text, kPulse, kPulse, 0);
        });
    };
    const engine::PixelImage white = score("12", engine::kWhite), gold = score("4 5", engine::Rgb{255, 200, 0});
    const engine::GfxStats before = canvas->stats();
    canvas->on_render_reset(true);
    const engine::GfxStats after = canvas->stats();
    EXPECT_EQ(after.glyph_sets_remade - before.glyph_sets_remade, 3u) << "white at two sizes, gold at one";
    EXPECT_GT(after.text_texture_creations, before.text_texture_creations) << "the glyphs' textures are made again";
    EXPECT_EQ(differing(score("12", engine::kWhite), white), 0);
    EXPECT_EQ(differing(score("4 5", engine::Rgb{255, 200, 0}), gold), 0);
    const std::uint64_t made = canvas->stats().text_texture_creations;
    score("13", engine::kWhite);
    score("987", engine::kWhite);
    EXPECT_EQ(canvas->stats().text_texture_creations, made) << "drawn from the glyphs, not as whole lines";
}

// --- the game's pictures with and without losses ---

// Frames, for the standard layout on a 1024 by 768 display with seed 7, read
// from the trace: the title from frame 160; its play button pressed in frame
// 200 sweeps the curtain and the loading scene starts in frame 221, its
// tutorial takes a tap from its frame 179 (program frame 399), the iris opens
// over frames 400 to 459 and the world starts in frame 460. The story opens
// from frame 200 and its forward arrow, at rest from frame 221, turns to page
// two. A run of the penguin by the built-in player scores its first point in
// frame 164, which the bank display's score pulses; left alone the penguin
// meets an obstacle, and the game-over panel rises in frame 190 and its
// buttons come in frame 208. Each scenario has pictures on frames that lose
// the device with N = 7 or 60 (frame f does when f + 1 is a multiple of N) and
// on frames just after.
struct Scenario {
    const char* name;
    const char* args;    // besides the seed, the display, the save folder, the frames and the pictures
    const char* script;  // the replay, or empty
    std::vector<int> shots;
    // Whether an off-screen surface is held on each renderer: the iris cuts
    // its opening out of a mask only where the renderer subtracts.
    bool surface_in_software, surface_in_window;
};

const Scenario kScenarios[] = {
    {"loading_iris", "", "200 tap o_main_play\n399 tap o_tutorial\n",
     {230, 239, 398, 400, 405, 419, 430, 445, 459, 462}, false, true},
    {"story_page_two", "", "200 tap o_main_story\n230 press 936 384\n231 release 936 384\n",
     {232, 239, 251, 290, 299, 330, 359, 369}, true, true},
    // Every scenario plays from a script, so that in a window the run is held
    // only where its script says: other windows of a parallel test run take
    // the focus now and then.
    {"score_pulse", "--scene r_penguin", "0 autoplay on\n", {59, 100, 119, 164, 166, 167, 170}, false, false},
    {"game_over_panel", "--scene r_penguin", "0 autoplay off\n", {150, 162, 179, 190, 202, 215, 239, 250}, false,
     false},
};

enum class Renderer { Software, Window };

struct LossCase {
    Scenario scenario;
    long long every;
    Renderer renderer;
};

std::vector<LossCase> cases(Renderer renderer) {
    std::vector<LossCase> out;
    for (const Scenario& s : kScenarios)
        for (const long long every : {1, 7, 60}) out.push_back({s, every, renderer});
    return out;
}

std::string case_name(const ::testing::TestParamInfo<LossCase>& info) {
    return std::string(info.param.scenario.name) + "_every_" + std::to_string(info.param.every);
}

class LostSurfaces : public ::testing::TestWithParam<LossCase> {
protected:
    void SetUp() override {
        if (GetParam().renderer == Renderer::Window)
            if (const char* d = std::getenv("DISPLAY"); !d || !*d) GTEST_SKIP() << "no display: run the tests under xvfb-run";
    }

    // The scenario played into `folder` of the temporary folder, losing the device every `every` frames (0: never).
    Played play_scenario(const std::string& folder, long long every) {
        const Scenario& s = GetParam().scenario;
        const fs::path at = dir.path / folder;
        fs::create_directories(at / "save");
        std::string args = std::string(s.args) + " --seed 7 --display 1024x768 --frames " +
                           std::to_string(s.shots.back() + 1) + " --save-dir " + (at / "save").string();
        args += GetParam().renderer == Renderer::Window ? " --mute" : " --headless";
        if (*s.script) {
            dir.write(folder + "/script.txt", s.script);
            args += " --input " + (at / "script.txt").string();
        }
        for (const int f : s.shots) args += " --shot " + std::to_string(f) + ":" + (at / picture(f)).string();
        if (every > 0) args += " --lose-surfaces " + std::to_string(every);
        Played played = play(words(args), at / "trace.jsonl");
        // Under a full parallel test run the virtual display now and then
        // refuses a connection, and SDL falls back to a driver without one:
        // the window is asked for once more before that counts.
        if (GetParam().renderer == Renderer::Window && played.code == 2 &&
            played.err.find("no display found") != std::string::npos)
            played = play(words(args), at / "trace.jsonl");
        return played;
    }
    static std::string picture(int frame) { return "frame_" + std::to_string(frame) + ".png"; }

    TempDir dir;
};

TEST_P(LostSurfaces, PicturesAreThoseOfTheGameWithoutLosses) {
    const LossCase& c = GetParam();
    const program_test::EnvVar audio("SDL_AUDIODRIVER", "dummy");
    const Played whole = play_scenario("whole", 0);
    ASSERT_EQ(whole.code, 0) << whole.err;
    const Played lost = play_scenario("lost", c.every);
    ASSERT_EQ(lost.code, 0) << lost.err;
    EXPECT_EQ(lost.err, "");

    // The losses happened and took what there was.
    const long long frames = c.scenario.shots.back() + 1;
    EXPECT_EQ(whole.gfx.devices_lost, 0u);
    EXPECT_EQ(lost.gfx.devices_lost, static_cast<std::uint64_t>(frames / c.every));
    EXPECT_GT(lost.gfx.textures_lost, lost.gfx.devices_lost) << "every loss takes at least the images on show";
    EXPECT_GT(lost.gfx.image_decodes, whole.gfx.image_decodes) << "images lost are made again";
    EXPECT_GT(lost.gfx.text_texture_creations, whole.gfx.text_texture_creations) << "texts lost are made again";
    const bool surface = c.renderer == Renderer::Window ? c.scenario.surface_in_window : c.scenario.surface_in_software;
    if (surface) {
        EXPECT_GT(lost.gfx.surfaces_lost, 0u);
        EXPECT_GT(lost.gfx.surface_creations, whole.gfx.surface_creations) << "lost surfaces are made again";
    }

    // The game is the same game, and its pictures the same pictures.
    EXPECT_EQ(without_surface_ids(lost.trace), without_surface_ids(whole.trace))
        << "first difference: " << first_difference(without_surface_ids(whole.trace), without_surface_ids(lost.trace));
    for (const int f : c.scenario.shots) {
        const PictureDifference d = compare(dir.path / "whole" / picture(f), dir.path / "lost" / picture(f));
        EXPECT_TRUE(d.none()) << "frame " << f << (((f + 1) % c.every == 0) ? " (a loss before its drawing)" : "")
                              << ": " << d.said();
    }
}

// The built-in player round and round from the title, every creature bought
// (so that the sea's tutorial keeps its fish window too), the device lost every
// 7 frames: the game plays as without a loss, and the canvas's counts say what
// the losses took and what was made again.
TEST(LostSurfacesLongRun, TheBuiltInPlayersGamesPlayAsWithoutLosses) {
    constexpr int kFrames = 3000;
    constexpr int kEvery = 7;
    TempDir dir;
    const auto game = [&](const std::string& name, int every) {
        fs::create_directories(dir.path / name);
        dir.write(name + "/ZND.ini", "[progress]\nunlocked1=1\nunlocked2=1\nunlocked3=1\n");
        std::string args = "--headless --autoplay --seed 5 --display 256x192 --frames " + std::to_string(kFrames) +
                           " --save-dir " + (dir.path / name).string();
        if (every > 0) args += " --lose-surfaces " + std::to_string(every);
        return play(words(args), dir.path / name / "trace.jsonl");
    };
    const Played whole = game("whole", 0), lost = game("lost", kEvery);
    ASSERT_EQ(whole.code, 0) << whole.err;
    ASSERT_EQ(lost.code, 0) << lost.err;
    EXPECT_EQ(lost.err, "");
    // Seed 5: the sea, below and above, back to the title and on to the desert.
    for (const char* scene : {"r_sea", "r_sea_outside", "r_ostrich"})
        EXPECT_NE(whole.trace.find(std::string(R"("scene":")") + scene + '"'), std::string::npos) << scene;
    EXPECT_EQ(without_surface_ids(lost.trace), without_surface_ids(whole.trace))
        << "first difference: " << first_difference(without_surface_ids(whole.trace), without_surface_ids(lost.trace));

    const engine::GfxStats& w = whole.gfx;
    const engine::GfxStats& l = lost.gfx;
    EXPECT_EQ(l.devices_lost, static_cast<std::uint64_t>(kFrames / kEvery));
    EXPECT_EQ(l.contexts_lost, l.devices_lost);
    EXPECT_GT(l.textures_lost, l.devices_lost);
    EXPECT_GE(l.glyph_sets_remade, l.devices_lost / 2) << "a run's score and bank count are drawn from glyphs";
    EXPECT_GT(l.image_decodes, w.image_decodes);
    EXPECT_GT(l.texture_creations, w.texture_creations);
    EXPECT_GT(l.text_texture_creations, w.text_texture_creations);
    EXPECT_GT(l.surfaces_lost, 0u) << "the sea's tutorial keeps its fish window";
    EXPECT_GT(l.surface_creations, w.surface_creations);
    // What a long run lost and made again, for whoever reads the test's output.
    ::testing::Test::RecordProperty("devices_lost", std::to_string(l.devices_lost));
    ::testing::Test::RecordProperty("surfaces_lost", std::to_string(l.surfaces_lost));
    ::testing::Test::RecordProperty("surfaces_remade", std::to_string(l.surface_creations - w.surface_creations));
    ::testing::Test::RecordProperty("textures_lost", std::to_string(l.textures_lost));
    ::testing::Test::RecordProperty("images_remade", std::to_string(l.texture_creations - w.texture_creations));
    ::testing::Test::RecordProperty("texts_remade", std::to_string(l.text_texture_creations - w.text_texture_creations));
    ::testing::Test::RecordProperty("glyph_sets_remade", std::to_string(l.glyph_sets_remade));
}

INSTANTIATE_TEST_SUITE_P(Headless, LostSurfaces, ::testing::ValuesIn(cases(Renderer::Software)), case_name);
// The window's accelerated renderer: the iris cuts its opening out of a mask surface there.
INSTANTIATE_TEST_SUITE_P(Accelerated, LostSurfaces, ::testing::ValuesIn(cases(Renderer::Window)), case_name);

}  // namespace
