// Sound effects: loading, the throttle window, the copy and slot limits, stopping, volume.
#include <cstdlib>

#include "SoundFixture.h"
#include "support/LogCapture.h"
#include "engine/Settings.h"
#include "sound/MusicPlayer.h"
#include "sound/SoundEffects.h"

namespace soundtest {
namespace {

using platform::headless::AudioEvent;
namespace hl = platform::headless;

class SoundEffectsTest : public SoundTest {
protected:
    // Loads the full set on a working device and drops the events that loading caused, so a test's
    // first look at the device shows only its own requests.
    void LoadAll() {
        WriteEffects();
        InitSoundEffects();
        ASSERT_EQ(SoundReady, 1);
        ASSERT_TRUE(hl::MessageBoxes().empty());
        hl::ClearAudioEvents();
    }
};

// The second window opens at 70. At 131, 61 ms later, it still holds and effect 10 is dropped; at
// 132 a new one opens and 10 plays. The forced effect at 40 sounds without opening a window:
// otherwise effect 7 at 70 would be dropped as a repeat.
TEST_F(SoundEffectsTest, ThrottleWindowAllowsTheFirstAndOneOtherEffect) {
    LoadAll();
    struct Step {
        uint32_t atMs;
        int id;
        bool force;
        bool plays;
    };
    // The window opens at 0 and at 70; the first effect of a window plays even when it was the
    // last one played.
    const Step steps[] = {
        {0, 5, false, true},   {10, 5, false, false}, {20, 6, false, true},
        {30, 7, false, false}, {40, 7, true, true},   {50, 8, false, false},
        {70, 7, false, true},  {80, 7, false, false}, {90, 9, false, true},
        {95, 10, false, false}, {131, 10, false, false}, {132, 10, false, true},
    };
    for (const Step& step : steps) {
        // Step times are absolute, so the clock moves by the difference. The steps must stay in
        // ascending order, as the unsigned subtraction would wrap.
        hl::Advance(step.atMs - hl::NowMs());
        // A throttled request still returns true, so only the device events tell whether it
        // sounded.
        EXPECT_TRUE(PlaySe(step.id, step.force)) << "at " << step.atMs;
        const std::vector<int> played = PlayedEffects();
        EXPECT_EQ(played, step.plays ? std::vector<int>{step.id} : std::vector<int>{})
            << "effect " << step.id << " at " << step.atMs;
    }
}

// Every request is forced, which takes the throttle out of play and leaves the copy limit as the
// only reason for silence. The sixth request reports success but starts no voice.
TEST_F(SoundEffectsTest, AtMostFiveCopiesOfOneEffect) {
    LoadAll();
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(PlaySe(3, true));
    EXPECT_EQ(PlayedEffects(), std::vector<int>(5, 3));
    EXPECT_TRUE(PlaySe(4, true));  // another effect still has room
    EXPECT_EQ(PlayedEffects(), std::vector<int>{4});
    hl::Advance(101);  // the 100 ms copies have ended
    EXPECT_TRUE(PlaySe(3, true));
    EXPECT_EQ(PlayedEffects(), std::vector<int>{3});
}

TEST_F(SoundEffectsTest, ThirtyTwoSlotsThenRefused) {
    LoadAll();
    // Effects 0 to 7 get four copies each, one below the copy limit, so all 32 slots fill without
    // that limit interfering.
    for (int i = 0; i < 32; ++i) EXPECT_TRUE(PlaySe(i / 4, true));
    EXPECT_EQ(PlayedEffects().size(), 32u);
    // Effect 60 has no copy sounding, so the lack of a free slot is what keeps it silent. The call
    // still returns true.
    EXPECT_TRUE(PlaySe(60, true));
    EXPECT_TRUE(PlayedEffects().empty());
    EXPECT_EQ(hl::PlayingVoiceCount(), 32);
    hl::Advance(101);
    EXPECT_FALSE(IsAnySePlaying());
    EXPECT_TRUE(PlaySe(60, true));  // a stopped slot is reused
    EXPECT_EQ(PlayedEffects(), std::vector<int>{60});
    EXPECT_EQ(hl::PlayingVoiceCount(), 1);
}

TEST_F(SoundEffectsTest, StopSeStopsEveryCopyThatSounds) {
    LoadAll();
    PlaySe(0, true);
    PlaySe(0, true);
    PlaySe(1, true);
    // One call ends both copies of effect 0; the voice left over belongs to effect 1.
    StopSe(0);
    EXPECT_EQ(hl::PlayingVoiceCount(), 1);
    EXPECT_TRUE(IsAnySePlaying());
    StopSe(1);
    EXPECT_FALSE(IsAnySePlaying());
    StopSe(79);  // out of range: nothing
    StopSe(-1);
}

// Effects load in number order and loading ends at the first failure. With number 10 left out, 0
// to 9 stay usable, while 10 and everything after it return false, even though the later files
// exist.
TEST_F(SoundEffectsTest, MissingFileGivesOneBoxAndSilencesTheRest) {
    WriteEffects(10);
    InitSoundEffects();
    ASSERT_EQ(hl::MessageBoxes().size(), 1u);
    EXPECT_EQ(hl::MessageBoxes()[0].text, "VELMORAND:効果音の読み込みに失敗しました SS001\r\n");
    EXPECT_EQ(hl::MessageBoxes()[0].caption, "ヴェルモランド");
    hl::ClearAudioEvents();
    EXPECT_TRUE(PlaySe(9, true));
    EXPECT_EQ(PlayedEffects(), std::vector<int>{9});
    for (int id : {10, 11, 78}) {
        EXPECT_FALSE(PlaySe(id, true)) << id;
    }
    // The list is checked whole, not just for started voices: a refused effect must not touch the
    // device in any way.
    EXPECT_EQ(hl::AudioEvents().size(), 0u);
}

TEST_F(SoundEffectsTest, DamagedFileCountsAsMissing) {
    WriteEffects();
    // The file holds a RIFF tag and a size but ends before the WAVE tag. It belongs to effect 0,
    // the first to load.
    ASSERT_TRUE(WriteFile("SE/SS030.WAV", datakit::Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0}));
    InitSoundEffects();
    ASSERT_EQ(hl::MessageBoxes().size(), 1u);
    EXPECT_EQ(SeMasters[1], 0u);  // loading stopped at effect 0
}

// A very low rate makes a small file into a huge sample once converted for the device: such an
// effect is refused at start-up as a damaged one is, and the start-up goes on.
TEST_F(SoundEffectsTest, AnEffectTooLongOnceConvertedIsRefusedAndNamed) {
    struct Case {
        uint32_t rate;
        uint16_t bits;
        size_t bytes;
        bool loads;
    };
    // The length after conversion to 22050 Hz decides, not the file size. 16 KB of 16-bit mono is
    // 8,192 frames, which at 1 Hz becomes 180,633,600; 64 KB of 8-bit at 100 Hz becomes
    // 14,450,688. The last case only doubles, to 2,097,024 frames, and loads. A rate of 0 gives no
    // usable length at all.
    const Case cases[] = {
        {1, 16, 16 * 1024, false},
        {1, 8, 1024 * 1024 - 64, false},
        {100, 8, 64 * 1024, false},
        {0, 16, 1024, false},
        {11025, 8, 1024 * 1024 - 64, true},  // the longest that a full load buffer makes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        WriteEffects();
        ASSERT_TRUE(WriteFile("SE/SS031.WAV",
                              datakit::MakePcmWav(1, c.rate, c.bits, datakit::Bytes(c.bytes, 0x40))));
        // Message boxes pile up over the cases, so each case compares with the count taken before
        // its own load.
        const size_t boxes = hl::MessageBoxes().size();
        testsupport::LogCapture log;
        InitSoundEffects();
        if (c.loads) {
            EXPECT_EQ(hl::MessageBoxes().size(), boxes);
            EXPECT_NE(SeMasters[1], 0u);
        } else {
            ASSERT_EQ(hl::MessageBoxes().size(), boxes + 1);
            EXPECT_EQ(hl::MessageBoxes().back().text,
                      "VELMORAND:効果音の読み込みに失敗しました SS031\r\n");
            EXPECT_NE(SeMasters[0], 0u);
            EXPECT_EQ(SeMasters[1], 0u);
            EXPECT_EQ(SeMasters[2], 0u);  // loading stopped there
            EXPECT_TRUE(log.Mentions("/SE/SS031.WAV")) << log.All();
        }
        // Frees the effects so that the next case starts with no handles left from this one.
        ShutdownSoundEffects();
    }
}

// Silence by choice or for lack of a device counts as success, unlike an effect that failed to
// load, for which PlaySe returns false. No message box may appear in either case.
TEST_F(SoundEffectsTest, SilentRequestsReportSuccess) {
    struct Case {
        const char* name;
        bool device;
        uint32_t efc;
    };
    for (const Case& c : {Case{"no device", false, 1}, Case{"effects off", true, 0}}) {
        SCOPED_TRACE(c.name);
        WriteEffects();
        hl::ResetAudio();
        hl::SetAudioDeviceAvailable(c.device);
        EfcFlag = c.efc;
        InitSoundEffects();
        EXPECT_TRUE(hl::MessageBoxes().empty());
        EXPECT_TRUE(PlaySe(5));
        EXPECT_EQ(hl::PlayingVoiceCount(), 0);
        ShutdownSoundEffects();
    }
}

// The ids sit just past the last effect, 78, just below the first, and at the largest 16-bit
// value.
TEST_F(SoundEffectsTest, IdsOutsideTheTableAreRefused) {
    LoadAll();
    EXPECT_FALSE(PlaySe(79, true));
    EXPECT_FALSE(PlaySe(-1, true));
    EXPECT_FALSE(PlaySe(65535, true));
    EXPECT_EQ(hl::PlayingVoiceCount(), 0);
}

TEST_F(SoundEffectsTest, VolumeComesFromTheClampedSetting) {
    LoadAll();
    // A setting above 9 counts as 9, so 42 gives full volume. The setting is read at each play: it
    // changes here between plays without a reload.
    for (auto [setting, expected] : {std::pair{0u, -3500}, {5u, -750}, {9u, 0}, {42u, 0}}) {
        VolumeSE = setting;
        PlaySe(2, true);
        const auto volumes = EventsOf(AudioEvent::Kind::VoiceVolume);
        ASSERT_FALSE(volumes.empty());
        EXPECT_EQ(volumes.back().value, expected) << "VolumeSE " << setting;
        hl::ClearAudioEvents();
    }
}

TEST_F(SoundEffectsTest, ShutdownFreesEverything) {
    LoadAll();
    PlaySe(1, true);
    ShutdownSoundEffects();
    EXPECT_EQ(hl::PlayingVoiceCount(), 0);
    // A zero handle marks an effect that is not loaded, and PlayedEffects relies on that too.
    for (uint32_t master : SeMasters) EXPECT_EQ(master, 0u);
    EXPECT_FALSE(IsAnySePlaying());
}

// Files made by a common tool, in the formats such a tool writes by default.
TEST_F(SoundEffectsTest, SoxFilesLoadInEveryFormat) {
    if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox is missing";
    WriteEffects();
    struct Format {
        int rate, bits, channels;
        const char* encoding;
    };
    const Format formats[] = {{11025, 8, 1, "unsigned-integer"},
                              {22050, 16, 1, "signed-integer"},
                              {44100, 16, 2, "signed-integer"},
                              {8000, 8, 2, "unsigned-integer"}};
    // Only the first four effects are replaced; the rest keep the fixture's tones, so the load can
    // run to its end.
    for (int i = 0; i < 4; ++i) {
        const Format& f = formats[i];
        const std::string command =
            "sox -n -r " + std::to_string(f.rate) + " -b " + std::to_string(f.bits) + " -c " +
            std::to_string(f.channels) + " -e " + f.encoding + " '" +
            ProgramFile(std::string("SE/") + SeNames[i] + ".WAV") + "' synth 0.2 sine 440";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    InitSoundEffects();
    ASSERT_TRUE(hl::MessageBoxes().empty());
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(formats[i].rate);
        const uint32_t frames = hl::SampleFrames(SeMasters[i]);
        // 0.2 s at the device's 22050 Hz is 4,410 frames whatever the source rate: 1,600 frames at
        // 8000 Hz grow by 2.75625 to the same count. A frame covers all channels, so stereo does
        // not double it. Two frames are allowed for rounding.
        EXPECT_NEAR(static_cast<double>(frames), 4410.0, 2.0);
        hl::ClearAudioEvents();
        EXPECT_TRUE(PlaySe(i, true));
        EXPECT_EQ(PlayedEffects(), std::vector<int>{i});
    }
}

}  // namespace
}  // namespace soundtest
