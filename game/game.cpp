#include "game/game.h"

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/user_error.h"
#include "game/assets_used.h"
#include "game/entity_types.h"
#include "game/built_in_player.h"
#include "game/key_touches.h"
#include "game/run/run_pause.h"
#include "game/scenes.h"
#include "game/shared/global.h"
#include "game/shared/progress.h"

namespace game {
namespace {

constexpr std::string_view kSceneOption = "--scene";
constexpr std::string_view kAutoplayOption = "--autoplay";

void write_numbers(engine::JsonWriter& w, const char* key, const auto& values) {
    w.key(key);
    w.begin_array();
    for (double v : values) w.value(v);
    w.end_array();
}

// The game's own values in each frame of the trace.
void trace_values(engine::JsonWriter& w, const GameState& s) {
    const Global& g = s.global;
    w.key("score");
    w.value(s.score);
    w.key("global");
    w.begin_object();
    w.key("coins");
    w.value(g.coins);
    w.key("sound");
    w.value(g.sound);
    w.key("character");
    if (g.character) w.value(std::string_view(g.character->name));
    else w.value(0);
    w.key("subimage");
    w.value(g.subimage);
    write_numbers(w, "unlocked", g.unlocked);
    write_numbers(w, "price", g.price);
    write_numbers(w, "high_score", g.high_score);
    write_numbers(w, "trophy", g.trophy);
    w.key("tutorial");
    w.value(g.tutorial);
    w.key("tutorial_outside");
    w.value(g.tutorial_outside);
    w.key("ratio");
    w.value(g.ratio);
    w.end_object();
}

// Owns what the world's context points at for the whole run of the program.
struct Session {
    GameState state;
    std::unique_ptr<Progress> progress;
};

}  // namespace

engine::GameHooks make_game() {
    auto session = std::make_shared<Session>();
    engine::GameHooks h;
    h.first_scene = "r_initial";
    h.app.program = "zandoo";
    h.app.title = "Zandoo";
    h.app.version = ZANDOO_VERSION;
    h.app.org = "Zandoo";
    h.app.folder = "Zandoo";
    h.app.data_dir = "zandoo";
    h.app.asset_env = "ZANDOO_ASSETS";
    h.assets = assets_used();
    h.has_type = [](const std::string& name) { return is_entity_type(name); };
    h.options = {
        {std::string(kSceneOption), "NAME", "go straight to that scene once start-up is done"},
        {std::string(kAutoplayOption), "", "a built-in player takes the touches"},
    };
    h.setup = [session](engine::World& w, const engine::Options& o) {
        w.set_context(&session->state);
        register_scenes(w);
        const std::string scene = o.value(kSceneOption);
        if (!scene.empty()) {
            if (const std::string why = check_direct_scene(w, scene); !why.empty()) throw engine::UserError(why);
        }
        session->state.direct_scene = scene;
    };
    h.storage_files = {Progress::kFileName, std::string(Progress::kFileName) + ".unread"};
    h.open_storage = [session](engine::World& w) {
        const std::string dir = w.platform().storage_dir();
        if (!dir.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(dir, ec);
            if (!std::filesystem::is_directory(dir, ec))
                throw engine::UserError("cannot use the save folder " + dir);
        }
        session->progress = std::make_unique<Progress>(dir, w.log());
        session->state.progress = session->progress.get();
    };
    h.autoplay_at_start = [](const engine::Options& o) { return o.given(kAutoplayOption); };
    h.trace_values = [session](engine::JsonWriter& w) { trace_values(w, session->state); };
    h.on_program_end = [session](engine::World&) {
        // Coins picked up in a run left with the back key, and the play counts of
        // that run, reach the file here if no other write came after them: each
        // value the file may not hold yet, in one write, or none.
        Progress* p = session->progress.get();
        if (!p) return;
        const Global& g = session->state.global;
        std::vector<engine::IniStore::Value> due;
        for (const engine::IniStore::Value& v : Progress::with_play_counts({{"coins", g.coins}}, g))
            if (p->stored(v.key) != v.value) due.push_back(v);
        if (!due.empty()) p->write(due);
    };
    // The window lost the player, or has them back: a run under way waits for them.
    h.on_focus = [](engine::World& w, bool attending) { sc_run_focus(w, attending); };
    // The keyboard and the gamepad, as the touches they stand for.
    auto keys = std::make_shared<KeyTouches>();
    h.keys = [keys](engine::World& w, engine::Key k, bool down, std::vector<engine::ReplayEvent>& out) {
        keys->key(w, k, down, out);
    };
    // The built-in player of --autoplay and of "autoplay on" in a replay: the
    // menus and the run.
    auto player = std::make_shared<BuiltInPlayer>();
    h.autoplay = [player](engine::World& w, std::vector<engine::InputEvent>& out) { player->play(w, out); };
    return h;
}

}  // namespace game
