/*
 * Draws the town screen around the windows and runs its frames. Archive members are read into
 * LoadBlock; from there the pixels go to BackgroundBlock or the picture block and the colours to
 * the master palette. Parts of the stored pictures then reach the screen through WorkBuffer. Enter
 * prepares the archive, windows and input and ends in Redraw, which loads what the loaded flags
 * report as missing. After that, Frame restores the redraw regions, draws the windows over them,
 * presents and takes the menu input. Init must have allocated the picture block before a keeper or
 * scenario picture can be loaded.
 */
#include "town/TownScreen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/Cursor.h"
#include "engine/DataArchive.h"
#include "engine/Display.h"
#include "engine/FramePacing.h"
#include "engine/GameGlobals.h"
#include "engine/MemoryBlocks.h"
#include "engine/Palette.h"
#include "engine/BlockLock.h"
#include "field/Sheets.h"
#include "platform/Clock.h"
#include "town/InnScreen.h"
#include "town/Town.h"
#include "town/ScenarioChoice.h"
#include "town/TownState.h"
#include "ui/FontBuffers.h"
#include "ui/MenuInput.h"
#include "ui/MessagePages.h"
#include "ui/TownWindows.h"

TownScreen* GameTownScreen = nullptr;

namespace {

constexpr int kScreenW = 640;
constexpr int kScreenH = 480;
constexpr size_t kScreenBytes = static_cast<size_t>(kScreenW) * kScreenH;
constexpr size_t kEntryBytes = 4;

// Background members: the picture, then its 96 colours.
constexpr size_t kBackgroundMemberSize = kScreenBytes + kBackgroundColours * kEntryBytes;
constexpr size_t kRgbMemberSize = kBackgroundColours * kEntryBytes;
// Keeper members: 256 x 512 pixels, then 384 unread bytes, then 48 colours.
constexpr size_t kKeeperPaletteOffset = 131456;
constexpr int kKeeperColours = 48;
constexpr size_t kKeeperMemberSize = kKeeperPaletteOffset + kKeeperColours * kEntryBytes;
// Scenario pictures: 256 x 256 pixels, then 384 unread bytes, then 48 colours.
constexpr size_t kScenarioPictureBytes = static_cast<size_t>(kPictureWidth) * kPictureSize;
constexpr size_t kScenarioPaletteOffset = 65920;
constexpr size_t kScenarioMemberSize = kScenarioPaletteOffset + kKeeperColours * kEntryBytes;
// Follows the background's entries 16..111. The 48 colours take 112..159, and the portraits of
// DrawSpriteCell start at 160.
constexpr int kKeeperPaletteFirst = 112;
constexpr int kTownPaletteFirst = 16;

constexpr uint32_t kStatSheetNumber = 0;  // the window-frame set of this game

// Where each facility's keeper frames are cut from and put in the shown picture.
struct KeeperFrameLayout {
    // Width and height are the size of one frame; x and y are its place in the shown picture. The
    // source needs no entry, since frames stand side by side from row 256 of the member.
    int width, height, x, y;
};
// Indexed by the facility values 0..7, so the order must follow the Facility enum.
constexpr KeeperFrameLayout kKeeperFrames[kFacilityCount] = {
    {80, 96, 144, 32}, {64, 80, 96, 48}, {64, 96, 112, 32}, {64, 80, 96, 48},
    {96, 96, 80, 16},  {80, 96, 96, 32}, {80, 96, 112, 32}, {80, 80, 96, 32},
};

// Reads a member of at least `needed` bytes into LoadBlock; anything shorter counts as missing.
bool LoadMember(const char* name, BlockLock& load, size_t needed) {
    // The caller owns the lock, so the member's bytes stay readable through it after the return.
    size_t size = 0;
    return load && LoadArchiveFile(name, load.Data(), load.Size(), &size) && size >= needed;
}

// Copies a rectangle of one 640-wide picture into another; clipped to the screen.
void CopyRect(uint8_t* target, const uint8_t* source, int left, int top, int right, int bottom) {
    // Both pictures use the same coordinates, so a pixel keeps its place.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, kScreenW);
    bottom = std::min(bottom, kScreenH);
    for (int y = top; y < bottom; ++y) {
        std::memcpy(target + y * kScreenW + left, source + y * kScreenW + left, static_cast<size_t>(right - left));
    }
}

bool MessageMode() { return (SubState & kSubStateMessage) != 0; }

}  // namespace

bool TownFrameBuilt() { return true; }

bool TownScreen::Init() { return pictureBlock_.Allocate(kPictureBlockSize); }

void TownScreen::Release() { pictureBlock_.Free(); }

// Clearing the flags makes the next Redraw read everything again. The one-time flag is left alone,
// so the scenario list and the text font are not read a second time.
void TownScreen::Reset() {
    backgroundLoaded_ = 0;
    statusBackgroundLoaded_ = 0;
    statusPicturesLoaded_ = 0;
    ForgetStatGraphics();
    MouseMode = 1;
}

void TownScreen::Enter() {
    // The directory is read again: a scenario may have been the current archive.
    TownArchiveCurrent = 0;
    OpenTownArchive();
    // Needs the town archive opened above. The flag is set after the first entry, and Reset does
    // not clear it.
    if (oneTimeLoaded_ == 0) {
        EnumerateScenarios();
        LoadScenarioTitles();
        if (FontBuffers* fonts = FontBuffers::Current()) {
            fonts->LoadTextFont();
        }
        oneTimeLoaded_ = 1;
    }
    ResetTownWindows();
    // While an after-adventure step is active, the inn screen sets up its windows in place of the
    // main menus.
    if (InnState != kInnOff) {
        if (GameInnScreen != nullptr) GameInnScreen->Setup();
    } else if (GameTown != nullptr) {
        GameTown->BuildMenus();
    }
    // Clears KeeperPictureShown before Redraw looks at it, so no keeper from an earlier visit is
    // shown. InnState belongs to another struct and keeps its value.
    ResetTownForTownEntry();
    ResetMenuInput();  // the town starts with no input remembered
    Redraw();
    SubState = 0;
}

void TownScreen::Redraw() {
    ClearReopenWindow();
    LoadStatGraphics(kStatSheetNumber);
    // The flag is set only on success, so a failed load is tried again at the next Redraw. The
    // portraits below are marked as loaded whatever the result and wait for Reset.
    if (statusBackgroundLoaded_ == 0 && LoadStatusGraphics() == 1) {
        statusBackgroundLoaded_ = 1;
    }
    LoadBackground();
    RestoreBackgroundRect(0, 0, kScreenW, kScreenH);
    if (statusPicturesLoaded_ == 0) {
        LoadStatusPictures();
        statusPicturesLoaded_ = 1;
    }
    // Reads the keeper member again, which also puts its colours back into the master palette.
    if (KeeperPictureShown != 0) {
        ShowShopKeeper(CurrentFacility, KeeperFrame);
    }
    ResetRedrawRegions();
    // The whole screen becomes a redraw region, so the next Frame restores the background and
    // draws the windows over it.
    SetRedrawRegion(0, kScreenW, 0, kScreenH, 0);
    RedrawRegionKeep[0] = 1;
    CursorShape = kCursorPointer;
    ForgetMenuHover();  // nothing hovered; held keys and buttons stay as they were
    SaveCursorBackground();
    DrawHelpLine(HelpIndex, kAttrNormal);
    PresentScreen();
    CopyFrontToBack();
}

int TownScreen::LoadBackground() {
    // The same picture is still stored, so only its colours are set again. They come from the
    // picture member, while a fresh load sets those of the separate RGB member.
    if (backgroundLoaded_ != 0 && BackgroundKind == loadedKind_) {
        SetMasterPalette(kTownPaletteFirst, kBackgroundColours, ::BackgroundPalette);
        return 1;
    }
    // Every kind except the menu picture counts as the town, kNoBackground included.
    const bool town = BackgroundKind != kBackgroundMenu;
    {
        // The inner block releases both locks before the colour member is read.
        BlockLock load(LoadBlock);
        if (!LoadMember(town ? "B_TOWN.DAT" : "B_MENU.DAT", load, kBackgroundMemberSize)) {
            return 0;
        }
        BlockLock background(BackgroundBlock, kScreenBytes);
        if (!background) {
            return 0;
        }
        std::memcpy(background.Data(), load.Data(), kScreenBytes);
        std::memcpy(::BackgroundPalette, load.Data() + kScreenBytes, kRgbMemberSize);
    }
    // A missing colour member keeps the colours read last; they go into the master palette anyway.
    static uint8_t colours[kRgbMemberSize];
    LoadArchiveFile(town ? "S_TOWN.RGB" : "S_MENU.RGB", colours, sizeof(colours));
    SetMasterPalette(kTownPaletteFirst, kBackgroundColours, colours);
    // The help line is drawn over a half-bright background, so the table is built from the new
    // colours first and the line drawn after it.
    BuildHalfTable();
    DrawHelpLine(HelpIndex, kAttrNormal);
    // Reached only after a full load; a failure above leaves the flag and the kind as they were,
    // so the next call tries again.
    backgroundLoaded_ = 1;
    loadedKind_ = BackgroundKind;
    return 1;
}

// The rectangle is written into WorkBuffer first and only that part is sent on. If either block
// cannot be locked, nothing changes.
void TownScreen::RestoreBackgroundRect(int left, int top, int right, int bottom) {
    BlockLock background(BackgroundBlock, kScreenBytes);
    BlockLock work(WorkBuffer, kScreenBytes);
    if (!background || !work) {
        return;
    }
    CopyRect(work.Data(), background.Data(), left, top, right, bottom);
    BlitRegion16(left, top, std::min(right, kScreenW), std::min(bottom, kScreenH), work.Data());
}

void TownScreen::CopyBackgroundRectAlt(int left, int top, int right, int bottom) {
    BlockLock background(BackgroundBlock, kScreenBytes);
    BlockLock work(WorkBuffer, kScreenBytes);
    if (!background || !work) {
        return;
    }
    // The same copy as in RestoreBackgroundRect, but sent out through BlitRegion instead of
    // BlitRegion16.
    CopyRect(work.Data(), background.Data(), left, top, right, bottom);
    BlitRegion(left, top, std::min(right, kScreenW), std::min(bottom, kScreenH), work.Data());
}

void TownScreen::RedrawFrame() {
    // The colours fade out first so that the exchange of picture and palette is not seen.
    FadeOutPartial(16, 0);
    LoadBackground();
    // The centre keeps what stands there (a keeper picture or a window).
    CopyBackgroundRectAlt(0, 0, 640, 144);
    // Together the four strips leave columns 149..491 of rows 144..341 untouched; the corners are
    // simply copied twice.
    CopyBackgroundRectAlt(0, 342, 640, 480);
    CopyBackgroundRectAlt(0, 0, 149, 480);
    CopyBackgroundRectAlt(492, 0, 640, 480);
    SaveCursorBackground();
    PresentScreen();
    CopyFrontToBack();
    FadeInPartial(16, kFullBrightness);
}

void TownScreen::MarkPlayAreaDirty() {
    // The arguments run left, right, top, bottom, unlike the rectangle methods here: full width,
    // rows 16..463.
    SetRedrawRegion(0, kScreenW, 16, 464, 0);
    RedrawRegionKeep[0] = 1;
    SaveCursorBackground();
    CopyFrontToBack();
}

int TownScreen::ShowShopKeeper(int facility, uint32_t frame) {
    if (facility < 0 || facility >= kFacilityCount) {
        return 0;
    }
    char name[16];
    std::snprintf(name, sizeof(name), "B_SHOP%d0.DAT", facility);
    // Reading the plain picture again removes the frame pasted by an earlier call. Facility 3
    // reads B_SHOP30.DAT.
    LoadShopPicture(name);
    const KeeperFrameLayout& f = kKeeperFrames[facility];
    // A frame that would lie past the picture's width is not shown: the plain picture stays.
    if (frame == 0 || (frame - 1) * static_cast<uint32_t>(f.width) + f.width > kPictureWidth) {
        return 1;
    }
    BlockLock picture(&pictureBlock_, kPictureBlockSize);
    if (!picture) {
        return 1;
    }
    // For facility 0, frame 2 is cut from columns 80..159 of rows 256..351 and lands in columns
    // 144..223 of rows 32..127. Frame 3 ends at column 240 and still fits; frame 4 would end at
    // 320.
    const int sourceX = static_cast<int>(frame - 1) * f.width;
    for (int row = 0; row < f.height; ++row) {
        std::memmove(picture.Data() + (f.y + row) * kPictureWidth + f.x,
                     picture.Data() + (kPictureSize + row) * kPictureWidth + sourceX, static_cast<size_t>(f.width));
    }
    return 1;
}

int TownScreen::LoadShopPicture(const char* name) {
    BlockLock load(LoadBlock);
    BlockLock picture(&pictureBlock_, kPictureBlockSize);
    // Both checks come before the copy, so a missing member leaves the picture and the colours as
    // they were.
    if (!picture || !LoadMember(name, load, kKeeperMemberSize)) {
        return 0;
    }
    // Takes all 512 rows, the shown picture and the keeper frames below it.
    std::memcpy(picture.Data(), load.Data(), kPictureBlockSize);
    SetMasterPalette(kKeeperPaletteFirst, kKeeperColours, load.Data() + kKeeperPaletteOffset);
    ApplyPalette(kFullBrightness);
    return 1;
}

int TownScreen::ShowPicture(const char* scenarioFile) {
    // Seven characters guarantee the three digits read from position 4: "SCEN012.BIN" gives
    // B_PIC012.DAT.
    if (scenarioFile == nullptr || std::strlen(scenarioFile) < 7) {
        return 0;
    }
    char name[16];
    std::snprintf(name, sizeof(name), "B_PIC%.3s.DAT", scenarioFile + 4);
    if (LoadPicture(name) == 0) {
        return 0;
    }
    platform::LockedSurface layer;
    // The picture is already loaded at this point, so a surface that cannot be locked still counts
    // as success.
    if (!platform::LockSurface(DisplaySurfaces.FrontLayerSurface, layer)) {
        return 1;
    }
    BlockLock picture(&pictureBlock_, kPictureBlockSize);
    if (picture && layer.width >= kPictureSize && layer.height >= kPictureSize) {
        for (int row = 0; row < kPictureSize; ++row) {
            // Surface rows are pitch bytes apart, which may be more than the width.
            std::memcpy(layer.pixels + row * layer.pitch, picture.Data() + row * kPictureWidth, kPictureSize);
        }
    }
    platform::UnlockSurface(DisplaySurfaces.FrontLayerSurface);
    return 1;
}

int TownScreen::LoadPicture(const char* name) {
    BlockLock load(LoadBlock);
    BlockLock picture(&pictureBlock_, kPictureBlockSize);
    if (!picture || !LoadMember(name, load, kScenarioMemberSize)) {
        return 0;
    }
    // Only the upper 256 rows are replaced. The colours go to the same entries as a keeper's, so
    // the two kinds of picture cannot both show their right colours at once.
    std::memcpy(picture.Data(), load.Data(), kScenarioPictureBytes);
    SetMasterPalette(kKeeperPaletteFirst, kKeeperColours, load.Data() + kScenarioPaletteOffset);
    ApplyPalette(kFullBrightness);
    return 1;
}

void TownScreen::BlitPicturePart(int x0, int y0, int x1, int y1) {
    // Picture coordinates are limited to 0..256, and a part left empty by this draws nothing. Part
    // (0, 0) to (16, 16) lands on the screen at (192, 64) to (208, 80).
    x0 = std::clamp(x0, 0, kPictureSize);
    x1 = std::clamp(x1, 0, kPictureSize);
    y0 = std::clamp(y0, 0, kPictureSize);
    y1 = std::clamp(y1, 0, kPictureSize);
    BlockLock work(WorkBuffer, kScreenBytes);
    BlockLock picture(&pictureBlock_, kPictureBlockSize);
    if (!work || !picture || x1 <= x0 || y1 <= y0) {
        return;
    }
    for (int y = y0; y < y1; ++y) {
        std::memcpy(work.Data() + (kPictureTop + y) * kScreenW + kPictureLeft + x0,
                    picture.Data() + y * kPictureWidth + x0, static_cast<size_t>(x1 - x0));
    }
    BlitRegion16(kPictureLeft + x0, kPictureTop + y0, kPictureLeft + x1, kPictureTop + y1, work.Data());
}

void TownScreen::RefreshPicture() {
    // While a zoom flag is set the picture is left to the zoom. The two farewell states are not
    // kNoFacility, so the keeper is still redrawn during them.
    if (KeeperPictureShown == 0 || CurrentFacility == kNoFacility || (PictureZoom & kZoomBusy) != 0) {
        return;
    }
    constexpr int right = kPictureLeft + kPictureSize, bottom = kPictureTop + kPictureSize;
    for (const RedrawRegion& r : RedrawRegions) {
        // A left edge of -1 marks an unused region.
        if (r.left == -1) {
            continue;
        }
        const int regionRight = r.right + 16, regionBottom = r.bottom + 16;
        if (r.left >= right || regionRight <= kPictureLeft || r.top >= bottom || regionBottom <= kPictureTop) {
            continue;
        }
        // Turns the overlap into picture coordinates. A region from (100, 50) to (300, 200)
        // reaches (316, 216) with the added 16, which gives the part (0, 0) to (124, 152).
        const int x0 = r.left < kPictureLeft ? 0 : r.left - kPictureLeft;
        const int y0 = r.top < kPictureTop ? 0 : r.top - kPictureTop;
        const int x1 = regionRight > right ? kPictureSize : regionRight - kPictureLeft;
        const int y1 = regionBottom > bottom ? kPictureSize : regionBottom - kPictureTop;
        BlitPicturePart(x0, y0, x1, y1);
    }
}

void TownScreen::Frame() {
    for (const RedrawRegion& r : RedrawRegions) {
        if (r.left != -1) {
            RestoreBackgroundRect(r.left, r.top, r.right, r.bottom);
        }
    }
    DrawWindows();
    // Comes after DrawWindows because portraits drawn there set the flag; their colours are then
    // applied before this frame is presented.
    if (PalettePending != 0) {
        ApplyPalette(kFullBrightness);
        PalettePending = 0;
    }
    // At most one zoom step runs in a frame, and zooming in goes first if both flags are set.
    if (PictureZoom & kZoomInRunning) {
        ZoomInPicture();
    } else if (PictureZoom & kZoomOutRunning) {
        ZoomOutPicture();
    }
    SelectHelpLine();
    BlitHelpLine();
    BlitTownPicture();
    // The cursor is drawn last so that it lies over everything, and its background is put back
    // once the frame is presented.
    DrawMouseCursor();
    PresentScreen();
    RestoreCursorBackground();
    CountFrameForReadout();
    RedrawHoverHighlight();
    // Read once before the message step, so the input choice below still goes by the window that
    // was on top here.
    const WindowId top = TownWindowId;
    if (MessageMode() && top != kWindowCharacterInfo && top != kWindowYearReport) {
        MessagePagesFrame();
    }
    // The found list of the inn takes mouse input; every other window, and an empty stack, goes to
    // the keyboard handler.
    if (InnState != kInnOff && WindowStackDepth > 0 && top == kWindowInnLoot) {
        TownMenuMouse();
    } else {
        TownMenuKeyboard();
    }
    PageFlag ^= 1;
}

const void* TownScreen::BackgroundPalette() const {
    // The :: is needed because the method's own name hides the global palette.
    return backgroundLoaded_ != 0 ? ::BackgroundPalette : nullptr;
}
