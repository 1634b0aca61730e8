#pragma once
#include "game/shared/o_parent_tween.h"

namespace game {

// The sound switch of the title: frame 0 while the sound is on, 1 while off.
// Turning the sound off silences the title music and leaves it playing;
// turning it on brings it back, starting it first if this visit never did.
class o_main_sound : public o_parent_tween {
    ZN_ENTITY(o_main_sound, o_parent_tween)
public:
    static constexpr int kFrameOn = 0, kFrameOff = 1;

    void on_create() override;

protected:
    // The click before the toggle goes through the sound switch as it stands,
    // so turning the sound off clicks and turning it on does not.
    void act() override;
};

}  // namespace game
