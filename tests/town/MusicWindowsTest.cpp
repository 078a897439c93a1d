// The volume window and the music player of the system settings, through the windows.
#include <cstdio>
#include <cstring>

#include "CharacterTestSupport.h"
#include "sound/BgmTable.h"
#include "support/LogCapture.h"
#include "town/MusicWindows.h"

namespace {

using namespace towntest;

// The music table, its count and the volumes are globals, so SetUp gives each test the same start:
// both volumes full and forty entries.
class MusicWindowsTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        StartEffects();
        ClearFlag = 2;  // the game has been completed: the sound mode is offered
        VolumeBGM = VolumeSE = 9;
        MakeTable(40);
    }
    void TearDown() override {
        // Emptying the count keeps the made-up table from being used by tests that run later.
        BgmCount = 0;
        CharacterTest::TearDown();
    }
    // Entries whose descriptions say their number in full-width digits, WAV n + 1.
    static void MakeTable(int32_t count) {
        // Clearing the whole table drops the entries of a longer one made before and leaves a
        // closing zero behind each copied description. Two digits are written, so count may be at
        // most 100.
        std::memset(BgmTable, 0, sizeof(BgmTable));
        for (int32_t i = 0; i < count; ++i) {
            static const char* const kDigits[10] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
            const std::string text = std::string("曲") + kDigits[i / 10] + kDigits[i % 10];
            std::strncpy(BgmTable[i].description, Sjis(text), sizeof BgmTable[i].description - 1);
            std::snprintf(BgmTable[i].wavName, sizeof BgmTable[i].wavName, "%d", i + 1);
        }
        BgmCount = count;
    }
    void OpenSettingsRow(int32_t value, WindowId next) {
        Step(kCommandSettings, kWindowSettings);
        Click(value);
        FramesUntil(next);
    }
    static std::string Line() { return Shown(TownMenuList(kWindowMusicPlayer)[0]); }
};

TEST_F(MusicWindowsTest, TheVolumesStepWithTheArrowsAndStopAtTheirEnds) {
    VolumeSE = 1;
    OpenSettingsRow(3, kWindowVolume);
    const MenuItem* items = TownMenuList(kWindowVolume);
    EXPECT_EQ(Shown(items[2]), "■■■■■■■■■");
    EXPECT_EQ(Shown(items[3]), "■□□□□□□□□");
    // The pointer starts on "ＢＧＭ": right is the music's up arrow, left its down arrow.
    PressKey(platform::Key::Right);
    // The volume is already at 9, its upper end, so the up arrow changes nothing; the two presses
    // that follow take it to 7.
    EXPECT_EQ(VolumeBGM, 9u);
    PressKey(platform::Key::Left);
    PressKey(platform::Key::Left);
    EXPECT_EQ(VolumeBGM, 7u);
    EXPECT_EQ(Shown(items[2]), "■■■■■■■□□");
    Click(4);
    // The first click takes the effects from 1 to 0 and the second has to leave them there.
    Click(4);
    EXPECT_EQ(VolumeSE, 0u);
    EXPECT_EQ(Shown(items[3]), "□□□□□□□□□");
    Click(5);
    EXPECT_EQ(VolumeSE, 1u);
    PressKey(platform::Key::Escape);
    FramesUntil(kWindowSettings);
}

TEST_F(MusicWindowsTest, ThePlayerStartsOnTheTitleMusicWrapsPastTheSystemEntriesAndPlays) {
    OpenSettingsRow(5, kWindowMusicPlayer);
    EXPECT_EQ(SoundTrack, 29u);
    EXPECT_EQ(Line(), "♪曲２９");
    // Ten steps lead from 29 to 39, the last of the forty entries. The next one goes to 11, not 0,
    // because entries 0 to 10 are passed over; left from 11 leads back to 39.
    for (int i = 0; i < 10; ++i) PressKey(platform::Key::Right);
    EXPECT_EQ(SoundTrack, 39u);
    PressKey(platform::Key::Right);
    EXPECT_EQ(SoundTrack, 11u);
    EXPECT_EQ(Line(), "♪曲１１");
    PressKey(platform::Key::Left);
    EXPECT_EQ(SoundTrack, 39u);
    // Cleared so that the request seen below comes from Enter. Entry 39 asks for the file named
    // "40".
    BgmRequest.pending = 0;
    PressKey(platform::Key::Enter);
    EXPECT_EQ(BgmRequest.pending, 1u);
    EXPECT_STREQ(BgmRequest.requestedName, "40");
    Click(kValueCancel);
    FramesUntil(kWindowSettings);
}

TEST_F(MusicWindowsTest, AShortMusicTableStartsOnItsLastEntryAndOneWithNothingPastTheSystemEntriesIsRefused) {
    MakeTable(20);
    OpenSettingsRow(5, kWindowMusicPlayer);
    // The usual start, 29, lies beyond twenty entries, so the player falls back to the last one,
    // 19.
    EXPECT_EQ(SoundTrack, 19u);
    PressKey(platform::Key::Right);
    EXPECT_EQ(SoundTrack, 11u);
    Click(kValueCancel);
    FramesUntil(kWindowSettings);

    // Eleven entries are numbers 0 to 10, so none is left to play from 11 on.
    MakeTable(11);
    testsupport::LogCapture log;
    PlayedEffects();
    Click(5);
    // The frames give a window time to open, so finding the settings still on top means that none
    // did.
    Frames(10);
    EXPECT_EQ(TownWindowId, kWindowSettings);
    EXPECT_EQ(PlayedEffects(), std::vector<int>({kSeChoose, kSeRefusal}));
    EXPECT_TRUE(log.Mentions("BGMTABLE.DAT"));
}

}  // namespace
