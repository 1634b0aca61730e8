/*
 * Draws the unlock dialog and carries out its answers. Creating the dialog also creates its two
 * buttons, which tell themselves apart by the side of the dialog they stand on. "No", the back key
 * and a paid "Yes" all end in close_unlock, while a "Yes" that the coins do not cover leaves the
 * dialog up. The creature in question is not stored here: drawing and tapping both ask
 * shown_creature for it.
 */
#include "game/menus/o_unlock.h"

#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/menus/o_main_character.h"
#include "game/menus/o_main_coin.h"
#include "game/menus/o_main_play.h"
#include "game/shared/counts.h"
#include "game/shared/cover_scene.h"
#include "game/shared/global.h"
#include "game/shared/progress.h"
#include "game/shared/sc_sound.h"

namespace game {
// A tapped button removes itself here too, so callers make this their last step.
void close_unlock(engine::World& w) {
    w.remove_all<o_unlock>();
    w.remove_all<o_button_unlock>();
}

void o_unlock::on_create() {
    engine::World& w = world();
    set_sprite("s_unlock");
    depth = kDepth;
    // This takes the sprite's unscaled height, so the 0.8 vertical scale set below does not move
    // the buttons.
    const double below = y + sprite->height / 2.0 + kButtonsBelow;
    // The offsets -130 and 120 decide the answers, since yes() compares x with the dialog's:
    // swapping their signs would swap "No" and "Yes".
    w.create<o_button_unlock>(x + kNoDx, below);
    w.create<o_button_unlock>(x + kYesDx, below);
    image_xscale = kXScale;
    image_yscale = kYScale;
    image_speed = kAnimation;
}

void o_unlock::on_draw(engine::Canvas& c) {
    engine::World& w = world();
    cover_scene(c, w, engine::kBlack, kCoverAlpha);
    draw_self(c);

    c.set_font(w.font("f_main"));
    c.set_color(engine::kBlack);
    c.set_halign(engine::HAlign::Center);
    c.set_valign(engine::VAlign::Top);
    c.draw_text_ext(x, y + kQuestionDy, "Would you like to unlock?", kLineScale, kLineScale, 0);

    if (const o_main_character* who = w.find<o_main_character>(); who && who->sprite)
        c.draw_sprite_ext(*who->sprite, who->frame(), x, y + kCreatureDy, kCreatureScale, kCreatureScale, 0,
                          engine::kWhite, 1);

    const double line = y + kPriceLineDy;
    c.set_halign(engine::HAlign::Right);
    c.set_valign(engine::VAlign::Bottom);
    c.draw_text_ext(x + kLabelDx, line, "Character price is", kLineScale, kLineScale, 0);

    const engine::SpriteInfo& box = w.sprite("s_stats_area");
    // The coin and the price are both placed at this height, half a box above the label's bottom
    // line.
    const double middle = line - box.height / 2.0;
    c.draw_sprite_ext(box, 0, x + kBoxDx, line - box.height - kBoxGap, kBoxXScale, 1, 0, engine::kWhite, 1);
    const engine::SpriteInfo& coin = w.sprite("s_main_coin");
    c.draw_sprite_ext(coin, 0, x + kCoinDx, middle, kCoinScale, kCoinScale, 0, engine::kWhite, 1);

    c.set_color(kPriceColour);
    c.set_halign(engine::HAlign::Left);
    c.set_valign(engine::VAlign::Middle);
    const double price = global(w).price[static_cast<std::size_t>(shown_creature(w))];
    // The text starts at 113 plus half the coin's unscaled width, so a wider coin sprite pushes
    // the number right.
    c.draw_text_ext(x + kPriceDx + coin.width / 2.0, middle, count_text(price), kPriceScale, kPriceScale, 0);
}

void o_button_unlock::on_create() {
    set_sprite("s_play");
    image_speed = 0;
    depth = kDepth;
    image_index = yes() ? 0 : 1;
}

// Without a dialog the scene's centre is the dividing line. A button exactly on the line counts as
// "No".
bool o_button_unlock::yes() const {
    const o_unlock* dialog = world().find<o_unlock>();
    return x > (dialog ? dialog->x : world().scene_width() / 2.0);
}

void o_button_unlock::on_draw(engine::Canvas& c) {
    engine::World& w = world();
    if (!sprite) return;
    const bool is_yes = yes();
    // The shrink is subtracted, not multiplied: at scale 1 "Yes" is drawn at 0.95 and "No" at 0.8,
    // at 1.1 they are 1.05 and 0.9. The text keeps the full scale.
    const double shrink = is_yes ? kYesShrink : kNoShrink;
    c.draw_sprite_ext(*sprite, is_yes ? 0 : 1, x, y, image_xscale - shrink, image_yscale - shrink, 0,
                      is_yes ? kYesTint : engine::kWhite, 1);
    c.set_font(w.font("f_main"));
    c.set_halign(engine::HAlign::Center);
    c.set_valign(engine::VAlign::Middle);
    c.set_alpha(1);
    c.set_color(is_yes ? kYesColour : engine::kWhite);
    c.draw_text_ext(x, y + kTextDy, is_yes ? "Yes" : "No", image_xscale, image_yscale, 0);
}

void o_button_unlock::tap() {
    engine::World& w = world();
    if (!yes()) {
        sc_sound(w, kSoundClick, 0);
        close_unlock(w);
        return;
    }
    const int creature = shown_creature(w);
    Global& g = global(w);
    // Coins equal to the price are enough, and leave nothing over.
    if (g.coins < g.price[static_cast<std::size_t>(creature)]) {
        // Nothing is paid and nothing written; the dialog stays.
        sc_sound(w, kSoundSignal, 0);
        if (auto* bank = w.find<o_main_coin>()) bank->refuse();
        return;
    }
    sc_sound(w, kSoundClick, 0);
    sc_sound(w, kSoundFlap, 0);
    pay(creature);
}

// Does not check the price itself, so tap() must have done so. The counts in memory change first,
// because the write below takes its coins from them.
void o_button_unlock::pay(int creature) {
    engine::World& w = world();
    Global& g = global(w);
    const auto i = static_cast<std::size_t>(creature);
    g.unlocked[i] = 1;
    g.coins = add_count(g.coins, -g.price[i]);
    // The bank and the creature in one write: the file never has one without the other.
    if (Progress* p = state(w).progress)
        p->write({{"coins", g.coins}, {Progress::unlocked_key(creature), 1}});
    if (auto* play = w.find<o_main_play>()) play->show_creature(creature);
    if (auto* who = w.find<o_main_character>()) who->flash();
    close_unlock(w);
}

void o_button_unlock::on_back() {
    engine::World& w = world();
    // Both buttons have this handler, so the check keeps one from clicking again once the dialog
    // is gone.
    if (!w.exists<o_unlock>()) return;
    sc_sound(w, kSoundClick, 0);
    close_unlock(w);
}

}  // namespace game
