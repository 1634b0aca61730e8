#include "game/shared/o_transition_out.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/shared/bank_display.h"
#include "game/shared/cover_scene.h"
#include "game/shared/global.h"
#include "game/shared/layout.h"
#include "game/shared/scene_role.h"
#include "game/shared/title_images.h"

namespace game {

void o_transition_out::on_create() {
    persistent = true;
    image_alpha = 0;
    depth = kDepth;
}

void o_transition_out::make_title_resident() {
    engine::World& w = world();
    if (title_.empty()) {
        // The title's own: the story's images come back when it opens.
        title_ = title_images(w, false);
        for (const engine::SpriteInfo* s : title_) w.canvas().prefetch(*s);
        return;  // the decoding has a frame's start
    }
    // All of them by full black, spread evenly over the dark frames left.
    const auto frames_left =
        static_cast<std::size_t>(std::max(1.0, std::ceil((1 - image_alpha) / kDarken - kEpsilon)));
    const std::size_t now = (title_.size() - made_ + frames_left - 1) / frames_left;
    for (std::size_t k = 0; k < now && made_ < title_.size(); ++k) w.canvas().warm(*title_[made_++]);
}

void o_transition_out::on_step() {
    if (fade_out == 1) {
        if (type == "main") make_title_resident();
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
    const SceneRole& here = scene_role(w);
    if (type == "retry") {
        // A retry from above the sea's surface starts again below it.
        w.goto_scene(here.retry);
        return;
    }
    if (type == "main") {
        // Shown folded, so that its strip unfolds again on the title.
        if (auto* bank = w.find<BankDisplay>()) bank->fold();
        if (!here.music.empty()) w.audio().stop_track(here.music);
        // The story's images too, where the logo made them resident.
        w.flush_textures_after_frame(title_images(w, true));
        w.goto_scene(scene_for(w, Screen::Title, layout_of(global(w).ratio)));
    }
}

void o_transition_out::on_draw_screen(engine::Canvas& c) {
    cover_scene(c, world(), engine::kBlack, image_alpha);
}

o_transition_out& create_transition(engine::World& w, const std::string& type) {
    auto& t = w.create<o_transition_out>(0, 0);
    t.type = type;
    return t;
}

}  // namespace game
