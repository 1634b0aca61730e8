/*
 * Replaces all playing sound with one music track, whose final gain depends on the global sound
 * switch.
 */
#include "game/shared/music.h"

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "game/shared/global.h"

namespace game {

void start_world_music(engine::World& w, const std::string& track) {
    engine::Audio& audio = w.audio();
    audio.stop_all();
    const int music = audio.play_music(track, kMusicPriority);
    // Gain drops to 0 with no ramp, so the fade below climbs from silence.
    audio.set_gain(music, 0, 0);
    if (global(w).sound == 1) audio.set_gain(music, kMusicGain, kWorldFadeInMs);
}

}  // namespace game
