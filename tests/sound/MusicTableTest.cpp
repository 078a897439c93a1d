// The music tables and the music requests.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "SoundFixture.h"
#include "support/LogCapture.h"
#include "engine/GameGlobals.h"
#include "engine/Settings.h"
#include "sound/BgmTable.h"
#include "sound/MusicPlayer.h"
#include "sound/SoundEffects.h"

namespace soundtest {
namespace {

// A player that only records what the facade asks of it.
class RecordingPlayer : public MusicPlayer {
public:
    std::vector<std::pair<int32_t, int32_t>> fades;
    int stops = 0;
    void FadeTo(int32_t track, int32_t ms) override { fades.push_back({track, ms}); }
    void Stop() override { ++stops; }
    bool IsEnabled() override { return true; }
};

class MusicTableTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        SoundReady = 1;  // the facade passes calls on
        ActiveMusicPlayer = &player;
    }
    void TearDown() override {
        ActiveMusicPlayer = &BaseMusicPlayer;
        SoundReady = 0;
        SoundTest::TearDown();
    }
    RecordingPlayer player;
};

TEST_F(MusicTableTest, BgmTableColumns) {
    const std::string description = std::string("\x82\x60") + "\x82\x61" + std::string(18, 'd');
    const std::string table =
        description + "12        3  1\r\n"
        "\r\n"                                                 // a blank line is an entry
        "short\n"                                              // LF only, columns missing
        + std::string(300, 'x') + "\n"                         // 254 columns, then the rest
        + std::string(1, '\0') + "after the end\r\n";
    ASSERT_TRUE(Program().Write("BGMTABLE.DAT", table));
    LoadBgmTable();
    ASSERT_EQ(BgmCount, 5);
    EXPECT_EQ(std::string(BgmTable[0].description), description);
    EXPECT_STREQ(BgmTable[0].wavName, "12");
    EXPECT_EQ(BgmTable[0].cdTrack, 3);
    EXPECT_EQ(BgmTable[0].source, 0);  // every source is WAV
    EXPECT_STREQ(BgmTable[1].wavName, "");
    EXPECT_STREQ(BgmTable[2].description, "short");
    EXPECT_EQ(BgmTable[3].description[21], 'x');
    EXPECT_EQ(BgmTable[4].description[0], 'x');  // the 46 columns past 254
}

TEST_F(MusicTableTest, WaveTrackTable) {
    ASSERT_TRUE(Program().Write("WAVE_CD.DAT",
                                "/ comment, not numbered\r\n"
                                "TOWN1         1000     20000\r\n"
                                "PLAIN            N         N\r\n"
                                "/another\r\n"
                                "AB CD         500\r\n"
                                "LONGNAME12      0         7\r\n"));
    LoadBgmTable();
    ASSERT_EQ(WaveTrackCount, 4);
    EXPECT_STREQ(WaveTrackTable[0].name, "TOWN1");
    EXPECT_EQ(WaveTrackTable[0].loopStart, 1000u);
    EXPECT_EQ(WaveTrackTable[0].loopEnd, 20000u);
    EXPECT_STREQ(WaveTrackTable[1].name, "PLAIN");
    EXPECT_EQ(WaveTrackTable[1].loopStart, kNoLoopStart);
    EXPECT_EQ(WaveTrackTable[1].loopEnd, 0u);
    EXPECT_STREQ(WaveTrackTable[2].name, "AB");  // cut at its first blank
    EXPECT_EQ(WaveTrackTable[2].loopStart, 500u);
    EXPECT_STREQ(WaveTrackTable[3].name, "LONGNAME");
    EXPECT_STREQ(WaveTrackTable[4].name, "");
}

TEST_F(MusicTableTest, MissingTablesAreEmpty) {
    LoadBgmTable();
    EXPECT_EQ(BgmCount, 0);
    EXPECT_EQ(WaveTrackCount, 0);
    RequestTownBgm();  // no entry 30: nothing
    EXPECT_EQ(BgmRequest.pending, 0u);
}

// A table file far larger than any table (a sparse terabyte, or a megabyte of text and more) is
// refused as a missing one, with a log line, and never read into memory whole.
TEST_F(MusicTableTest, OversizedTablesAreRefusedAsMissing) {
    const std::string line = "TOWN1         1000     20000\r\n";
    struct Case {
        const char* file;
        int64_t size;  // made sparse by truncate; 0: written out
    };
    for (const Case& c : {Case{"BGMTABLE.DAT", int64_t{1} << 40}, Case{"WAVE_CD.DAT", int64_t{1} << 40},
                          Case{"WAVE_CD.DAT", 0}}) {
        SCOPED_TRACE(c.file);
        std::string text = line;
        if (c.size == 0) text += std::string(1024 * 1024, '/');
        ASSERT_TRUE(Program().Write(c.file, text));
        if (c.size != 0) {
            ASSERT_EQ(truncate(ProgramFile(c.file).c_str(), c.size), 0);
        }
        testsupport::LogCapture log;
        LoadBgmTable();
        EXPECT_EQ(BgmCount, 0);
        EXPECT_EQ(WaveTrackCount, 0);
        EXPECT_TRUE(log.Mentions(std::string(c.file) + ": larger than")) << log.All();
        std::remove(ProgramFile(c.file).c_str());
    }
}

TEST_F(MusicTableTest, CheckingRequestRules) {
    WriteTables({{"A"}}, {});
    struct Case {
        uint32_t bgm, wav;
        bool sameName, forced, pending;
    };
    const Case cases[] = {
        {1, kWavPlaying, true, false, false}, {1, kWavPlaying, false, false, true},
        {1, kWavStopped, true, false, true},  {1, kWavPlaying, true, true, true},
        {0, kWavPlaying, true, false, true},  {0, kWavStopped, false, false, false},
        {0, kWavStopped, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bgm " << c.bgm << " wav " << c.wav << " same "
                                        << c.sameName << " forced " << c.forced);
        BgmFlag = c.bgm;
        BgmRequest.wavState = c.wav;
        BgmRequest.pending = 0;
        std::strcpy(BgmRequest.requestedName, c.sameName ? "45" : "7");
        ForceScenarioBgm = c.forced;
        RequestScenarioBgm(44, 0, 0);  // entry 44 names WAV 45
        EXPECT_EQ(BgmRequest.pending != 0, c.pending);
        EXPECT_EQ(ForceScenarioBgm, 0u);
        // The scenario request copies the name only with a request.
        EXPECT_STREQ(BgmRequest.requestedName, c.pending || c.sameName ? "45" : "7");
    }
}

TEST_F(MusicTableTest, TownRequests) {
    WriteTables({{"A"}}, {});
    BgmRequest.wavState = kWavPlaying;
    std::strcpy(BgmRequest.requestedName, "31");
    RequestTownBgm();  // already plays: nothing changes
    EXPECT_EQ(BgmRequest.pending, 0u);

    BgmFlag = 0;
    BgmRequest.wavState = kWavStopped;
    RequestTownBgm();  // music off and nothing plays: no request, but the name is taken
    EXPECT_EQ(BgmRequest.pending, 0u);

    BgmRequest.wavState = kWavPlaying;
    RequestTownBgm();  // music off while something plays: stop it
    EXPECT_EQ(BgmRequest.pending, 1u);
    ProcessBgmChange();
    EXPECT_EQ(player.stops, 1);
    EXPECT_EQ(BgmRequest.wavState, kWavStopped);
    EXPECT_EQ(BgmRequest.pending, 0u);

    BgmFlag = 1;
    RequestTownViewBgm();
    EXPECT_TRUE(std::strcmp(BgmRequest.requestedName, "32") == 0 ||
                std::strcmp(BgmRequest.requestedName, "33") == 0);
}

TEST_F(MusicTableTest, AlternativeMusicAndStopIndex) {
    WriteTables({{"A"}}, {});
    RequestScenarioBgm(kBgmStopAll, 0, 0);  // stops all music
    EXPECT_EQ(BgmRequest.pending, 0u);

    RequestScenarioBgm(kBgmStopAll, kBgmAlternativeOn, 20);  // the alternative wins
    EXPECT_STREQ(BgmRequest.requestedName, "21");

    uint16_t area = 5;
    RequestScriptBgm(6, area, 0, 0);
    EXPECT_STREQ(BgmRequest.requestedName, "7");
    EXPECT_EQ(area, 5);
    RequestScriptBgm(6, area, kBgmAlternativeOn | 0x400, 40);
    EXPECT_STREQ(BgmRequest.requestedName, "41");
    EXPECT_EQ(area, 40);

    BgmRequest.pending = 0;
    RequestScenarioBgm(100, 0, 0);  // past the table: refused
    RequestBgm(512);
    RequestScenarioBgm(0, kBgmAlternativeOn, 0xFFFF);
    EXPECT_EQ(BgmRequest.pending, 0u);
}

TEST_F(MusicTableTest, WavNameSelectsTheTrackAndStateFollowsThePlayer) {
    WriteTables({{"A"}}, {});
    RequestBgm(11);  // WAV name "12"
    ProcessBgmChange();
    ASSERT_EQ(player.fades.size(), 1u);
    EXPECT_EQ(player.fades[0], (std::pair<int32_t, int32_t>{11, 500}));
    EXPECT_EQ(BgmRequest.wavState, kWavPlaying);

    FadeOutWavBgm();
    EXPECT_EQ(player.fades.back(), (std::pair<int32_t, int32_t>{-1, 4000}));
    EXPECT_EQ(BgmRequest.wavState, kWavStopped);
    FadeOutWavBgm();  // nothing plays: nothing to fade
    EXPECT_EQ(player.fades.size(), 2u);

    // A name that is no number asks for no track at all.
    std::strcpy(BgmRequest.requestedName, "x1");
    FadeToRequestedWav();
    EXPECT_EQ(player.fades.back().first, -1);
}

TEST_F(MusicTableTest, NothingPlaysWithoutADevice) {
    WriteTables({{"A"}}, {});
    SoundReady = 0;
    RequestTitleBgm();
    ProcessBgmChange();
    EXPECT_TRUE(player.fades.empty());
    // Code that waits for the piece to end must not wait for ever.
    EXPECT_EQ(BgmRequest.wavState, kWavStopped);
    ActiveMusicPlayer = &BaseMusicPlayer;
    SoundReady = 1;
    RequestTitleBgm();
    ProcessBgmChange();
    EXPECT_EQ(BgmRequest.wavState, kWavStopped);
}

TEST_F(MusicTableTest, WipeOutHoldsTheRequest) {
    struct Case {
        uint16_t mode;
        bool running, wipeIn, held;
    };
    const Case cases[] = {
        {kModeScenario, true, false, true},  {kModeScenario, true, true, false},
        {kModeScenario, false, false, false}, {kModeTown, true, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WipeHoldsBgmChange(c.mode, c.running, c.wipeIn), c.held)
            << c.mode << " " << c.running << " " << c.wipeIn;
    }
    // With no wipe running the request is applied in the scenario mode.
    WriteTables({{"A"}}, {});
    GameMode = kModeScenario;
    RequestInnBgm();
    ProcessBgmChange();
    EXPECT_EQ(BgmRequest.pending, 0u);
    EXPECT_EQ(player.fades.size(), 1u);
}

}  // namespace
}  // namespace soundtest
