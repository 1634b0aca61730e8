#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio.h"

struct Mix_Chunk;

namespace engine {

// The audio device on SDL_mixer. The mixer has a single music stream, and the game
// plays several tracks at once, so music runs on mixer channels of its own: the first
// kMusicChannels channels are reserved for it and the effect channels follow them.
// Every file is decoded into memory on first use: an effect is kept, a track
// while it plays or is the last started. Only one device can be open at a time,
// since the mixer is global.
class SdlAudioDevice final : public AudioDevice {
public:
    static constexpr int kMusicChannels = 8;
    static constexpr int kOutputChannels = 1;

    // Checks that every sound and music file of the manifest exists (AssetError
    // "missing asset file <path>" otherwise), then opens the audio output at 44100 Hz
    // in mono, as every sound and track of the game is made: the mixer keeps the
    // decoded files at their own size, half what stereo would hold, and the system
    // plays the one channel on every speaker. Returns nullptr when no audio output can be opened (no sound card, no
    // sound server, a driver or device named in SDL_AUDIODRIVER or AUDIODEV that is
    // not there) or one is already open: the game then runs silent, and `why`, when
    // given, holds the reason on one line. Whatever the sound libraries print while
    // they try is held back, and ALSA is kept quiet for good (quiet_alsa()).
    static std::unique_ptr<AudioDevice> open(const Manifest& manifest, std::string* why = nullptr);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Loading an effect or a track that cannot be decoded throws AssetError
    // "broken asset file <path>: <mixer's reason>".
    void set_effect_channels(int n) override;
    int play_effect(const SoundInfo& s) override;
    bool channel_busy(int channel) const override;
    void stop_channel(int channel) override;
    int start_music(const MusicInfo& m, double volume) override;
    void set_music_volume(int voice, double volume) override;
    void stop_music(int voice) override;
    void stop_everything() override;

    int loads() const { return loads_; }  // files decoded so far

private:
    explicit SdlAudioDevice(std::string asset_dir);
    Mix_Chunk* load(const std::string& file);

    std::string dir_;
    std::map<int, Mix_Chunk*> effects_;         // by effect number
    // By track name: the tracks some voice plays, and the last one started.
    // A track is decoded whole (a minute of it is 5 MB); kept for good, every
    // track of a session was held at once.
    std::map<std::string, Mix_Chunk*> music_;
    bool playing(const Mix_Chunk* track) const;
    void let_go_of_silent_tracks_but(const std::string& name);
    int effect_channels_ = 0;
    int loads_ = 0;
};

}  // namespace engine
