#include "engine/audio/audio.h"

namespace engine {

namespace {

// Headless and muted runs: every effect ends the moment it starts, so channels are
// always free and the priority rule never has to choose; music voices are only numbers.
class SilentAudioDevice final : public AudioDevice {
public:
    void set_effect_channels(int) override {}
    int play_effect(const SoundInfo&) override { return 0; }
    bool channel_busy(int) const override { return false; }
    void stop_channel(int) override {}
    int start_music(const MusicInfo&, double) override { return next_voice_++; }
    void set_music_volume(int, double) override {}
    void stop_music(int) override {}
    void stop_everything() override {}

private:
    int next_voice_ = 0;
};

}  // namespace

std::unique_ptr<AudioDevice> make_silent_audio_device() { return std::make_unique<SilentAudioDevice>(); }

}  // namespace engine
