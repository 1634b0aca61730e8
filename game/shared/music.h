#pragma once

namespace game {

// How the game's music is started and faded. Tracks loop; a fade-in starts at
// gain 0 and ramps to the full level.
inline constexpr double kMusicGain = 0.6;
inline constexpr int kMusicPriority = 1;
inline constexpr int kStoryMusicPriority = 2;
inline constexpr double kTitleFadeInMs = 300;
inline constexpr double kWorldFadeInMs = 1000;
inline constexpr double kSoundToggleFadeMs = 500;

}  // namespace game
