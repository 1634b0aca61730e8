#include "game/scenes.h"

#include <utility>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/endrun/o_gameover.h"
#include "game/loading/loading_scenes.h"
#include "game/menus/o_main_coin.h"
#include "game/menus/title_scenes.h"
#include "game/run/world_scenes.h"
#include "game/run/world_table.h"
#include "game/shared/global.h"
#include "game/shared/launch.h"
#include "game/shared/layout.h"
#include "game/shared/music.h"
#include "game/shared/scene_role.h"
#include "game/startup/o_ini.h"
#include "game/story/sc_particle_star.h"
#include "game/tutorial/o_tutorial.h"

namespace game {
namespace {

using engine::place;
using engine::SceneDef;

constexpr double kLogoX = 512, kLogoY = 384;

// Start of the logo scenes: the global state (start-up), the story's sparkles,
// the bank display that lives from here to the end (menus), then --scene.
void logo_scene_start(engine::World& w) {
    logo_start(w);
    sc_star_particles_init(w);
    create_main_coin(w);
    // Taken once: a logo scene entered again (--scene r_logo) runs as usual.
    if (const std::string direct = std::exchange(state(w).direct_scene, std::string()); !direct.empty()) {
        // The logo's own entity is not needed then.
        w.remove_all<o_ini>();
        enter_directly(w, direct);
    }
}

}  // namespace

void register_scenes(engine::World& w) {
    // The end of run builds on the run; the run reaches it only through these.
    state(w).end_of_run.raise_panel = raise_gameover_panel;
    state(w).end_of_run.close_tips = close_gameover_tips;
    // The loading scene and the run open the tutorial, and end its loading, through these.
    state(w).tutorial.open = sc_open_tutorial;
    state(w).tutorial.loaded = sc_tutorial_loaded;
    // The play curtain makes the loading scene's first images resident through this.
    state(w).loading.first_images = loading_first_images;

    add_scene(w, SceneDef{"r_initial", kStandardWidth, kSceneHeight, {}, r_initial_start},
              screen_role(Screen::Initial, Layout::Standard, ""));
    add_scene(w, SceneDef{"r_logo", kStandardWidth, kSceneHeight, {place<o_ini>(kLogoX, kLogoY)}, logo_scene_start},
              screen_role(Screen::Logo, Layout::Standard, "r_logo_169"));
    add_scene(w,
              SceneDef{"r_logo_169", kWideWidth, kSceneHeight, {place<o_ini>(kLogoX + kWideShift, kLogoY)},
                       logo_scene_start},
              screen_role(Screen::Logo, Layout::Wide, "r_logo"));
    register_title_scenes(w);
    register_loading_scenes(w);
    register_world_scenes(w);
}

std::string check_direct_scene(const engine::World& w, const std::string& name) {
    const SceneRole* role = find_scene_role(w, name);
    if (!role) return "unknown scene " + name;
    if (role->twin.empty()) return "";
    // The display decides the layout; a scene of the other layout would be
    // drawn on a display of the wrong shape.
    const engine::View& v = w.view();
    const Layout display = layout_of(engine::Size{v.port_w, v.port_h});
    if (role->layout == display) return "";
    const char* shape = display == Layout::Standard ? "a 4:3" : "a wide";
    return "scene " + name + " is not for " + shape + " display (" + std::to_string(v.port_w) + "x" +
           std::to_string(v.port_h) + "): use " + role->twin;
}

void enter_directly(engine::World& w, const std::string& name) {
    Global& g = global(w);
    const SceneRole* role = find_scene_role(w, name);
    auto* bank = w.find<o_main_coin>();
    if (role && role->screen == Screen::Loading) {
        // As the play curtain leaves it: a creature chosen (the penguin, as the
        // carousel first shows it, when none was), the title's textures let
        // go, the bank display hidden with its count faded in until the
        // launch reveals it. The tutorial flags stay as start-up left them:
        // the loading scene's own tutorial sets its flag.
        if (!g.character) {
            g.character = &w.sprite(kCharacterSprites[kPenguin]);
            g.subimage = 0;
        }
        w.canvas().flush_textures();
        if (bank) {
            bank->image_alpha = 0;
            bank->alpha = 1;
        }
        w.goto_scene(name);
        return;
    }
    // A run reached this way has had its tutorial.
    g.tutorial = 1;
    g.tutorial_outside = 1;
    if (const WorldRow* row = world_row(w, name)) {
        g.character = &w.sprite(row->character);
        // The title lets go of its textures before a run.
        w.canvas().flush_textures();
        // The loading scene's launch starts the world's music, and its end
        // hands the bank display over to slide in, with the count the title
        // faded in.
        start_world_music(w, role->music);
        if (bank) bank->alpha = 1;
        sc_go_to_level(w, name);
        return;
    }
    // On the title, folded as the fade into it shows it.
    if (bank && role && role->screen == Screen::Title) bank->fold();
    w.goto_scene(name);
}

}  // namespace game
