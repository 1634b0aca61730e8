#pragma once
#include <array>
#include <vector>

#include "engine/gfx/canvas.h"
#include "game/shared/text_warm.h"
#include "game/shared/world_settings.h"

namespace game {

struct WorldRow;

// The creature chosen on the title, in the loading scene between the title and
// its world. Placed at (512, 480), it glides to where the run starts and runs
// in place there, while it makes the world's images resident (the layers one
// every fifty frames) under the tutorial panel it opens. Once the tutorial's
// tap launches it, the world's layers show through an opening that grows from
// it, and 60 frames later the world scene starts.
//
// It carries the world's settings for the tutorial's demonstration: the row of
// the world table of its destination.
class o_loading_character : public WorldSettings {
    ZN_ENTITY(o_loading_character, WorldSettings)
public:
    // The flying image's own anchor, kept while the image is drawn centred on
    // the position (the glide); centred is 0 once the anchor is given back.
    double origin_x = 0, origin_y = 0;
    int centred = 1;
    double bck_y = 0, bck_y2 = 0, bck_y3 = 0;  // where the ground, middle and far layers are drawn
    double bck_x = 0, bck_x2 = 0;              // the ground and middle layers slide in from +W and -W
    double start_x = kStartX;                  // where the creature stands: the run's start
    double start_y = 0;                        // the y the glide aims at
    int spawn = 0;                             // 1 once launched
    double range = 0;                          // radius of the opening
    int mask = 0;                              // the iris mask surface; 0 for none
    int warmed = 0;                            // how far through the world's other images the warm-up is
    int texts_warmed = 0;                      // the characters of the run's texts made so far

    static constexpr auto kFields = engine::field_table(
        engine::field("origin_x", &o_loading_character::origin_x),
        engine::field("origin_y", &o_loading_character::origin_y),
        engine::field("centred", &o_loading_character::centred),
        engine::field("bck_y", &o_loading_character::bck_y),
        engine::field("bck_y2", &o_loading_character::bck_y2),
        engine::field("bck_y3", &o_loading_character::bck_y3),
        engine::field("bck_x", &o_loading_character::bck_x),
        engine::field("bck_x2", &o_loading_character::bck_x2),
        engine::field("start_x", &o_loading_character::start_x),
        engine::field("start_y", &o_loading_character::start_y),
        engine::field("spawn", &o_loading_character::spawn),
        engine::field("range", &o_loading_character::range),
        engine::field("mask", &o_loading_character::mask),
        engine::field("warmed", &o_loading_character::warmed),
        engine::field("texts_warmed", &o_loading_character::texts_warmed));

    // Where the loading scenes place it, in both layouts: the glide's steps
    // are made for this start.
    static constexpr double kPlaceX = 512, kPlaceY = 480;
    static constexpr double kStartX = 216;
    static constexpr int kGlideFrames = 30;
    static constexpr double kGlideStepX = (kPlaceX - kStartX) / kGlideFrames;  // 9.8667
    static constexpr double kAnimationSpeed = 1.0 / 3;
    // The ground and middle layers slide in by W/30 a frame.
    static constexpr int kSlideFrames = 30;
    // The opening grows by W/59 a frame, a 64-sided disc.
    static constexpr int kOpeningFrames = 59;
    static constexpr int kOpeningSegments = 64;

    enum Timer {
        kWarmGround = 0,
        kWarmMiddle = 1,
        kWarmFar = 2,
        kReady = 3,
        kLaunchEnd = 4,
        kWarmRest = 5,
        kWarmTexts = 6
    };
    static constexpr int kWarmGroundAt = 5, kWarmMiddleAt = 55, kWarmFarAt = 105, kReadyAt = 179;
    static constexpr int kLaunchFrames = 60;
    // After the layers, the rest of what the world's first frame would
    // otherwise decode (its creature, obstacle, coins, markers, bank display
    // and game-over panel) is made resident, one image a frame from this frame
    // of the scene, all before the earliest launch.
    static constexpr int kWarmRestFrom = 110;
    // The glyphs of the run's texts (its score, bank count and words), one
    // character a frame from this frame: made at the world's first frame they
    // would cost it several run frames.
    static constexpr int kWarmTextsFrom = 6;

    // The loading is done (frame 179 has come): the tutorial says "TAP TO START".
    bool ready() const { return !timers.armed(kReady); }
    // Whether the launch has ended (the world scene is on its way).
    bool launch_ended() const { return spawn == 1 && !timers.armed(kLaunchEnd); }

    int creature() const override { return creature_; }
    const engine::SpriteInfo* obstacle_image() const override { return obstacle_; }
    bool launchable() const override { return spawn == 0; }
    void launch() override;

    void on_create() override;
    void on_step() override;
    void on_timer(int i) override;
    void on_draw(engine::Canvas& c) override;

private:
    void take_row(const WorldRow& row);
    void glide();
    void warm_next_of_the_rest();
    void warm_next_text_char();
    void prefetch_world() const;
    void draw_creature(engine::Canvas& c) const;
    void draw_opening(engine::Canvas& c);
    void remake_mask_if_lost();
    void end_launch();

    int creature_ = 0;
    std::vector<TextWarm> text_warms_;  // the run's texts, warmed a character a frame
    const engine::SpriteInfo* obstacle_ = nullptr;
    const WorldRow* row_ = nullptr;
};

// Switches the loading creature from its flying image to its run image once
// the glide has arrived: the anchor given back, moved down by half the run
// image's height so that it stands on the world's ground line, upright. The
// fish already swims with its run image: nothing changes for it.
void sc_set_walk_loading(o_loading_character& who);

}  // namespace game
