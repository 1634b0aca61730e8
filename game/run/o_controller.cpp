#include "game/run/o_controller.h"

#include <array>

#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/run/o_characters.h"
#include "game/run/o_coins.h"
#include "game/run/o_objects.h"
#include "game/run/o_sea_values.h"
#include "game/run/o_slide_indicator.h"
#include "game/run/run_pause.h"
#include "game/run/sc_spawn.h"
#include "game/run/world_mover.h"
#include "game/shared/gameover_panel.h"
#include "game/shared/global.h"
#include "game/shared/o_transition_out.h"
#include "game/shared/layout.h"
#include "game/shared/o_text.h"
#include "game/shared/o_pause_count.h"
#include "game/shared/o_tutorial_parent.h"
#include "game/shared/sc_sound.h"
#include "game/shared/statistics.h"

namespace game {
namespace {

constexpr engine::Rgb kGreetColor{59, 255, 0};
constexpr engine::Rgb kGreetShadow{22, 92, 0};

}  // namespace

bool o_controller::flashing() const { return alpha > kEpsilon; }

void o_controller::set_world_speed(double speed) {
    hspeed = speed;
    for (WorldMover* m : world().all<WorldMover>()) m->hspeed = speed;
}

std::vector<TextWarm> o_controller::greeting_warms(SceneKind kind) {
    return text_warms(std::array{"Go!", physics(kind).greeting_move, "Get em!", "Start!"}, kGreetColor, kGreetShadow);
}

void o_controller::on_create() {
    engine::World& w = world();
    hspeed = kWorldSpeed;
    depth = kDepth;
    image_speed = 0;
    row = world_row(w);
    if (row) kind = row->kind;

    const o_sea_values* carried = w.find<o_sea_values>();
    if (w.exists<o_transition_out>()) {
        // A retry: the transition's black fade covers the start instead.
        alpha = 0;
    } else if (!carried) {
        alpha = 1;
        if (global(w).tutorial == 1) {
            const std::array<const char*, 4> words{"Go!", physics(kind).greeting_move, "Get em!", "Start!"};
            sc_text(w, words[static_cast<std::size_t>(w.random().irange(0, 3))], kGreetColor, kGreetShadow);
            sc_sound(w, kSoundSignal, 0);
        }
    } else {
        // The fish arrives from the other side of the surface: the run goes on.
        alpha = 0;
        sc_sound(w, kSoundSplash, 0);
    }
    // The carried price comes when the carrier is removed: by the first layout
    // above the surface, by the creature below it.
    coins = carried ? carried->coin_count : 0;
    // The fish arriving across the surface, and the upper sea started again by
    // its tutorial while the values are still carried, go on with a run already
    // counted.
    run_counted_ = carried != nullptr;
    revive_cost = kFirstReviveCost;

    w.random().seed_from_clock();

    take_row();
    if (row) {
        warm_images();
        warm_texts(w, greeting_warms(kind));
        make_room();
        sc_spawn_initial(*this);
    }
}

// Every world's obstacle is an o_objects and nothing more: room for one is room for any.
static_assert(sizeof(o_ice_object) == sizeof(o_objects) && sizeof(o_cactus_object) == sizeof(o_objects) &&
              sizeof(o_jungle_object) == sizeof(o_objects) && sizeof(o_sea_object) == sizeof(o_objects));

void o_controller::make_room() const {
    // What a run creates as it goes: a few groups of obstacles on the way,
    // their coins and markers; made ahead, so that a steady run allocates
    // nothing for them.
    engine::World& w = world();
    w.make_room<o_ice_object>(kObstacleRoom);
    w.make_room<o_coins>(kCoinRoom);
    w.make_room<o_slide_indicator>(kMarkerRoom);
}

void o_controller::warm_images() const {
    engine::World& w = world();
    engine::Canvas& c = w.canvas();
    for (const engine::SpriteInfo* s : {sprite, background, background2, background3, char_run, char_slide, char_fly,
                                        char_hit})
        c.warm(*s);
    for (const char* name : kRunImages) c.warm(w.sprite(name));
}

void o_controller::take_row() {
    if (!row) return;
    engine::World& w = world();
    object = &row->object();
    sprite = &w.sprite(row->object_sprite);
    background = &w.sprite(row->background);
    background2 = &w.sprite(row->background2);
    background3 = &w.sprite(row->background3);
    char_run = &w.sprite(row->char_run);
    char_slide = &w.sprite(row->char_slide);
    char_fly = &w.sprite(row->char_fly);
    char_hit = &w.sprite(row->char_hit);
    bck_y = row->bck_y;
    bck_y2 = row->bck_y2;
    bck_y3 = row->bck_y3;
    max_y = row->max_y;
    angle = row->angle;
}

bool o_controller::tutorial_up() const { return world().exists<o_tutorial_parent>(); }

void o_controller::on_scene_start() {
    engine::World& w = world();
    if (!row) return;
    open_tutorial();
    // A run that begins while the player is away waits for them.
    sc_hold_new_run(w);
}

void o_controller::open_tutorial() {
    engine::World& w = world();
    const Global& g = global(w);
    const bool above = kind == SceneKind::SeaAbove;
    if ((above ? g.tutorial_outside : g.tutorial) != 0) return;
    if (auto open = state(w).tutorial.open) {
        open(w, *this);
        return;
    }
    // No tutorial to show: above the surface the fish, which waited for it,
    // starts at once, and the run's values are taken as the tutorial's restart
    // would take them. A carrier left waiting would hand a stale price to a
    // later scene.
    if (above) {
        if (auto* carrier = w.find<o_sea_values>()) carrier->remove();
    }
}

void o_controller::on_step() {
    // The tutorial, and the player's absence, hold the run where it stands.
    if (tutorial_up() || run_paused(world())) return;
    if (alpha > kEpsilon) {
        alpha -= kFlashFade;
        if (alpha <= kEpsilon) alpha = 0;
    }

    coin_alpha -= kGlowStep * fade;
    if (coin_alpha <= kGlowLow + kEpsilon) {
        coin_alpha = kGlowLow;
        fade = -fade;
    } else if (coin_alpha >= kGlowHigh - kEpsilon) {
        coin_alpha = kGlowHigh;
        fade = -fade;
    }

    const o_characters* who = world().find<o_characters>();
    if (who && who->dead == 0) {
        scroll();
        count_live_frame();
    }
}

void o_controller::count_live_frame() {
    Global& g = global(world());
    if (!run_counted_) {
        run_counted_ = true;
        count_run(g);
    }
    count_run_frame(g);
}

void o_controller::scroll() {
    auto wrap = [](double& offset, double by, const engine::SpriteInfo* image) {
        offset -= by;
        if (image && offset <= -image->width + kEpsilon) offset += image->width;
    };
    wrap(bck_x, kGroundScroll, background);
    wrap(bck_x2, kMiddleScroll, background2);
    wrap(bck_x3, kFarScroll, background3);
}

void o_controller::on_draw(engine::Canvas& c) {
    if (tutorial_up()) return;
    if (alpha > kEpsilon) {
        // Over the whole picture shown, so that a shaking view shows no edge
        // left unflashed.
        const engine::View& v = world().view();
        c.set_blend(engine::Blend::Normal);
        c.set_alpha(alpha);
        c.set_color(engine::kWhite);
        c.fill_rect(v.x, v.y, v.x + v.w, v.y + v.h);
        c.set_alpha(1);
    }
    draw_glow(c);
}

void o_controller::draw_glow(engine::Canvas& c) const {
    engine::World& w = world();
    if (coin_alpha <= kEpsilon || !w.exists<o_coins>()) return;
    const engine::SpriteInfo& coin = w.sprite("s_coin");
    const double right = w.scene_width();
    const GameOverPanel* panel = w.find<GameOverPanel>();
    c.set_blend(engine::Blend::Add);
    for (const o_coins* k : w.all<o_coins>()) {
        if (k->x > right || !k->grown()) continue;
        if (panel && panel->contains(k->x, k->y)) continue;
        c.draw_sprite_ext(coin, 0, k->x, k->y, 1, 1, 0, engine::kWhite, coin_alpha);
    }
    c.set_blend(engine::Blend::Normal);
}

void o_controller::on_back() {
    engine::World& w = world();
    if (w.exists<o_transition_out>()) return;
    sc_sound(w, kSoundClick, 0);
    create_transition(w, "main");
    sc_close_gameover_tips(w);
}

}  // namespace game
