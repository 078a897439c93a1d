// A piece without a loop fills its end into the ring up to two seconds before it is heard out.
// Music asked for in that tail must neither be lost while the music state says it plays, nor
// play while the state says nothing does: the ending waits on that state.
#include "SoundFixture.h"
#include "sound/BgmTable.h"
#include "sound/MusicPlayer.h"
#include "sound/WavMusicPlayer.h"

namespace soundtest {
namespace {

namespace hl = platform::headless;

// Track 0: 3 s without a loop (its end is filled in at about 1 s, heard at 3 s); track 1 loops;
// track 2: 0.5 s without a loop. Entry e names track e.
constexpr uint32_t kOnceFrames = 66150;
constexpr int kOnce = 0, kLooping = 1, kShort = 2;

class MusicTailTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        WriteMusic("ONCE", datakit::MakePcmWav(2, 22050, 16, datakit::PatternPcm(1, kOnceFrames)));
        WriteMusic("LOOP", datakit::MakePcmWav(2, 22050, 16, datakit::PatternPcm(1, 100000)));
        WriteMusic("SHORT", datakit::MakePcmWav(2, 22050, 16, datakit::PatternPcm(1, 11025)));
        WriteTables({{"ONCE"}, {"LOOP", 0, 4000}, {"SHORT"}});
        StartMusic();
    }

    // As the main loop does it: a request, applied at the start of the next frame.
    static void Ask(int entry) {
        RequestBgm(entry);
        ProcessBgmChange();
    }
};

TEST_F(MusicTailTest, MusicAskedForAtAnyMomentOfATailIsHeardAndStatedSo) {
    for (uint32_t at = 0; at <= 3200; at += 50) {
        SCOPED_TRACE("asked for at " + std::to_string(at) + " ms");
        Ask(kOnce);
        hl::Advance(at);
        Ask(kLooping);
        hl::Advance(3500);
        const WavMusicPlayer::Snapshot s = WavPlayer.Inspect();
        EXPECT_EQ(s.state, static_cast<uint32_t>(kMusicPlaying));
        EXPECT_EQ(s.track, kLooping);
        EXPECT_EQ(BgmRequest.wavState, kWavPlaying);
        StopWavBgm();
        hl::Advance(200);
    }
}

TEST_F(MusicTailTest, APieceWithoutLoopAskedForInATailEndsTheWaitWhenItEnds) {
    for (uint32_t at = 0; at <= 3200; at += 100) {
        SCOPED_TRACE("asked for at " + std::to_string(at) + " ms");
        Ask(kOnce);
        hl::Advance(at);
        Ask(kShort);
        // While the short piece has not been reached or played out, the state keeps saying so.
        bool endedEarly = false;
        for (uint32_t t = 0; t < 5000; t += 100) {
            hl::Advance(100);
            const WavMusicPlayer::Snapshot s = WavPlayer.Inspect();
            if (BgmRequest.wavState == kWavStopped && s.fading != 0) endedEarly = true;
        }
        EXPECT_FALSE(endedEarly);
        EXPECT_EQ(WavPlayer.GetState(), kMusicStopped);
        EXPECT_EQ(BgmRequest.wavState, kWavStopped);
    }
}

TEST_F(MusicTailTest, TheSamePieceAskedForInItsTailStartsAgain) {
    Ask(kOnce);
    hl::Advance(1500);  // its end is in the ring: the state already says it is over
    EXPECT_EQ(BgmRequest.wavState, kWavStopped);
    Ask(kOnce);
    EXPECT_EQ(BgmRequest.wavState, kWavPlaying);
    hl::Advance(1800);  // the old tail has played out; the piece has begun again
    EXPECT_EQ(WavPlayer.GetState(), kMusicPlaying);
    EXPECT_EQ(WavPlayer.Inspect().track, kOnce);
    hl::Advance(4000);
    EXPECT_EQ(WavPlayer.GetState(), kMusicStopped);
    EXPECT_EQ(BgmRequest.wavState, kWavStopped);
}

}  // namespace
}  // namespace soundtest
