/*
 * Drives engine::Audio through a fake device and checks the fake's channels and voices, the
 * answers Audio gives, and the entries it leaves in a FrameLog. The fixture parses a small
 * manifest and hands the device over to Audio, keeping a raw pointer to look inside it. Effects
 * reach the device within play_sound, but music waits: play_music returns a handle, and a voice
 * starts only at the next advance. Tests that look at the device's music therefore call advance
 * first, often with 0 ms. The last two tests give Audio no device at all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"

namespace {

using engine::AssetError;
using engine::Audio;
using engine::AudioDevice;
using engine::FrameLog;
using engine::Manifest;
using engine::MusicInfo;
using engine::SoundInfo;

// A device whose channels the test can see and end: an effect channel holds the
// number playing on it (0 when free), a music voice its track and volume.
class FakeDevice final : public AudioDevice {
public:
    // Read only inside set_effect_channels, so a change made after that call does not resize the
    // channels.
    int channel_cap = 1000;  // what the hardware could give, whatever is asked for
    int music_cap = 8;
    std::vector<int> channels;
    struct MusicVoice {
        std::string track;
        double volume = 0;
    };
    // Keyed by voice number. A voice is free when its key is absent, so a stopped number can be
    // handed out again by start_music.
    std::map<int, MusicVoice> music;
    int stop_everything_calls = 0;

    // Wipes as well as resizes: every channel is free afterwards. With 3 asked for and a cap of 2
    // there are 2 channels, and nothing is returned to tell the caller about the shortfall.
    void set_effect_channels(int n) override { channels.assign(static_cast<size_t>(std::min(n, channel_cap)), 0); }
    // Takes the lowest free channel, so effects started on an idle device land on 0, 1, 2 in
    // order, which the priority cases rely on. It never displaces a playing effect; when all are
    // busy it returns -1 and the choice is left to Audio. A sound numbered 0 would look like a
    // free channel.
    int play_effect(const SoundInfo& s) override {
        for (size_t c = 0; c < channels.size(); ++c) {
            if (channels[c] == 0) {
                channels[c] = s.number;
                return static_cast<int>(c);
            }
        }
        return -1;
    }
    // at() throws for a channel the device does not have, and for -1 too, which becomes a huge
    // index after the cast.
    bool channel_busy(int channel) const override { return channels.at(static_cast<size_t>(channel)) != 0; }
    void stop_channel(int channel) override { channels.at(static_cast<size_t>(channel)) = 0; }
    int start_music(const MusicInfo& m, double volume) override {
        for (int v = 0; v < music_cap; ++v) {
            if (music.count(v) == 0) {
                music[v] = {m.name, volume};
                return v;
            }
        }
        return -1;
    }
    // at() throws for a voice that is not playing, where operator[] would quietly create one.
    void set_music_volume(int voice, double volume) override { music.at(voice).volume = volume; }
    // erase returns how many entries it removed, so stopping a voice twice, or one never started,
    // fails the running test.
    void stop_music(int voice) override { ASSERT_EQ(music.erase(voice), 1u) << "voice " << voice << " was not playing"; }
    // Frees the channels but keeps their number, so effects can play again without another
    // set_effect_channels.
    void stop_everything() override {
        ++stop_everything_calls;
        music.clear();
        for (int& c : channels) c = 0;
    }

    // The volume the single voice of `track` is heard at; fails the test if there is not exactly one.
    double volume_of(const std::string& track) const {
        int found = 0;
        // Stays -1 when no voice matches, a value outside the audible range of 0 to 1, so the
        // caller's own comparison fails as well.
        double volume = -1;
        for (const auto& [voice, mv] : music) {
            if (mv.track == track) {
                ++found;
                volume = mv.volume;
            }
        }
        // EXPECT rather than ASSERT, because a function that returns a value cannot use ASSERT's
        // bare return.
        EXPECT_EQ(found, 1) << track;
        return volume;
    }
    int voices_of(const std::string& track) const {
        int n = 0;
        for (const auto& [voice, mv] : music) n += mv.track == track;
        return n;
    }
};

// Sound 10 and the track mu_nowhere must stay out of this list: the tests of unknown names need
// them to be absent.
const char* const kManifest =
    "sound 7 coin.wav\n"
    "sound 8 hit.wav\n"
    "sound 9 click.wav\n"
    "sound 13 signal.wav\n"
    "music mu_main main.wav\n"
    "music mu_story_1 story1.wav\n"
    "music mu_penguin penguin.wav\n";

class AudioTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so audio goes before the log it writes to and the
    // manifest it was built from.
    Manifest manifest = Manifest::parse(kManifest, "audio test manifest");
    FrameLog log;
    // Borrowed: audio owns the device, and this pointer is good only until audio is replaced or
    // destroyed.
    FakeDevice* fake = nullptr;
    std::unique_ptr<Audio> audio;

    void SetUp() override { make_audio(std::make_unique<FakeDevice>()); }
    // The raw pointer has to be taken before the move empties `device`. A test may call this again
    // to swap in a device with other limits; the Audio made by SetUp is then destroyed, while the
    // log stays the same.
    void make_audio(std::unique_ptr<FakeDevice> device) {
        fake = device.get();
        audio = std::make_unique<Audio>(manifest, std::move(device), log);
    }
};

// --- effects ---

struct PriorityCase {
    const char* name;
    std::vector<int> playing;  // priorities on channels 0, 1, 2, started in that order
    int finished_and_restarted = -1;  // a channel whose effect ends and is started again (newest)
    int new_priority;
    int replaced;  // the channel the new effect takes, -1 when it is dropped
};

// GoogleTest finds this by argument type and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const PriorityCase& c, std::ostream* os) { *os << c.name; }

class EffectPriority : public AudioTest, public ::testing::WithParamInterface<PriorityCase> {};

// The effect with the lowest priority gives way, the oldest one among equals, unless its priority
// is above the new one's. With {2, 1, 3} playing, a new priority of 1 takes channel 1, since 1 is
// not above 1, and leaves {7, 8, 7}; a new priority of 0 is dropped.
TEST_P(EffectPriority, LowestGivesWayUnlessAboveTheNewOne) {
    const PriorityCase& c = GetParam();
    audio->set_channels(3);
    for (int p : c.playing) audio->play_sound(7, p);
    if (c.finished_and_restarted >= 0) {
        // Stands for an effect that ended by itself. The other two channels are busy, so the
        // restarted effect lands on this same one, with its old priority but now the newest.
        fake->channels[static_cast<size_t>(c.finished_and_restarted)] = 0;
        audio->play_sound(7, c.playing[static_cast<size_t>(c.finished_and_restarted)]);
    }
    // All three must hold 7 first, so that a single 8 afterwards shows exactly which channel was
    // taken.
    ASSERT_EQ(fake->channels, (std::vector<int>{7, 7, 7}));

    audio->play_sound(8, c.new_priority);

    std::vector<int> expected{7, 7, 7};
    if (c.replaced >= 0) expected[static_cast<size_t>(c.replaced)] = 8;
    EXPECT_EQ(fake->channels, expected);
    // The game asked for it: the trace shows it whether it was heard or not.
    EXPECT_EQ(log.sounds.back(), 8);
}

// The fourth and fifth cases differ only in the restart. With {1, 1, 2} channel 0 is the older of
// the two lowest and gives way; once it has been restarted, channel 1 is the older one.
INSTANTIATE_TEST_SUITE_P(
    AllBusy, EffectPriority,
    ::testing::Values(PriorityCase{"higher_replaces_lowest", {2, 1, 3}, -1, 3, 1},
                      PriorityCase{"equal_replaces_lowest", {2, 1, 3}, -1, 1, 1},
                      PriorityCase{"lower_is_dropped", {2, 1, 3}, -1, 0, -1},
                      PriorityCase{"oldest_of_equals_gives_way", {1, 1, 2}, -1, 1, 0},
                      PriorityCase{"restarted_channel_is_newest", {1, 1, 2}, 0, 1, 1},
                      PriorityCase{"all_above_drops", {5, 5, 5}, -1, 4, -1}),
    [](const ::testing::TestParamInfo<PriorityCase>& c) { return std::string(c.param.name); });

TEST_F(AudioTest, AFinishedEffectFreesItsChannelForAnyPriority) {
    audio->set_channels(2);
    audio->play_sound(7, 5);
    audio->play_sound(9, 5);
    fake->channels[0] = 0;  // the coin has ended
    // Priority 1 is below both 5s, so this effect would be dropped if channel 0 still counted as
    // taken.
    audio->play_sound(8, 1);
    EXPECT_EQ(fake->channels, (std::vector<int>{8, 9}));
}

TEST_F(AudioTest, ADeviceWithFewerChannelsStillGetsThePriorityRule) {
    auto device = std::make_unique<FakeDevice>();
    device->channel_cap = 2;
    make_audio(std::move(device));
    // The fake ends up with two channels, and asking it about channel 2 would throw. The shortage
    // shows when the third effect is played: {7, 9} becomes {7, 8}.
    audio->set_channels(3);
    audio->play_sound(7, 2);
    audio->play_sound(9, 1);
    audio->play_sound(8, 3);  // the device has no third channel: the priority-1 click gives way
    EXPECT_EQ(fake->channels, (std::vector<int>{7, 8}));
    audio->play_sound(13, 0);  // below everything playing: dropped
    EXPECT_EQ(fake->channels, (std::vector<int>{7, 8}));
    EXPECT_EQ(log.sounds, (std::vector<int>{7, 9, 8, 13}));
}

TEST_F(AudioTest, UnknownEffectNumberThrowsNamingItAndLogsNothing) {
    try {
        audio->play_sound(10, 1);
        FAIL() << "no exception";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("10"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(log.sounds.empty());
}

TEST_F(AudioTest, UnknownTrackThrowsNamingIt) {
    // The unary plus turns each lambda into a plain function pointer. Without it every lambda has
    // a type of its own and the braced list has no common element type.
    for (auto call : {+[](Audio& a) { a.play_music("mu_nowhere", 1); }, +[](Audio& a) { a.stop_track("mu_nowhere"); },
                      +[](Audio& a) { a.set_volume_factor("mu_nowhere", 0.5); },
                      +[](Audio& a) { (void)a.track_playing("mu_nowhere"); }}) {
        try {
            call(*audio);
            // Unlike FAIL, this does not leave the test, so the remaining calls are still tried.
            ADD_FAILURE() << "no exception";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find("mu_nowhere"), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(log.music.empty());
}

// --- music ---

TEST_F(AudioTest, RampMovesLinearlyInMillisecondsAndStops) {
    const int h = audio->play_music("mu_penguin", 1);
    audio->set_gain(h, 0, 0);
    EXPECT_DOUBLE_EQ(audio->gain(h), 0);
    // A timed gain changes nothing until advance runs: the gain is still 0 right after this call,
    // then 0.6 * 500 / 1000 = 0.3 halfway. Time beyond the end does not carry it past 0.6.
    audio->set_gain(h, 0.6, 1000);
    EXPECT_DOUBLE_EQ(audio->gain(h), 0);
    audio->advance(500);
    EXPECT_NEAR(audio->gain(h), 0.3, 1e-9);
    EXPECT_NEAR(fake->volume_of("mu_penguin"), 0.3, 1e-9);
    audio->advance(500);
    EXPECT_DOUBLE_EQ(audio->gain(h), 0.6);
    audio->advance(1000);
    EXPECT_DOUBLE_EQ(audio->gain(h), 0.6);
    EXPECT_DOUBLE_EQ(fake->volume_of("mu_penguin"), 0.6);
}

TEST_F(AudioTest, RampInFrameStepsReachesItsTargetOnTime) {
    const int h = audio->play_music("mu_main", 1);
    audio->set_gain(h, 0, 0);
    audio->set_gain(h, 0.6, 300);
    // Nine frames of 1000/60 ms make 150 ms, half of the ramp, and eighteen make all 300. The step
    // has no exact binary value, hence the tolerance in the comparisons.
    for (int frame = 0; frame < 9; ++frame) audio->advance(1000.0 / 60);
    EXPECT_NEAR(audio->gain(h), 0.3, 1e-9);
    for (int frame = 0; frame < 9; ++frame) audio->advance(1000.0 / 60);
    EXPECT_NEAR(audio->gain(h), 0.6, 1e-9);
    audio->advance(1000.0 / 60);
    EXPECT_NEAR(audio->gain(h), 0.6, 1e-9);
}

TEST_F(AudioTest, ARampReplacedMidwayStartsFromTheCurrentGain) {
    const int h = audio->play_music("mu_main", 1);
    audio->set_gain(h, 0, 0);
    audio->set_gain(h, 0.6, 1000);
    audio->advance(500);
    // The new ramp runs from 0.3 down to 0 over its own 1000 ms, so 500 ms later the gain is 0.15.
    // The last advance takes it to 1100 ms, past the end, and the gain stops at 0.
    audio->set_gain(h, 0, 1000);
    EXPECT_NEAR(audio->gain(h), 0.3, 1e-9);
    audio->advance(500);
    EXPECT_NEAR(audio->gain(h), 0.15, 1e-9);
    audio->advance(600);
    EXPECT_DOUBLE_EQ(audio->gain(h), 0);
}

TEST_F(AudioTest, ZeroOrNegativeDurationSetsAtOnce) {
    const int h = audio->play_music("mu_main", 1);
    // Lets the device start the voice without any time passing; otherwise volume_of would find
    // none below.
    audio->advance(0);
    audio->set_gain(h, 0.6, 1000);
    audio->set_gain(h, 0.25, -5);
    EXPECT_DOUBLE_EQ(audio->gain(h), 0.25);
    EXPECT_DOUBLE_EQ(fake->volume_of("mu_main"), 0.25);
    audio->advance(1000);  // the replaced ramp is gone
    EXPECT_DOUBLE_EQ(audio->gain(h), 0.25);
}

TEST_F(AudioTest, TheDeviceStartsATrackWithTheGainSetInTheSameFrame) {
    // "Start, then gain 0 at once" must not reach the speakers at full volume first.
    audio->play_music("mu_penguin", 1);
    const int h = audio->play_music("mu_main", 1);
    audio->set_gain(h, 0, 0);
    // is_playing speaks of the instance Audio keeps, not of a voice on the device, so it is
    // already true while the device has nothing.
    EXPECT_TRUE(fake->music.empty());
    EXPECT_TRUE(audio->is_playing(h));
    audio->advance(1000.0 / 60);
    EXPECT_DOUBLE_EQ(fake->volume_of("mu_main"), 0);
    EXPECT_DOUBLE_EQ(fake->volume_of("mu_penguin"), 1);
}

TEST_F(AudioTest, VolumeFactorMultipliesTheGainAndIsKeptForLaterInstances) {
    const int h = audio->play_music("mu_main", 1);
    audio->set_gain(h, 0.6, 0);
    audio->advance(0);
    // Reaches a voice that is already playing at once, with no advance in between.
    audio->set_volume_factor("mu_main", 0.5);
    EXPECT_NEAR(fake->volume_of("mu_main"), 0.3, 1e-9);
    EXPECT_DOUBLE_EQ(audio->gain(h), 0.6);  // the gain itself is untouched
    audio->set_gain(h, 0.2, 100);
    audio->advance(50);
    EXPECT_NEAR(fake->volume_of("mu_main"), 0.2, 1e-9);  // (0.6 + 0.2) / 2 * 0.5

    audio->stop_music(h);
    // The factor belongs to the track and the gain to the instance: the new instance is back at
    // gain 1 and is heard at 1 * 0.5.
    audio->play_music("mu_main", 1);
    audio->advance(0);
    EXPECT_DOUBLE_EQ(fake->volume_of("mu_main"), 0.5);
    audio->set_volume_factor("mu_main", 1);
    EXPECT_DOUBLE_EQ(fake->volume_of("mu_main"), 1);
}

TEST_F(AudioTest, AudibleVolumeIsClampedToZeroToOne) {
    const int h = audio->play_music("mu_main", 1);
    audio->advance(0);
    audio->set_gain(h, 1.5, 0);
    EXPECT_DOUBLE_EQ(fake->volume_of("mu_main"), 1);
    audio->set_gain(h, -0.5, 0);
    EXPECT_DOUBLE_EQ(fake->volume_of("mu_main"), 0);
    audio->set_gain(h, 0.5, 0);
    // The limit applies to the product: 0.5 * 4 = 2 is heard as 1.
    audio->set_volume_factor("mu_main", 4);
    EXPECT_DOUBLE_EQ(fake->volume_of("mu_main"), 1);
}

TEST_F(AudioTest, TwoTracksPlayAtOnceEachAtItsOwnGain) {
    const int title = audio->play_music("mu_main", 1);
    audio->set_gain(title, 0.6, 0);
    audio->advance(0);
    audio->set_gain(title, 0, 0);  // the story opens: the title goes silent but plays on
    const int story = audio->play_music("mu_story_1", 2);
    audio->set_gain(story, 0.6, 0);
    audio->advance(1000.0 / 60);
    EXPECT_TRUE(audio->is_playing(title));
    EXPECT_TRUE(audio->track_playing("mu_main"));
    EXPECT_TRUE(audio->track_playing("mu_story_1"));
    EXPECT_DOUBLE_EQ(fake->volume_of("mu_main"), 0);
    EXPECT_DOUBLE_EQ(fake->volume_of("mu_story_1"), 0.6);
    EXPECT_NE(title, story);
}

TEST_F(AudioTest, StopTrackStopsEveryInstanceAndNothingElse) {
    const int a = audio->play_music("mu_main", 1);
    const int b = audio->play_music("mu_main", 1);
    const int story = audio->play_music("mu_story_1", 2);
    audio->advance(0);
    // Makes sure both instances hold a voice of their own, so that the count of 0 after the stop
    // means something.
    ASSERT_EQ(fake->voices_of("mu_main"), 2);
    log.clear();

    audio->stop_track("mu_main");
    EXPECT_FALSE(audio->is_playing(a));
    EXPECT_FALSE(audio->is_playing(b));
    EXPECT_FALSE(audio->track_playing("mu_main"));
    EXPECT_EQ(fake->voices_of("mu_main"), 0);
    EXPECT_TRUE(audio->is_playing(story));
    EXPECT_EQ(fake->voices_of("mu_story_1"), 1);
    ASSERT_EQ(log.music.size(), 2u);  // one stop for each instance
    for (const auto& op : log.music) {
        EXPECT_EQ(op.track, "mu_main");
        EXPECT_EQ(op.op, "stop");
    }

    audio->stop_track("mu_main");  // nothing left to stop: nothing to log
    EXPECT_EQ(log.music.size(), 2u);
}

TEST_F(AudioTest, StopAllStopsEffectsAndMusicIncludingTracksNotYetOnTheDevice) {
    audio->set_channels(4);
    audio->play_sound(7, 1);
    const int playing = audio->play_music("mu_main", 1);
    audio->advance(0);
    // Started after the advance, so it has no voice yet. If stop_all missed it, the advance below
    // would start it on the device.
    const int pending = audio->play_music("mu_penguin", 1);
    audio->stop_all();
    EXPECT_EQ(fake->stop_everything_calls, 1);
    EXPECT_FALSE(audio->is_playing(playing));
    EXPECT_FALSE(audio->is_playing(pending));
    audio->advance(1000.0 / 60);
    EXPECT_TRUE(fake->music.empty());
    EXPECT_EQ(log.music.back().op, "stop_all");
    EXPECT_EQ(log.music.back().track, "");

    // The channels are known to be free again: four new effects of the lowest
    // priority all play.
    for (int i = 0; i < 4; ++i) audio->play_sound(9, 0);
    EXPECT_EQ(fake->channels, (std::vector<int>{9, 9, 9, 9}));
}

TEST_F(AudioTest, HandlesAreNeverReusedAndStaleOnesAreIgnored) {
    const int old_handle = audio->play_music("mu_main", 1);
    audio->advance(0);
    audio->stop_music(old_handle);
    const int fresh = audio->play_music("mu_main", 1);
    audio->advance(0);
    EXPECT_NE(fresh, old_handle);
    EXPECT_GT(fresh, 0);
    log.clear();

    // The fake does hand out voice 0 again, being the lowest free number, so a handle tied to the
    // voice alone would silence `fresh` here.
    audio->set_gain(old_handle, 0, 0);  // the device may have given the old voice to `fresh`
    audio->stop_music(old_handle);
    audio->set_gain(-1, 0, 0);
    EXPECT_TRUE(audio->is_playing(fresh));
    EXPECT_DOUBLE_EQ(fake->volume_of("mu_main"), 1);
    // The gain of a handle that no longer plays reads as 0 instead of throwing.
    EXPECT_DOUBLE_EQ(audio->gain(old_handle), 0);
    EXPECT_TRUE(log.music.empty());
}

TEST_F(AudioTest, FrameLogRecordsEveryMusicOperationWithItsValues) {
    const int h = audio->play_music("mu_penguin", 1);
    audio->set_gain(h, 0, 0);
    audio->set_gain(h, 0.6, 1000);
    audio->set_volume_factor("mu_penguin", 0.5);
    audio->advance(300);  // ramps are not operations of the game
    audio->stop_music(h);
    audio->stop_all();

    struct Op {
        std::string track, op;
        double to, ms;
    };
    // An operation without a duration has 0 in `ms`, and stop_all, which concerns no single track,
    // has an empty name.
    const std::vector<Op> expected{{"mu_penguin", "play", 1, 0},   {"mu_penguin", "gain", 0, 0},
                                   {"mu_penguin", "gain", 0.6, 1000}, {"mu_penguin", "volume", 0.5, 0},
                                   {"mu_penguin", "stop", 0, 0},   {"", "stop_all", 0, 0}};
    // ASSERT, because the loop indexes log.music up to the expected size and would read past the
    // end of a shorter log.
    ASSERT_EQ(log.music.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log.music[i].track, expected[i].track);
        EXPECT_EQ(log.music[i].op, expected[i].op);
        EXPECT_DOUBLE_EQ(log.music[i].to, expected[i].to);
        EXPECT_DOUBLE_EQ(log.music[i].ms, expected[i].ms);
    }
}

TEST_F(AudioTest, WithoutAFreeMusicVoiceTheLowerPriorityFallsSilentButPlaysOn) {
    auto device = std::make_unique<FakeDevice>();
    device->music_cap = 1;
    make_audio(std::move(device));
    const int title = audio->play_music("mu_main", 1);
    audio->advance(0);
    // Priority 2 takes the only voice from the title at priority 1. The title's instance lives on
    // without a voice and still counts as playing.
    const int story = audio->play_music("mu_story_1", 2);
    audio->advance(0);
    EXPECT_EQ(fake->voices_of("mu_story_1"), 1);
    EXPECT_EQ(fake->voices_of("mu_main"), 0);
    EXPECT_TRUE(audio->is_playing(title));

    const int world = audio->play_music("mu_penguin", 1);  // below the story: not heard
    audio->advance(0);
    EXPECT_EQ(fake->voices_of("mu_penguin"), 0);
    EXPECT_TRUE(audio->is_playing(world));

    // The fake's stop_music fails the test if it is asked to stop a voice that is not playing.
    audio->stop_music(title);  // silent instances stop without touching the device
    audio->set_gain(story, 0.3, 0);
    EXPECT_DOUBLE_EQ(fake->volume_of("mu_story_1"), 0.3);
}

TEST(AudioSilent, WithoutADeviceTheLogicAndTheLogRunAsWithOne) {
    const Manifest manifest = Manifest::parse(kManifest, "audio test manifest");
    FrameLog log;
    // A null device is a supported way to run: ramps still move and every request below is still
    // logged.
    Audio audio(manifest, nullptr, log);
    audio.set_channels(2);
    // Five sounds on two channels all appear in the log, whether or not there would have been room
    // for them.
    for (int i = 0; i < 5; ++i) audio.play_sound(7, 1);
    const int h = audio.play_music("mu_main", 1);
    audio.set_gain(h, 0, 0);
    audio.set_gain(h, 0.6, 300);
    audio.advance(150);
    EXPECT_NEAR(audio.gain(h), 0.3, 1e-9);
    EXPECT_TRUE(audio.track_playing("mu_main"));
    EXPECT_EQ(log.sounds, (std::vector<int>{7, 7, 7, 7, 7}));
    // One play and two gains; the advance adds no entry.
    EXPECT_EQ(log.music.size(), 3u);
}

TEST(AudioChannels, AtLeastOneEffectChannel) {
    const Manifest manifest = Manifest::parse(kManifest, "audio test manifest");
    FrameLog log;
    Audio audio(manifest, nullptr, log);
    // Zero channels is refused with an exception rather than rounded up to one, even when there is
    // no device.
    EXPECT_THROW(audio.set_channels(0), std::invalid_argument);
}

}  // namespace
