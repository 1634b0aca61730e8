#pragma once

namespace engine {
class World;
}

namespace game {

// The numbered sound effects.
enum Sound {
    kSoundCoin = 7,
    kSoundHit = 8,
    kSoundClick = 9,
    kSoundSplash = 11,
    kSoundOstrichSlide = 12,
    kSoundSignal = 13,
    kSoundTrophy = 14,
    kSoundFlap = 15,
    kSoundSlide = 16,
    kSoundPoint = 17,
};

// Plays an effect once, only while the sound is on. Every effect goes through here.
void sc_sound(engine::World& w, int number, int loop);

}  // namespace game
