/*
 * Flips the sound setting between 1 and -1 and brings the button's frame and the title music into
 * line with it. The music handle lives in the title entity, so both methods look that entity up
 * and leave the music alone when there is none.
 */
#include "game/menus/o_main_sound.h"

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "game/menus/o_selector_title.h"
#include "game/shared/global.h"
#include "game/shared/music.h"

namespace game {

void o_main_sound::on_create() {
    o_parent_tween::on_create();
    set_sprite("s_main_sound");
    engine::World& w = world();
    enter_from(w.scene_width() + kOffSide, y);
    image_index = kFrameOn;
    if (global(w).sound != 1) {
        image_index = kFrameOff;
        if (auto* title = w.find<o_selector_title>()) title->music = -1;
    }
}

void o_main_sound::act() {
    engine::World& w = world();
    Global& g = global(w);
    g.sound = -g.sound;
    // frame() still shows the state before this tap, so it has to be read before image_index
    // changes.
    const bool turning_off = frame() == kFrameOn;
    image_index = turning_off ? kFrameOff : kFrameOn;
    o_selector_title* title = w.find<o_selector_title>();
    if (!title) return;
    engine::Audio& audio = w.audio();
    if (turning_off) {
        // Silenced, never stopped: turning the sound on again goes on where it is.
        if (title->music != -1) audio.set_gain(title->music, 0, kSoundToggleFadeMs);
        return;
    }
    if (title->music == -1) {
        title->music = audio.play_music("mu_main", kMusicPriority);
        // Drops the new track to silence at once, so that the fade below rises from 0.
        audio.set_gain(title->music, 0, 0);
    }
    audio.set_gain(title->music, kMusicGain, kSoundToggleFadeMs);
}

}  // namespace game
