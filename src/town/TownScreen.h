#pragma once
// The town screen: everything town mode draws outside the windows themselves. The 640x480
// background picture, the keeper picture of a facility in the centre with its zoom, the scenario
// picture beside the scenario list, the status portraits, the help line along the bottom, and
// the order of one town frame: restore, windows, palette, zoom, help line, picture, cursor,
// present, menu input.
#include <cstdint>

#include "engine/GlobalBlock.h"

// The shown picture is 256 pixels wide; a keeper member also holds its frames below it.
constexpr int kPictureWidth = 256;
constexpr int kPictureRows = 512;
constexpr uint32_t kPictureBlockSize = kPictureWidth * kPictureRows;  // 131,072

// Where the keeper picture and its zoom stand on the screen.
constexpr int kPictureLeft = 192;
constexpr int kPictureTop = 64;
constexpr int kPictureSize = 256;

class TownScreen {
public:
    TownScreen() = default;
    TownScreen(const TownScreen&) = delete;
    TownScreen& operator=(const TownScreen&) = delete;

    // Creates the picture block; false when it cannot be had.
    bool Init();
    void Release();
    // Before the game returns to the opening: the backgrounds, status sheets and portraits are
    // read again at the next town entry, and the pointer is back in mouse mode.
    void Reset();

    // Entering the town: from the title intro, leaving a scenario, loading a town save.
    void Enter();
    // Repaints the whole town screen (also when the window must be repainted).
    void Redraw();
    // The picture of BackgroundKind and its colours; 0 when its member is missing.
    int LoadBackground();
    // Copy a rectangle of the stored background to the screen (right and bottom exclusive).
    void RestoreBackgroundRect(int left, int top, int right, int bottom);
    void CopyBackgroundRectAlt(int left, int top, int right, int bottom);
    // After BackgroundKind changed: fades the picture colours out, shows the other picture
    // around the centre, and fades them in again.
    void RedrawFrame();
    // The next frame restores the play area and draws every window over it again.
    void MarkPlayAreaDirty();

    // The keeper picture of facility 0..7 with keeper frame `frame` (0 the plain picture).
    int ShowShopKeeper(int facility, uint32_t frame);
    int LoadShopPicture(const char* name);
    // The scenario picture of a scenario file name such as "SCEN012.BIN".
    int ShowPicture(const char* scenarioFile);
    int LoadPicture(const char* name);
    // Copies a part of the shown picture (picture coordinates) to the screen.
    void BlitPicturePart(int x0, int y0, int x1, int y1);
    // Redraws the keeper picture where the redraw regions meet it.
    void RefreshPicture();

    // One town frame after the main loop's own steps.
    void Frame();
    void ZoomInPicture();
    void ZoomOutPicture();

    // The town background's 96 colours from index 16 (what the town's fade-in ends on); null
    // before a background was loaded.
    const void* BackgroundPalette() const;

    GlobalBlock* Picture() { return &pictureBlock_; }

private:
    uint32_t oneTimeLoaded_ = 0;
    uint32_t backgroundLoaded_ = 0;
    uint32_t statusBackgroundLoaded_ = 0;
    uint32_t statusPicturesLoaded_ = 0;
    GlobalBlock pictureBlock_;
    uint32_t loadedKind_ = 0xFFFFFFFFu;
};

extern TownScreen* GameTownScreen;

// The town frame exists: the main loop runs it in game mode 4.
bool TownFrameBuilt();

// ---- the help line and the scenario picture (front-layer surface, blitted every frame)
// The 39 help texts in Shift-JIS; an index past them gives an empty text.
const char* HelpText(uint32_t index);
// Chooses the help text for the top window and draws it when it changed.
void SelectHelpLine();
// Draws the help text into the help band of the front-layer surface over the half-bright
// background.
void DrawHelpLine(uint32_t index, uint8_t colour);
void BlitHelpLine();
void BlitTownPicture();

// ---- the status portraits
// Reads the four portrait sets and their alternative colours; false when a set was missing.
bool LoadStatusPictures();
int LoadStatusPicture(const char* name, int set);
// Puts the 12 cells of a loaded portrait sheet into set `set` of the portrait picture.
int CopyPortraitPair(uint8_t* sheet, int set);
// Draws portrait cell 0..47 at (x + 16, y + 16) of the portrait picture in palette block.
void DrawSpriteCell(int cell, int x, int y, int paletteBlock);
// The framed portrait of party slot 0..3, with the cell's normal or alternative colours.
void DrawMemberPortrait(int cell, int slot, bool alternative);
