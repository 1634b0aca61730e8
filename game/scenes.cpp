#include "game/scenes.h"

#include "engine/core/world.h"
#include "game/menus/o_selector_title.h"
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
    w.goto_scene(name);
}

}  // namespace game
