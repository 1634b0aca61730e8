// One replay from the logo through every scene, played twice by the real program
// (--headless --seed 7): the two traces, the two progress files and the two sets
// of pictures are the same to the byte, and the trace shows that the replay
// reached every scene and overlay on its way.
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/program.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// The title at the quarter of the standard layout's size (so a frame costs little),
// positions in its display pixels. The bank pays the fish (1000) and a revive (100).
// Below the surface the built-in player keeps the fish alive up to the first marker;
// the escape up and, above, the dive back down are swipes of the least length that
// counts, 64 scene pixels (16 here), while a marker shows, each when the player
// itself would have swiped, so that the way out of the water is clear. Frames found from the trace of seed 7:
// when a change to the game moves them, the scene list below names the first
// scene the replay no longer reaches.
constexpr const char* kDisplay = "256x192";
constexpr int kFrames = 2700;
constexpr const char* kCoins = "[progress]\ncoins=1500\n";
constexpr const char* kScript = R"(# the more panel, rolled out and in again
200 tap o_more
230 tap o_more
# the story, its forward arrow to page 4, closed by the back key
260 tap o_main_story
290 press 234 96
291 release 234 96
300 press 234 96
301 release 234 96
310 press 234 96
311 release 234 96
330 back
# the trophies, then the statistics page, closed by the back key
370 tap o_main_trophies
400 press 234 96
401 release 234 96
410 press 234 96
411 release 234 96
430 back
# the carousel: the right arrow to the ostrich, the left one back and on to the fish
470 press 181.75 111.25
471 release 181.75 111.25
490 tap o_main_arrow
510 tap o_main_arrow
# play on the locked fish: the unlock dialog, and its yes
530 tap o_main_play
560 press 158 156
561 release 158 156
# play: the loading scene and its tutorial, which takes the tap that starts the sea
600 tap o_main_play
840 tap o_tutorial
# the escape at the first marker below, the dive at the first marker above
901 autoplay on
1289 autoplay off
1289 press 128 100
1290 move 128 84
1291 release 128 84
1300 autoplay on
2024 autoplay off
2024 press 128 100
2025 move 128 116
2026 release 128 116
# left alone the fish meets an obstacle: revive; again: retry; and again: main
2200 tap o_revive
2390 tap o_retry
2630 tap o_main
)";
// Pictures along the way: the story, the sea below and above, the title at the end.
const std::vector<int> kShots = {305, 1200, 1700, 2690};

struct Replayed {
    TempDir dir;
    program_test::Result result;
    fs::path trace() const { return dir.path / "t.jsonl"; }
    fs::path shot(int frame) const { return dir.path / ("shot" + std::to_string(frame) + ".png"); }
};

std::string arguments(const Replayed& run) {
    std::string args = std::string("--headless --seed 7 --frames ") + std::to_string(kFrames) + " --display " +
                       kDisplay + " --input " + (run.dir.path / "every_scene.txt").string() + " --trace " +
                       run.trace().string() + " --save-dir " + run.dir.path.string();
    for (const int f : kShots) args += " --shot " + std::to_string(f) + ":" + run.shot(f).string();
    return args;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The first entity of the type in a trace line, from its "id" to the next one's.
std::string entity(const std::string& line, const std::string& type) {
    const std::size_t t = line.find(",\"type\":\"" + type + "\",");
    if (t == std::string::npos) return "";
    const std::size_t start = line.rfind("{\"id\":", t);
    const std::size_t end = line.find("{\"id\":", t);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// A moment of the replay, as one frame of the trace shows it.
struct Stage {
    const char* what;
    std::function<bool(const std::string& line)> shows;
};

Stage scene(const char* what, const std::string& name) {
    return {what, [name](const std::string& l) { return l.find("\"scene\":\"" + name + "\"") != std::string::npos; }};
}
Stage exists(const char* what, const std::string& type) {
    return {what, [type](const std::string& l) { return !entity(l, type).empty(); }};
}
Stage gone(const char* what, const std::string& type) {
    return {what, [type](const std::string& l) { return entity(l, type).empty(); }};
}
Stage field(const char* what, const std::string& type, const std::string& name, int value) {
    const std::string pair = "\"" + name + "\":" + std::to_string(value);
    return {what, [type, pair](const std::string& l) {
                const std::string e = entity(l, type);
                const std::size_t f = e.find("\"f\":{");
                return f != std::string::npos &&
                       (e.find(pair + ",", f) != std::string::npos || e.find(pair + "}", f) != std::string::npos);
            }};
}
Stage written(const char* what, const std::string& key, int value) {
    const std::string entry = "[\"progress\",\"" + key + "\"," + std::to_string(value) + "]";
    return {what, [entry](const std::string& l) {
                const std::size_t w = l.find("\"writes\":[");
                return w != std::string::npos && l.find(entry, w) != std::string::npos;
            }};
}

// In the order the replay reaches them, each after the one before.
const std::vector<Stage>& stages() {
    static const std::vector<Stage> all = {
        scene("the logo", "r_logo"),
        scene("the title", "r_select"),
        exists("the more panel rolled out", "o_achievements"),
        gone("the more panel rolled in", "o_achievements"),
        exists("the story", "o_story"),
        field("the story's page 4", "o_story", "story", 4),
        gone("the story closed", "o_story"),
        exists("the trophies", "o_trophies"),
        exists("the statistics page", "o_stats_leaderboards"),
        gone("the trophies closed", "o_trophies"),
        field("the carousel's right arrow: the ostrich", "o_main_character", "character", 1),
        field("the carousel's left arrow: the penguin", "o_main_character", "character", 0),
        field("the carousel's left arrow: the fish", "o_main_character", "character", 3),
        exists("the unlock dialog", "o_unlock"),
        written("the fish unlocked", "unlocked3", 1),
        scene("the loading scene", "r_loading"),
        exists("the tutorial", "o_tutorial"),
        gone("the tutorial's tap", "o_tutorial"),
        scene("the sea below", "r_sea"),
        exists("a marker below", "o_slide_indicator"),
        scene("the escape: the sea above", "r_sea_outside"),
        exists("a marker above", "o_slide_indicator"),
        scene("the dive: the sea below again", "r_sea"),
        exists("the game-over panel", "o_gameover"),
        exists("the revive offer", "o_revive"),
        written("the revive", "revives", 1),
        gone("the run going on", "o_gameover"),
        exists("the second game-over panel", "o_retry"),
        exists("the retry's fade", "o_transition_out"),
        gone("the world again", "o_gameover"),
        exists("the third game-over panel", "o_main"),
        exists("the main button's fade", "o_transition_out"),
        scene("the title again", "r_select"),
    };
    return all;
}

TEST(Determinism, AReplayThroughEverySceneRunsTheSameTwice) {
    Replayed runs[2];
    for (Replayed& run : runs) {
        run.dir.write("every_scene.txt", kScript);
        run.dir.write("ZND.ini", kCoins);
    }
    // Side by side: nothing of one may reach the other.
    auto first = std::async(std::launch::async, [&] { return program_test::run(arguments(runs[0]), runs[0].dir); });
    runs[1].result = program_test::run(arguments(runs[1]), runs[1].dir);
    runs[0].result = first.get();
    for (const Replayed& run : runs) {
        ASSERT_EQ(run.result.code, 0) << run.result.err;
        EXPECT_EQ(run.result.err, "");
    }

    const std::string trace = program_test::slurp(runs[0].trace());
    ASSERT_EQ(program_test::lines(trace), kFrames);
    EXPECT_TRUE(trace == program_test::slurp(runs[1].trace())) << "the traces differ";
    const std::string progress = runs[0].dir.read("ZND.ini");
    EXPECT_NE(progress, kCoins) << "the replay saved nothing";
    EXPECT_EQ(progress, runs[1].dir.read("ZND.ini"));
    for (const int f : kShots) {
        const std::string picture = program_test::slurp(runs[0].shot(f));
        EXPECT_FALSE(picture.empty()) << "frame " << f;
        EXPECT_TRUE(picture == program_test::slurp(runs[1].shot(f))) << "the pictures of frame " << f << " differ";
    }

    const std::vector<std::string> frames = lines_of(trace);
    std::size_t at = 0;
    for (const Stage& stage : stages()) {
        while (at < frames.size() && !stage.shows(frames[at])) ++at;
        ASSERT_LT(at, frames.size()) << "the replay never reaches " << stage.what;
    }
}

}  // namespace
