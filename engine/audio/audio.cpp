/*
 * Tracks the game's sound effects and music and decides which of them get the device's limited
 * channels. An effect goes to the device as soon as it is asked for, and effects_ remembers its
 * channel and priority. Music lives in voices_ under a handle, and advance() moves the fades and
 * starts pending voices on the device, so it has to be called regularly. A voice that loses its
 * place on the device stays in voices_ and still counts as playing.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace engine {

Audio::Audio(const Manifest& manifest, std::unique_ptr<AudioDevice> device, FrameLog& log)
    : manifest_(manifest), device_(device ? std::move(device) : make_silent_audio_device()), log_(log) {
    // The device and the priority rule must agree on the channel count from the start.
    device_->set_effect_channels(channels_);
}

Audio::~Audio() { device_->stop_everything(); }

void Audio::set_channels(int n) {
    if (n < 1) throw std::invalid_argument("audio needs at least one effect channel, asked for " + std::to_string(n));
    channels_ = n;
    device_->set_effect_channels(n);
    // Effects on channels that no longer exist are over.
    std::erase_if(effects_, [&](const Effect& e) { return e.channel >= n; });
}

void Audio::play_sound(int number, int priority) {
    if (!manifest_.has_sound(number)) throw AssetError("unknown sound effect " + std::to_string(number));
    const SoundInfo& info = manifest_.sound(number);
    // Logged before a channel is sought, so an effect dropped for want of one still appears in the
    // log.
    log_.sounds.push_back(number);

    // Finished effects are noticed only here; left in, they would fill the count below and could
    // be picked as victims.
    std::erase_if(effects_, [&](const Effect& e) { return !device_->channel_busy(e.channel); });
    int channel = -1;
    if (static_cast<int>(effects_.size()) < channels_) channel = device_->play_effect(info);
    if (channel < 0) {
        // Every channel is busy: the lowest priority gives way, the oldest among equals
        // (min_element returns the first of equal minima, and effects_ is in start order).
        auto victim = std::min_element(effects_.begin(), effects_.end(),
                                       [](const Effect& a, const Effect& b) { return a.priority < b.priority; });
        // A newcomer of equal priority wins: with 5 and 3 playing on two channels, a new 3
        // replaces the old 3, while a new 2 is dropped.
        if (victim == effects_.end() || victim->priority > priority) return;
        device_->stop_channel(victim->channel);
        effects_.erase(victim);
        channel = device_->play_effect(info);
        if (channel < 0) return;
    }
    // Keeps one entry per channel, should the device hand back one still listed.
    std::erase_if(effects_, [&](const Effect& e) { return e.channel == channel; });
    effects_.push_back({channel, priority});
}

// Volume factors survive this; handles given out earlier find nothing and are ignored.
void Audio::stop_all() {
    device_->stop_everything();
    effects_.clear();
    voices_.clear();
    log_.music.push_back({"", "stop_all", 0, 0});
}

const MusicInfo& Audio::music_info(const std::string& track) const {
    if (!manifest_.has_music(track)) throw AssetError("unknown music track " + track);
    return manifest_.music(track);
}

int Audio::play_music(const std::string& track, int priority) {
    music_info(track);
    const int handle = next_handle_++;
    Voice v;
    v.track = track;
    v.priority = priority;
    voices_.emplace(handle, std::move(v));
    log_.music.push_back({track, "play", 1, 0});
    return handle;
}

// The fade's gain times the track's factor, held to 0..1: 0.8 with a factor of 0.5 gives 0.4, and
// 0.5 with a factor of 3 gives 1.
double Audio::volume_of(const Voice& v) const {
    auto f = factors_.find(v.track);
    const double factor = f == factors_.end() ? 1.0 : f->second;
    const double volume = v.gain * factor;
    if (!(volume > 0)) return 0;  // also NaN
    return std::min(volume, 1.0);
}

void Audio::apply_volume(const Voice& v) {
    if (v.device_voice >= 0) device_->set_music_volume(v.device_voice, volume_of(v));
}

void Audio::set_gain(int handle, double to, double ms) {
    auto it = voices_.find(handle);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    // Starting from the present gain lets a new fade interrupt a running one without a jump.
    v.from = v.gain;
    v.to = to;
    v.ms_done = 0;
    v.ms_total = ms > 0 ? ms : 0;
    if (v.ms_total == 0) v.gain = to;
    apply_volume(v);
    log_.music.push_back({v.track, "gain", to, v.ms_total});
}

double Audio::gain(int handle) const {
    auto it = voices_.find(handle);
    return it == voices_.end() ? 0.0 : it->second.gain;
}

void Audio::stop_voice(std::map<int, Voice>::iterator it) {
    if (it->second.device_voice >= 0) device_->stop_music(it->second.device_voice);
    log_.music.push_back({it->second.track, "stop", 0, 0});
    voices_.erase(it);
}

void Audio::stop_music(int handle) {
    auto it = voices_.find(handle);
    if (it != voices_.end()) stop_voice(it);
}

void Audio::stop_track(const std::string& track) {
    music_info(track);
    for (auto it = voices_.begin(); it != voices_.end();) {
        // Taken first because stop_voice erases the entry; a map's other iterators stay valid.
        auto next = std::next(it);
        if (it->second.track == track) stop_voice(it);
        it = next;
    }
}

bool Audio::is_playing(int handle) const { return voices_.count(handle) != 0; }

bool Audio::track_playing(const std::string& track) const {
    music_info(track);
    return std::any_of(voices_.begin(), voices_.end(), [&](const auto& kv) { return kv.second.track == track; });
}

void Audio::set_volume_factor(const std::string& track, double factor) {
    music_info(track);
    // Kept by track, so it also applies to voices started later.
    factors_[track] = factor;
    for (const auto& [handle, v] : voices_)
        if (v.track == track) apply_volume(v);
    log_.music.push_back({track, "volume", factor, 0});
}

void Audio::start_on_device(Voice& v) {
    // Cleared before the attempt, so a voice the device refuses is not tried again and stays
    // silent.
    v.pending = false;
    const MusicInfo& info = manifest_.music(v.track);
    int voice = device_->start_music(info, volume_of(v));
    if (voice < 0) {
        // No music voice free: the lowest-priority instance heard (the oldest of
        // equals) falls silent if its priority is not above this one's. It still
        // plays as far as the game is concerned.
        Voice* victim = nullptr;
        // Handles ascend in the map, so the strict comparison keeps the oldest of equals.
        for (auto& [handle, other] : voices_)
            if (other.device_voice >= 0 && (!victim || other.priority < victim->priority)) victim = &other;
        if (!victim || victim->priority > v.priority) return;
        device_->stop_music(victim->device_voice);
        victim->device_voice = -1;
        voice = device_->start_music(info, volume_of(v));
        if (voice < 0) return;
    }
    v.device_voice = voice;
}

void Audio::advance(double ms) {
    const double step = ms > 0 ? ms : 0;
    for (auto& [handle, v] : voices_) {
        if (v.ms_done >= v.ms_total) continue;
        v.ms_done = std::min(v.ms_total, v.ms_done + step);
        // Halfway values are linear: from 1 to 0 over 1000 ms, 250 ms in gives 0.75. The end takes
        // the target itself, free of rounding.
        v.gain = v.ms_done >= v.ms_total ? v.to : v.from + (v.to - v.from) * (v.ms_done / v.ms_total);
        apply_volume(v);
    }
    // Runs after the fades, so a starting voice begins at its already updated volume.
    for (auto& [handle, v] : voices_)
        if (v.pending) start_on_device(v);
}

}  // namespace engine
