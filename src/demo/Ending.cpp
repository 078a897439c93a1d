/*
 * Runs the ending from one shared record, Ending, which holds the clock, the scroll position, the
 * phase and the level of whichever fade is running. StartEnding loads the data and saves the
 * background, InitEnding prepares the record, and EndingFrame then does one round per frame: move
 * the stars, draw, present, read the clock, and only then step the scroll or the phase. PhaseStep
 * takes over when the scroll has reached its limit. The last phase sets endFlag, after which
 * EndingFrame fades out and FinishEnding changes the game mode.
 */
#include "demo/Ending.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "demo/OpeningPlayer.h"
#include "demo/SequenceCells.h"
#include "demo/TitleIntro.h"
#include "engine/BlockLock.h"
#include "engine/DataArchive.h"
#include "engine/Display.h"
#include "engine/FramePacing.h"
#include "engine/GameGlobals.h"
#include "engine/MemoryBlocks.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "field/FieldMap.h"
#include "platform/Clock.h"
#include "sound/BgmTable.h"
#include "sound/MusicPlayer.h"
#include "sound/SoundEffects.h"
#include "town/TownScreen.h"

namespace {

constexpr int kScreenW = 640;
constexpr int kScreenH = 480;
constexpr size_t kScreenBytes = static_cast<size_t>(kScreenW) * kScreenH;
constexpr size_t kEntryBytes = 4;

// ---- members
constexpr size_t kEndingStarPalette = 8192;
constexpr size_t kFontColoursBytes = 16 * kEntryBytes;
constexpr size_t kPictureColoursBytes = 192 * kEntryBytes;

// ---- palette ranges
constexpr int kPictureFirst = 16, kPictureCount = 192;
constexpr int kTextFirst = 208, kTextCount = 16;
constexpr int kStarFirst = 224, kStarCount16 = 16;
// Covers the text colours and the star colours together, so both fade out at once.
constexpr int kCreditsFirst = 208, kCreditsCount = 32;
const PaletteEntry kBlack[224] = {};

// ---- stars
constexpr int kEndingStars = 192;
constexpr int kStarLeftLimit = -8;
constexpr int kStarBottomLimit = 489;

// ---- timing
constexpr uint32_t kTickMs = 35;
constexpr uint32_t kFieldFadeMs = 400;
constexpr uint32_t kLinePixels = 32;
constexpr int32_t kScreenChars = 480;  // 20 lines of 24

// ---- the credits
constexpr int kTextLeft = 128;
constexpr int kCharStep = 16;
constexpr int kTextBottom = 640;

// ---- the border dissolve
constexpr uint32_t kDissolveSteps = 64;
constexpr size_t kDissolveMaskBytes = 256;
constexpr int kBand = 16;

ReturnToTitleHook g_returnToTitle = nullptr;

void InitEndingStars() {
    static const StarGroup kGroups[] = {{96, 2, 30, 10}, {64, 1, 20, 15}, {32, 0, 10, 20}};
    InitStarGroups(kGroups, 3);
}

// The fades share Ending.level, so a new fade has to start by setting it to 0.
void Blend(int first, int count, const void* colours) { BlendPaletteRange(Ending.level, first, count, colours); }

// This reads what is held down, not a new press, so a button already down when the wait begins
// ends it.
bool AnyButton() {
    constexpr uint8_t keys = kButtonSecond | kButtonConfirm | kButtonCancel;
    return (MouseButtons & (kMouseLeft | kMouseRight)) != 0 || (InputButtons & keys) != 0;
}

// The ending's music has played out, or nothing will end it: music off, a player that plays
// nothing, a piece that loops. The last case is bounded by the time since the scroll ended.
bool EndingMusicOver() {
    if (BgmRequest.wavState == kWavStopped) return true;
    if (ActiveMusicPlayer == nullptr || ActiveMusicPlayer->GetState() != kMusicPlaying) return true;
    return Ending.elapsedMs - Ending.scrollEndMs >= kEndingMusicWaitMs;
}

void PhaseStep() {
    EndingState& e = Ending;
    switch (e.phase) {
        case kEndingScroll:
            if (!EndingMusicOver()) break;
            // The ending picture uses the same entries 16 to 207 as the field, so they must be
            // black before ShowEndingPicture puts it on the screen; the picture then fades in from
            // black.
            SetMasterPalette(kPictureFirst, kPictureCount, kBlack);
            // The display too: a scroll that ended before the field fade would leave it half lit.
            BlendPaletteRange(255, kPictureFirst, kPictureCount, kBlack);
            e.level = 0;
            e.phase = kEndingTextFade;
            break;
        case kEndingTextFade:
            Blend(kCreditsFirst, kCreditsCount, kBlack);
            e.level += 4;
            if (e.level >= kFullBrightness) {
                RequestCreditsBgm();
                SetMasterPalette(kCreditsFirst, kCreditsCount, kBlack);
                e.level = 0;
                e.lastFadeMs = 0;
                ShowEndingPicture();
                e.phase = kEndingPicture;
            }
            break;
        case kEndingPicture:
            if (e.level < kFullBrightness) {
                Blend(kPictureFirst, kPictureCount, EndingPictureColours);
                ++e.level;
            } else {
                SetMasterPalette(kPictureFirst, kPictureCount, EndingPictureColours);
                e.phase = kEndingWaitKey;
            }
            break;
        default:
            if (AnyButton()) {
                PlaySe(kSeChime);
                StopWavBgm();
                e.level = 0;
                e.endFlag = 1;
            }
            break;
    }
}

// Makes at most one step per frame, however late the frame is; lost time is not made up, so a slow
// machine scrolls more slowly.
void Tick() {
    EndingState& e = Ending;
    if (e.elapsedMs - e.lastTickMs < kTickMs) return;
    e.creditsShown = 1;
    e.lastTickMs = e.elapsedMs;
    if (e.scrollOffset < e.scrollLimit) {
        // The text climbs one pixel a tick. After 32 pixels the offset moves on by the 24
        // characters of a line and the pixel count starts again at 0, so the text does not jump.
        if (++e.lineOffset == kLinePixels) {
            e.lineOffset = 0;
            e.scrollOffset += static_cast<int32_t>(kCreditLineChars);
        }
        // Reached once, as later ticks skip this block; EndingMusicOver counts its wait from here.
        if (e.scrollOffset >= e.scrollLimit) e.scrollEndMs = e.elapsedMs;
        return;
    }
    PhaseStep();
}

void FinishEnding() {
    if (GameTownScreen != nullptr) GameTownScreen->Reset();
    GameMode = kModeOpening;
    if (g_returnToTitle != nullptr) g_returnToTitle();
    BeginTitleSequence();
}

// Walks the credits from the scroll offset: f(character, x, y) for every glyph to draw.
template <typename F>
void WalkCredits(F f) {
    const EndingState& e = Ending;
    int t = 0, x = kTextLeft;
    for (int32_t i = std::max(e.scrollOffset, 0); i < e.textLength; ++i) {
        const char c = e.text[i];
        if (c == '#') {
            t += static_cast<int>(kLinePixels);
            x = kTextLeft;
            if (t > kTextBottom) break;
            continue;
        }
        if (c != ' ') f(static_cast<uint8_t>(c), x, t - static_cast<int>(e.lineOffset));
        x += kCharStep;
    }
}

}  // namespace

void SetReturnToTitleHook(ReturnToTitleHook hook) { g_returnToTitle = hook; }

bool LoadEndingFont() {
    if (!LoadPictureFontSheet()) return false;
    uint8_t colours[kFontColoursBytes];
    size_t size = 0;
    if (!LoadArchiveFile("SFONTM2.RGB", colours, sizeof colours, &size) || size != sizeof colours) return false;
    SetMasterPalette(kTextFirst, kTextCount, colours);
    return true;
}

bool LoadEndingStarData() {
    uint8_t colours[16 * kEntryBytes];
    if (!LoadStarFile(0, kEndingStarPalette, colours, sizeof colours)) return false;
    SetMasterPalette(kStarFirst, kStarCount16, colours);
    return true;
}

void LoadEndingPicture() {
    uint8_t colours[kPictureColoursBytes];
    size_t size = 0;
    if (!LoadArchiveFile("EDPIC.RGB", colours, sizeof colours, &size) || size != sizeof colours) return;
    // Kept aside and not put into the palette yet, because entries 16 to 207 still colour the
    // field during the scroll.
    std::memcpy(EndingPictureColours, colours, sizeof colours);
    BlockLock picture(BackgroundBlock, kScreenBytes);
    // A picture shorter than the screen would leave part of an old one: it is not taken.
    std::vector<uint8_t> bytes(kScreenBytes);
    if (picture && LoadArchiveFile("EDPIC.DAT", bytes.data(), bytes.size(), &size) && size == kScreenBytes) {
        std::memcpy(picture.Data(), bytes.data(), kScreenBytes);
    }
}

void InitEnding() {
    if (Ending.text == nullptr) {
        Ending.text = CreditText();
        Ending.textLength = static_cast<int32_t>(kCreditLength);
    }
    ResetDemoForEndingStart();
    InitEndingStars();
    PageFlag = 0;
    const int32_t length = Ending.textLength;
    ClearFrameCarry();
    // A flag that is already 2 must not fall back to 1.
    if (ClearFlag != 2) ClearFlag = 1;
    SaveSettings();
    Ending.scrollLimit = length - kScreenChars;
    Ending.startMs = platform::Ticks();
}

void StartEnding() {
    LoadEndingFont();
    LoadEndingStarData();
    ApplyPalette(-1);
    LoadEndingPicture();
    {
        BlockLock work(WorkBuffer, kScreenBytes);
        // The field picture becomes the background from which DrawEndingFrame restores cells. It
        // must be copied before the first frame draws stars into the work buffer.
        if (work) std::memcpy(ArchiveStaging, work.Data(), kScreenBytes);
    }
    RequestEndingBgm();
    Ending.text = nullptr;
    InitEnding();
    GameMode = kModeEnding;
}

void EndingFrame() {
    EndingState& e = Ending;
    UpdateEndingStars();
    if (e.phase == kEndingScroll || e.phase == kEndingTextFade) {
        DrawEndingFrame();
    } else {
        ShowEndingPicture();
    }
    CountFrameForReadout();
    PresentDemoFrame();
    PageFlag ^= 1;
    ++StarFrameCounter;
    e.elapsedMs = platform::Ticks() - e.startMs;
    if (e.endFlag != 0) {
        Blend(kPictureFirst, kPictureCount, kBlack);
        e.level += 4;
        if (e.level >= kFullBrightness) FinishEnding();
        return;
    }
    // The field darkens one level every 400 ms while the text scrolls. Once the scroll ends
    // PhaseStep owns the level, so this must not touch it.
    if (e.scrollOffset < e.scrollLimit && e.elapsedMs - e.lastFadeMs >= kFieldFadeMs && e.level != kFullBrightness) {
        Blend(kPictureFirst, kPictureCount, kBlack);
        ++e.level;
        e.lastFadeMs = e.elapsedMs;
    }
    Tick();
}

void UpdateEndingStars() {
    const bool twinkle = StarFrameCounter % 4 == 0;
    for (int i = 0; i < kEndingStars; ++i) {
        StarRecord& s = Stars[i];
        // Delay 0 means in flight. A star that has left gets a delay of 1 to 30, counts down to 1
        // and then has a chance of one in eight each frame to return, which spreads the returns
        // out.
        if (s.delay == 0) {
            // Layer 0 moves two pixels a frame, layer 1 one, and the rest one on odd frames only,
            // half a pixel on average.
            const int step = s.layer == 0 ? 2 : (s.layer == 1 || StarFrameCounter % 2 == 1 ? 1 : 0);
            s.x -= step;
            s.y += step;
            if (s.x < kStarLeftLimit || s.y >= kStarBottomLimit) s.delay = static_cast<uint32_t>(Random() % 30 + 1);
        } else if (s.delay > 1) {
            --s.delay;
        } else if (Random() % 8 == 0) {
            s.delay = 0;
            if (Random() % 2 == 0) {
                s.x = kScreenW;
                s.y = kStarSize * (Random() % 60);
            } else {
                s.y = -kStarSize;
                s.x = kStarSize * (Random() % 80);
            }
        }
        if (twinkle) s.phase = (s.phase + 1) % 4;
    }
}

void DrawEndingFrame() {
    BlockLock work(WorkBuffer, kScreenBytes);
    BlockLock sheet(StarSheetBlock, kStarSheetBytes);
    BlockLock font(FontSheetBlock, kPictureFontBytes);
    if (!work || !sheet || !font) return;
    uint8_t (*map)[kCellColumns] = CurrentCellMap();
    bool shows[kEndingStars];
    for (int i = 0; i < kEndingStars; ++i) {
        StarRecord& s = Stars[i];
        shows[i] = s.delay == 0 && ClipStar(s);
        if (shows[i]) {
            MarkCells(map, s.screenX, s.screenY, s.sourceRight - s.sourceLeft, s.sourceBottom - s.sourceTop, kCellDrawn);
        }
    }
    // The background goes in first, then the stars and last the glyphs, so the text lies over the
    // stars. The reveal comes before the restore so that a new dissolve step shows in the same
    // frame.
    RevealEndingPicture();
    for (int row = 0; row < kCellRows; ++row) {
        for (int column = 0; column < kCellColumns; ++column) {
            // The edge bands are copied every frame because the dissolve changes the background
            // there without marking cells.
            if ((map[row][column] & kCellRestore) != 0 || InEdgeBand(column, row)) {
                CopyCell(work.Data(), ArchiveStaging, column, row);
            }
        }
    }
    for (int i = 0; i < kEndingStars; ++i) {
        if (shows[i]) DrawStar(work.Data(), sheet.Data(), Stars[i]);
    }
    if (Ending.creditsShown != 0) {
        WalkCredits([&](uint8_t c, int x, int y) {
            if (y + kGlyphHeight <= 0 || y >= kScreenH) return;
            MarkCells(map, x, y, kGlyphWidth, kGlyphHeight, kCellDrawn);
            DrawPictureGlyph(work.Data(), font.Data(), c, x, y);
        });
    }
    PresentCells(work.Data(), map, true);
}

void RevealEndingPicture() {
    if (Ending.dissolveStep >= kDissolveSteps || GameFieldMap == nullptr) return;
    const uint8_t* masks = GameFieldMap->LockDissolveMasks();
    BlockLock capture(CaptureBlock, kScreenBytes);
    if (masks != nullptr && capture) {
        // Each step has a mask of 16 x 16 bytes that repeats over the screen: pixel (20, 35) looks
        // at byte 3 x 16 + 4 = 52. A nonzero byte takes the captured pixel into the background,
        // where it stays for the frames that follow.
        const uint8_t* mask = masks + Ending.dissolveStep * kDissolveMaskBytes;
        auto reveal = [&](int x0, int x1, int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    if (mask[(y % 16) * 16 + x % 16] == 0) continue;
                    const size_t at = static_cast<size_t>(y) * kScreenW + x;
                    ArchiveStaging[at] = capture.Data()[at];
                }
            }
        };
        reveal(0, kBand, 0, kScreenH);
        reveal(kScreenW - kBand, kScreenW, 0, kScreenH);
        reveal(0, kScreenW, kScreenH - kBand, kScreenH);
    }
    // Counted even when the masks or the capture are not available, so the dissolve ends after 64
    // drawn frames in either case.
    ++Ending.dissolveStep;
    if (masks != nullptr) GameFieldMap->UnlockDissolveMasks();
}

void ShowEndingPicture() {
    BlockLock picture(BackgroundBlock, kScreenBytes);
    if (!picture) return;
    platform::LockedSurface back;
    if (!platform::LockSurface(DisplaySurfaces.BackSurface, back)) return;
    // Row by row, because the surface's pitch may be larger than 640.
    for (int y = 0; y < kScreenH; ++y) {
        std::memcpy(back.pixels + y * back.pitch, picture.Data() + static_cast<size_t>(y) * kScreenW, kScreenW);
    }
    platform::UnlockSurface(DisplaySurfaces.BackSurface);
}
