/*
 * Plays the title intro as a chain of numbered states, with waits measured in milliseconds and
 * fades counted in frames. TitleDemoStart loads the pictures and starts the clock; each
 * TitleDemoFrame then moves the stars, composes and presents the picture, and lets Timeline
 * advance, so what Timeline changes in the background shows from the next frame on. ArchiveStaging
 * holds the background without stars, and the work buffer is repaired from it cell by cell. The
 * timeline's end and a skip both leave through TitleDemoEnd.
 */
#include "demo/TitleIntro.h"

#include <cstring>

#include "engine/DataArchive.h"
#include "engine/Display.h"
#include "engine/FramePacing.h"
#include "engine/GameGlobals.h"
#include "field/FieldView.h"
#include "town/TownFrameSteps.h"
#include "engine/MemoryBlocks.h"
#include "demo/SequenceCells.h"
#include "engine/BlockLock.h"
#include "engine/Random.h"
#include "platform/Clock.h"
#include "sound/BgmTable.h"
#include "sound/SoundEffects.h"
#include "town/TownScreen.h"

// '#' ends a line and '$' ends a page. Adding kSecondPageOffset to the page offset must land past
// the '$', or WalkPage would stop at once, so a change to the first page's length affects that
// constant too.
const char TitleStory[kStoryLength + 1] =
    "In the age before the kingdoms,  #"
    "a falling star broke upon the    #"
    "plains of Velmorand, and its     #"
    "shards woke the old powers that  #"
    "slept beneath the hills.         $"
    "Now the town of Orvessa calls    #"
    "for adventurers bold enough to   #"
    "walk the shadowed roads and win  #"
    "back the light of the lost star. #";

namespace {

constexpr int kScreenW = 640;
constexpr int kScreenH = 480;
constexpr size_t kScreenBytes = static_cast<size_t>(kScreenW) * kScreenH;
constexpr size_t kEntryBytes = 4;

// ---- members
constexpr size_t kTitleStarSheet = 4096;
constexpr size_t kTitleStarPalettes = 8256;
constexpr size_t kTitleRgbSize = 160 * kEntryBytes;
constexpr int kForegroundRows = 432;
constexpr size_t kForegroundBytes = static_cast<size_t>(kScreenW) * kForegroundRows;
constexpr int kLogoWidth = 304;
constexpr int kLogoHeight = 96;
constexpr size_t kRevealMapBytes = static_cast<size_t>(kLogoWidth) * kLogoHeight;
constexpr int kLogoX = 144;
constexpr int kLogoY = 272;

// ---- palette ranges
constexpr int kStoryFirst = 208;
constexpr int kStarFirst = 224;
// The picture's 160 colours are stored in this order: 80 for entries 16..95, 32 for 96..127 and 48
// for 128..175. Range C therefore starts at colour 80 + 32 = 112.
constexpr int kTitleFirstA = 16, kTitleCountA = 80;
constexpr int kTitleFirstB = 96, kTitleCountB = 32;
constexpr int kTitleFirstC = 128, kTitleCountC = 48;
constexpr int kBlackFirst = 16, kBlackCount = 224;
const PaletteEntry kBlack[kBlackCount] = {};

// ---- stars
constexpr int kStarSpeed[3] = {4, 2, 1};
constexpr int kStarLimitX = 640;
constexpr int kStarLimitY = 489;

// ---- the story pages
constexpr int kTextLeft = 64;
constexpr int kTextTop = 136;
constexpr int kLineStep = 40;
constexpr int kCharStep = 16;

// ---- the timeline
constexpr uint32_t kFadeStepTownFromTitle = 6;
constexpr uint32_t kSlices = 16;
constexpr int kSliceRows = 30;
constexpr uint32_t kLastRevealStep = 82;
constexpr int kOverlayFirstRow = 14;
constexpr int kOverlayLastRow = 47;
constexpr int kOverlayTallerLastRow = 53;

// Walks the current page: calls f(character, x, y) for every character that is not a space.
template <typename F>
void WalkPage(F f) {
    // The third character of the second line lands at x = 64 + 2 x 16 = 96, y = 136 + 40 = 176. A
    // space moves x without a call, so drawing and erasing visit the same places.
    int x = kTextLeft, y = kTextTop;
    for (size_t i = Title.pageOffset; i < kStoryLength; ++i) {
        const char c = TitleStory[i];
        if (c == '$') break;
        if (c == '#') {
            x = kTextLeft;
            y += kLineStep;
            continue;
        }
        if (c != ' ') f(static_cast<uint8_t>(c), x, y);
        x += kCharStep;
    }
}

bool LoadInto(const char* name, GlobalBlock* block, size_t needed) {
    BlockLock lock(block, needed);
    size_t size = 0;
    return lock && LoadArchiveFile(name, lock.Data(), lock.Size(), &size) && size >= needed;
}

void InitStars() {
    // Many slow stars and few fast ones: the 128 of layer 2 move 1 pixel a frame, the 32 of layer
    // 0 move 4.
    static const StarGroup kGroups[] = {{128, 2, 30, 10}, {96, 1, 20, 15}, {32, 0, 10, 20}};
    InitStarGroups(kGroups, 3);
}

void Blend(int first, int count, const void* colours) { BlendPaletteRange(Title.level, first, count, colours); }

// One frame of a fade-in of the story colours (states 1 and 5).
bool FadeStoryIn() {
    Blend(kStoryFirst, 16, StoryColours);
    ++Title.level;
    // The page is already in the background; textShown makes the renderer draw its glyphs again
    // over passing stars, which starts once the text is bright enough.
    if (Title.level >= 192) Title.textShown = 1;
    return Title.level >= kFullBrightness;
}

// One frame of a fade-out of the story colours (states 3 and 7).
bool FadeStoryOut() {
    // Counts down before blending, so the last blend is at level 0 and the page is dark when the
    // caller erases or replaces it.
    --Title.level;
    Blend(kStoryFirst, 16, StoryColours);
    if (Title.level <= 192) Title.textShown = 0;
    return Title.level <= 0;
}

// Compares time since the start, not since the last state, so a slow fade shortens the wait after
// it instead of delaying the whole sequence.
bool At(uint32_t ms) { return Title.elapsedMs >= ms; }

void Timeline() {
    TitleState& t = Title;
    switch (t.state) {
        case 0:
            if (At(2000)) { DrawStoryPage(); t.level = 0; t.state = 1; }
            break;
        case 1:
            if (FadeStoryIn()) t.state = 2;
            break;
        case 2:
            if (At(20000)) { t.level = kFullBrightness; t.state = 3; }
            break;
        case 3:
            // The erase walks the current page, so it must come before the offset moves on.
            if (FadeStoryOut()) { EraseStoryPage(); t.pageOffset += kSecondPageOffset; t.state = 4; }
            break;
        case 4:
            if (At(25000)) { DrawStoryPage(); t.level = 0; t.state = 5; }
            break;
        case 5:
            if (FadeStoryIn()) t.state = 6;
            break;
        case 6:
            if (At(41000)) { t.level = kFullBrightness; t.state = 7; }
            break;
        case 7:
            // No erase is needed here: the title slices of state 8 overwrite the whole background.
            if (FadeStoryOut()) t.state = 8;
            break;
        case 8:
            // One slice a frame, 16 in all, copied without marking cells. The time is tested only
            // after the last slice, and then every cell is marked so that the whole picture is
            // presented.
            if (t.sliceCounter < kSlices) {
                WipeInTitleSlice(t.sliceCounter++);
            } else if (At(45000)) {
                MarkAllCellsDirty();
                t.level = 0;
                t.state = 9;
            }
            break;
        case 9:
            Blend(kTitleFirstA, kTitleCountA, TitlePictureColours);
            Blend(kStarFirst, 16, TitleStarPalettes[1]);
            ++t.level;
            if (t.level >= 96) t.overlayShown = 1;
            if (t.level >= kFullBrightness) {
                // The last blend ran one level below full, so the master palette now takes the
                // unblended colours.
                SetMasterPalette(kTitleFirstA, kTitleCountA, TitlePictureColours);
                SetMasterPalette(kStarFirst, 16, TitleStarPalettes[1]);
                t.state = 10;
            }
            break;
        case 10:
            if (At(46500)) { t.level = 0; t.state = 11; }
            break;
        case 11:
            Blend(kTitleFirstC, kTitleCountC, TitlePictureColours + 112);
            Blend(kStarFirst, 16, TitleStarPalettes[2]);
            ++t.level;
            if (t.level >= kFullBrightness) {
                SetMasterPalette(kTitleFirstC, kTitleCountC, TitlePictureColours + 112);
                SetMasterPalette(kStarFirst, 16, TitleStarPalettes[2]);
                t.state = 12;
            }
            break;
        case 12:
            if (At(48500)) { t.revealRunning = 1; t.state = 13; }
            break;
        case 13:
            ++t.revealFrames;
            // Each reveal step lasts two frames; RevealLogo simply repeats the same pixels in the
            // second.
            if (t.revealFrames % 2 == 0) ++t.revealCounter;
            if (t.revealCounter > kLastRevealStep) { t.revealRunning = 0; t.state = 14; }
            break;
        case 14:
            if (At(55500)) { t.level = 0; t.state = 15; }
            break;
        case 15:
            Blend(kStoryFirst, 16, StoryColours);
            Blend(kStarFirst, 16, TitleStarPalettes[3]);
            ++t.level;
            if (t.level >= 192) t.overlayTaller = 1;
            if (t.level >= kFullBrightness) {
                SetMasterPalette(kStoryFirst, 16, StoryColours);
                SetMasterPalette(kStarFirst, 16, TitleStarPalettes[3]);
                t.state = 16;
            }
            break;
        case 16:
            if (At(78000)) { t.level = 0; t.state = 17; }
            break;
        case 17:
            BlendPaletteRange(t.level, kBlackFirst, kBlackCount, kBlack);
            t.level += 2;
            if (t.level >= kFullBrightness) {
                ApplyPalette(0);
                TitleDemoEnd();
                t.state = 18;
            }
            break;
        default: break;
    }
}

// Keys count only if none of the three was down on the previous frame: pressing cancel while
// confirm is held does not skip. For the mouse, the button state must also differ from the last
// frame.
bool FreshSkip() {
    constexpr uint8_t keys = kButtonSecond | kButtonConfirm | kButtonCancel;
    const bool mouse = (MouseButtons & (kMouseLeft | kMouseRight)) != 0 && MouseButtons != PreviousMouseButtons;
    return mouse || ((InputButtons & keys) != 0 && (PreviousButtons & keys) == 0);
}

void KeepButtons() {
    PreviousMouseButtons = MouseButtons;
    PreviousButtons = InputButtons;
}

}  // namespace

void BeginTitleSequence() {
    ClearScreen();
    InitFrameSpeed();
    FadeOut(4, 0);
    OpenTownArchive();
    ResetDemoForTitle();
    KeepButtons();
}

bool LoadTitleFont() {
    if (!LoadPictureFontSheet()) return false;
    uint8_t colours[16 * kEntryBytes];
    size_t size = 0;
    // The colours are optional: unless exactly 64 bytes arrive, StoryColours keeps what it had.
    // The local buffer keeps a short load out of it.
    if (LoadArchiveFile("SFONTM1.RGB", colours, sizeof(colours), &size) && size == sizeof(colours)) {
        std::memcpy(StoryColours, colours, sizeof(colours));
    }
    return true;
}

bool LoadStarImage() {
    if (!LoadStarFile(kTitleStarSheet, kTitleStarPalettes, TitleStarPalettes, sizeof(TitleStarPalettes))) return false;
    SetMasterPalette(kStarFirst, 16, TitleStarPalettes[0]);
    return true;
}

bool LoadTitlePictures() {
    uint8_t colours[kTitleRgbSize];
    size_t size = 0;
    if (!LoadArchiveFile("BGTITLE.RGB", colours, sizeof(colours), &size) || size != kTitleRgbSize) {
        return false;
    }
    std::memcpy(TitlePictureColours, colours, sizeof(colours));
    // Range B goes into the master palette at once; A and C wait for their fades in Timeline.
    SetMasterPalette(kTitleFirstB, kTitleCountB, TitlePictureColours + kTitleCountA);
    return LoadInto("BGTITLE.DAT", BackgroundBlock, kScreenBytes) && LoadInto("SPTITLE.DAT", LoadBlock, kForegroundBytes) &&
           LoadInto("KESTRYN.DAT", ZoomBlock, kRevealMapBytes);
}

void TitleDemoStart() {
    GameMode = kModeTitle;
    ResetDemoForTitle();
    ClearScreen();
    ResetPalette();
    LoadTitleFont();
    // Must run before LoadTitlePictures: both use LoadBlock, here as scratch space and there for
    // the foreground, which has to remain.
    LoadStarImage();
    LoadTitlePictures();
    ApplyPalette(kFullBrightness);
    {
        BlockLock work(WorkBuffer, kScreenBytes);
        if (work) std::memcpy(ArchiveStaging, work.Data(), kScreenBytes);
    }
    InitStars();
    PageFlag = 0;
    RequestTitleBgm();
    // Read after loading, so load time does not count against the timeline.
    Title.startMs = platform::Ticks();
    KeepButtons();
}

void TitleDemoFrame() {
    if (FreshSkip()) {
        PlaySe(kSeChime, false);
        FadeOut(16, 0);
        TitleDemoEnd();
        return;
    }
    UpdateTitleStars();
    TitleDemoRender();
    PresentDemoFrame();
    // Flipped after presenting, because the renderer picks its cell map by this flag.
    PageFlag ^= 1;
    Title.elapsedMs = platform::Ticks() - Title.startMs;
    CountFrameForReadout();
    Timeline();
    // Last, since FreshSkip compares with the buttons of the previous frame.
    KeepButtons();
    ++StarFrameCounter;
}

void TitleDemoEnd() {
    TownFadeIn.step = kFadeStepTownFromTitle;
    TownFadeIn.requested = 1;
    GameMode = kModeTown;
    RequestTownBgm();
    if (GameTownScreen != nullptr) {
        GameTownScreen->Enter();
    }
}

// Delay 0 means moving, diagonally as x and y get the same speed. A star that leaves the screen
// gets a delay of 1 to 30, counts down to 1, and then has a 1 in 8 chance per frame to return. It
// starts just outside the left edge, at y = 0, 8 .. 472, or just above the top, at x = 0, 8 ..
// 632.
void UpdateTitleStars() {
    const bool twinkle = StarFrameCounter % 4 == 0;
    for (StarRecord& s : Stars) {
        if (s.delay == 0) {
            const int speed = kStarSpeed[s.layer % 3];
            s.x += speed;
            s.y += speed;
            if (s.x > kStarLimitX || s.y >= kStarLimitY) {
                s.delay = static_cast<uint32_t>(Random() % 30 + 1);
            }
        } else if (s.delay > 1) {
            --s.delay;
        } else if (Random() % 8 == 0) {
            s.delay = 0;
            if (Random() % 2 == 0) {
                s.x = -kStarSize;
                s.y = kStarSize * (Random() % 60);
            } else {
                s.y = -kStarSize;
                s.x = kStarSize * (Random() % 80);
            }
        }
        if (twinkle) s.phase = (s.phase + 1) % 4;
    }
}

namespace {

// Runs after the stars and text so that the foreground covers them, and touches only cells marked
// as drawn.
void DrawOverlay(uint8_t* work, const uint8_t* foreground, uint8_t (*map)[kCellColumns]) {
    const int lastRow = Title.overlayTaller != 0 ? kOverlayTallerLastRow : kOverlayLastRow;
    for (int row = kOverlayFirstRow; row <= lastRow; ++row) {
        for (int column = 0; column < kCellColumns; ++column) {
            if ((map[row][column] & kCellDrawn) == 0) continue;
            for (int line = 0; line < kSequenceCell; ++line) {
                const size_t at = static_cast<size_t>(row * kSequenceCell + line) * kScreenW + column * kSequenceCell;
                for (int x = 0; x < kSequenceCell; ++x) {
                    if (foreground[at + x] != kTransparentIndex) work[at + x] = foreground[at + x];
                }
            }
        }
    }
}

void RevealLogo(uint8_t* work, uint8_t* foreground, const uint8_t* revealMap) {
    for (int j = 0; j < kLogoHeight; ++j) {
        for (int i = 0; i < kLogoWidth; ++i) {
            if (revealMap[j * kLogoWidth + i] != Title.revealCounter) continue;
            const uint8_t p = foreground[j * kScreenW + kLogoX + i];
            const size_t at = static_cast<size_t>(kLogoY + j) * kScreenW + kLogoX + i;
            work[at] = p;
            ArchiveStaging[at] = p;
            foreground[at] = p;
            SetCellsBoth(kLogoX + i, kLogoY + j, 1, 1, kCellBoth);
        }
    }
}

}  // namespace

void TitleDemoRender() {
    BlockLock work(WorkBuffer, kScreenBytes);
    BlockLock sheet(StarSheetBlock, kStarSheetBytes);
    BlockLock font(FontSheetBlock, kPictureFontBytes);
    BlockLock foreground(LoadBlock, kScreenBytes);
    BlockLock revealMap(ZoomBlock, kRevealMapBytes);
    if (!work || !sheet || !font || !foreground || !revealMap) {
        // Leaves before the map is touched, so pending marks wait for a later frame.
        return;
    }
    uint8_t (*map)[kCellColumns] = CurrentCellMap();
    bool shows[kStarCount];
    for (int i = 0; i < kStarCount; ++i) {
        StarRecord& s = Stars[i];
        // A waiting star is not clipped, so its source rectangle is stale; shows[] keeps it from
        // being drawn.
        shows[i] = s.delay == 0 && ClipStar(s);
        if (shows[i]) {
            MarkCells(map, s.screenX, s.screenY, s.sourceRight - s.sourceLeft, s.sourceBottom - s.sourceTop, kCellDrawn);
        }
    }
    for (int row = 0; row < kCellRows; ++row) {
        for (int column = 0; column < kCellColumns; ++column) {
            // Must come before the stars are drawn, or it would wipe them out again.
            if (map[row][column] & kCellRestore) CopyCell(work.Data(), ArchiveStaging, column, row);
        }
    }
    for (int i = 0; i < kStarCount; ++i) {
        if (shows[i]) DrawStar(work.Data(), sheet.Data(), Stars[i]);
    }
    if (Title.textShown != 0) {
        // Glyphs go over the stars, so the text stays readable where a star passes.
        WalkPage([&](uint8_t c, int x, int y) {
            // Text positions are multiples of 8, so a glyph covers exactly 2 x 3 cells. It is
            // drawn again only if one of them is marked as drawn.
            if (AnyCellHas(map, x, y, kGlyphWidth, kGlyphHeight, kCellDrawn)) {
                DrawPictureGlyph(work.Data(), font.Data(), c, x, y);
            }
        });
    }
    if (Title.overlayShown != 0) {
        DrawOverlay(work.Data(), foreground.Data(), map);
    }
    if (Title.revealRunning != 0) {
        RevealLogo(work.Data(), foreground.Data(), revealMap.Data());
    }
    PresentCells(work.Data(), map, false);
}

void DrawStoryPage() {
    BlockLock font(FontSheetBlock, kPictureFontBytes);
    if (!font) {
        return;
    }
    WalkPage([&](uint8_t c, int x, int y) {
        // Goes into the background, not the work buffer; the marks in both maps make each page
        // fetch it at its next render.
        DrawPictureGlyph(ArchiveStaging, font.Data(), c, x, y);
        SetCellsBoth(x, y, kGlyphWidth, kGlyphHeight, kCellBoth);
    });
}

void EraseStoryPage() {
    WalkPage([](uint8_t, int x, int y) {
        for (int row = 0; row < kGlyphHeight; ++row) {
            // Fills with index 0 instead of bringing back a picture, so it fits only while no
            // title picture lies behind the text.
            std::memset(ArchiveStaging + (y + row) * kScreenW + x, 0, kGlyphWidth);
        }
        SetCellsBoth(x, y, kGlyphWidth, kGlyphHeight, kCellBoth);
    });
}

void WipeInTitleSlice(uint32_t k) {
    BlockLock picture(BackgroundBlock, kScreenBytes);
    if (!picture || k >= kSlices) {
        return;
    }
    // Slice 15 starts at row 15 x 30 = 450 and ends at 479, the last screen row.
    const size_t first = static_cast<size_t>(k) * kSliceRows * kScreenW;
    std::memcpy(ArchiveStaging + first, picture.Data() + first, static_cast<size_t>(kSliceRows) * kScreenW);
}

// Works as a byte fill because a cell is one byte; the restore bit makes both pages fetch the new
// background.
void MarkAllCellsDirty() { std::memset(SequenceCellMaps, kCellBoth, sizeof(SequenceCellMaps)); }
