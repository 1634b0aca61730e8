// The tutorial panel with the real art on the software renderer: the lower
// sea's fish target, lost with the graphics context, is made again and the
// picture does not change; the target goes with the panel; the windows end
// on whole pixels at their edges, their layers reach the ground strip and
// stop there.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/frame.h"
#include "engine/core/world.h"
#include "engine/sdl/sdl_canvas.h"
#include "game/game.h"
#include "game/shared/global.h"
#include "game/shared/world_settings.h"
#include "game/tutorial/o_tutorial.h"
#include "tests/support/fakes.h"
#include "tests/support/game_fixture.h"

namespace {

// The program on the real canvas and art, entered into a world scene as
// --scene does, with the panel opened over it by the scene's controller.
class Panel {
public:
    explicit Panel(const std::string& scene)
        : manifest_(engine::Manifest::load(ZANDOO_ASSET_DIR)),
          display_{scene.ends_with("_iphone") ? 1365 : 1024, 768},
          canvas(engine::SdlCanvas::headless(manifest_, display_)),
          audio_(manifest_, engine::make_silent_audio_device(), log_) {
        platform_.dir = save_.path.string();
        platform_.display = display_;
        world = std::make_unique<engine::World>(
            engine::Services{&manifest_, canvas.get(), &audio_, &platform_, &log_});
        world->view().port_w = display_.w;
        world->view().port_h = display_.h;
        world->random().set_replay_seed(7);
        hooks_ = testing_support::start_game(*world, scene);
        while (world->scene_name() != scene) frame();
        game::state(*world).tutorial.open(*world, *world->find<game::WorldSettings>());
    }
    ~Panel() { world.reset(); }

    void frame() { engine::run_frame(*world, {.draw = true, .audio_ms = 0, .record = {}}); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    game::o_tutorial* tut() const { return world->find<game::o_tutorial>(); }
    engine::PixelImage picture() const { return canvas->picture(); }

private:
    testing_support::TempDir save_;
    engine::Manifest manifest_;
    engine::Size display_;

public:
    std::unique_ptr<engine::SdlCanvas> canvas;

private:
    engine::FrameLog log_;
    engine::Audio audio_;
    testing_support::FakePlatform platform_;
    engine::GameHooks hooks_;

public:
    std::unique_ptr<engine::World> world;
};

int differing_pixels(const engine::PixelImage& a, const engine::PixelImage& b) {
    if (a.w != b.w || a.h != b.h) return -1;
    int n = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            const auto p = a.at(x, y), q = b.at(x, y);
            n += p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a;
        }
    return n;
}

bool black(engine::PixelImage::Pixel p) { return p.r < 12 && p.g < 12 && p.b < 12; }

class TutorialFishTarget : public ::testing::TestWithParam<const char*> {};

TEST_P(TutorialFishTarget, LostIsMadeAgainAndThePanelLooksTheSame) {
    Panel kept(GetParam()), lost(GetParam()), fishless(GetParam());
    for (Panel* p : {&kept, &lost, &fishless}) p->frames(15);
    const auto first = static_cast<engine::SurfaceId>(lost.tut()->fish_target);
    ASSERT_NE(first, 0u);
    ASSERT_TRUE(lost.canvas->surface_exists(first));
    const engine::PixelImage target = lost.canvas->read_surface(first);
    EXPECT_EQ(target.w, 200);
    EXPECT_EQ(target.h, 400);

    lost.canvas->lose_surfaces();
    ASSERT_FALSE(lost.canvas->surface_exists(first));
    fishless.tut()->fish_width = 0;  // the same panel without its fish
    for (Panel* p : {&kept, &lost, &fishless}) p->frame();

    const auto again = static_cast<engine::SurfaceId>(lost.tut()->fish_target);
    EXPECT_TRUE(lost.canvas->surface_exists(again));
    EXPECT_NE(again, first) << "a new target";
    EXPECT_EQ(static_cast<engine::SurfaceId>(kept.tut()->fish_target), first) << "kept while it exists";
    EXPECT_EQ(differing_pixels(kept.picture(), lost.picture()), 0);
    EXPECT_GT(differing_pixels(kept.picture(), fishless.picture()), 500) << "the fish is in the picture";
}

TEST_P(TutorialFishTarget, GoesWithThePanelAndWithTheScene) {
    Panel p(GetParam());
    p.frames(3);
    const auto id = static_cast<engine::SurfaceId>(p.tut()->fish_target);
    ASSERT_TRUE(p.canvas->surface_exists(id));
    p.world->remove_all<game::o_tutorial_parent>();
    EXPECT_FALSE(p.canvas->surface_exists(id));
    p.frame();

    // A scene change frees the panel without removing it first.
    game::state(*p.world).tutorial.open(*p.world, *p.world->find<game::WorldSettings>());
    p.frame();
    const auto second = static_cast<engine::SurfaceId>(p.tut()->fish_target);
    ASSERT_TRUE(p.canvas->surface_exists(second));
    p.world->restart_scene();
    p.frame();
    EXPECT_FALSE(p.canvas->surface_exists(second));
}

INSTANTIATE_TEST_SUITE_P(Layouts, TutorialFishTarget, ::testing::Values("r_sea", "r_sea_iphone"),
                         [](const auto& p) { return std::string(p.param); });

TEST(TutorialFishTargetKinds, OnlyBelowTheSea) {
    for (const char* scene : {"r_penguin", "r_sea_outside_iphone"}) {
        SCOPED_TRACE(scene);
        Panel p(scene);
        p.frames(2);
        EXPECT_EQ(p.tut()->fish_target, 0);
    }
}

// The windows: whole-pixel edges with black outside them, the far and middle
// layers down to the ground strip and no further, no gap above the ground.
class TutorialWindowPicture : public ::testing::TestWithParam<const char*> {};

TEST_P(TutorialWindowPicture, EndsOnWholePixelsAndItsLayersReachTheGroundStripAndStopThere) {
    Panel p(GetParam());
    const double xv = p.world->scene_width() == 1365 ? 170.5 : 0;
    // The windows' top and the ground strip's bottom, from the penguin's run
    // and ground heights.
    const int top = static_cast<int>(384 - p.world->sprite("s_penguin_run").height / 2.0 - 180);
    const int bottom = static_cast<int>(384 + 30 + p.world->sprite("bck_penguin_ground").height / 2.0);
    p.frames(15);
    for (int f = 16; f <= 115; f += 3) {
        p.frames(3);
        SCOPED_TRACE("frame " + std::to_string(f));
        const engine::PixelImage img = p.picture();
        for (double window : {100 + xv, 624 + xv}) {
            const int from = static_cast<int>(std::round(window)), to = from + 300;  // [from, to)
            int lit_outside = 0, black_inside = 0, below = 0;
            for (int y = top + 2; y < bottom - 2; ++y) {
                lit_outside += !black(img.at(from - 1, y)) + !black(img.at(to, y));
                for (int x = from; x < to; ++x) black_inside += black(img.at(x, y));
            }
            for (int y = bottom + 1; y < bottom + 20; ++y)
                for (int x = from; x < to; ++x) below += !black(img.at(x, y));
            EXPECT_EQ(lit_outside, 0) << "window at " << window;
            EXPECT_EQ(black_inside, 0) << "window at " << window;
            EXPECT_EQ(below, 0) << "window at " << window;
        }
    }
}

// The kiwi's middle layer is taller than its window; below the sea the far
// layer alone reaches down behind the ground strip's uneven top.
INSTANTIATE_TEST_SUITE_P(Scenes, TutorialWindowPicture,
                         ::testing::Values("r_kiwi", "r_kiwi_iphone", "r_sea", "r_sea_iphone"),
                         [](const auto& p) { return std::string(p.param); });

// The fade-in darkens only the panel's drawn area: at full opacity, through
// the demonstration's cycles, nothing but black lies outside it above the
// line under the windows, so darkening the area is darkening the screen.
class TutorialDrawnArea : public ::testing::TestWithParam<const char*> {};

TEST_P(TutorialDrawnArea, HoldsEveryPieceOfTheWindowsAndTheirTitles) {
    Panel p(GetParam());
    p.frames(15);
    const game::o_tutorial::Area area = p.tut()->drawn_area(*p.canvas);
    const int text_top = static_cast<int>(p.world->scene_height() - game::o_tutorial::kBottomTextAbove - 40);
    ASSERT_LT(area.y1, text_top) << "the line under the windows is drawn after the darkening";
    for (int f = 16; f <= 400; f += 4) {
        p.frames(4);
        const engine::PixelImage img = p.picture();
        int lit = 0;
        for (int y = 0; y < text_top; ++y)
            for (int x = 0; x < img.w; ++x) {
                const bool inside = x >= area.x0 && x < area.x1 && y >= area.y0 && y < area.y1;
                lit += !inside && !black(img.at(x, y));
            }
        EXPECT_EQ(lit, 0) << "frame " << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, TutorialDrawnArea,
                         ::testing::Values("r_penguin", "r_ostrich_iphone", "r_kiwi", "r_sea_iphone", "r_ostrich"),
                         [](const auto& p) { return std::string(p.param); });

}  // namespace
