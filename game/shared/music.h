#pragma once
#include <string>

namespace engine {
class World;
}

namespace game {

// How the game's music is started and faded. Tracks loop; a fade-in starts at
// gain 0 and ramps to the full level.
inline constexpr double kMusicGain = 0.6;
inline constexpr int kMusicPriority = 1;
inline constexpr int kStoryMusicPriority = 2;
inline constexpr double kTitleFadeInMs = 300;
inline constexpr double kWorldFadeInMs = 1000;
inline constexpr double kSoundToggleFadeMs = 500;

// The launch of a world: every sound stopped, then the world's track started
// silent and, with the sound on, faded in to the full level (with the sound
// off it plays on at gain 0).
void start_world_music(engine::World& w, const std::string& track);

}  // namespace game
