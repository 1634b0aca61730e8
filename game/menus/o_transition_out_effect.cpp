#include "game/menus/o_transition_out_effect.h"

#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/menus/o_main_character.h"
#include "game/menus/o_main_coin.h"
#include "game/shared/global.h"
#include "game/shared/layout.h"
#include "game/shared/scene_role.h"

namespace game {
void o_transition_out_effect::on_create() {
    // The creature's flying sprite (the fish's swimming one) goes on with it.
    const int creature = shown_creature(world());
    set_sprite(kCharacterSprites[static_cast<std::size_t>(creature)]);
    image_speed = 0;
    if (const auto first_images = state(world()).loading.first_images) {
        ahead_ = first_images(world(), creature);
        for (const engine::SpriteInfo* s : ahead_) world().canvas().prefetch(*s);
    }
}

void o_transition_out_effect::make_next_resident() {
    if (++frames_ <= kFirstUploadAfter || made_ >= ahead_.size()) return;
    world().canvas().warm(*ahead_[made_++]);
}

void o_transition_out_effect::on_step() {
    make_next_resident();
    if (x > 0) {
        x -= static_cast<double>(world().scene_width()) / kSweepFrames;
        if (x <= kEpsilon) x = 0;
    }
    if (x <= 0 && scene_role(world()).screen == Screen::Title) closed();
}

void o_transition_out_effect::closed() {
    engine::World& w = world();
    Global& g = global(w);
    if (const o_main_character* shown = w.find<o_main_character>()) g.subimage = shown->frame();
    g.character = sprite;
    // After this frame's drawing, which still shows the title under the curtain.
    w.flush_textures_after_frame(ahead_);
    if (auto* bank = w.find<o_main_coin>()) bank->image_alpha = 0;
    // On to the loading scene of the layout, whose tutorial counts itself as
    // shown and whose tap starts the world's music.
    w.goto_scene(scene_for(w, Screen::Loading, layout_of(g.ratio)));
    remove();
}

void o_transition_out_effect::on_draw_screen(engine::Canvas& c) {
    engine::World& w = world();
    c.set_alpha(1);
    c.set_color(engine::kBlack);
    c.fill_rect(x, 0, w.scene_width(), w.scene_height());
}

}  // namespace game
