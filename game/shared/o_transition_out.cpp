#include "game/shared/o_transition_out.h"

#include "engine/audio/audio.h"
#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/menus/o_main_coin.h"
#include "game/shared/global.h"
#include "game/shared/layout.h"

namespace game {

void o_transition_out::on_create() {
    persistent = true;
    image_alpha = 0;
    fade_out = 1;
    depth = kDepth;
}

void o_transition_out::on_step() {
    if (fade_out == 1) {
        image_alpha += kDarken;
        if (image_alpha >= 1 - kEpsilon) {
            image_alpha = 1;
            at_full_black();
        }
        return;
    }
    image_alpha -= kClear;
    if (image_alpha <= kEpsilon) remove();
}

void o_transition_out::at_full_black() {
    engine::World& w = world();
    state(w).score = 0;
    fade_out = 0;
    const std::string& scene = w.scene_name();
    if (type == "retry") {
        // A retry from above the sea's surface starts again below it.
        if (scene == "r_sea_outside") w.goto_scene("r_sea");
        else if (scene == "r_sea_outside_iphone") w.goto_scene("r_sea_iphone");
        else w.restart_scene();
        return;
    }
    if (type == "main") {
        // Shown folded, so that its strip unfolds again on the title.
        if (auto* bank = w.find<o_main_coin>()) bank->fold();
        if (const std::string track = world_music_of(scene); !track.empty()) w.audio().stop_track(track);
        w.goto_scene(title_scene(global(w).ratio));
    }
}

void o_transition_out::on_draw_screen(engine::Canvas& c) {
    c.set_alpha(image_alpha);
    c.set_color(engine::kBlack);
    c.fill_rect(0, 0, world().scene_width(), world().scene_height());
    c.set_alpha(1);
}

void o_transition_out::fields(engine::Fields& f) const {
    if (type.empty()) f.null("type");
    else f.str("type", type);
    f.num("fade_out", fade_out);
}

o_transition_out& create_transition(engine::World& w, const std::string& type) {
    auto& t = w.create<o_transition_out>(0, 0);
    t.type = type;
    return t;
}

std::string world_music_of(const std::string& scene) {
    auto starts = [&](const char* prefix) { return scene.rfind(prefix, 0) == 0; };
    if (starts("r_penguin")) return "mu_penguin";
    if (starts("r_ostrich")) return "mu_ostrich";
    if (starts("r_kiwi")) return "mu_kiwi";
    if (starts("r_sea")) return "mu_fish";
    return "";
}

}  // namespace game
