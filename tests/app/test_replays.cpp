// The replay scripts under tests/replays, each played by the real program
// (--headless --seed 7 --trace) and checked against what its trace must show.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/app/program.h"
#include "tests/support/game_fixture.h"

namespace {

using testing_support::TempDir;

// A fact a frame of the trace shows.
struct Fact {
    enum class What { Sound, Write, Exists, Gone, Sprite, Field, NewId, Scene, SceneAtEnd };
    What what = What::Sound;
    std::string name;  // the type, the scene, or the progress key written
    std::string detail;  // the sprite, or the field
    double number = 0;   // the sound, the value written or the field's value
    // Where the fact's first frame since the previous fact's must lie: frames
    // [from, to] of the run, or (relative) that many frames after the previous fact's.
    bool relative = false;
    long long from = 0, to = 0;

    Fact at(long long first, long long last) const {
        Fact f = *this;
        f.from = first;
        f.to = last;
        return f;
    }
    Fact after(long long least, long long most) const {
        Fact f = at(least, most);
        f.relative = true;
        return f;
    }
};

Fact make(Fact::What what, std::string name, std::string detail = "", double number = 0) {
    Fact f;
    f.what = what;
    f.name = std::move(name);
    f.detail = std::move(detail);
    f.number = number;
    return f;
}
Fact sound(int n) { return make(Fact::What::Sound, "", "", n); }
Fact write(const char* key, double value) { return make(Fact::What::Write, key, "", value); }
Fact exists(const char* type) { return make(Fact::What::Exists, type); }
Fact gone(const char* type) { return make(Fact::What::Gone, type); }
Fact sprite(const char* type, const char* s) { return make(Fact::What::Sprite, type, s); }
Fact field(const char* type, const char* f, double v) { return make(Fact::What::Field, type, f, v); }
Fact new_id(const char* type) { return make(Fact::What::NewId, type); }
Fact scene(const char* name) { return make(Fact::What::Scene, name); }
Fact scene_at_end(const char* name) { return make(Fact::What::SceneAtEnd, name); }

// The trace of one run, read by the fixed shape of its records.
class TraceLines {
public:
    explicit TraceLines(const std::string& text) {
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            if (line.find(R"("end":true)") == std::string::npos) lines_.push_back(line);
        }
    }
    long long frames() const { return static_cast<long long>(lines_.size()); }
    const std::string& line(long long f) const { return lines_[static_cast<std::size_t>(f)]; }

    bool holds(const Fact& fact, long long f) const {
        const std::string& l = line(f);
        using W = Fact::What;
        switch (fact.what) {
            case W::Sound: return contains_number(section(l, "sounds", "music"), fact.number);
            case W::Write:
                return section(l, "writes", "opened").find("[\"progress\",\"" + fact.name + "\"," +
                                                           number(fact.number) + "]") != std::string::npos;
            case W::Exists: return !entity(l, fact.name).empty();
            case W::Gone: return entity(l, fact.name).empty();
            case W::Sprite: return entity(l, fact.name).find("\"sprite\":\"" + fact.detail + "\"") != std::string::npos;
            case W::Field: {
                const std::string e = entity(l, fact.name);
                const std::size_t f_at = e.find("\"f\":{");
                const std::string pair = "\"" + fact.detail + "\":" + number(fact.number);
                if (f_at == std::string::npos) return false;
                return e.find(pair + ",", f_at) != std::string::npos || e.find(pair + "}", f_at) != std::string::npos;
            }
            case W::NewId: {
                if (f == 0) return false;
                const std::optional<long long> was = id(line(f - 1), fact.name), now = id(l, fact.name);
                return was && now && *was != *now;
            }
            case W::Scene:
            case W::SceneAtEnd: return l.find("\"scene\":\"" + fact.name + "\"") != std::string::npos;
        }
        return false;
    }

private:
    static std::string number(double v) {
        std::ostringstream out;
        out << v;
        return out.str();
    }
    // The text of a top-level key's value, up to the key that follows it.
    static std::string section(const std::string& l, const std::string& key, const std::string& next) {
        const std::size_t a = l.find("\"" + key + "\":");
        const std::size_t b = l.find(",\"" + next + "\":", a);
        if (a == std::string::npos || b == std::string::npos) return "";
        return l.substr(a, b - a);
    }
    static bool contains_number(const std::string& list, double n) {
        const std::string s = number(n);
        for (const char* sep : {"[", ","})
            for (const char* end : {",", "]"})
                if (list.find(sep + s + end) != std::string::npos) return true;
        return false;
    }
    // The first entity of the type, from its "id" to the next entity's.
    static std::string entity(const std::string& l, const std::string& type) {
        const std::size_t t = l.find(",\"type\":\"" + type + "\",");
        if (t == std::string::npos) return "";
        const std::size_t start = l.rfind("{\"id\":", t);
        const std::size_t end = l.find("{\"id\":", t);
        return l.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    static std::optional<long long> id(const std::string& l, const std::string& type) {
        const std::string e = entity(l, type);
        if (e.empty()) return std::nullopt;
        return std::stoll(e.substr(std::string("{\"id\":").size()));
    }

    std::vector<std::string> lines_;
};

struct ReplayCase {
    const char* script;  // under tests/replays, without ".txt"
    const char* args;
    int coins;  // in the progress file before the run; -1: no file
    std::vector<Fact> facts;  // in the order they happen
};

void PrintTo(const ReplayCase& c, std::ostream* os) { *os << c.script; }

std::string describe(const Fact& f) {
    std::ostringstream out;
    out << f.name << (f.detail.empty() ? "" : " ") << f.detail << " " << f.number;
    return out.str();
}

class Replays : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(Replays, TheTraceShowsWhatTheScriptDoes) {
    const ReplayCase& c = GetParam();
    TempDir dir;
    if (c.coins >= 0) dir.write("ZND.ini", "[progress]\ncoins=" + std::to_string(c.coins) + "\n");
    const std::string trace = (dir.path / "t.jsonl").string();
    const program_test::Result r =
        program_test::run(std::string("--headless --seed 7 ") + c.args + " --save-dir " + dir.path.string() +
                              " --trace " + trace + " --input " ZANDOO_SOURCE_DIR "/tests/replays/" + c.script + ".txt",
                          dir);
    ASSERT_EQ(r.code, 0) << r.err;
    const TraceLines t(program_test::slurp(trace));
    ASSERT_GT(t.frames(), 0);

    long long previous = -1;  // the frame of the fact before
    for (std::size_t i = 0; i < c.facts.size(); ++i) {
        const Fact& fact = c.facts[i];
        if (fact.what == Fact::What::SceneAtEnd) {
            EXPECT_TRUE(t.holds(fact, t.frames() - 1)) << "fact " << i << ": the run ends elsewhere than " << fact.name;
            continue;
        }
        // From the previous fact's frame on (its own frame only for a fact of the same frame).
        const long long from = fact.relative ? previous + fact.from : std::max(fact.from, previous + 1);
        const long long to = fact.relative ? previous + fact.to : fact.to;
        const long long search = fact.relative && fact.from == 0 ? std::max(previous, 0LL) : previous + 1;
        long long found = -1;
        for (long long f = search; f < t.frames() && found < 0; ++f)
            if (t.holds(fact, f)) found = f;
        ASSERT_GE(found, 0) << "fact " << i << " (" << describe(fact) << ") never shows after frame " << previous;
        ASSERT_GE(found, from) << "fact " << i << " (" << describe(fact) << ") first shows in frame " << found
                               << ", before " << from;
        ASSERT_LE(found, to) << "fact " << i << " (" << describe(fact) << ") first shows in frame " << found
                             << ", after " << to;
        previous = found;
    }
}

constexpr int kHit = 8, kClick = 9, kFlap = 15, kSlide = 16;
constexpr int kSplash = 11;

INSTANTIATE_TEST_SUITE_P(
    Scripts, Replays,
    ::testing::Values(
        // Three flaps, then a swipe down that slides.
        ReplayCase{"slide_and_flap", "--frames 300 --scene r_penguin", -1,
                   {sound(kFlap).at(40, 43), sprite("o_penguin", "s_penguin_fly").after(0, 0),
                    sound(kFlap).at(50, 53), sound(kFlap).at(60, 63), sound(kSlide).at(120, 126),
                    sprite("o_penguin", "s_penguin_slide").after(0, 0)}},
        // No touch: the hit, the panel thirty frames later, which writes the bank.
        ReplayCase{"hit_and_gameover", "--frames 400 --scene r_penguin", -1,
                   {sound(kHit).at(60, 300), sprite("o_penguin", "s_penguin_hit").after(0, 0),
                    exists("o_gameover").after(30, 30), write("coins", 0).after(0, 0),
                    exists("o_retry").after(1, 60)}},
        // The revive costs 100 of the 500 coins and the creature runs again.
        ReplayCase{"revive", "--frames 400 --scene r_penguin", 500,
                   {sound(kHit).at(60, 300), exists("o_gameover").after(30, 30), write("coins", 500).after(0, 0),
                    exists("o_revive").after(1, 60), write("coins", 400).at(220, 222), gone("o_gameover").after(0, 0),
                    field("o_penguin", "dead", 0).after(0, 0), sprite("o_penguin", "s_penguin_run").after(0, 0)}},
        // The retry fades and restarts the scene: a new controller, a running creature.
        ReplayCase{"retry", "--frames 400 --scene r_penguin", -1,
                   {sound(kHit).at(60, 300), exists("o_retry").after(1, 60), exists("o_transition_out").at(220, 222),
                    new_id("o_controller").after(1, 60), sprite("o_penguin", "s_penguin_run").after(0, 0),
                    gone("o_gameover").after(0, 0)}},
        // The back key in a run fades out to the title, where the run ends.
        ReplayCase{"back_to_title", "--frames 200 --scene r_kiwi", -1,
                   {exists("o_transition_out").at(60, 61), scene("r_select").after(1, 60),
                    exists("o_selector_title").after(0, 0), gone("o_kiwi").after(0, 0), scene_at_end("r_select")}},
        // Play on the title: the click, the curtain for 20 frames, the loading
        // scene with the penguin, which nothing launches.
        ReplayCase{"title_play", "--frames 520", -1,
                   {scene("r_select").at(150, 170), sound(kClick).at(201, 201),
                    exists("o_transition_out_effect").after(0, 0), scene("r_loading").after(20, 20),
                    gone("o_transition_out_effect").after(0, 0),
                    sprite("o_loading_character", "s_penguin_fly").after(0, 0), exists("o_tutorial").after(0, 0),
                    field("o_tutorial", "loaded", 1).after(178, 178), gone("o_tutorial").at(420, 420),
                    scene("r_penguin").after(61, 61), exists("o_penguin").after(0, 0)}},
        // The fish for exactly the bank: one write of both keys, the flash, then
        // the loading scene with the fish, and the sea.
        ReplayCase{"title_unlock", "--frames 600", 1000,
                   {field("o_main_character", "character", 3).at(201, 201), exists("o_unlock").at(221, 221),
                    write("coins", 0).at(241, 241), write("unlocked3", 1).after(0, 0), sound(kFlap).after(0, 0),
                    gone("o_unlock").after(0, 0), field("o_main_character", "scale", 1).after(14, 14),
                    scene("r_loading").at(291, 291), sprite("o_loading_character", "s_fish_run").after(0, 0),
                    gone("o_tutorial").at(500, 500), scene("r_sea").after(61, 61), exists("o_fish").after(0, 0)}},
        // The panel, closed by the back key without quitting; then the back key quits.
        ReplayCase{"title_more", "--frames 400", -1,
                   {field("o_more", "show_panel", 1).at(200, 200), exists("o_achievements").after(3, 4),
                    field("o_more", "panel_height", 212).after(1, 10), sound(kClick).at(230, 230),
                    field("o_more", "show_panel", -1).after(0, 0), gone("o_leaderboards").after(1, 10),
                    field("o_more", "panel_height", 0).after(0, 10), scene_at_end("r_select")}},
        // The story over the title: opened by its button, turned to page 4 by
        // the forward arrow and back to page 1 by the backward one (a click at
        // each turn), closed by the back key without quitting: the title's
        // sound button takes the next tap.
        ReplayCase{"story_pages", "--frames 400 --display 1024x768", -1,
                   {scene("r_select").at(150, 170), exists("o_story").at(201, 201), sound(kClick).after(0, 0),
                    exists("o_eye").after(0, 0), field("o_story", "story", 2).at(231, 231),
                    sound(kClick).after(0, 0), gone("o_eye").after(0, 0), field("o_story", "story", 3).at(241, 241),
                    field("o_story", "story", 4).at(251, 251), field("o_story", "story", 3).at(261, 261),
                    field("o_story", "story", 2).at(271, 271), field("o_story", "story", 1).at(281, 281),
                    exists("o_eye").after(0, 0), gone("o_story").at(300, 300), sound(kClick).after(0, 0),
                    gone("o_story_buttons").after(0, 0), gone("o_story_exit").after(0, 0),
                    gone("o_eye").after(0, 0), gone("o_paper").after(0, 0), sound(kClick).at(351, 351),
                    scene_at_end("r_select")}},
        // The trophies screen from the title, turned to the statistics page by
        // the forward arrow (the game services' buttons come with it; the
        // trophy page's tap areas go) and back by the backward one, closed by
        // the back key without quitting: the title's sound button takes the
        // next tap.
        ReplayCase{"trophies_pages", "--frames 400 --display 1024x768", -1,
                   {scene("r_select").at(150, 170), exists("o_trophies").at(201, 201), sound(kClick).after(0, 0),
                    exists("o_trophy_mask").after(0, 0), exists("o_story_exit").after(0, 0),
                    field("o_trophies", "panel", 2).at(231, 231), sound(kClick).after(0, 0),
                    gone("o_trophy_mask").after(0, 0), gone("o_chicken_mask").after(0, 0),
                    field("o_trophies", "panel", 3).at(241, 241), exists("o_stats_leaderboards").after(0, 0),
                    exists("o_stats_achievements").after(0, 0), field("o_trophies", "panel", 2).at(261, 261),
                    gone("o_stats_leaderboards").after(0, 0), gone("o_stats_achievements").after(0, 0),
                    field("o_trophies", "panel", 1).at(271, 271), exists("o_chicken_mask").after(0, 0),
                    gone("o_trophies").at(300, 300), sound(kClick).after(0, 0), gone("o_story_buttons").after(0, 0),
                    gone("o_story_exit").after(0, 0), gone("o_chicken_mask").after(0, 0),
                    sound(kClick).at(351, 351), scene_at_end("r_select")}},
        // The built-in player goes round: from the title through the loading
        // scene's tutorial into a run, its end, and the next run (by retry or
        // through the title and the loading scene again).
        ReplayCase{"title_autoplay", "--frames 2400", -1,
                   {scene("r_select").at(150, 170), exists("o_transition_out_effect").after(30, 120),
                    scene("r_loading").after(20, 20), gone("o_tutorial").after(179, 190),
                    scene("r_penguin").after(61, 61), exists("o_gameover").after(60, 1400),
                    exists("o_transition_out").after(1, 120), field("o_penguin", "dead", 0).after(20, 400)}},
        // A swipe up at the marker below the surface: the carrier, the escape to
        // the upper scene (no flash, the splash, the jump out of the water), the
        // hit there, and the retry that starts again below.
        ReplayCase{"sea_escape_and_retry", "--frames 330 --scene r_sea", -1,
                   {scene("r_sea").at(2, 2), exists("o_sea_values").at(62, 62),
                    field("o_fish", "fish_slide", 1).after(0, 0), scene("r_sea_outside").after(15, 25),
                    sound(kSplash).after(0, 0), gone("o_sea_values").after(0, 0),
                    sprite("o_fish", "s_fish_fly").after(0, 0), field("o_controller", "alpha", 0).after(0, 0),
                    sound(kHit).after(1, 200), exists("o_gameover").after(30, 30),
                    exists("o_transition_out").at(261, 262), scene("r_sea").after(1, 30),
                    sprite("o_fish", "s_fish_run").after(0, 0), field("o_controller", "coins", 0).after(0, 0),
                    gone("o_sea_values").after(0, 0), scene_at_end("r_sea")}},
        // The built-in player escapes at a marker and dives back at a later one.
        ReplayCase{"sea_autoplay", "--frames 600 --scene r_sea", -1,
                   {exists("o_sea_values").at(3, 300), field("o_fish", "fish_slide", 1).after(0, 0),
                    scene("r_sea_outside").after(1, 30), sound(kSplash).after(0, 0), gone("o_sea_values").after(0, 0),
                    sprite("o_fish", "s_fish_fly").after(0, 0), exists("o_sea_values").after(1, 500),
                    scene("r_sea").after(1, 30), sound(kSplash).after(0, 0), gone("o_sea_values").after(0, 0),
                    sprite("o_fish", "s_fish_fly").after(0, 0), field("o_fish", "dead", 0).after(0, 0)}}),
    [](const auto& p) { return std::string(p.param.script); });

}  // namespace
