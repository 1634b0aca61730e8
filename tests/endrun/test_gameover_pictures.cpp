// The game-over panel's pictures from the built program, headless (SDL's
// software renderer, where the canvas keeps the panel's squashed picture and
// copies it): while it rises the panel is drawn where it stands in each frame.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "tests/app/program.h"

namespace {

namespace fs = std::filesystem;
using program_test::run;
using program_test::slurp;

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Picture = std::unique_ptr<SDL_Surface, SurfaceFree>;

Picture load(const fs::path& png) {
    SDL_Surface* raw = IMG_Load(png.string().c_str());
    if (!raw) return nullptr;
    Picture p(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0));
    SDL_FreeSurface(raw);
    return p;
}

std::uint32_t pixel(const Picture& p, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(p->pixels) + y * p->pitch)[x];
}

// The panel's y in each frame of the trace that has one.
std::map<int, double> panel_y(const std::string& trace) {
    std::map<int, double> ys;
    std::istringstream in(trace);
    const std::regex frame_re("^\\{\"frame\":([0-9]+),");
    const std::regex panel_re("\"type\":\"o_gameover\",\"x\":[-0-9.e]+,\"y\":([-0-9.e]+),");
    for (std::string line; std::getline(in, line);) {
        std::smatch f, p;
        if (std::regex_search(line, f, frame_re) && std::regex_search(line, p, panel_re))
            ys[std::stoi(f[1])] = std::stod(p[1]);
    }
    return ys;
}

// Untouched, the penguin runs into the first obstacle and the panel rises
// over the darkening scene. Each frame of the rise shows the panel's opaque
// inside (its top band, above the score) where that frame's panel stands: the
// same pixels, moved by the rise, over a scene that darkens under them.
TEST(GameOverPictures, WhileThePanelRisesEachFrameShowsItWhereItStands) {
    struct Layout {
        const char* display;
        const char* scene;
        int width;
    };
    for (const Layout l : {Layout{"1365x768", "r_penguin_iphone", 1365}, Layout{"1024x768", "r_penguin", 1024}}) {
        SCOPED_TRACE(l.scene);
        testing_support::TempDir dir;
        const std::string common = std::string("--headless --seed 7 --display ") + l.display + " --scene " + l.scene +
                                   " --save-dir " + dir.path.string();
        const fs::path trace = dir.path / "t.jsonl";
        ASSERT_EQ(run(common + " --frames 400 --trace " + trace.string(), dir).code, 0);
        const std::map<int, double> ys = panel_y(slurp(trace));
        ASSERT_FALSE(ys.empty()) << "no panel rose";
        const int first = ys.begin()->first;
        // Its rising frames: the first, and every one in which it moved up.
        std::vector<int> rising{first};
        for (int f = first + 1; ys.count(f) && ys.at(f) < ys.at(f - 1); ++f) rising.push_back(f);
        ASSERT_GE(rising.size(), 10u);
        std::string shots;
        for (const int f : rising) shots += " --shot " + std::to_string(f) + ":" + (dir.path / (std::to_string(f) + ".png")).string();
        ASSERT_EQ(run(common + " --frames " + std::to_string(rising.back() + 1) + shots, dir).code, 0);

        // 760 by 420 squashed to 0.95 about its centre: its top edge lands at y - 199.5.
        constexpr double kHalfDrawn = 199.5;
        constexpr int kBandFrom = 12, kBandTo = 40, kInset = 40, kHalfWidth = 380;
        const int left = l.width / 2 - kHalfWidth + kInset, right = l.width / 2 + kHalfWidth - kInset;
        Picture reference;
        int reference_top = 0;
        for (const int f : rising) {
            SCOPED_TRACE("frame " + std::to_string(f));
            const Picture p = load(dir.path / (std::to_string(f) + ".png"));
            ASSERT_TRUE(p);
            const int top = static_cast<int>(std::floor(ys.at(f) - kHalfDrawn + 0.5));
            if (top + kBandTo >= p->h) continue;  // its band is still below the screen
            if (!reference) {
                reference.reset(SDL_ConvertSurfaceFormat(p.get(), SDL_PIXELFORMAT_RGBA32, 0));
                reference_top = top;
                continue;
            }
            ASSERT_LT(top, reference_top) << "the panel rises";
            for (int y = kBandFrom; y < kBandTo; ++y)
                for (int x = left; x < right; x += 7)
                    ASSERT_EQ(pixel(p, x, top + y), pixel(reference, x, reference_top + y))
                        << "panel row " << y << ", column " << x << ", at y " << top + y;
        }
        ASSERT_TRUE(reference) << "the panel's band never came up";
    }
}

}  // namespace
