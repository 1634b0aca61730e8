#include "game/shared/o_pause_count.h"

#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/shared/cover_scene.h"
#include "game/shared/sc_sound.h"
#include "game/shared/shadowed_text.h"

namespace game {

bool run_paused(const engine::World& w) { return w.exists<o_pause_count>(); }

void o_pause_count::on_create() {
    depth = kDepth;
    image_speed = 0;
    hold_scene();
    engine::Canvas& c = world().canvas();
    c.set_font(world().font("f_main"));
    for (const engine::Rgb colour : {kShadow, kColor}) {
        c.set_color(colour);
        c.warm_glyphs("123", kLetterScale, kLetterScale);
    }
}

void o_pause_count::hold_scene() {
    for (engine::Entity* e : world().entities()) {
        if (e == this) continue;
        held_.push_back({e->id(), e->hspeed, e->vspeed, e->image_speed, e->path.speed, e->timers});
        e->hspeed = e->vspeed = e->image_speed = e->path.speed = 0;
        e->timers = engine::FrameTimers{};
    }
}

void o_pause_count::release_scene() {
    engine::World& w = world();
    for (const Held& h : held_) {
        engine::Entity* e = w.find_by_id(h.id);
        if (!e) continue;
        e->hspeed = h.hspeed;
        e->vspeed = h.vspeed;
        e->image_speed = h.image_speed;
        e->path.speed = h.path_speed;
        e->timers = h.timers;
        // This frame's timers have passed the held entities by (they come
        // before this one): their tick of this frame, in their order.
        for (int i = 0; i < engine::FrameTimers::kCount && !e->removed(); ++i)
            if (e->timers.tick(i)) e->on_timer(i);
    }
    held_.clear();
}

void o_pause_count::away() {
    count = 0;
    timers.cancel(kNextNumber);
}

void o_pause_count::back() {
    count = kFirstNumber;
    sc_sound(world(), kSoundClick, 0);
    // Armed between frames: its first tick comes in the coming frame, which
    // shows the number too.
    timers.arm(kNextNumber, kNumberFrames + 1);
}

void o_pause_count::on_timer(int i) {
    if (i != kNextNumber) return;
    if (count > 1) {
        --count;
        sc_sound(world(), kSoundClick, 0);
        timers.arm(kNextNumber, kNumberFrames);
        return;
    }
    // After "1": the run goes on from this frame, its timers included.
    count = 0;
    release_scene();
    remove();
}

void o_pause_count::on_draw_screen(engine::Canvas& c) {
    engine::World& w = world();
    const double sw = w.scene_width(), sh = w.scene_height();
    // The run shows held, a little darker, while the player is away and through the count.
    c.set_blend(engine::Blend::Normal);
    cover_scene(c, w, engine::kBlack, kDim);
    if (count <= 0) return;
    const double cx = sw / 2.0, cy = sh / 2.0;
    draw_shadowed_text(c, w.font("f_main"), cx, cy, std::to_string(count), kLetterScale,
                       {kColor, kShadow, kShadowDrop});
}

}  // namespace game
