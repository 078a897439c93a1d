// The WAV streaming player on the headless device: the ring's content byte by byte against a
// pattern recording, the end of a piece, fades, and the timer's thread against the main one.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <random>
#include <thread>

#include "SoundFixture.h"
#include "engine/Settings.h"
#include "sound/BgmTable.h"
#include "sound/MusicPlayer.h"
#include "sound/SoundEffects.h"
#include "sound/WavMusicPlayer.h"

namespace soundtest {
namespace {

namespace hl = platform::headless;
using platform::headless::AudioEvent;

constexpr uint32_t kBlockFrames = WavMusicPlayer::kBlockSize / 4;  // 4,410
constexpr uint32_t kRingFrames = WavMusicPlayer::kBufferSize / 4;

// What the n-th frame of a stream should be: pattern frames count from 1, silence is 0.
struct StreamModel {
    uint32_t dataFrames;
    bool loop;
    uint32_t loopStart, loopEnd;  // frames
    uint32_t Frame(uint64_t n) const {
        if (loop && n >= loopEnd) n = loopStart + (n - loopEnd) % (loopEnd - loopStart);
        return n < dataFrames ? static_cast<uint32_t>(n) + 1 : 0;
    }
};

class WavMusicPlayerTest : public SoundTest {
protected:
    // A piece of `frames` pattern frames as WAV track 0 ("P0") with the given loop columns.
    void MakePiece(uint32_t frames, int64_t loopStartMs = -1, int64_t loopEndMs = -1) {
        WriteMusic("P0", datakit::MakePcmWav(2, 22050, 16, datakit::PatternPcm(1, frames)));
        WriteTables({{"P0", loopStartMs, loopEndMs}, {"P1"}, {"P2"}, {"P3"}});
        for (const char* name : {"P1", "P2", "P3"}) {
            WriteMusic(name, datakit::MakePcmWav(2, 22050, 16, datakit::PatternPcm(1, 200000)));
        }
    }

    static uint32_t RingFrame(const std::vector<uint8_t>& ring, uint32_t frame) {
        uint32_t v;
        std::memcpy(&v, ring.data() + size_t{frame} * 4, 4);
        return v;
    }

    // Every ring block holds the stream block that was filled into it last.
    static void ExpectRingMatches(const StreamModel& model) {
        const WavMusicPlayer::Snapshot s = WavPlayer.Inspect();
        const uint32_t filled = FilledBlocks();
        const std::vector<uint8_t> ring = hl::StreamRing();
        ASSERT_EQ(ring.size(), WavMusicPlayer::kBufferSize);
        for (uint32_t block = 0; block < WavMusicPlayer::kBlockCount; ++block) {
            if (block >= filled) break;
            uint64_t streamBlock = block;
            while (streamBlock + WavMusicPlayer::kBlockCount < filled) {
                streamBlock += WavMusicPlayer::kBlockCount;
            }
            for (uint32_t i = 0; i < kBlockFrames; ++i) {
                const uint32_t got = RingFrame(ring, block * kBlockFrames + i);
                const uint32_t want = model.Frame(streamBlock * kBlockFrames + i);
                if (got != want) {
                    FAIL() << "ring block " << block << " frame " << i << " (stream block "
                           << streamBlock << "): " << got << " instead of " << want
                           << "; next block " << s.nextBlock;
                }
            }
        }
    }

    // Blocks filled since Open, counted by the player's next block and the fills we watched.
    static uint32_t FilledBlocks() { return fills_; }
    static void WatchFills(uint32_t ticks) {
        for (uint32_t i = 0; i < ticks; ++i) {
            const uint32_t before = WavPlayer.Inspect().nextBlock;
            hl::Advance(100);
            if (WavPlayer.Inspect().nextBlock != before) ++fills_;
        }
    }
    void PlayPiece() {
        StartMusic();
        ASSERT_TRUE(WavPlayer.Play(0));
        fills_ = 11;
    }

    static inline uint32_t fills_ = 0;
};

TEST_F(WavMusicPlayerTest, OpenFillsElevenBlocksFromTheStart) {
    MakePiece(100000);
    PlayPiece();
    EXPECT_EQ(WavPlayer.Inspect().nextBlock, 11u);
    EXPECT_EQ(WavPlayer.GetState(), kMusicPlaying);
    ExpectRingMatches({100000, false, 0, 0});
    WatchFills(30);  // 3 s: the ring goes round once more
    EXPECT_GT(FilledBlocks(), 24u);
    ExpectRingMatches({100000, false, 0, 0});
}

TEST_F(WavMusicPlayerTest, LoopSplicesWithoutAGap) {
    struct Case {
        const char* name;
        int64_t startMs, endMs;
        uint32_t dataFrames;
        bool loop;
        uint32_t loopStart, loopEnd;  // frames the player must use
    };
    // start bytes = (ms x 882 / 40) x 4; end bytes = (ms x 49 x 18 / 10) & ~3.
    const Case cases[] = {
        {"end inside a block", 100, 500, 44100, true, 2205, 11025},
        {"loop shorter than a block", 100, 120, 44100, true, 2205, 2646},
        {"loop of a few frames", 1000, 1000 + 1, 44100, true, 22050, 22072},
        {"start equals end: no loop", 300, 300, 30000, false, 0, 0},
        {"end past the data loops at its end", 100, 10000, 30000, true, 2205, 30000},
        {"start past the data: no loop", 5000, 6000, 30000, false, 0, 0},
        {"end before start: no loop", 500, 100, 30000, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WavPlayer.Shutdown();
        hl::ResetAudio();
        MakePiece(c.dataFrames, c.startMs, c.endMs);
        PlayPiece();
        const WavMusicPlayer::Snapshot s = WavPlayer.Inspect();
        ASSERT_EQ(s.loopOn != 0, c.loop);
        if (c.loop) {  // the byte positions the game's arithmetic gives
            EXPECT_EQ(s.loopStart, c.loopStart * 4);
            EXPECT_EQ(s.loopEnd, c.loopEnd * 4);
        }
        const StreamModel model{c.dataFrames, c.loop, c.loopStart, c.loopEnd};
        ExpectRingMatches(model);
        WatchFills(40);
        ExpectRingMatches(model);
        if (c.loop) {
            EXPECT_EQ(WavPlayer.GetState(), kMusicPlaying);
        }
    }
}

TEST_F(WavMusicPlayerTest, PieceEndsInSilenceAndStopsInItsLastBlock) {
    // 0.9 s: the data runs out in block 4, which the play cursor enters at 0.8 s.
    MakePiece(19845);
    PlayPiece();
    EXPECT_EQ(WavPlayer.Inspect().endBlock, 4);
    ExpectRingMatches({19845, false, 0, 0});
    hl::Advance(700);
    EXPECT_EQ(WavPlayer.GetState(), kMusicPlaying);
    hl::Advance(100);
    EXPECT_EQ(WavPlayer.GetState(), kMusicStopped);
    const auto stops = EventsOf(AudioEvent::Kind::StreamStop);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].timeMs, 800u);
}

TEST_F(WavMusicPlayerTest, TruncatedFileEndsInsteadOfStalling) {
    // The data chunk claims 2 s; the file holds 0.5 s.
    datakit::RiffChunk data{"data", datakit::PatternPcm(1, 11025), 176400};
    WriteMusic("P0", datakit::MakeRiffWave({datakit::PcmFormatChunk(2, 22050, 16), data}));
    WriteTables({{"P0", 0, 1500}});
    PlayPiece();
    const WavMusicPlayer::Snapshot s = WavPlayer.Inspect();
    EXPECT_EQ(s.dataSize, 44100u);
    EXPECT_EQ(s.loopEnd, 44100u);  // the loop end is cut to the data
    ExpectRingMatches({11025, true, 0, 11025});
    WatchFills(20);
    ExpectRingMatches({11025, true, 0, 11025});
}

// Plays entry 0 of the table, which names no music that can be opened: the player stops and
// counts play time on the clock.
void ExpectRequestFallsBackToTheClock() {
    RequestBgm(0);
    ProcessBgmChange();
    EXPECT_EQ(WavPlayer.GetState(), kMusicStopped);
    EXPECT_EQ(BgmRequest.wavState, kWavStopped);
    EXPECT_EQ(WavPlayer.Inspect().fellBack, 1u);
    hl::Advance(1230);
    EXPECT_EQ(WavPlayer.PlayTime(), 123u);
}

TEST_F(WavMusicPlayerTest, MissingPieceFallsBackToTheClock) {
    WriteTables({{"GONE"}});
    StartMusic();
    ExpectRequestFallsBackToTheClock();
}

// A named pipe in place of the piece is no music: it is refused as missing, never waited on.
TEST_F(WavMusicPlayerTest, ANamedPipeInPlaceOfAPieceCountsAsMissing) {
    WriteTables({{"PIPE"}});
    ASSERT_TRUE(Program().MakeFolder("WAVE/WAVE22"));
    ASSERT_EQ(mkfifo(ProgramFile("WAVE/WAVE22/PIPE.WAV").c_str(), 0600), 0);
    StartMusic();
    alarm(60);  // stuck in open() ends the test as a failure
    ExpectRequestFallsBackToTheClock();
    alarm(0);
}

TEST_F(WavMusicPlayerTest, FadeOutStepsDownAndStops) {
    MakePiece(400000);
    PlayPiece();
    RequestBgm(0);
    std::strcpy(BgmRequest.requestedName, "1");
    BgmRequest.wavState = kWavPlaying;
    hl::ClearAudioEvents();
    const uint32_t start = hl::NowMs();
    FadeOutWavBgm();
    EXPECT_EQ(BgmRequest.wavState, kWavStopped);
    hl::Advance(4000);
    const auto volumes = EventsOf(AudioEvent::Kind::StreamVolume);
    ASSERT_EQ(volumes.size(), 39u);
    for (size_t i = 0; i < volumes.size(); ++i) {
        EXPECT_EQ(volumes[i].value, -100 * static_cast<int32_t>(i + 1));
        EXPECT_EQ(volumes[i].timeMs, start + 100 * (i + 1));
    }
    const auto stops = EventsOf(AudioEvent::Kind::StreamStop);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].timeMs, start + 4000);
    EXPECT_EQ(WavPlayer.GetState(), kMusicStopped);
    EXPECT_EQ(BgmRequest.wavState, kWavStopped);
}

TEST_F(WavMusicPlayerTest, RetargetedFadeOnlyChangesThePieceAfterIt) {
    MakePiece(400000);
    PlayPiece();
    WavPlayer.FadeTo(1, 500);  // step -800 from 0 dB
    hl::Advance(200);
    EXPECT_EQ(WavPlayer.Inspect().volume, -1600);
    WavPlayer.FadeTo(2, 4000);
    EXPECT_EQ(WavPlayer.Inspect().fadeStep, -800);
    hl::Advance(300);
    const WavMusicPlayer::Snapshot s = WavPlayer.Inspect();
    EXPECT_EQ(s.track, 2);
    EXPECT_EQ(s.fading, 0u);
    EXPECT_EQ(s.volume, 0);
    EXPECT_EQ(WavPlayer.GetState(), kMusicPlaying);
    WavPlayer.FadeTo(2, 500);  // the piece that plays: nothing
    EXPECT_EQ(WavPlayer.Inspect().fading, 0u);
}

TEST_F(WavMusicPlayerTest, VolumeAndOddOperations) {
    MakePiece(400000);
    PlayPiece();
    WavPlayer.SetVolume(0);
    EXPECT_EQ(hl::StreamVolume(), -3500);
    WavPlayer.SetVolume(1000);
    EXPECT_EQ(hl::StreamVolume(), 0);
    WavPlayer.FadeTo(1, 0);  // less than 100 ms counts as 100: one step
    hl::Advance(100);
    EXPECT_EQ(WavPlayer.Inspect().track, 1);

    WavPlayer.Pause();
    EXPECT_EQ(WavPlayer.GetState(), kMusicPaused);
    const uint32_t played = WavPlayer.Inspect().bytesPlayed;
    hl::Advance(500);
    EXPECT_EQ(WavPlayer.Inspect().bytesPlayed, played);
    WavPlayer.ResumeOrPlay(3);
    EXPECT_EQ(WavPlayer.Inspect().track, 1);
    EXPECT_EQ(WavPlayer.GetState(), kMusicPlaying);
    WavPlayer.Stop();
    WavPlayer.Resume();  // a stopped player does not replay its old ring
    EXPECT_EQ(WavPlayer.GetState(), kMusicStopped);
    WavPlayer.ResumeOrPlay(3);
    EXPECT_EQ(WavPlayer.Inspect().track, 3);
}

TEST_F(WavMusicPlayerTest, PlayTimeCountsWhatPlayed) {
    MakePiece(400000);
    PlayPiece();
    hl::Advance(2600);
    EXPECT_EQ(WavPlayer.PlayTime(), 260u);
    hl::Advance(3000);  // more than the ring: the cursor wrapped
    EXPECT_EQ(WavPlayer.PlayTime(), 560u);
}

TEST_F(WavMusicPlayerTest, InitFailureLeavesTheDoNothingPlayer) {
    ASSERT_TRUE(platform::OpenAudio());
    SoundReady = 1;
    hl::InjectAudioFault(hl::AudioFault::CreateStream);
    EXPECT_FALSE(SelectMusicPlayer(false));
    EXPECT_EQ(ActiveMusicPlayer, &BaseMusicPlayer);
    MusicFadeTo(0, 500);  // must not reach a player without a buffer
}

TEST_F(WavMusicPlayerTest, FacadeIsSilentWithoutADevice) {
    MakePiece(100000);
    ASSERT_EQ(SoundReady, 0);
    EXPECT_FALSE(SelectMusicPlayer(false));
    MusicFadeTo(0, 500);
    MusicSetVolume(3);
    ShutdownMusic();
    EXPECT_TRUE(hl::AudioEvents().empty());
    BaseMusicPlayer.Play(0);
    hl::Advance(450);
    EXPECT_EQ(BaseMusicPlayer.PlayTime(), 45u);
}

TEST_F(WavMusicPlayerTest, ShutdownWaitsHalfASecondAfterStopping) {
    MakePiece(400000);
    PlayPiece();
    hl::ClearAudioEvents();
    const uint32_t start = hl::NowMs();
    ShutdownMusic();
    const auto stops = EventsOf(AudioEvent::Kind::StreamStop);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].timeMs, start);
    EXPECT_EQ(hl::NowMs(), start + 500);
    EXPECT_EQ(SoundReady, 0);
    EXPECT_FALSE(platform::AudioOpen());
}

TEST_F(WavMusicPlayerTest, TimerThreadAgainstTheMainThread) {
    MakePiece(30000, 100, 500);
    PlayPiece();
    std::atomic<bool> done{false};
    std::thread clock([&] {
        while (!done) hl::Advance(37);  // ticks run on the timer's own thread
    });
    std::mt19937 random(7);
    for (int i = 0; i < 3000; ++i) {
        const int track = static_cast<int>(random() % 5) - 1;
        switch (random() % 8) {
            case 0: WavPlayer.Play(track); break;
            case 1: WavPlayer.FadeTo(track, 100 + static_cast<int>(random() % 400)); break;
            case 2: WavPlayer.Stop(); break;
            case 3: WavPlayer.SetVolume(random() % 12); break;
            case 4: WavPlayer.PlayTime(); break;
            case 5: WavPlayer.Pause(); break;
            case 6: WavPlayer.ResumeOrPlay(track); break;
            default: WavPlayer.Resume(); break;
        }
        const WavMusicPlayer::Snapshot s = WavPlayer.Inspect();
        const bool whole = s.nextBlock < WavMusicPlayer::kBlockCount &&
                           s.bytesRead <= s.dataSize &&
                           (s.state != kMusicStopped ||
                            (s.track == WavMusicPlayer::kNoTrack && s.fading == 0)) &&
                           (!s.loopOn || s.loopStart < s.loopEnd);
        if (!whole) {
            ADD_FAILURE() << "torn player state after step " << i;
            break;
        }
    }
    // Shutting down while the clock keeps running: no tick may touch the released ring.
    WavPlayer.Play(1);
    ShutdownMusic();
    done = true;
    clock.join();
    EXPECT_EQ(ActiveMusicPlayer, &BaseMusicPlayer);
}

}  // namespace
}  // namespace soundtest
