#pragma once
// What the field frame draws besides tiles and sprites: the cells of the message window and the
// field windows (composed in the work buffer), and the overlays drawn straight onto the back page
// after the front layer: the boss gauge, the frame-rate number, the status panel, the reward
// number and the command bar's buttons.
#include <cstddef>
#include <cstdint>

#include "field/FieldRender.h"

// Offsets of the status sheet's pieces in the panel sheet block, by what they hold.
enum PanelPieceOffset : uint32_t {
    kPieceButtons = 0,          // 128 wide: command buttons, cursor shapes, selection markers
    kPieceIcons = 32768,        // 128 x 16: the marker cell, dash icons, the gauge's label
    kPieceGaugeBar = 34816,     // 256 x 16
    kPieceStripLeft = 38912,    // 256 x 16: the command-bar strip, x 0..255
    kPieceBorders = 43008,      // 256 x 64: four rows of sixteen border tiles
    kPieceStatusMarks = 59392,  // 256 x 16
    kPieceStripMiddle = 63488,  // 128 x 16: the strip, x 256..383
    kPieceStripRight = 90112,   // 128 x 16: the strip, x 384..511
    kPiecePictures = 92160,     // 256 x 16: sixteen 16 x 16 pictures
};

struct WindowCellSources {
    fieldrender::Picture work;
    const uint16_t* owner;
    const uint16_t* redraw;
    uint16_t* overlay;
    const uint8_t* stat;   // the stat sheet (window frame tiles), 256 wide
    size_t statSize;
    const uint8_t* panel;  // the panel sheet block
    size_t panelSize;
};
// The message window's cells, then the field windows' from the bottom of the stack, into the
// work buffer wherever the window redraw mask asks for them.
void DrawWindowCells(const WindowCellSources& sources);

// The overlays on the back page, in their order; frontOffset is the front layer's shift this
// frame (the reward number follows it).
void DrawFrameOverlays(int32_t frontOffset);
