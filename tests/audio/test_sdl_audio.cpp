/*
 * Runs the SDL audio device against real SDL_mixer calls on SDL's dummy driver, so no sound
 * hardware is needed. The fixture writes small WAV files and a manifest into a folder of its own,
 * and the tests open a device from that manifest. What the device reports is then compared with
 * the mixer's global state through Mix_Playing and Mix_Volume. That state is shared by the whole
 * process, so a device must be destroyed before another can open.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/sdl/sdl_audio.h"

namespace {

namespace fs = std::filesystem;
using engine::AssetError;
using engine::Audio;
using engine::AudioDevice;
using engine::FrameLog;
using engine::Manifest;
using engine::SdlAudioDevice;

// WAV fields are little-endian, so the low byte goes first on any host: 44100 is 0xAC44 and is
// written as 44 AC.
void put16(std::ofstream& out, uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}
void put32(std::ofstream& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A mono 16-bit sine, long enough to be still playing when the test looks.
void write_sine_wav(const fs::path& file, double hz, double seconds) {
    const uint32_t rate = 44100;
    // The product is cut to whole samples; 3 seconds give 132300.
    const auto samples = static_cast<uint32_t>(seconds * rate);
    std::ofstream out(file, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of format chunk and 8 of
    // data header make 36, plus two bytes a sample. For 3 seconds that is 264636.
    put32(out, 36 + samples * 2);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, rate);
    // Bytes per second, then bytes per sample frame, then bits per sample; all three must agree
    // with mono 16-bit data.
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, samples * 2);
    for (uint32_t i = 0; i < samples; ++i) {
        // hz is a double, so the whole product is computed in floating point and i / rate is never
        // an integer division. The factor 0.3 keeps the peak near 9830, far from clipping.
        const double s = std::sin(2 * std::numbers::pi * hz * i / rate) * 0.3;
        // Going through int16_t first keeps the two's complement bits of negative samples: -1 is
        // written as FF FF.
        put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767))));
    }
}

class SdlAudioTest : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        // Must be set before a device opens, since SDL reads it when audio starts; the last
        // argument replaces a value already in the environment.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir = fs::temp_directory_path() /
              ("zandoo_audio_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted earlier run may have left under the same name.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The lengths matter to the tests: coin must outlast a whole blip, and blip must outlast
        // both tracks.
        write_sine_wav(dir / "coin.wav", 880, 3);
        write_sine_wav(dir / "blip.wav", 1760, 0.3);
        write_sine_wav(dir / "a.wav", 220, 0.2);
        write_sine_wav(dir / "b.wav", 330, 0.2);
    }
    void TearDown() override { fs::remove_all(dir); }

    Manifest manifest(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // load reads it. A second call overwrites the first manifest.
        std::ofstream(dir / "manifest.txt") << text;
        return Manifest::load(dir.string());
    }
};

const char* const kGood = "sound 7 coin.wav\nsound 9 blip.wav\nmusic mu_a a.wav\nmusic mu_b b.wav\n";

TEST_F(SdlAudioTest, PlaysEffectsAndSeveralTracksOnTheirOwnChannels) {
    const Manifest m = manifest(kGood);
    std::unique_ptr<AudioDevice> device = SdlAudioDevice::open(m);
    ASSERT_NE(device, nullptr) << "the dummy audio driver should always open";
    auto* sdl = dynamic_cast<SdlAudioDevice*>(device.get());
    ASSERT_NE(sdl, nullptr);
    EXPECT_EQ(SdlAudioDevice::open(m), nullptr) << "a second device on the one mixer";

    device->set_effect_channels(2);
    // An argument of -1 only asks for the channel count. The music channels are counted in beside
    // the two effect channels.
    EXPECT_EQ(Mix_AllocateChannels(-1), SdlAudioDevice::kMusicChannels + 2);
    const int c0 = device->play_effect(m.sound(7));
    const int c1 = device->play_effect(m.sound(7));
    // Effect channels are numbered from 0 by the device, apart from the mixer's numbers, whereas
    // start_music returns a number that Mix_Playing accepts directly.
    EXPECT_EQ(c0, 0);
    EXPECT_EQ(c1, 1);
    EXPECT_TRUE(device->channel_busy(c0));
    EXPECT_EQ(device->play_effect(m.sound(7)), -1) << "both effect channels are busy";
    for (int v = 0; v < SdlAudioDevice::kMusicChannels; ++v) EXPECT_FALSE(Mix_Playing(v)) << "effects took music channel " << v;
    EXPECT_EQ(sdl->loads(), 1);

    const int a = device->start_music(m.music("mu_a"), 0.6);
    const int b = device->start_music(m.music("mu_b"), 0);
    const int a2 = device->start_music(m.music("mu_a"), 1);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    ASSERT_GE(a2, 0);
    EXPECT_NE(a, b);
    EXPECT_NE(a, a2);
    // One load for coin and one for each of the two tracks; the second start of mu_a adds none.
    EXPECT_EQ(sdl->loads(), 3) << "a track is decoded once, however often it starts";
    EXPECT_TRUE(Mix_Playing(a) && Mix_Playing(b) && Mix_Playing(a2));
    // The mixer's full volume is 128: 0.6 * 128 is 76.8, rounded to 77, and 0.5 gives 64.
    EXPECT_EQ(Mix_Volume(a, -1), 77);
    EXPECT_EQ(Mix_Volume(b, -1), 0);
    device->set_music_volume(b, 0.5);
    EXPECT_EQ(Mix_Volume(b, -1), 64);

    // Once a short effect started after the track has ended, the track has passed its
    // own end and must have looped. (The dummy driver plays in real time.)
    device->stop_channel(c0);
    EXPECT_FALSE(device->channel_busy(c0));
    const int blip = device->play_effect(m.sound(9));
    ASSERT_EQ(blip, c0);
    // Polls in real time, and gives up after about ten seconds so that a stuck driver fails the
    // test instead of hanging it.
    for (int waited = 0; device->channel_busy(blip); waited += 10) {
        ASSERT_LT(waited, 10000) << "the dummy driver never played the effect";
        SDL_Delay(10);
    }
    EXPECT_TRUE(Mix_Playing(a));
    EXPECT_TRUE(device->channel_busy(c1));

    device->stop_music(a);
    EXPECT_FALSE(Mix_Playing(a));
    EXPECT_TRUE(Mix_Playing(b));

    // b and a2 still play, so two channels are taken. The assertion in the loop ends it should
    // start_music never return -1.
    int started = 0;
    while (device->start_music(m.music("mu_b"), 0) >= 0) ASSERT_LE(++started, SdlAudioDevice::kMusicChannels);
    EXPECT_EQ(started, SdlAudioDevice::kMusicChannels - 2) << "music is limited to its own channels";

    device->stop_everything();
    EXPECT_EQ(Mix_Playing(-1), 0);
    // The old device must go first: in a plain assignment open would run while the mixer is still
    // held, and return null.
    device.reset();
    device = SdlAudioDevice::open(m);
    EXPECT_NE(device, nullptr) << "the mixer can be opened again after closing";
}

// A session plays every world's and story page's track in turn: only the
// tracks that play, and the last one started, stay decoded.
TEST_F(SdlAudioTest, ATrackSilentSinceAnotherStartedIsLetGoAndDecodedAgainWhenItComesBack) {
    const Manifest m = manifest(kGood);
    std::unique_ptr<AudioDevice> device = SdlAudioDevice::open(m);
    ASSERT_NE(device, nullptr);
    auto* sdl = dynamic_cast<SdlAudioDevice*>(device.get());
    ASSERT_NE(sdl, nullptr);

    int a = device->start_music(m.music("mu_a"), 1);
    ASSERT_GE(a, 0);
    device->stop_music(a);
    a = device->start_music(m.music("mu_a"), 1);  // a retry: the same track at once
    ASSERT_GE(a, 0);
    EXPECT_EQ(sdl->loads(), 1) << "a track stopped and started again is still held";

    const int b = device->start_music(m.music("mu_b"), 1);  // a crossfade: both play, both held
    ASSERT_GE(b, 0);
    EXPECT_TRUE(Mix_Playing(a) && Mix_Playing(b));
    // With mu_a silent, starting mu_b again makes mu_a neither playing nor last started, so it is
    // dropped. mu_b itself is still held, and the count stays at 2.
    device->stop_music(a);
    EXPECT_GE(device->start_music(m.music("mu_b"), 1), 0);
    EXPECT_EQ(sdl->loads(), 2) << "each track decoded once while it plays or was the last started";

    device->stop_everything();
    ASSERT_GE(device->start_music(m.music("mu_a"), 1), 0);  // silent since mu_b started again: let go
    EXPECT_EQ(sdl->loads(), 3) << "a track silent since another started is decoded again";
}

TEST_F(SdlAudioTest, DrivesTheAudioFront) {
    const Manifest m = manifest(kGood);
    FrameLog log;
    // The device is handed over to the front, so from here on the test watches it only through the
    // mixer's own functions.
    Audio audio(m, SdlAudioDevice::open(m), log);
    audio.set_channels(32);
    audio.play_sound(7, 1);
    const int a = audio.play_music("mu_a", 1);
    audio.set_gain(a, 0, 0);
    const int b = audio.play_music("mu_b", 2);
    audio.set_gain(b, 0.6, 0);
    audio.advance(1000.0 / 60);
    // One effect and two tracks; mu_a counts as playing although its gain is 0.
    EXPECT_EQ(Mix_Playing(-1), 3);
    audio.set_volume_factor("mu_b", 0.5);
    int volumes = 0;
    for (int v = 0; v < SdlAudioDevice::kMusicChannels; ++v)
        if (Mix_Playing(v)) volumes += Mix_Volume(v, -1);
    // 0.3 * 128 is 38.4, which rounds to 38. The loop covers only music channels, so the effect's
    // volume stays out of the sum.
    EXPECT_EQ(volumes, 38);  // 0 for mu_a, 0.6 * 0.5 of full for mu_b
    audio.stop_track("mu_a");
    EXPECT_EQ(Mix_Playing(-1), 2);
    audio.stop_all();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlAudioTest, MissingFileIsNamedWhenTheDeviceOpens) {
    const Manifest m = manifest(std::string(kGood) + "music mu_gone gone.wav\n");
    try {
        // Nothing asks for mu_gone here: opening alone must notice that the file is absent.
        SdlAudioDevice::open(m);
        FAIL() << "no exception";
    } catch (const AssetError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("missing asset file"), std::string::npos) << what;
        EXPECT_NE(what.find((dir / "gone.wav").string()), std::string::npos) << what;
    }
    // The mixer was not left open by the failed start.
    EXPECT_NE(SdlAudioDevice::open(manifest(kGood)), nullptr);
}

TEST_F(SdlAudioTest, BrokenFileIsNamedWithTheMixersReasonAtFirstUse) {
    std::ofstream(dir / "bad.wav") << "this is no sound at all";
    const Manifest m = manifest("sound 8 bad.wav\nmusic mu_bad bad.wav\n");
    // Opening succeeds because the file exists; its contents are only decoded when an effect or
    // track first needs them.
    auto device = SdlAudioDevice::open(m);
    ASSERT_NE(device, nullptr);
    device->set_effect_channels(4);
    // The unary plus turns each lambda into a plain function pointer, giving both the one type
    // that the list needs.
    for (auto use : {+[](AudioDevice& d, const Manifest& mf) { d.play_effect(mf.sound(8)); },
                     +[](AudioDevice& d, const Manifest& mf) { d.start_music(mf.music("mu_bad"), 1); }}) {
        try {
            use(*device, m);
            // Unlike FAIL, this does not leave the test, so the music case still runs after a
            // failed effect case.
            ADD_FAILURE() << "no exception";
        } catch (const AssetError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("broken asset file " + (dir / "bad.wav").string() + ": "), std::string::npos) << what;
            EXPECT_GT(what.size(), what.find(": ") + 2) << "the mixer's reason is missing: " << what;
        }
    }
    EXPECT_EQ(Mix_Playing(-1), 0);
}

}  // namespace
