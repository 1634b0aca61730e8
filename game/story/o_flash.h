#pragma once
#include "game/story/o_story_parent.h"

namespace game {

class o_camera;

// A flash in the dream. A camera flash (at the camera's x + 76) shows for 8
// frames and goes; its small first half (`rapid` 1) has the camera bring the
// large half 8 frames later. A background flash shows for 8 frames and hides
// for 80, over and over. A flash counts the frames it has been seen from the
// frame after it appears, so that each showing lasts the same 8 frames
// whether it began in the frame's timers or in its steps. The driver draws it.
class o_flash : public o_story_parent {
    ZN_ENTITY(o_flash, o_story_parent)
public:
    int step_count = 0;
    int rapid = 0;  // 1 for the first half of a camera flash
    double shown_in = -1;  // the world's frame it last appeared in

    static constexpr auto kFields = engine::field_table(engine::field("step_count", &o_flash::step_count),
                                                        engine::field("rapid", &o_flash::rapid),
                                                        engine::field("shown_in", &o_flash::shown_in));

    // A camera flash, from the camera's position.
    static constexpr double kCameraDx = 76, kCameraDy = -70;
    static constexpr double kSmallScale = 0.8, kLargeScale = 1;
    static constexpr int kCameraFrames = 8;
    // A background flash: seen for 8 frames, hidden for 80.
    static constexpr int kBackgroundCount = 9, kHiddenFrames = 80;
    static constexpr int kHiddenTimer = 0;

    static void create_camera_flash(engine::World& w, o_camera& camera, double scale, int rapid);
    static o_flash& create_background_flash(engine::World& w, double x, double y, bool shown);

    // The camera flashes sit at the camera's x + 76; everything else is background.
    bool camera_flash() const;

    void on_create() override;
    void on_step() override;
    void on_timer(int i) override;
    void on_draw_screen(engine::Canvas&) override {}

private:
    void toggle();
};

}  // namespace game
