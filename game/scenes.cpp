#include "game/scenes.h"

#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/menus/o_main_coin.h"
#include "game/menus/o_selector_title.h"
#include "game/run/world_scenes.h"
#include "game/run/world_table.h"
#include "game/shared/global.h"
#include "game/shared/layout.h"
#include "game/startup/o_ini.h"

namespace game {
namespace {

using engine::place;
using engine::SceneDef;

constexpr double kTitleY = 200;
constexpr double kLogoX = 512, kLogoY = 384;

}  // namespace

void register_scenes(engine::World& w) {
    w.add_scene(SceneDef{"r_initial", kStandardWidth, kSceneHeight, {}, r_initial_start});
    w.add_scene(SceneDef{"r_logo", kStandardWidth, kSceneHeight, {place<o_ini>(kLogoX, kLogoY)}, logo_start});
    w.add_scene(SceneDef{"r_logo_169", kWideWidth, kSceneHeight, {place<o_ini>(kLogoX + kWideShift, kLogoY)}, logo_start});
    w.add_scene(SceneDef{"r_select", kStandardWidth, kSceneHeight, {place<o_selector_title>(512, kTitleY)}, {}});
    w.add_scene(SceneDef{"r_select_iphone", kWideWidth, kSceneHeight, {place<o_selector_title>(512, kTitleY)},
                         [](engine::World& world) {
                             const engine::Size d = world.platform().display_size();
                             world.view().port_w = d.w;
                             world.view().port_h = d.h;
                         }});
    register_world_scenes(w);
}

std::string check_direct_scene(const engine::World& w, const std::string& name) {
    if (name.rfind("r_", 0) != 0 || !w.has_scene(name)) return "unknown scene " + name;
    if (name == "r_initial") return "";
    return "";
}

void enter_directly(engine::World& w, const std::string& name) {
    Global& g = global(w);
    // A run reached this way has had its tutorial.
    g.tutorial = 1;
    g.tutorial_outside = 1;
    if (const WorldRow* row = world_row(name)) {
        g.character = &w.sprite(row->character);
        // The title lets go of its textures before a run.
        w.canvas().flush_textures();
    }
    if (auto* bank = w.find<o_main_coin>()) {
        // The bank display as the way through the title would leave it: folded
        // on the title as the fade into it shows it; for a run, revealed to
        // slide in as the loading scene hands it over, with the count the
        // title faded in.
        if (is_title_scene(name)) {
            bank->fold();
        } else if (world_row(name)) {
            bank->reveal_for_run();
            bank->alpha = 1;
        }
    }
    w.goto_scene(name);
}

}  // namespace game
