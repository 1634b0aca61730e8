#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/entity.h"
#include "engine/gfx/canvas.h"
#include "engine/gfx/color.h"
#include "game/shared/o_tutorial_parent.h"
#include "game/shared/scene_role.h"

namespace engine {
class World;
}

namespace game {

class WorldSettings;

// The tutorial panel: a full-screen panel over a frozen scene with two animated
// windows of the world about to be played, the tap on the left (the creature
// flaps up and sinks back), the swipe on the right (an upside-down obstacle
// slides in over the creature, which slides under it; in the sea the fish
// escapes out of the water or dives into it). Below them "Loading." with
// cycling dots until the loading is done, then a pulsing "TAP TO START".
//
// In the loading scene the panel is opaque and a tap, once loaded, starts the
// world's music and launches the world. In the upper sea scene it lets the
// frozen scene show through, takes a tap at once and restarts the scene.
//
// The demonstration's kind is a kind of scene: land, below the sea (the fish
// anywhere but above the surface) or above it (the upper sea scene).
class o_tutorial : public o_tutorial_parent {
    ZN_ENTITY(o_tutorial, o_tutorial_parent)
public:
    // --- the flow ---
    int loaded = 0;       // 1 once a tap may start
    int dots = 1;         // dots after "Loading", 1 to 3
    int dot_steps = 0;    // frames counted toward the next dot
    double alpha = 0;     // the content's fade-in, up to kFadeTop
    double scale = 1;     // "TAP TO START", 1 to kPulseTop
    int scale_up = 1;     // 1 growing, -1 shrinking
    // The id of the entity that carries the world's settings (the loading
    // scene's creature, or the run controller above the sea); found again by
    // id for the tap, so that an entity gone since is never reached.
    double reference_object = 0;

    // --- the demonstration ---
    double animation = 0;  // the panel's own frame counter: every animated creature in the windows shows it
    double tilt = 0;       // the left window's creature, degrees
    double penguin_y = 0, penguin_vspeed = 0;
    int rise = 1;          // 1 rising, -1 sinking
    int step_count = 0;    // frames of the current rise
    double bck_x = 0, bck_x2 = 0, bck_x3 = 0;  // right window: ground, middle, far offsets
    double bck_x4 = 0, bck_x5 = 0, bck_x6 = 0;  // left window: the same, half an image on
    double object_x = 0;                       // left edge of the obstacle's visible part
    double object_width = 0, object_left_x = 0;  // its visible width and columns cut from its left
    double slide_x = 0, slide_y = 0;           // the slide marker
    double slide_width = 0, slide_left_x = 0;
    int slide_rise = -1;  // -1 moving down, 1 moving up
    double slide_alpha = 1;
    double ostrich_image = 0;  // the ostrich's slide frame
    double fish_x = 0, fish_y = 0, fish_angle = 0, fish_width = 0;
    // The off-screen target that clips the escaping fish below the sea (0: none).
    double fish_target = 0;

    static constexpr auto kFields = engine::field_table(
        engine::field("loaded", &o_tutorial::loaded),
        engine::field("dots", &o_tutorial::dots),
        engine::field("dot_steps", &o_tutorial::dot_steps),
        engine::field("alpha", &o_tutorial::alpha),
        engine::field("scale", &o_tutorial::scale),
        engine::field("scale_up", &o_tutorial::scale_up),
        engine::field("reference_object", &o_tutorial::reference_object),
        engine::field("animation", &o_tutorial::animation),
        engine::field("tilt", &o_tutorial::tilt),
        engine::field("penguin_y", &o_tutorial::penguin_y),
        engine::field("penguin_vspeed", &o_tutorial::penguin_vspeed),
        engine::field("rise", &o_tutorial::rise),
        engine::field("step_count", &o_tutorial::step_count),
        engine::field("bck_x", &o_tutorial::bck_x),
        engine::field("bck_x2", &o_tutorial::bck_x2),
        engine::field("bck_x3", &o_tutorial::bck_x3),
        engine::field("bck_x4", &o_tutorial::bck_x4),
        engine::field("bck_x5", &o_tutorial::bck_x5),
        engine::field("bck_x6", &o_tutorial::bck_x6),
        engine::field("object_x", &o_tutorial::object_x),
        engine::field("object_width", &o_tutorial::object_width),
        engine::field("object_left_x", &o_tutorial::object_left_x),
        engine::field("slide_x", &o_tutorial::slide_x),
        engine::field("slide_y", &o_tutorial::slide_y),
        engine::field("slide_width", &o_tutorial::slide_width),
        engine::field("slide_left_x", &o_tutorial::slide_left_x),
        engine::field("slide_rise", &o_tutorial::slide_rise),
        engine::field("slide_alpha", &o_tutorial::slide_alpha),
        engine::field("ostrich_image", &o_tutorial::ostrich_image),
        engine::field("fish_x", &o_tutorial::fish_x),
        engine::field("fish_y", &o_tutorial::fish_y),
        engine::field("fish_angle", &o_tutorial::fish_angle),
        engine::field("fish_width", &o_tutorial::fish_width),
        engine::field("fish_target", &o_tutorial::fish_target));

    // --- the flow's numbers ---
    static constexpr int kDotFrames = 12;
    static constexpr int kMaxDots = 3;
    static constexpr double kFadeStep = 0.06;
    static constexpr double kFadeTop = 0.9;  // then the content shows at full opacity
    static constexpr double kPulseStep = 0.01;
    static constexpr double kPulseTop = 1.2;
    static constexpr double kPulseBottom = 1;
    static constexpr double kLoadingScale = 0.8;
    static constexpr double kBottomTextAbove = 100;  // above the scene's bottom edge
    static constexpr double kBottomShadowDrop = 5;
    static constexpr engine::Rgb kBottomShadow{40, 40, 40};
    // In front of the run and its game-over panel, behind the fade transition.
    static constexpr int kDepth = -3000;

    // --- the demonstration's numbers (x in the standard layout; the wide one
    // shifts every x right by kWideShift) ---
    static constexpr double kAnimationStep = 0.25;
    static constexpr double kWindowWidth = 300;
    static constexpr double kLeftWindowX = 100;
    static constexpr double kRightWindowX = 624;
    static constexpr double kRightWindowEnd = kRightWindowX + kWindowWidth;  // 924
    static constexpr double kCreatureX = 694;  // the right window's creature
    static constexpr double kFlyX = 200;       // the left window's creature
    // The windows' top: this far above the penguin's run image's upper half.
    static constexpr double kWindowTopAbove = 180;
    static constexpr double kTitleScale = 1.25;
    static constexpr double kTitleY = 95;
    static constexpr double kTitleShadowY = 100;
    static constexpr double kLeftTitleX = 250;
    static constexpr double kRightTitleX = 774;
    static constexpr engine::Rgb kTitle{255, 237, 91};
    static constexpr engine::Rgb kTitleShadow{190, 129, 42};

    // The flap: the creature rests this far above the middle, rises for
    // kRiseFrames from kRiseSpeed and sinks from kSinkSpeed.
    static constexpr double kRestAbove = 45;
    static constexpr double kRiseSpeed = -15;
    static constexpr int kRiseFrames = 15;
    static constexpr double kRiseBrake = 1;
    static constexpr double kSinkSpeed = 3.2;
    static constexpr double kSinkGain = 0.25;
    static constexpr double kTiltDip = 0.1;
    static constexpr double kTiltRecover = 1;

    // Scrolling of both windows, px per frame; the obstacle and the marker
    // move with the ground.
    static constexpr double kGroundScroll = 4.5;
    static constexpr double kMiddleScroll = 1;
    static constexpr double kFarScroll = 0.5;
    static constexpr double kObstacleStep = kGroundScroll;

    // The ostrich's slide frames: counted up to kOstrichFrames, then again from 1.
    static constexpr double kOstrichFrameStep = 0.25;
    static constexpr double kOstrichFrames = 4;
    static constexpr double kOstrichLoopFrame = 1;
    static constexpr double kOstrichSlideNudge = 3;  // its slide image stands this far right

    // The slide marker: it fades once it is over the creature, and bobs in its
    // band while it moves in. Bands are given above the middle.
    static constexpr double kMarkerFade = 0.05;
    static constexpr double kMarkerBob = 1.5;
    static constexpr double kLandBandTop = 200, kLandBandBottom = 170;
    static constexpr double kSeaBandTop = 210, kSeaBandBottom = 180;

    // The fish of the sea demonstrations.
    static constexpr double kFishTargetW = 200, kFishTargetH = 400;
    static constexpr double kFishInTargetX = 70;  // its centre, in the target
    static constexpr double kSeaFishY = 200;      // in the target
    static constexpr double kSeaFishAngle = 10;
    static constexpr double kSeaFishTop = -100;
    static constexpr double kSeaFishAngleLimit = 70;
    static constexpr double kSurfaceFishAbove = 170;  // its start, above the middle
    static constexpr double kSurfaceFishAngle = -20;
    static constexpr double kSurfaceFishBelow = 100;  // it stops this far below the middle
    static constexpr double kSurfaceFishAngleLimit = -70;
    static constexpr double kWaterBelow = 75;  // the fish has vanished here, below the middle
    static constexpr double kSurfaceFishX = 644;
    static constexpr double kFishStep = 6;
    static constexpr double kFishTurn = 4;
    static constexpr double kFishDrift = 8;
    static constexpr double kFishDriftMax = 60;

    // The right window's creature stands this far below the middle (the kiwi lower).
    static constexpr double kCreatureBelow = 45, kKiwiBelow = 60;

    // The layers of a window. The far layer's bottom rows; the middle layer's
    // rows by the penguin's run and ground heights (the kiwi's by its own
    // height); the ground strip's top half, this far below the middle.
    static constexpr double kFarRows = 200, kKiwiFarRows = 250;
    static constexpr double kMiddleSky = 200, kMiddleGap = 10;
    static constexpr double kKiwiMiddleAbove = 110, kKiwiMiddleCut = 90;
    // Below the sea the far layer alone, its last 300 rows, down behind the
    // ground strip's uneven top.
    static constexpr double kSeaFarFromBottom = 300;
    static constexpr double kGroundBelow = 30;

    // The hanging obstacle: its first rows, and its lower end below the middle
    // less half the world's run image.
    static constexpr double kPenguinObstacleRows = 200, kOstrichObstacleRows = 177, kKiwiObstacleRows = 215;
    static constexpr double kSeaObstacleRows = 280;
    static constexpr double kLandObstacleEnd = 20, kKiwiObstacleEnd = 39, kSeaObstacleEnd = 74;

    // Which demonstration, and the world's images it shows (from the
    // reference, taken on creation).
    SceneKind kind = SceneKind::Land;
    int creature = 0;
    const engine::SpriteInfo* background = nullptr;   // ground
    const engine::SpriteInfo* background2 = nullptr;  // middle
    const engine::SpriteInfo* background3 = nullptr;  // far
    const engine::SpriteInfo* char_run = nullptr;
    const engine::SpriteInfo* char_slide = nullptr;
    const engine::SpriteInfo* char_fly = nullptr;
    const engine::SpriteInfo* obstacle = nullptr;
    double xv = 0;  // the layout's shift

    ~o_tutorial() override;

    // Takes the world's settings from `reference`, freezes the scene, sets the
    // flag of its kind, starts the flow and the demonstration and creates the
    // two hands. Run once, right after the creation.
    void open(WorldSettings& reference);

    // The content's opacity: the fade until it is complete, then full.
    double content_alpha() const;
    // The opacity each piece of the windows is drawn at. Over the opaque black
    // of the loading scene and the lower sea the content fades as one: drawn at
    // full opacity, then darkened by one fill, which costs a fraction of
    // blending every layer of both windows on the software renderer. Only the
    // upper sea, whose frozen scene shows behind, fades piece by piece.
    double element_alpha() const;
    bool fades_by_darkening() const { return kind != SceneKind::SeaAbove; }
    // Where the panel's pieces can show over its black: from the top down to
    // the ground strip, across both windows and their titles, with the art
    // that pokes past their edges. The fade-in darkens this alone; the black
    // around it stays black, so the picture is the same as darkening the
    // whole screen. The titles are measured in the canvas's font.
    struct Area {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    Area drawn_area(engine::Canvas& c) const;
    static constexpr double kArtMargin = 64;
    // The entity that carries the world's settings, if it still exists.
    WorldSettings* reference() const;

    // Geometry of the demonstration, in scene pixels.
    double half_height() const;
    double window_top() const;  // Yt
    double window_bottom() const;  // the ground strip's bottom
    double right_window_x() const { return kRightWindowX + xv; }
    double right_window_end() const { return kRightWindowEnd + xv; }
    double creature_x() const { return kCreatureX + xv; }
    // The obstacle has reached the right window's creature at this x of its left edge.
    double slide_point() const;
    // The marker's band (top and bottom y) and its start direction.
    double band_top() const;
    double band_bottom() const;
    int band_start_rise() const;
    // The fish's start values.
    double fish_start_y() const;
    double fish_start_angle() const;

    // The fish target, made again when the graphics context dropped it.
    void keep_fish_target();

    void on_step() override;
    void on_press_anywhere(const engine::Touch& t) override;
    void on_destroy() override;
    void on_draw(engine::Canvas&) override {}
    bool draws_in_screen_pass() const override { return true; }
    void on_draw_screen(engine::Canvas& c) override;

private:
    void freeze_scene();
    void start_demonstration();
    void flap();
    void scroll();
    void move_marker();
    void move_fish();
    void cycle_obstacle();
    void restart_cycle();
    void release_fish_target();
    void draw_demonstration(engine::Canvas& c);
    void draw_fish_below(engine::Canvas& c);
    void draw_bottom_text(engine::Canvas& c) const;
    // The windows' titles, left and right, for the kind.
    std::pair<const char*, const char*> titles() const;
    // The line under the windows and its scale: "Loading" and its dots, then
    // "TAP TO START" pulsing.
    std::pair<std::string, double> bottom_text() const;
    // Rasterises the texts of the panel's first frame as it opens (in the
    // frame that changes scenes, which draws nothing), so that its first
    // frame, drawing every window, makes none.
    void warm_texts(engine::Canvas& c) const;
};

// Puts the marker back at the right window's edge for its next entry.
void sc_slide_reset(o_tutorial& t);

// The hooks the loading scene and the run reach the tutorial through: the panel
// over the scene demonstrating the world `reference` carries, and the loading's end.
void sc_open_tutorial(engine::World& w, WorldSettings& reference);
void sc_tutorial_loaded(engine::World& w);

// The images a panel of this kind draws besides the world's own (its layers,
// creature and obstacle): the marker, the fish, the hands and the trail.
std::vector<const engine::SpriteInfo*> tutorial_own_images(const engine::World& w, SceneKind kind);

}  // namespace game
