#include "engine/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/sdl/quiet_libraries.h"

namespace engine {

namespace {

// The mixer is one global object; a second device would share and fight over its channels.
bool g_device_open = false;

std::string asset_path(const std::string& dir, const std::string& file) {
    return (std::filesystem::path(dir) / file).string();
}

void require_file(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) throw AssetError("missing asset file " + path);
}

int mixer_volume(double volume) {
    const double v = volume > 0 ? std::min(volume, 1.0) : 0.0;  // NaN reads as silence
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<AudioDevice> SdlAudioDevice::open(const Manifest& manifest, std::string* why) {
    // Files are checked before the output is opened, so that a broken build stops the
    // start on every machine, with or without a sound card.
    for (const auto& [number, s] : manifest.sounds()) require_file(asset_path(manifest.dir(), s.file));
    for (const auto& [name, m] : manifest.music()) require_file(asset_path(manifest.dir(), m.file));

    auto refuse = [why](const std::string& reason) -> std::unique_ptr<AudioDevice> {
        if (why) *why = reason;
        return nullptr;
    };
    if (g_device_open) return refuse("an audio output is already open");
    // Silencing ALSA, rather than steering SDL away from it when no card shows, keeps
    // whatever an ALSA setup offers without a card (a plugin, a server behind it).
    quiet_alsa();
    QuietLibraries quiet;  // and what the other sound libraries say while SDL tries them
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        const std::string error = SDL_GetError();
        return refuse(library_reason(error, quiet.release()));
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, kOutputChannels, 1024) != 0) {
        const std::string error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return refuse(library_reason(error, quiet.release()));
    }
    quiet.release();
    // Decoders beyond WAV are optional: a build whose files are all WAV needs none.
    Mix_Init(MIX_INIT_OGG);
    g_device_open = true;
    return std::unique_ptr<AudioDevice>(new SdlAudioDevice(manifest.dir()));
}

SdlAudioDevice::SdlAudioDevice(std::string asset_dir) : dir_(std::move(asset_dir)) {
    Mix_AllocateChannels(kMusicChannels);
    Mix_ReserveChannels(kMusicChannels);
}

SdlAudioDevice::~SdlAudioDevice() {
    // Chunks may only be freed once no channel plays them.
    Mix_HaltChannel(-1);
    for (auto& [number, chunk] : effects_) Mix_FreeChunk(chunk);
    for (auto& [name, chunk] : music_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_device_open = false;
}

Mix_Chunk* SdlAudioDevice::load(const std::string& file) {
    const std::string path = asset_path(dir_, file);
    require_file(path);
    QuietLibraries quiet;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    const std::string said = quiet.release();
    if (!chunk) throw AssetError("broken asset file " + path + ": " + library_reason(Mix_GetError(), said));
    ++loads_;
    return chunk;
}

void SdlAudioDevice::set_effect_channels(int n) {
    effect_channels_ = std::max(n, 0);
    Mix_AllocateChannels(kMusicChannels + effect_channels_);
    // Reserving keeps Mix_PlayChannel(-1) off the music channels.
    Mix_ReserveChannels(kMusicChannels);
    for (int c = 0; c < effect_channels_; ++c) Mix_Volume(kMusicChannels + c, MIX_MAX_VOLUME);
}

int SdlAudioDevice::play_effect(const SoundInfo& s) {
    auto it = effects_.find(s.number);
    if (it == effects_.end()) it = effects_.emplace(s.number, load(s.file)).first;
    const int channel = Mix_PlayChannel(-1, it->second, 0);
    return channel < kMusicChannels ? -1 : channel - kMusicChannels;
}

bool SdlAudioDevice::channel_busy(int channel) const {
    if (channel < 0 || channel >= effect_channels_) return false;
    return Mix_Playing(kMusicChannels + channel) != 0;
}

void SdlAudioDevice::stop_channel(int channel) {
    if (channel >= 0 && channel < effect_channels_) Mix_HaltChannel(kMusicChannels + channel);
}

bool SdlAudioDevice::playing(const Mix_Chunk* track) const {
    for (int voice = 0; voice < kMusicChannels; ++voice)
        if (Mix_Playing(voice) && Mix_GetChunk(voice) == track) return true;
    return false;
}

// A track that stopped and is started again (a retry's world, the title after
// a run) is still held; one silent since another started is decoded again.
void SdlAudioDevice::let_go_of_silent_tracks_but(const std::string& name) {
    std::erase_if(music_, [&](const auto& held) {
        if (held.first == name || playing(held.second)) return false;
        Mix_FreeChunk(held.second);
        return true;
    });
}

int SdlAudioDevice::start_music(const MusicInfo& m, double volume) {
    let_go_of_silent_tracks_but(m.name);
    auto it = music_.find(m.name);
    if (it == music_.end()) it = music_.emplace(m.name, load(m.file)).first;
    for (int voice = 0; voice < kMusicChannels; ++voice) {
        if (Mix_Playing(voice)) continue;
        // The volume is set before the channel starts, so no sample is mixed at the old one.
        Mix_Volume(voice, mixer_volume(volume));
        return Mix_PlayChannel(voice, it->second, -1) == voice ? voice : -1;
    }
    return -1;
}

void SdlAudioDevice::set_music_volume(int voice, double volume) {
    if (voice >= 0 && voice < kMusicChannels) Mix_Volume(voice, mixer_volume(volume));
}

void SdlAudioDevice::stop_music(int voice) {
    if (voice >= 0 && voice < kMusicChannels) Mix_HaltChannel(voice);
}

void SdlAudioDevice::stop_everything() { Mix_HaltChannel(-1); }

}  // namespace engine
