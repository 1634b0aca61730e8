/*
 * Unrolls and rolls up the tab, with show_panel as the wanted direction and panel_height as the
 * progress. A press or the back key only changes show_panel; on_step then moves panel_height,
 * panel_y and image_angle together until an end is reached. The panel's buttons are created on the
 * way up, place themselves by tab_top() and remove themselves once sunk, so closing has nothing to
 * destroy here.
 */
#include "game/menus/o_more.h"

#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/menus/o_social_parent.h"
#include "game/shared/layout.h"
#include "game/shared/sc_sound.h"
#include "game/shared/title_overlay.h"

namespace game {

void o_more::on_create() {
    o_parent_tween::on_create();
    set_sprite("s_more");
    enter_from(world().scene_width() + kOffSide, y);
    show_panel = -1;
    panel_y = panel_height = 0;
}

double o_more::tab_height() const { return world().sprite("s_social_tab").height; }

void o_more::on_step() {
    o_parent_tween::on_step();
    if (show_panel == 1 && panel_height < tab_height()) open_step();
    else if (show_panel == -1 && panel_height > 0) close_step();
}

void o_more::open_step() {
    const double h = tab_height();
    panel_height += kUnroll;
    panel_y += kUnroll;
    image_angle += kHalfTurn * kUnroll / h;
    create_panel_buttons();
    // The last step may overshoot: with a tab 110 high the sixth step reaches 120 and is set back
    // to 110. The height must match exactly, because fully_open() compares with == and the panel's
    // buttons ignore presses until it holds.
    if (panel_height >= h - kEpsilon) {
        panel_height = panel_y = h;
        image_angle = kHalfTurn;
    }
}

void o_more::close_step() {
    const double h = tab_height();
    panel_height -= kUnroll;
    panel_y -= kUnroll;
    image_angle -= kHalfTurn * kUnroll / h;
    if (panel_height <= kEpsilon) {
        panel_height = panel_y = 0;
        image_angle = 0;
    }
}

// The thresholds follow the slots: a button comes once the tab has unrolled
// past its height and the gaps above it. The title places its own trophies
// button, so the third slot is never filled.
void o_more::create_panel_buttons() {
    engine::World& w = world();
    const double a = w.sprite("s_achievements").height;
    // This runs on each opening step, and a reversed tab may still carry its buttons, hence the
    // exists checks. With a = 60 the second threshold is 120 + 10 + 7 = 137, passed at 140 on the
    // seventh step.
    if (panel_height > a && !w.exists<o_achievements>()) w.create<o_achievements>(x, y);
    if (panel_height > 2 * a + o_social_parent::kSlotGap + o_social_parent::kTopGap &&
        !w.exists<o_leaderboards>())
        w.create<o_leaderboards>(x, y);
}

void o_more::on_press(const engine::Touch&) {
    engine::World& w = world();
    if (title_inert(w)) return;
    sc_sound(w, kSoundClick, 0);
    show_panel = -show_panel;
}

void o_more::on_back() {
    engine::World& w = world();
    if (title_inert(w) || show_panel != 1) return;
    sc_sound(w, kSoundClick, 0);
    show_panel = -1;
}

void o_more::on_draw(engine::Canvas& c) {
    engine::World& w = world();
    if (!sprite) return;
    if (panel_height > 0) {
        const engine::SpriteInfo& tab = w.sprite("s_social_tab");
        // Draws just the top panel_height rows of the tab, starting at tab_top(), so the cut edge
        // stays on the button's centre line.
        c.draw_sprite_part_ext(tab, 0, 0, 0, tab.width, panel_height, x - sprite->width / 2.0 - kTabMargin,
                               tab_top(), 1, 1, engine::kWhite, 1);
    }
    for (const o_social_parent* b : w.all<o_social_parent>())
        if (b->sprite) c.draw_sprite_ext(*b->sprite, 0, b->x, b->y, 1, 1, 0, engine::kWhite, b->image_alpha);
    draw_self(c);
}

}  // namespace game
