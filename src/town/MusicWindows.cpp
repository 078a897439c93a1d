// The volume window and the music player of the system settings.
#include "town/MusicWindows.h"

#include <string>

#include "engine/Log.h"
#include "engine/Settings.h"
#include "sound/BgmTable.h"
#include "sound/MusicPlayer.h"
#include "sound/SoundEffects.h"
#include "town/TownMenus.h"
#include "town/TownTalk.h"
#include "ui/Glyphs.h"
#include "ui/MenuInput.h"
#include "ui/Sjis.h"
#include "ui/TownWindows.h"

namespace {

// Highest volume index and also the number of cells in a bar, so the indices 0..9 need ten
// different bars.
constexpr uint32_t kMostVolume = 9;
// Volume window items and values.
enum : uint32_t { kMusicBarItem = 2, kEffectsBarItem = 3 };
enum : int32_t { kMusicDown = 2, kMusicUp = 3, kEffectsDown = 4, kEffectsUp = 5 };
// Music player items and values.
enum : int32_t { kPlayShown = 0, kPreviousTrack = 1, kNextTrack = 2 };
// The item slots OpenMusicPlayer fills: the track line, the closing line, two arrows and the end
// item.
constexpr uint32_t kPlayerItems = 5;
constexpr int32_t kDescriptionPixels = 176;

// k filled cells and 9 - k empty ones.
MenuText VolumeBar(uint32_t index) {
    // A bar is converted on its first use and then kept. Index 3 gives three filled and six empty
    // cells.
    static std::string bars[kMostVolume + 1];
    const uint32_t k = ClampVolumeIndex(index);
    if (bars[k].empty()) {
        std::string utf8;
        for (uint32_t i = 0; i < kMostVolume; ++i) utf8 += i < k ? "■" : "□";
        bars[k] = Sjis(utf8);
    }
    return MenuText(bars[k]);
}

void ShowBar(uint32_t item, uint32_t index) {
    // Taking kMusicBarItem off the item numbers 2 and 3 gives the rows 0 and 1.
    SetTownItem(kWindowVolume, item, VolumeBar(index), kAttrHeading, 3, static_cast<int32_t>(item - kMusicBarItem),
                kValueNone);
}

void Step(uint32_t& volume, bool up) {
    // The clamp comes first, so a value out of range is brought back before it moves by one. The
    // limits then hold at both ends: 9 stays 9 going up, and 0 stays 0 going down instead of
    // wrapping round as an unsigned number.
    volume = ClampVolumeIndex(volume);
    if (up && volume < kMostVolume) ++volume;
    if (!up && volume > 0) --volume;
}

void VolumeChoice(int32_t value) {
    switch (value) {
        case kMusicDown:
        case kMusicUp:
            Step(VolumeBGM, value == kMusicUp);
            MusicSetVolume(VolumeBGM);
            ShowBar(kMusicBarItem, VolumeBGM);
            break;
        case kEffectsDown:
        case kEffectsUp:
            // The effects take the new volume when they next play.
            Step(VolumeSE, value == kEffectsUp);
            ShowBar(kEffectsBarItem, VolumeSE);
            break;
        default: break;  // the labels only redraw
    }
    MarkWindowForRedraw(kWindowVolume, 0);
}

// A negative count is treated as an empty table, because the plain cast would turn it into a huge
// one.
uint32_t TrackCount() { return BgmCount > 0 ? static_cast<uint32_t>(BgmCount) : 0; }

// "♪" and the entry's description.
void ShowTrack() {
    MenuItem* items = TownMenuList(kWindowMusicPlayer);
    SetMenuItem(items[0], TalkText("♪"), kAttrHeading, 0, 0, kPlayShown);
    MenuItem& line = items[0];
    const BgmEntry& entry = BgmTable[SoundTrack];
    // The description goes in behind the note, within the room the item has left, and the count
    // grows by the glyphs added.
    line.count += SjisToGlyphs(entry.description, sizeof entry.description, line.glyph + line.count,
                               kMenuItemGlyphs - line.count);
}

void PlayerChoice(int32_t value) {
    // OpenMusicPlayer refuses a table of 11 entries or fewer, so while the player is open this
    // index is at least 11 and the subtraction cannot wrap.
    const uint32_t last = TrackCount() - 1;
    switch (value) {
        // Stepping wraps within 11..last: with 40 entries, back from 11 gives 39 and forward from
        // 39 gives 11.
        case kPreviousTrack: SoundTrack = SoundTrack <= kFirstPlayerTrack ? last : SoundTrack - 1; break;
        case kNextTrack: SoundTrack = SoundTrack >= last ? kFirstPlayerTrack : SoundTrack + 1; break;
        // Only this value asks for music; stepping just changes the entry shown. The line stays as
        // it is, so the redraw below is skipped.
        case kPlayShown: RequestBgm(static_cast<int>(SoundTrack)); return;
        default: return;
    }
    ShowTrack();
    const WindowRecord& w = Windows[kWindowMusicPlayer];
    const MenuItem& line = TownMenuList(kWindowMusicPlayer)[0];
    // The region starts 16 pixels in, past the note, so that only the description is redrawn.
    const int32_t left = w.x + static_cast<int32_t>(line.x) + 16, top = w.y + static_cast<int32_t>(line.y);
    SetRedrawRegion(left, left + kDescriptionPixels, top, top + 16, FindFreeRegionSlot());
}

}  // namespace

void OpenVolumeWindow() {
    ShowBar(kMusicBarItem, VolumeBGM);
    ShowBar(kEffectsBarItem, VolumeSE);
    OpenWindow(TownMenuList(kWindowVolume), kWindowVolume,
               {.column = 12, .row = 22, .width = 14, .height = 2, .columns = 1, .rows = 2});
}

void OpenMusicPlayer() {
    // Entry 11 exists only in a table of at least 12, hence the <=.
    if (TrackCount() <= kFirstPlayerTrack || TownMenuCapacity(kWindowMusicPlayer) < kPlayerItems) {
        LogFault(LogChannel::Sound, "BGMTABLE.DAT", "no music past entry 10 for the music player");
        PlaySe(kSeRefusal, false);
        return;
    }
    SoundTrack = kPlayerStartTrack < TrackCount() ? kPlayerStartTrack : TrackCount() - 1;
    ShowTrack();
    SetTownItem(kWindowMusicPlayer, 1, TalkText("終了　　　　　　　　　　　　"), kAttrHighlight, 0, 1, kValueCancel);
    SetTownItem(kWindowMusicPlayer, 2, MenuText(MenuCode::LeftArrow), kAttrHighlight, 12, 0, kPreviousTrack);
    SetTownItem(kWindowMusicPlayer, 3, MenuText(MenuCode::RightArrow), kAttrHighlight, 13, 0, kNextTrack);
    SetEndItem(TownMenuList(kWindowMusicPlayer)[4]);
    OpenWindow(TownMenuList(kWindowMusicPlayer), kWindowMusicPlayer,
               {.column = 12, .row = 22, .width = 14, .height = 2, .columns = 1, .rows = 2});
}

void HandleMusicWindows() {
    if (TownWindowId == kWindowVolume) {
        VolumeChoice(MenuChoice);
    } else if (TownWindowId == kWindowMusicPlayer) {
        PlayerChoice(MenuChoice);
    }
}
