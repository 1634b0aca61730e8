/*
 * Runs the tutorial panel from its opening to the tap that removes it. open() copies what it needs
 * from the world's settings, sets the start values and creates the two hands; on_step then
 * advances plain numbers, and on_draw_screen turns them into the picture without moving the
 * animation on. In the right window the obstacle is the clock: once it has slid out, the fish and
 * the swipe hand start again with it, while the marker resets itself from the obstacle's position.
 * The left window's flap keeps its own period.
 */
#include "game/tutorial/o_tutorial.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "engine/gfx/canvas.h"
#include "game/shared/global.h"
#include "game/shared/launch.h"
#include "game/shared/layout.h"
#include "game/shared/music.h"
#include "game/shared/scene_role.h"
#include "game/shared/world_settings.h"
#include "game/shared/shadowed_text.h"
#include "game/tutorial/o_hand_slide.h"
#include "game/tutorial/o_hand_tap.h"
#include "game/tutorial/sc_draw_tutorial.h"

namespace game {
namespace {

// The run's creatures, by their family's name: the tutorial does not build on the run.
constexpr std::string_view kCreatureFamily = "o_characters";

// Walks from the entity's own type up through its parents and compares names as text, so a subtype
// counts too. Renaming that base type would still compile, but this would stop matching and the
// creatures would keep animating behind the panel.
bool is_creature(const engine::Entity& e) {
    for (const engine::TypeInfo* t = &e.entity_type(); t; t = t->parent)
        if (kCreatureFamily == t->name) return true;
    return false;
}

// A stepped value moved toward its bound, and stopped there.
double step_up(double v, double by, double bound) { return v + by >= bound - kEpsilon ? bound : v + by; }
// Being within kEpsilon of the bound counts as reached and returns the bound itself, so summed
// rounding errors can't leave a value a hair short: 1 lowered by 0.05 a step ends on exactly 0.
double step_down(double v, double by, double bound) { return v - by <= bound + kEpsilon ? bound : v - by; }

// Turns a null image into an exception that names the setting while the panel opens, which lets
// the stepping and drawing code dereference its images unchecked.
const engine::SpriteInfo& need(const engine::SpriteInfo* s, const char* field) {
    if (!s) throw std::logic_error(std::string("the tutorial's world settings have no ") + field);
    return *s;
}

// A frame centred on (x, y) and turned about its centre, whatever its anchor:
// the left window's creature rests on the ground line and flaps within its
// window as the flying image does while the loading scene glides it in.
void draw_centred(engine::Canvas& c, const engine::SpriteInfo& s, int frame, double x, double y, double angle,
                  double alpha) {
    // The vector from the image's centre to its anchor, turned with the image and added to the
    // wanted centre, is where the anchor must go. For a 100 by 80 image anchored at its bottom
    // middle it is (0, 40): 40 px below the centre at angle 0, and 40 px to its right at 90
    // degrees.
    const double dx = s.origin_x - s.width / 2.0, dy = s.origin_y - s.height / 2.0;
    const double r = angle * std::numbers::pi / 180.0;
    c.draw_sprite_ext(s, frame, x + dx * std::cos(r) + dy * std::sin(r), y - dx * std::sin(r) + dy * std::cos(r), 1, 1,
                      angle, engine::kWhite, alpha);
}

// A scene without a role counts as not the upper sea. open() and the tap both ask this, so they
// agree on whether the panel restarts the scene or launches a world.
bool in_upper_sea(const engine::World& w) {
    const SceneRole* role = find_scene_role(w, w.scene_name());
    return role && role->screen == Screen::World && role->kind == SceneKind::SeaAbove;
}

}  // namespace

o_tutorial::~o_tutorial() { release_fish_target(); }

double o_tutorial::half_height() const { return world().scene_height() / 2.0; }

// Measured from the penguin's image whichever creature is shown, so the windows keep one size in
// all worlds. With an image 90 px high the top is 225 px above the middle.
double o_tutorial::window_top() const {
    return half_height() - world().sprite("s_penguin_run").height / 2.0 - kWindowTopAbove;
}

double o_tutorial::window_bottom() const {
    return half_height() + kGroundBelow + world().sprite("bck_penguin_ground").height / 2.0;
}

o_tutorial::Area o_tutorial::drawn_area(engine::Canvas& c) const {
    c.set_font(world().font("f_main"));
    const auto [left_title, right_title] = titles();
    // A title is centred on its x, so half its scaled width reaches to each side. A left title 320
    // px wide starts at 250 - 160 = 90, outside the window's 100, and the area then begins at 90 -
    // 64 = 26 in the standard layout.
    const double left_half = c.text_width(left_title) * kTitleScale / 2;
    const double right_half = c.text_width(right_title) * kTitleScale / 2;
    return {std::min(kLeftWindowX, kLeftTitleX - left_half) + xv - kArtMargin, 0,
            std::max(kRightWindowEnd, kRightTitleX + right_half) + xv + kArtMargin, window_bottom() + kArtMargin};
}

// With a slide image 100 px wide this is 694 + 50 = 744 in the standard layout, which the obstacle
// reaches from 924 after 40 steps of 4.5.
double o_tutorial::slide_point() const { return creature_x() + char_slide->width / 2.0; }

double o_tutorial::band_top() const {
    return half_height() - (kind == SceneKind::SeaBelow ? kSeaBandTop : kLandBandTop);
}

double o_tutorial::band_bottom() const {
    return half_height() - (kind == SceneKind::SeaBelow ? kSeaBandBottom : kLandBandBottom);
}

// The marker starts at the band's top moving down, below the sea at its
// bottom moving up.
int o_tutorial::band_start_rise() const { return kind == SceneKind::SeaBelow ? 1 : -1; }

double o_tutorial::fish_start_y() const {
    return kind == SceneKind::SeaAbove ? half_height() - kSurfaceFishAbove : kSeaFishY;
}

double o_tutorial::fish_start_angle() const {
    return kind == SceneKind::SeaAbove ? kSurfaceFishAngle : kSeaFishAngle;
}

// Fifteen steps of 0.06 take alpha to 0.9, and the content jumps from there to 1. alpha itself
// stays at 0.9, so over the upper sea the black backdrop keeps letting a tenth of the scene
// through.
double o_tutorial::content_alpha() const { return alpha >= kFadeTop - kEpsilon ? 1 : alpha; }

double o_tutorial::element_alpha() const { return fades_by_darkening() ? 1 : content_alpha(); }

// Null when the entity is gone or its id belongs to something that is not a WorldSettings, so
// callers must check the result.
WorldSettings* o_tutorial::reference() const {
    engine::Entity* e = world().find_by_id(static_cast<std::uint64_t>(reference_object));
    return e && e->is<WorldSettings>() ? static_cast<WorldSettings*>(e) : nullptr;
}

void o_tutorial::open(WorldSettings& ref) {
    engine::World& w = world();
    depth = kDepth;
    image_speed = 0;
    freeze_scene();

    Global& g = global(w);
    const bool upper = in_upper_sea(w);
    if (upper)
        g.tutorial_outside = 1;
    else
        g.tutorial = 1;

    loaded = upper ? 1 : 0;
    dots = 1;
    dot_steps = 0;
    alpha = 0;
    scale = kPulseBottom;
    scale_up = 1;
    reference_object = static_cast<double>(ref.id());

    creature = ref.creature();
    kind = upper ? SceneKind::SeaAbove : creature == kFish ? SceneKind::SeaBelow : SceneKind::Land;
    background = &need(ref.background, "background");
    background2 = &need(ref.background2, "background2");
    background3 = &need(ref.background3, "background3");
    char_run = &need(ref.char_run, "char_run");
    char_slide = &need(ref.char_slide, "char_slide");
    char_fly = &need(ref.char_fly, "char_fly");
    obstacle = &need(ref.obstacle_image(), "obstacle image");
    xv = is_standard(g.ratio) ? 0 : kWideShift;

    // Needs kind, creature, the images and xv from above: the start positions are worked out from
    // them, and the slide hand reads the panel as it is created.
    start_demonstration();
    warm_texts(w.canvas());
}

// Clears hspeed on every entity but image_speed on the creatures alone, so other sprites are left
// animating. It acts once; an entity created later is not stopped.
void o_tutorial::freeze_scene() {
    for (engine::Entity* e : world().entities()) {
        if (is_creature(*e)) e->image_speed = 0;
        e->hspeed = 0;
    }
}

void o_tutorial::start_demonstration() {
    engine::World& w = world();
    const double h2 = half_height();
    const double wO = obstacle->width;

    animation = 0;
    tilt = 0;
    penguin_y = h2 - kRestAbove;
    penguin_vspeed = kRiseSpeed;
    rise = 1;
    step_count = 0;
    bck_x = bck_x2 = bck_x3 = 0;
    // Half an image apart, the two windows show different stretches of the same scenery; equal
    // scroll speeds keep that distance for good.
    bck_x4 = background->width / 2.0;
    bck_x5 = background2->width / 2.0;
    bck_x6 = background3->width / 2.0;

    object_x = right_window_end();
    object_width = 0;
    object_left_x = 0;
    // The marker runs ahead of the obstacle by the obstacle's width, or half of it for the
    // ostrich. With an obstacle 90 px wide they start at 834 and 924. The reset in move_marker
    // gives later rounds about the same lead.
    slide_x = right_window_end() - (creature == kOstrich ? wO / 2 : wO);
    slide_y = kind == SceneKind::SeaBelow ? band_bottom() : band_top();
    slide_rise = band_start_rise();
    // The first marker starts whole, already inside the window; later ones start at width 0 and
    // grow as they enter.
    slide_width = w.sprite("s_slide_indicator").width;
    slide_left_x = 0;
    slide_alpha = 1;
    ostrich_image = 0;

    fish_x = 0;
    fish_y = fish_start_y();
    fish_angle = fish_start_angle();
    fish_width = w.sprite("s_fish_run").width;
    if (kind == SceneKind::SeaBelow) keep_fish_target();

    // The hands: the tap hand pressed, the slide hand at the top of its trail
    // (in the sea one fish height further right).
    w.create<o_hand_tap>(o_hand_tap::kX + xv, h2 - o_hand_tap::kAbove);
    const double sea_shift = kind == SceneKind::Land ? 0 : w.sprite("s_fish_run").height;
    w.create<o_hand_slide>(o_hand_slide::kX + xv + sea_shift, o_hand_slide::start_y(kind, h2)).begin(*this);
}

void o_tutorial::keep_fish_target() {
    engine::Canvas& c = world().canvas();
    // Called on opening, on each step below the sea and again before drawing, since the surface
    // can vanish between frames. An id that still exists is kept, so repeated calls create
    // nothing.
    const auto id = static_cast<engine::SurfaceId>(fish_target);
    if (id != 0 && c.surface_exists(id)) return;
    fish_target = c.create_surface(static_cast<int>(kFishTargetW), static_cast<int>(kFishTargetH));
}

void o_tutorial::release_fish_target() {
    const auto id = static_cast<engine::SurfaceId>(fish_target);
    // Zeroed before anything is freed, so the destructor's call after on_destroy finds no id and
    // leaves the world and its canvas alone.
    fish_target = 0;
    if (id == 0) return;
    engine::Canvas& c = world().canvas();
    if (c.surface_exists(id)) c.free_surface(id);
}

void o_tutorial::on_destroy() { release_fish_target(); }

void o_tutorial::on_step() {
    if (loaded == 0 && ++dot_steps >= kDotFrames) {
        dot_steps = 0;
        // Cycles 1, 2, 3, 1: the remainder turns 3 into 0 before the 1 is added, so there is never
        // a frame without a dot.
        dots = dots % kMaxDots + 1;
    }
    if (alpha < kFadeTop - kEpsilon) alpha = step_up(alpha, kFadeStep, kFadeTop);

    // The demonstration.
    animation += kAnimationStep;
    if (kind == SceneKind::SeaBelow) keep_fish_target();
    flap();
    scroll();
    if (creature == kOstrich && kind == SceneKind::Land && object_x <= slide_point() + kEpsilon) {
        // Quarter steps hold each image for four frames. The value is set back to 1 on reaching 4,
        // so the drawn images run 0, 1, 2, 3 and then 1, 2, 3 again, without the opening image and
        // without an index of 4.
        if (ostrich_image < kOstrichFrames - kEpsilon) ostrich_image += kOstrichFrameStep;
        if (ostrich_image >= kOstrichFrames - kEpsilon) ostrich_image = kOstrichLoopFrame;
    }
    move_marker();
    move_fish();
    cycle_obstacle();

    scale += kPulseStep * scale_up;
    // Each bound is assigned exactly before the direction turns, so the pulse can't drift: 20
    // steps up to 1.2 and 20 back. It also runs while loading, so the text may first appear at any
    // point of it.
    if (scale >= kPulseTop - kEpsilon) {
        scale = kPulseTop;
        scale_up = -1;
    } else if (scale <= kPulseBottom + kEpsilon) {
        scale = kPulseBottom;
        scale_up = 1;
    }
}

// The first rise adds speeds from -15 to -1, 120 px in 15 frames. On landing, the new speed is
// braked in the same step, so later rises start at -14 and climb 105 px.
void o_tutorial::flap() {
    if (rise == 1) {
        ++step_count;
        penguin_y += penguin_vspeed;
    } else {
        penguin_y += penguin_vspeed;
        // The height is not set to the line, so the next rise starts from up to one step below it.
        // The sink ends by position and not by a frame count, which keeps that overshoot from
        // adding up.
        if (penguin_y >= half_height() - kRestAbove - kEpsilon) {
            // Back on its line: the hand taps and the next rise starts.
            rise = 1;
            penguin_vspeed = kRiseSpeed;
            if (auto* hand = world().find<o_hand_tap>()) hand->tap();
        }
    }
    // Speed is changed after the move, so a new speed first shows in the next frame. The nose dips
    // faster as the sink speeds up, and comes back a degree a frame during the rise, stopping at
    // level.
    if (penguin_vspeed > 0) {
        penguin_vspeed += kSinkGain;
        tilt -= kTiltDip * penguin_vspeed;
    } else if (penguin_vspeed < 0) {
        penguin_vspeed += kRiseBrake;
        if (tilt < 0) tilt = std::min(0.0, tilt + kTiltRecover);
    }
    if (step_count >= kRiseFrames) {
        rise = -1;
        penguin_vspeed = kSinkSpeed;
        step_count = 0;
    }
}

void o_tutorial::scroll() {
    auto wrap = [](double& offset, double by, const engine::SpriteInfo& image) {
        offset += by;
        // Taking off one width, not resetting to 0, keeps the part of the step past the seam, so
        // the scroll doesn't jerk. With a width of 100, 98 + 4.5 becomes 2.5.
        if (offset >= image.width - kEpsilon) offset -= image.width;
    };
    wrap(bck_x, kGroundScroll, *background);
    wrap(bck_x2, kMiddleScroll, *background2);
    wrap(bck_x3, kFarScroll, *background3);
    wrap(bck_x4, kGroundScroll, *background);
    wrap(bck_x5, kMiddleScroll, *background2);
    wrap(bck_x6, kFarScroll, *background3);
}

void o_tutorial::move_marker() {
    const double marker_w = world().sprite("s_slide_indicator").width;
    const double left = right_window_x();
    if (slide_x <= creature_x() + kEpsilon && slide_alpha > kEpsilon) slide_alpha = step_down(slide_alpha, kMarkerFade, 0);
    // The turn is tested after this move, so the marker must start away from the edge it stands
    // on; starting toward it would turn it back onto the edge and out again. Crossing the 30 px
    // band takes 20 frames.
    slide_y += slide_rise == -1 ? kMarkerBob : -kMarkerBob;
    if (slide_x > left + kEpsilon) {
        // Moving in, bobbing in its band; cut at the window's left edge too.
        if (slide_y <= band_top() + kEpsilon || slide_y >= band_bottom() - kEpsilon) slide_rise = -slide_rise;
        // x stops at the window's left edge; from there the marker seems to go on only because
        // columns are cut from its left while its width shrinks by the same amount.
        slide_x = std::max(left, slide_x - kObstacleStep);
        if (slide_width < marker_w - kEpsilon) slide_width = step_up(slide_width, kObstacleStep, marker_w);
    } else if (slide_width > kEpsilon) {
        // Sliding out behind the window's left edge.
        slide_width = step_down(slide_width, kObstacleStep, 0);
        slide_left_x = std::min(marker_w, slide_left_x + kObstacleStep);
    } else if (object_x <= left + kEpsilon &&
               (creature != kOstrich || kind != SceneKind::Land || object_width <= obstacle->width / 2.0 + kEpsilon)) {
        // The marker comes back as the obstacle starts to slide out, or is half out for the
        // ostrich on land. The rest of the slide-out is the lead it has over the next obstacle.
        sc_slide_reset(*this);
    }
}

void o_tutorial::move_fish() {
    if (kind == SceneKind::Land) return;
    const double h2 = half_height();
    double limit = kSeaFishAngleLimit;
    if (kind == SceneKind::SeaBelow) {
        // From 200 to -100 takes 50 steps, while the turn from 10 to 70 degrees is over after 15.
        // The fish then waits beyond the top until the obstacle's round ends.
        if (fish_y > kSeaFishTop + kEpsilon) fish_y = step_down(fish_y, kFishStep, kSeaFishTop);
        if (fish_angle < kSeaFishAngleLimit - kEpsilon) fish_angle = step_up(fish_angle, kFishTurn, kSeaFishAngleLimit);
    } else {
        limit = kSurfaceFishAngleLimit;
        const double bottom = h2 + kSurfaceFishBelow;
        if (fish_y < bottom - kEpsilon) fish_y = step_up(fish_y, kFishStep, bottom);
        if (fish_angle > kSurfaceFishAngleLimit + kEpsilon)
            fish_angle = step_down(fish_angle, kFishTurn, kSurfaceFishAngleLimit);
        // Cut as it enters the water, gone at the water's depth.
        const double wF = world().sprite("s_fish_run").width;
        const double water = h2 + kWaterBelow - wF;
        // The width falls by one for each pixel past the water line. For a fish 60 px wide cutting
        // starts 15 px below the middle; at 35 px below, 40 px are left, and at 75 none. The first
        // test keeps a vanished fish from being worked out again.
        if (fish_width > kEpsilon && fish_y >= water - kEpsilon) fish_width = std::max(0.0, wF - std::abs(water - fish_y));
    }
    // Sideways drift is allowed only while the fish is still turning. Both turns last longer than
    // the 8 steps that the 60 px need, so it always gets its full distance; a faster turn could
    // cut it short.
    if (fish_x < kFishDriftMax - kEpsilon && !near(fish_angle, limit)) fish_x = step_up(fish_x, kFishDrift, kFishDriftMax);
}

void o_tutorial::cycle_obstacle() {
    const double wO = obstacle->width;
    const double left = right_window_x();
    if (object_x > left + kEpsilon) {
        // Width and x change by the same step, which holds the visible part's right end at the
        // window's edge until the whole obstacle is in. The trip to the left edge is 300 px, 67
        // steps.
        if (object_width < wO - kEpsilon) object_width = step_up(object_width, kObstacleStep, wO);
        object_x = std::max(left, object_x - kObstacleStep);
    } else if (object_left_x < wO - kEpsilon) {
        // x now stays put. The cut columns grow as the visible width shrinks, so an obstacle 90 px
        // wide is gone in 20 steps, and the step after that starts the next round.
        object_left_x = step_up(object_left_x, kObstacleStep, wO);
        object_width = step_down(object_width, kObstacleStep, 0);
    } else {
        restart_cycle();
    }
}

// The marker is left out on purpose of timing: by now it is already on its way in for the next
// round, and resetting it here would take away its lead.
void o_tutorial::restart_cycle() {
    object_x = right_window_end();
    object_width = 0;
    object_left_x = 0;
    fish_width = world().sprite("s_fish_run").width;
    fish_x = 0;
    fish_y = fish_start_y();
    fish_angle = fish_start_angle();
    if (auto* hand = world().find<o_hand_slide>()) hand->restart();
    ostrich_image = 0;
}

void sc_slide_reset(o_tutorial& t) {
    // Zero width at the right edge lets it grow in from there, and the opacity must be restored
    // because it faded over the creature.
    t.slide_width = 0;
    t.slide_left_x = 0;
    t.slide_x = t.right_window_end();
    t.slide_alpha = 1;
    t.slide_y = t.kind == SceneKind::SeaBelow ? t.band_bottom() : t.band_top();
    t.slide_rise = t.band_start_rise();
}

void o_tutorial::on_press_anywhere(const engine::Touch&) {
    engine::World& w = world();
    if (in_upper_sea(w)) {
        // This removes the panel as well as its hands, so nothing of the panel is used afterwards;
        // the rest goes through the local world reference.
        w.remove_all<o_tutorial_parent>();
        w.restart_scene();
        return;
    }
    if (loaded != 1) return;
    WorldSettings* ref = reference();
    // Looked up again at the tap. If the entity is gone or can't launch yet, the tap is ignored
    // and the panel stays for another one.
    if (!ref || !ref->launchable()) return;
    const std::string& scene = world_scene_for(w, creature_of(global(w).character));
    start_world_music(w, find_scene_role(w, scene)->music);
    ref->launch();
    w.remove_all<o_tutorial_parent>();
}

void o_tutorial::on_draw_screen(engine::Canvas& c) {
    engine::World& w = world();
    const double W = w.scene_width(), H = w.scene_height();
    c.set_blend(engine::Blend::Normal);
    c.set_color(engine::kBlack);
    c.set_alpha(kind == SceneKind::SeaAbove ? alpha : 1);
    c.fill_rect(0, 0, W, H);
    draw_demonstration(c);
    if (fades_by_darkening() && content_alpha() < 1) {
        c.set_color(engine::kBlack);
        // Black at 1 - a over full content gives the same as content at a over black: at 0.3, a
        // fill of 0.7 leaves three tenths of each colour. It comes before the bottom line, which
        // therefore doesn't fade.
        c.set_alpha(1 - content_alpha());
        const Area area = drawn_area(c);
        c.fill_rect(area.x0, area.y0, area.x1, area.y1);
    }
    draw_bottom_text(c);
    c.set_alpha(1);
}

void o_tutorial::draw_demonstration(engine::Canvas& c) {
    engine::World& w = world();
    const double a = element_alpha();
    const int frame = static_cast<int>(std::floor(animation));

    const auto [left_title, right_title] = titles();
    c.set_font(w.font("f_main"));
    c.set_halign(engine::HAlign::Center);
    c.set_valign(engine::VAlign::Middle);
    c.set_alpha(a);
    for (const auto& [tx, text] : {std::pair{kLeftTitleX + xv, left_title}, std::pair{kRightTitleX + xv, right_title}}) {
        c.set_color(kTitleShadow);
        c.draw_text_ext(tx, kTitleShadowY, text, kTitleScale, kTitleScale, 0);
        c.set_color(kTitle);
        c.draw_text_ext(tx, kTitleY, text, kTitleScale, kTitleScale, 0);
    }

    // Both routines take the same arguments, so one choice serves both windows. Each creature is
    // drawn after its window, or the scenery would cover it.
    auto window = kind == SceneKind::SeaBelow ? sc_draw_fish_tutorial : sc_draw_tutorial;
    window(*this, c, kLeftWindowX + xv, bck_x4, bck_x5, bck_x6);
    draw_centred(c, *char_fly, frame, kFlyX + xv, penguin_y, tilt, a);
    window(*this, c, right_window_x(), bck_x, bck_x2, bck_x3);

    if (kind == SceneKind::Land) {
        const double h2 = half_height();
        const double feet = h2 + (creature == kKiwi ? kKiwiBelow : kCreatureBelow);
        // The same test starts the ostrich's frame counter in on_step, so the run image gives way
        // to the slide as that counter begins to move.
        if (object_x > slide_point() + kEpsilon)
            c.draw_sprite_ext(*char_run, frame, creature_x(), feet, 1, 1, 0, engine::kWhite, a);
        else if (creature == kOstrich)
            c.draw_sprite_ext(*char_slide, static_cast<int>(std::floor(ostrich_image)), creature_x() + kOstrichSlideNudge,
                              feet, 1, 1, 0, engine::kWhite, a);
        else
            c.draw_sprite_ext(*char_slide, frame, creature_x(), feet, 1, 1, 0, engine::kWhite, a);
    } else if (kind == SceneKind::SeaBelow) {
        draw_fish_below(c);
    }
}

// The escaping fish, drawn into its target so that it leaves through the
// window's top edge.
void o_tutorial::draw_fish_below(engine::Canvas& c) {
    if (fish_width <= kEpsilon) return;
    keep_fish_target();
    const auto target = static_cast<engine::SurfaceId>(fish_target);
    const engine::SpriteInfo& fish = world().sprite("s_fish_run");
    c.set_target(target);
    // Cleared to transparent, so that only the fish covers the window behind it. The fish is drawn
    // at full opacity here and the panel's opacity is applied once, when the surface is drawn.
    c.clear_target(engine::kBlack, 0);
    draw_fish_part(c, fish, static_cast<int>(std::floor(animation)), fish_width, kFishInTargetX - fish.width / 2.0 + fish_x,
                   fish_y, fish_angle, 1);
    c.reset_target();
    c.set_alpha(element_alpha());
    c.draw_surface(target, right_window_x(), window_top());
}

std::pair<const char*, const char*> o_tutorial::titles() const {
    switch (kind) {
        case SceneKind::SeaBelow: return {"TAP TO SWIM", "SWIPE TO ESCAPE"};
        case SceneKind::SeaAbove: return {"TAP TO FLY", "SWIPE TO DIVE"};
        case SceneKind::Land: break;
    }
    return {"TAP TO FLY", "SWIPE TO SLIDE"};
}

std::pair<std::string, double> o_tutorial::bottom_text() const {
    if (loaded == 0) return {"Loading" + std::string(static_cast<std::size_t>(dots), '.'), kLoadingScale};
    return {"TAP TO START", scale};
}

void o_tutorial::warm_texts(engine::Canvas& c) const {
    c.set_font(world().font("f_main"));
    const auto [left_title, right_title] = titles();
    for (const char* title : {left_title, right_title}) {
        // Colours and scales must match those used for drawing, or the warmed text is not the one
        // needed.
        for (const engine::Rgb colour : {kTitleShadow, kTitle}) {
            c.set_color(colour);
            c.warm_text(title, kTitleScale, kTitleScale);
        }
    }
    // At opening this is one dot at 0.8, or in the upper sea the start text at scale 1. Later dot
    // counts and pulse scales are not covered.
    const auto [text, s] = bottom_text();
    for (const engine::Rgb colour : {kBottomShadow, engine::kWhite}) {
        c.set_color(colour);
        c.warm_text(text, s, s);
    }
}

void o_tutorial::draw_bottom_text(engine::Canvas& c) const {
    engine::World& w = world();
    const double cx = w.scene_width() / 2.0, ty = w.scene_height() - kBottomTextAbove;
    const auto [text, s] = bottom_text();
    c.set_alpha(1);
    draw_shadowed_text(c, w.font("f_main"), cx, ty, text, s, {engine::kWhite, kBottomShadow, kBottomShadowDrop});
}

void sc_open_tutorial(engine::World& w, WorldSettings& reference) {
    // open() must follow at once: until then the image pointers are null, and stepping or drawing
    // would use them.
    w.create<o_tutorial>(0, 0).open(reference);
}

void sc_tutorial_loaded(engine::World& w) {
    // Does nothing when no panel is open. Setting the flag stops the dots, switches the bottom
    // line and lets a tap through.
    if (auto* t = w.find<o_tutorial>()) t->loaded = 1;
}

std::vector<const engine::SpriteInfo*> tutorial_own_images(const engine::World& w, SceneKind kind) {
    // Four images on land and five in either sea, where the fish joins them; the trail image
    // depends on being below the surface.
    std::vector<const engine::SpriteInfo*> images{&w.sprite("s_slide_indicator"), &w.sprite("s_hand_tap"), &w.sprite("s_hand_slide"),
                                                  &w.sprite(kind == SceneKind::SeaBelow ? "s_hand_sea" : "s_hand_complete")};
    if (kind != SceneKind::Land) images.push_back(&w.sprite("s_fish_run"));
    return images;
}

}  // namespace game
