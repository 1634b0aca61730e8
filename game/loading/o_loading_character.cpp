#include "game/loading/o_loading_character.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "engine/gfx/disc.h"
#include "game/run/o_characters.h"
#include "game/run/o_controller.h"
#include "game/run/world_table.h"
#include "game/shared/bank_display.h"
#include "game/shared/global.h"
#include "game/shared/launch.h"
#include "game/shared/layout.h"

namespace game {
namespace {

static_assert(o_loading_character::kStartX == o_characters::kX, "the creature stands where the run starts");

// Where the sprite's anchor goes so that the middle of its frame lies on (x, y),
// for an anchor at (ox, oy) in the frame, the scales and the angle given.
void centred_anchor(const engine::SpriteInfo& s, double ox, double oy, double xscale, double yscale, double angle,
                    double& x, double& y) {
    // The frame's middle relative to the anchor, scaled, then turned
    // counter-clockwise on a screen whose y grows downward.
    const double cx = (s.width / 2.0 - ox) * xscale;
    const double cy = (s.height / 2.0 - oy) * yscale;
    const double rad = angle * std::numbers::pi / 180.0;
    const double c = std::cos(rad), sn = std::sin(rad);
    x -= cx * c + cy * sn;
    y -= -cx * sn + cy * c;
}

}  // namespace

void o_loading_character::on_create() {
    engine::World& w = world();
    Global& g = global(w);
    creature_ = creature_of(g.character);
    row_ = world_row(w, world_scene_for(w, creature_));

    // The creature as the title showed it, its flying image (the fish's
    // swimming one) drawn centred while it glides.
    sprite = g.character ? g.character : &w.sprite(row_->character);
    image_index = g.subimage;
    image_speed = kAnimationSpeed;
    origin_x = sprite->origin_x;
    origin_y = sprite->origin_y;
    centred = 1;
    // Resident before its first frame draws it, as the world needs it too.
    w.canvas().warm(*sprite);

    remake_mask_if_lost();
    range = 0;
    spawn = 0;
    start_x = kStartX;

    timers.arm(kWarmGround, kWarmGroundAt);
    timers.arm(kWarmMiddle, kWarmMiddleAt);
    timers.arm(kWarmFar, kWarmFarAt);
    timers.arm(kReady, kReadyAt);
    timers.arm(kWarmRest, kWarmRestFrom);
    timers.arm(kWarmTexts, kWarmTextsFrom);

    take_row(*row_);
    text_warms_ = o_characters::word_warms(row_->kind);
    for (TextWarm& t : o_controller::greeting_warms(row_->kind)) text_warms_.push_back(std::move(t));
    if (const auto* bank = w.find<BankDisplay>())
        for (TextWarm& t : bank->run_text_warms()) text_warms_.push_back(std::move(t));
    // Every image the warm-ups will make resident starts decoding now, away
    // from the frame loop: the timed warm-ups then only make the textures.
    prefetch_world();
    bck_x = w.scene_width();
    bck_x2 = -w.scene_width();

    if (auto open = state(w).tutorial.open) open(w, *this);
}

void o_loading_character::take_row(const WorldRow& row) {
    engine::World& w = world();
    object = &row.object();
    obstacle_ = &w.sprite(row.object_sprite);
    background = &w.sprite(row.background);
    background2 = &w.sprite(row.background2);
    background3 = &w.sprite(row.background3);
    char_run = &w.sprite(row.char_run);
    char_slide = &w.sprite(row.char_slide);
    char_fly = &w.sprite(row.char_fly);
    bck_y = row.bck_y;
    bck_y2 = row.bck_y2;
    bck_y3 = row.bck_y3;
    // A bird glides to where the middle of its run image stands on the
    // ground line; the fish swims on its line, its run image centred on it.
    start_y = sprite == char_run ? row.max_y : row.max_y - char_run->height / 2.0;
}

void o_loading_character::on_step() {
    remake_mask_if_lost();
    glide();

    const double width = world().scene_width();
    const double slide = width / kSlideFrames;
    if (bck_x > 0) {
        bck_x -= slide;
        if (bck_x <= kEpsilon) bck_x = 0;
    }
    if (bck_x2 < 0) {
        bck_x2 += slide;
        if (bck_x2 >= -kEpsilon) bck_x2 = 0;
    }

    if (spawn == 0) return;
    range += width / kOpeningFrames;
    // Timer 4 has fired in this frame. The end comes here, after the bank
    // display's own step (it lives from before this scene, so it steps
    // first), so that its entrance starts from its place in the world's
    // first frame rather than in this one.
    if (launch_ended()) end_launch();
}

void o_loading_character::end_launch() {
    engine::World& w = world();
    if (mask != 0) w.canvas().free_surface(static_cast<engine::SurfaceId>(mask));
    mask = 0;
    // The bank display revealed to slide in, the floating words gone, the world started.
    sc_go_to_level(w, world_scene_for(w, creature_));
}

void o_loading_character::glide() {
    if (x > start_x) {
        x -= kGlideStepX;
        if (x <= start_x + kEpsilon) x = start_x;
    }
    if (y < start_y) {
        y += (start_y - kPlaceY) / kGlideFrames;
        if (y >= start_y - kEpsilon) y = start_y;
    }
    if (x <= start_x && y >= start_y) sc_set_walk_loading(*this);
}

void sc_set_walk_loading(o_loading_character& who) {
    if (!who.char_run || who.sprite == who.char_run) return;
    who.centred = 0;  // the flying image's own anchor again
    who.y += who.char_run->height / 2.0;
    who.sprite = who.char_run;
    who.image_angle = 0;
}

void o_loading_character::remake_mask_if_lost() {
    if (launch_ended()) return;  // released: the world scene is on its way
    engine::World& w = world();
    engine::Canvas& c = w.canvas();
    if (!c.subtract_uses_custom_blend()) return;  // the opening needs no mask there
    if (mask != 0 && c.surface_exists(static_cast<engine::SurfaceId>(mask))) return;
    mask = static_cast<int>(c.create_surface(w.scene_width(), w.scene_height()));
}

void o_loading_character::launch() {
    if (!launchable()) return;
    spawn = 1;
    timers.arm(kLaunchEnd, kLaunchFrames);
}

void o_loading_character::on_timer(int i) {
    engine::World& w = world();
    engine::Canvas& c = w.canvas();
    switch (i) {
        case kWarmGround:
            c.warm(*background);
            c.warm(w.sprite("s_coin"));
            break;
        case kWarmMiddle: c.warm(*background2); break;
        case kWarmFar: c.warm(*background3); break;
        case kReady:
            if (auto loaded = state(w).tutorial.loaded) loaded(w);
            break;
        case kWarmRest: warm_next_of_the_rest(); break;
        case kWarmTexts: warm_next_text_char(); break;
        case kLaunchEnd: break;  // ended in this frame's step
        default: break;
    }
}

void o_loading_character::prefetch_world() const {
    engine::World& w = world();
    engine::Canvas& c = w.canvas();
    for (const engine::SpriteInfo* s : {background, &w.sprite("s_coin"), background2, background3, obstacle_, char_run,
                                        char_slide, char_fly, &w.sprite(row_->char_hit)})
        if (s) c.prefetch(*s);
    for (const char* name : kRunImages) c.prefetch(w.sprite(name));
}

void o_loading_character::warm_next_of_the_rest() {
    engine::World& w = world();
    // The world's own sprites, then what every run may draw; the coin was
    // made resident with the ground.
    const std::array<const engine::SpriteInfo*, 5> own{obstacle_, char_run, char_slide, char_fly,
                                                       &w.sprite(row_->char_hit)};
    const engine::SpriteInfo* next = nullptr;
    while (!next && warmed < static_cast<int>(own.size() + kRunImages.size())) {
        const auto k = static_cast<std::size_t>(warmed++);
        if (k < own.size()) next = own[k];
        else if (std::string_view(kRunImages[k - own.size()]) != "s_coin") next = &w.sprite(kRunImages[k - own.size()]);
    }
    if (!next) return;
    w.canvas().warm(*next);
    timers.arm(kWarmRest, 1);
}

void o_loading_character::warm_next_text_char() {
    if (warm_text_char(world(), text_warms_, texts_warmed)) {
        ++texts_warmed;
        timers.arm(kWarmTexts, 1);
    }
}

void o_loading_character::on_draw(engine::Canvas& c) {
    if (spawn == 1) {
        const double width = world().scene_width();
        c.set_blend(engine::Blend::Normal);
        c.set_alpha(1);
        c.draw_sprite_part(*background3, 0, 0, 0, width, kFarLayerHeight, 0, bck_y3);
        c.draw_sprite_part(*background2, 0, 0, 0, width, kMiddleLayerHeight, bck_x2, bck_y2);
        c.draw_sprite_part(*background, 0, 0, 0, width, kGroundStripHeight, bck_x, bck_y);
        draw_opening(c);
    }
    draw_creature(c);
}

void o_loading_character::draw_opening(engine::Canvas& c) {
    if (!c.subtract_uses_custom_blend()) {
        // Without the renderer's own subtraction, cutting the disc out of a
        // scene-sized mask each frame reads the whole mask back through the
        // CPU. Black around the disc is the mask's very picture.
        const engine::World& w = world();
        c.set_blend(engine::Blend::Normal);
        c.set_color(engine::kBlack);
        c.set_alpha(1);
        engine::fill_around_disc(c, 0, 0, w.scene_width(), w.scene_height(), x, y, range, kOpeningSegments);
        return;
    }
    remake_mask_if_lost();
    const auto id = static_cast<engine::SurfaceId>(mask);
    if (id == 0 || !c.surface_exists(id)) return;
    c.set_target(id);
    c.clear_target(engine::kBlack, 1);
    // White taken from opaque black leaves the disc fully transparent.
    c.set_blend(engine::Blend::Subtract);
    c.set_color(engine::kWhite);
    c.set_alpha(1);
    c.fill_disc(x, y, range, kOpeningSegments);
    c.set_blend(engine::Blend::Normal);
    c.reset_target();
    c.draw_surface(id, 0, 0);
}

void o_loading_character::draw_creature(engine::Canvas& c) const {
    if (!sprite) return;
    double at_x = x, at_y = y;
    if (centred == 1) centred_anchor(*sprite, origin_x, origin_y, image_xscale, image_yscale, image_angle, at_x, at_y);
    c.draw_sprite_ext(*sprite, frame(), at_x, at_y, image_xscale, image_yscale, image_angle, image_blend, image_alpha);
}

}  // namespace game
