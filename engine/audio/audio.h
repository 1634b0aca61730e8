#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/frame_log.h"
#include "engine/core/manifest.h"

namespace engine {

// What an audio device does; the SDL mixer implements it, and a silent device
// stands in for it headless or muted. Effect channels are numbered 0 to n-1 by the
// device; music voices are numbered by the device too, and a voice may be handed
// out again once it has been stopped.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void set_effect_channels(int n) = 0;
    // Starts an effect once on a free effect channel; returns the channel or -1 when none is free.
    virtual int play_effect(const SoundInfo& s) = 0;
    virtual bool channel_busy(int channel) const = 0;
    virtual void stop_channel(int channel) = 0;
    // Music runs on voices of its own, several at once, each looping until stopped.
    // The voice starts at `volume` (0 to 1) so that its first samples are never
    // heard at a volume the game did not ask for. Returns the voice, -1 when none is free.
    virtual int start_music(const MusicInfo& m, double volume) = 0;
    virtual void set_music_volume(int voice, double volume) = 0;  // 0 to 1
    virtual void stop_music(int voice) = 0;
    virtual void stop_everything() = 0;
};

// Sound effects by number with priority, and looping music tracks with gain ramps,
// on top of a device. Time for ramps comes from advance(ms): the window's clock, or
// 1000/60 ms a frame headless.
//
// The game's view (what plays, handles, gains) is kept here and never depends on
// the device, so a muted or headless run behaves, and traces, exactly like one with
// sound. The device only renders it.
//
// Frame log:
//   sounds: every effect number play_sound was asked for, also when the device had
//           no channel for it and dropped it (the trace shows what the game started).
//   music:  {track, "play", to 1}                 play_music
//           {track, "gain", to, ms}               set_gain on a playing handle
//           {track, "stop"}                       one per instance stopped by stop_music
//                                                 or stop_track (nothing when none played)
//           {track, "volume", to = factor}        set_volume_factor
//           {"", "stop_all"}                      stop_all, always
//   Fields not listed are 0.
//
// Unknown effect numbers and track names throw AssetError naming them: the code
// asked for an asset the build does not provide. Handles that are not playing
// (stopped, never issued, -1) are ignored by set_gain and stop_music; gain() of one is 0.
class Audio {
public:
    // A null device means no audio device: a silent one stands in.
    Audio(const Manifest& manifest, std::unique_ptr<AudioDevice> device, FrameLog& log);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    void set_channels(int n);  // effect channels (32 at start-up), at least 1
    // Plays an effect once. When every channel is busy the lowest-priority effect
    // playing (the oldest of equals) gives way, if its priority is not above the new
    // one's; otherwise the new effect is dropped.
    void play_sound(int number, int priority);
    // Stops every effect and every music track.
    void stop_all();

    // Starts a looping instance of a track at gain 1 (times the track's volume
    // factor) and returns its handle; handles start at 1 and are never reused.
    // Starting a track that is already playing starts a second instance. The device
    // starts it at the next advance(), with the gain the game has set by then, so
    // that "start, then gain 0 at once" is never heard at full volume.
    int play_music(const std::string& track, int priority);
    // Moves the gain of a playing instance from where it is now to `to`, linearly over
    // `ms` milliseconds of advance() (0 or less: at once). Replaces a running ramp.
    void set_gain(int handle, double to, double ms);
    double gain(int handle) const;
    void stop_music(int handle);
    void stop_track(const std::string& track);  // every instance of the track
    bool is_playing(int handle) const;
    bool track_playing(const std::string& track) const;
    // A factor for the track as a whole, multiplied with each instance's gain; the
    // product is clamped to 0..1. 1 until set; kept for instances started later.
    void set_volume_factor(const std::string& track, double factor);

    void advance(double ms);  // runs the ramps, then starts what play_music asked for

private:
    struct Voice {
        std::string track;
        int device_voice = -1;  // -1: not (or no longer) heard
        bool pending = true;    // not yet handed to the device
        int priority = 0;
        double gain = 1, from = 1, to = 1, ms_total = 0, ms_done = 0;
    };
    struct Effect {
        int channel;
        int priority;
    };
    double volume_of(const Voice& v) const;
    void apply_volume(const Voice& v);
    void start_on_device(Voice& v);
    void stop_voice(std::map<int, Voice>::iterator it);
    const MusicInfo& music_info(const std::string& track) const;

    const Manifest& manifest_;
    std::unique_ptr<AudioDevice> device_;
    FrameLog& log_;
    std::map<int, Voice> voices_;  // by handle, so in order of starting
    std::vector<Effect> effects_;  // in order of starting
    std::map<std::string, double> factors_;
    int next_handle_ = 1;
    int channels_ = 8;
};

// The device used without an audio device: nothing is heard, every call succeeds,
// and every effect has ended by the time it is asked about.
std::unique_ptr<AudioDevice> make_silent_audio_device();

}  // namespace engine
