/*
 * Composes the window cells of a field frame in a work buffer, and later draws overlays straight
 * onto the back page. DrawWindowCells hands its sources to a WindowPainter, which paints the cells
 * that the redraw and owner masks select and marks each painted cell in the overlay mask.
 * DrawFrameOverlays works in layers, from the boss gauge up to the command buttons. Direct pixel
 * work happens under a surface lock whose scope ends before DrawDigits or BltToField is called, so
 * new drawing must go on the right side of that boundary. Art comes from fixed offsets in the
 * panel sheet block.
 */
#include "field/FieldOverlays.h"

#include <algorithm>
#include <cstring>

#include "engine/FramePacing.h"
#include "engine/GameGlobals.h"
#include "engine/MemoryBlocks.h"
#include "engine/Palette.h"
#include "engine/Settings.h"
#include "field/Actor.h"
#include "field/FieldDrawing.h"
#include "field/FieldMap.h"
#include "field/FieldPending.h"
#include "field/FieldScene.h"
#include "field/FieldWindows.h"
#include "field/MessageWindow.h"
#include "field/Wipes.h"
#include "gamedata/SavedState.h"
#include "script/ScriptEngine.h"
#include "ui/FontBuffers.h"
#include "ui/Glyphs.h"
#include "ui/MenuItem.h"
#include "ui/UiLinks.h"

using namespace fieldrender;

namespace {

constexpr int kStatSheetWidth = 256;
constexpr int kStatSheetRows = 96;
// Glyph codes share one number space and are tested from the top down: 0xFFF0 is the marker,
// higher codes are status marks, 0xE000 to 0xE00F are pictures, 0x8000 and up are arrows, and
// anything lower is a font glyph.
constexpr uint16_t kMarkerCell = 0xFFF0;
constexpr uint16_t kFirstStatusMark = 0xFFF1;
constexpr uint16_t kFirstPicture = 0xE000;
constexpr uint16_t kPictureCount = 16;
constexpr uint16_t kFirstArrow = 0x8000;
// Colour attributes of the cells and the panel.
constexpr uint32_t kCursorLine = 241;
constexpr uint32_t kPressed = 242;
constexpr uint32_t kGreyed = 247;
constexpr uint8_t kBarFrame = 251;
constexpr uint8_t kHpLine = 245;
constexpr uint8_t kMpLine = 244;
constexpr uint8_t kShadeA = 1;   // frame colours that darken what lies under a see-through window
constexpr uint8_t kShadeB = 12;
constexpr int kDarkenTable = 0;
constexpr int kDeadPortraitTable = 6;
constexpr int kStyleSecondSet = 2;
constexpr int kStyleSecondSetLow = 3;
constexpr int kCommandBarTop = 464;
constexpr int kCharacterSheetRows = 256;

// These three colours survive greying, while the other opaque pixels of a greyed cell become
// kGreyed.
bool KeepsShade(uint8_t p) { return p >= 249 && p <= 251; }

// A piece of the panel sheet block as a picture, cut to the block.
Picture PanelPiece(const uint8_t* panel, size_t size, uint32_t offset, int width, int rows) {
    // The offset test comes first because size - offset is unsigned and would wrap. The division
    // drops a partial last row: 1000 bytes left at width 256 give 3 rows.
    if (panel == nullptr || offset >= size) return Picture{};
    rows = std::min<int>(rows, static_cast<int>((size - offset) / static_cast<size_t>(width)));
    return Picture{const_cast<uint8_t*>(panel) + offset, width, width, rows};
}

// A 16 x 16 cell from (sx, sy) of a picture; nothing when it does not lie wholly inside.
const uint8_t* CellFrom(const Picture& p, int sx, int sy) {
    if (!p || sx < 0 || sy < 0 || sx + kCell > p.width || sy + kCell > p.height) return nullptr;
    return p.At(sx, sy);
}

// Opaque copies every pixel, Keyed skips the transparent colour, and SeeThrough also turns the two
// shade colours into a darkening of what is already there.
enum class Put { Opaque, Keyed, SeeThrough };

// A null source draws nothing, so callers can pass the result of CellFrom or FrameTile on without
// a test of their own.
void PutCell(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, Put how,
             bool greyed = false) {
    if (src == nullptr) return;
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            uint8_t p = src[y * srcPitch + x];
            uint8_t& d = dst[y * dstPitch + x];
            if (how != Put::Opaque && p == fieldrender::kTransparent) continue;
            if (how == Put::SeeThrough && (p == kShadeA || p == kShadeB)) {
                // The result depends on the pixel underneath, so a cell painted twice goes through
                // the darkening table twice.
                d = TintTables[kDarkenTable][d];
                continue;
            }
            if (greyed && !KeepsShade(p)) p = static_cast<uint8_t>(kGreyed);
            d = p;
        }
    }
}

// Keeps a reference to the sources, which must outlive the painter. The pictures are views into
// the caller's sheets and own nothing.
class WindowPainter {
public:
    // The const_cast is there because Picture takes a writable pointer; the painter only reads
    // through these views. A short stat sheet gives fewer rows, and CellFrom then refuses the
    // tiles that are cut off.
    explicit WindowPainter(const WindowCellSources& s)
        : s_(s),
          stat_(s.stat != nullptr ? Picture{const_cast<uint8_t*>(s.stat), kStatSheetWidth, kStatSheetWidth,
                                            std::min<int>(kStatSheetRows, static_cast<int>(s.statSize / kStatSheetWidth))}
                                  : Picture{}),
          icons_(PanelPiece(s.panel, s.panelSize, kPieceIcons, 128, 16)),
          marks_(PanelPiece(s.panel, s.panelSize, kPieceStatusMarks, 256, 16)),
          pictures_(PanelPiece(s.panel, s.panelSize, kPiecePictures, 256, 16)),
          buttons_(PanelPiece(s.panel, s.panelSize, kPieceButtons, 128, 16)) {
        FontBuffers* fonts = FontBuffers::Current();
        font_ = fonts != nullptr ? fonts->font : nullptr;
    }

    void MessageWindowCells() {
        if (!FieldMessageWindowOpen()) return;
        const MessageWindowState& m = MessageWindow;
        Each(m.column, m.row, m.width, m.height, kMessageCellCount, [&](uint32_t cell, int i) {
            const WindowCell& wc = MessageCells[cell];
            // The cell number indexes the window's own content and i indexes the screen masks. A
            // cell without a frame piece is left out entirely, glyph included.
            if (s_.redraw[i] != kRedrawWindow || s_.owner[i] == kNoWindow || wc.frame == kNoFramePiece) return;
            uint8_t* dst = CellPixels(s_.work, i);
            // Frame pieces lie eight to a row from x 176: piece 10 is column 2 of row 1, so it
            // comes from (208, 16). A cell owned by kOwnerFrame lets the field show through.
            PutCell(CellFrom(stat_, 176 + 16 * (wc.frame % 8), 16 * (wc.frame / 8)), kStatSheetWidth, dst,
                    s_.work.pitch, s_.owner[i] != kOwnerFrame ? Put::Opaque : Put::SeeThrough);
            MessageGlyph(wc, dst);
            s_.overlay[i] = kOverlayChanged;
        });
    }

    void FieldWindowCells() {
        // The stack depth is clamped because it indexes a fixed array.
        const uint32_t depth = std::min<uint32_t>(FieldWindowDepth, kFieldWindowStackSize);
        for (uint32_t k = 0; k < depth; ++k) {
            const FieldWindow& w = FieldWindowStack[k];
            // A style 0 window that is not on top of the stack is shown greyed; other styles keep
            // their look wherever they lie.
            const bool inactive = k + 1 != depth && w.style == 0;
            Each(w.column, w.row, w.width, w.height, kFieldWindowCells, [&](uint32_t cell, int i) {
                // Window k claims its cells with owner number 2 + k. Cells marked kOwnerFrame are
                // open to each window that covers them, and the bottom-up order puts the higher
                // window's pixels last.
                if (s_.redraw[i] != kRedrawWindow || (s_.owner[i] != kOwnerFrame && s_.owner[i] != 2 + k)) return;
                const WindowCell& wc = w.cells[cell];
                uint8_t* dst = CellPixels(s_.work, i);
                PutCell(FrameTile(wc.frame, w.style, inactive), kStatSheetWidth, dst, s_.work.pitch,
                        s_.owner[i] != kOwnerFrame ? Put::Opaque : Put::SeeThrough);
                if (wc.glyph < kFirstMarkerGlyph) {
                    FontGlyph(wc.glyph, inactive ? kGreyed : wc.colour, dst);
                } else if (wc.glyph != kNoGlyph && MouseMode == 0) {
                    // The low byte counts from the fifth 16-pixel cell of the button sheet, so 1
                    // reads from x 80. Low bytes above 3 fall outside the 128-pixel sheet and draw
                    // nothing. Markers appear only when MouseMode is 0.
                    PutCell(CellFrom(buttons_, 16 * ((wc.glyph % 256) + 4), 0), buttons_.pitch, dst, s_.work.pitch,
                            Put::Keyed);
                }
                // Kept black under a wipe like every other changed cell.
                s_.overlay[i] = kOverlayChanged;
            });
        }
    }

private:
    template <typename Visit>
    static void Each(uint32_t column, uint32_t row, uint32_t width, uint32_t height, uint32_t capacity,
                     Visit visit) {
        // Dividing instead of multiplying avoids overflow with huge sizes, and the zero test
        // protects the division. With capacity 150 and width 20 the limit is 7 rows; a taller
        // window is skipped whole, not cut.
        if (width == 0 || height > capacity / width) return;
        for (uint32_t r = 0; r < height; ++r) {
            for (uint32_t c = 0; c < width; ++c) {
                // Off-screen cells are skipped but still counted in the index, so the visible ones
                // keep their own content.
                if (column + c < kScreenColumns && row + r < kScreenRows) {
                    visit(r * width + c, ScreenCell(static_cast<int>(column + c), static_cast<int>(row + r)));
                }
            }
        }
    }

    // The inactive look wins over the style. Piece 9 (column 1, row 1) comes from (144, 16)
    // normally, (144, 64) when inactive, (192, 16) in the second set and (192, 64) in the low
    // second set. A tile past the sheet's edge becomes null.
    const uint8_t* FrameTile(uint16_t f, uint32_t style, bool inactive) const {
        if (f == kNoFramePiece) return nullptr;
        const int pc = f % 8, pr = f / 8;
        if (inactive) return CellFrom(stat_, 128 + 16 * pc, 48 + 16 * (pr % 4));
        if (style == kStyleSecondSet) return CellFrom(stat_, 128 + 16 * (pc + 3), 16 * pr);
        if (style == kStyleSecondSetLow) return CellFrom(stat_, 128 + 16 * (pc + 3), 48 + 16 * pr);
        return CellFrom(stat_, 128 + 16 * pc, 16 * pr);
    }

    // The empty code must be tested first and the ranges from high to low, since each comparison
    // has just a lower bound.
    void MessageGlyph(const WindowCell& wc, uint8_t* dst) const {
        const uint16_t g = wc.glyph;
        const bool greyed = wc.colour == kGreyed;
        if (g == kNoGlyph) return;
        if (g == kMarkerCell) {
            PutCell(CellFrom(icons_, 0, 0), icons_.pitch, dst, s_.work.pitch, Put::Keyed);
        } else if (g >= kFirstStatusMark) {
            // Status marks replace the whole cell, frame included, whereas pictures and arrows let
            // the frame show through their transparent pixels.
            PutCell(CellFrom(marks_, 16 * (g - kFirstStatusMark), 0), marks_.pitch, dst, s_.work.pitch, Put::Opaque,
                    greyed);
        } else if (g >= kFirstPicture) {
            // Only the sheet's sixteen pictures exist; other codes draw nothing.
            if (g - kFirstPicture < kPictureCount) {
                PutCell(CellFrom(pictures_, 16 * (g - kFirstPicture), 0), pictures_.pitch, dst, s_.work.pitch,
                        Put::Keyed, greyed);
            }
        } else if (g >= kFirstArrow) {
            // The colour picks the arrow's row and the code's parity its column: 0x8001 in the
            // pressed colour reads from (112, 32).
            const int y = wc.colour == kCursorLine ? 16 : wc.colour == kPressed ? 32 : wc.colour == kGreyed ? 48 : 0;
            PutCell(CellFrom(stat_, 16 * (6 + g % 2), y), kStatSheetWidth, dst, s_.work.pitch, Put::Keyed);
        } else {
            FontGlyph(g, wc.colour, dst);
        }
    }

    void FontGlyph(uint16_t glyph, uint32_t colour, uint8_t* dst) const {
        BlockLock font(font_, kFontBytes);
        uint8_t cell[kCell * kCell];
        // The glyph is rasterised into a scratch cell and then keyed in, so the frame already
        // painted stays visible around the strokes.
        RasterGlyph(font.Data(), glyph, colour, ui::FullScreen(), true, cell);
        PutCell(cell, kCell, dst, s_.work.pitch, Put::Keyed);
    }

    const WindowCellSources& s_;
    Picture stat_, icons_, marks_, pictures_, buttons_;
    GlobalBlock* font_ = nullptr;
};

// ---- overlays on the back page

struct PanelPlace {
    int portraitX, portraitY, barX, barY, digitsX, digitsY, deadX, deadY;
};

// Style 1 sets members side by side, 96 pixels apart; otherwise they stand 32 pixels apart
// downward. Member 2's portrait is at (208, 16) or (16, 80).
PanelPlace PlaceOf(int member) {
    if (StatusStyle == 1) {
        const int dx = 96 * member;
        return {16 + dx, 16, 48 + dx, 29, 48 + dx, 22, 48 + dx, 30};
    }
    const int dy = 32 * member;
    return {16, 16 + dy, 48, 29 + dy, 48, 22 + dy, 48, 30 + dy};
}

void DrawGauge(const Picture& page, const Picture& icons, const Picture& bar) {
    static constexpr uint8_t kFill[16] = {238, 252, 247, 240, 245, 245, 245, 245,
                                          245, 245, 245, 245, 240, 238, 252, 251};
    // The panel shows up to x 608, so its label is cut while it slides in.
    constexpr int kGaugeEdge = 608;
    const int px = BossGauge.panelX;
    // With the panel at x 580, 28 of the label's 64 columns are shown; from 608 on the count is
    // not positive and the label is skipped.
    const int labelColumns = std::min(64, kGaugeEdge - px);
    if (labelColumns > 0) CopyRect(icons, 64, 0, page, px, 432, labelColumns, 16, false);
    if (kGaugeEdge - px <= 64 || !bar) return;
    // The bar starts 64 pixels right of the panel and stops at the same edge: a panel at x 400
    // leaves room for 144 columns.
    const int columns = std::min(544 - px, bar.width);
    for (int r = 0; r < 16 && r < bar.height; ++r) {
        for (int j = 0; j < columns; ++j) {
            const int x = px + 64 + j, y = 432 + r;
            if (x < 0 || x >= page.width) continue;
            uint8_t& d = *page.At(x, y);
            // The fill starts at column 3 and is one column per unit, so a value of 10 colours
            // columns 3 to 12, over whatever the bar's picture has there.
            if (BossGauge.value != 0 && j >= 3 && j - 3 < BossGauge.value) {
                d = kFill[r];
            } else if (*bar.At(j, r) != fieldrender::kTransparent) {
                d = *bar.At(j, r);
            }
        }
    }
}

// The whole part of value / maximum x 46, held to the bar.
int BarLength(uint32_t value, uint32_t maximum) {
    // The product is taken in 64 bits so that large values cannot overflow. 30 of 100 gives 13; a
    // maximum of zero gives an empty bar instead of a division by zero.
    if (maximum == 0) return 0;
    return static_cast<int>(std::min<uint64_t>(uint64_t{value} * 46 / maximum, 46));
}

// Writes without clipping, so the place must lie on the page. The frame is 48 wide, and the
// 46-pixel limit of BarLength leaves one frame column at each end.
void DrawBar(const Picture& page, int x, int y, int length, uint8_t colour) {
    for (int r = 0; r < 3; ++r) std::memset(page.At(x, y + r), kBarFrame, 48);
    if (length > 0) std::memset(page.At(x + 1, y + 1), colour, static_cast<size_t>(length));
}

void DrawPortrait(const Picture& page, const Picture& characters, int member, const PanelPlace& at) {
    const Actor& a = ActorTable[member];
    const CharacterRecord& c = Saved.party[member];
    if (!c.Dead()) {
        // n counts 16-pixel sheet cells, sixteen to a row; a pose is two cells wide and an image
        // holds 24 poses. Pose 9 of image 1 gives 66, which is x 32, y 64.
        const int n = 2 * (a.pose + 24 * a.image);
        if (n < 0) return;
        CopyRect(characters, (n % 16) * 16, n & 0xF0, page, at.portraitX, at.portraitY, 32, 32, true);
        return;
    }
    // This branch reads pixels directly instead of through CopyRect, so it checks the sheet's
    // height itself. It takes the first pose of the image, 48 rows per image, and recolours it.
    if (a.image < 0 || 48 * a.image + 32 > characters.height) return;
    const uint8_t* dead = TintTables[kDeadPortraitTable];
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const uint8_t p = *characters.At(x, 48 * a.image + y);
            if (p != fieldrender::kTransparent) *page.At(at.portraitX + x, at.portraitY + y) = dead[p];
        }
    }
}

bool PanelShown() {
    return MapExitFlag == 0 && MapTransition == 0 && !FieldMessageWindowOpen() &&
           ScriptRun.knowledgeRequested == 0 && ScriptRun.messagePc == -1 && ScriptRun.keyWait == 0 &&
           StatusPanelShown != 0;
}

int PartyMembers() { return static_cast<int>(std::min<uint32_t>(Saved.partyCount, kPartySize)); }

// Bars, portraits and the dash icon need the locked surface; digits and the sword icon follow once
// it is released, and still come if the lock failed. Popups and field effects are called from here
// too, so they are not drawn while the panel is hidden.
void DrawPanel() {
    {
        SurfaceLock lock(DisplaySurfaces.BackSurface);
        BlockLock panel(PanelSheetBlock, kPanelSheetBlockSize);
        BlockLock sheet(GameFieldMap != nullptr ? GameFieldMap->Block(FieldBlock::CharacterSheets) : nullptr,
                        kSheetWidth * kCharacterSheetRows);
        if (lock && sheet) {
            const Picture page = PictureOf(lock);
            const Picture characters = SheetPicture(sheet.Data(), kSheetWidth, kCharacterSheetRows);
            for (int i = 0; i < PartyMembers(); ++i) {
                const CharacterRecord& c = Saved.party[i];
                const PanelPlace at = PlaceOf(i);
                if (!c.Dead()) {
                    DrawBar(page, at.barX, at.barY, BarLength(c.hp, c.maxHp), kHpLine);
                    DrawBar(page, at.barX, at.barY + 10, BarLength(c.mp, c.maxMp), kMpLine);
                }
                DrawPortrait(page, characters, i, at);
            }
            const Picture icons = PanelPiece(panel.Data(), panel.Size(), kPieceIcons, 128, 16);
            CopyRect(icons, 16 + 16 * static_cast<int>(DashFlag != 0), 0, page, 16, 432, 16, 16, true);
        }
    }
    const int sword = SwordFlag != 0 ? 1 : 0;
    BltToField(496 - 96 * sword, 464, 512 - 96 * sword, 480, 16, 416, 32, 432);
    for (int i = 0; i < PartyMembers(); ++i) {
        const CharacterRecord& c = Saved.party[i];
        const PanelPlace at = PlaceOf(i);
        if (!c.Dead()) {
            DrawDigits(c.hp, at.digitsX, at.digitsY, 3);
        } else {
            BltToField(104, 472, 128, 480, at.deadX, at.deadY, at.deadX + 24, at.deadY + 8);
        }
    }
    DrawPopups();
    DrawFieldEffects();
}

void DrawRewardNumber(int32_t frontOffset) {
    if (ScriptRun.rewardPause == 0 || PartyMembers() == 0 || Saved.party[0].Dead()) return;
    // The number rises one pixel per two counts and changes digit set every three, up to set 3: 40
    // frames give t 8, set 2 and a lift of 4; 20 frames give t 28, set 3 and a lift of 14. The
    // clamp keeps t from going negative.
    const int t = 48 - static_cast<int>(std::min<uint32_t>(ScriptRun.rewardFrames, 48));
    const int set = t > 9 ? 3 : t / 3;
    const int x = ActorTable[0].draw[4] - 7 - frontOffset;
    const int y = ActorTable[0].draw[5] - t / 2;
    DrawDigits(RewardNumber.amount, x, y, set);
    BltToField(16 * set, 472, 16 * set + 14, 479, x + 30, y, x + 44, y + 7);
}

void DrawCommandButtons(const Picture& page, const Picture& buttons) {
    for (int k = 0; k < kCommandButtons; ++k) {
        // The right half of the sheet holds the highlighted look. Button 2 is read from row 48 and
        // lands at x 160.
        CopyRect(buttons, CommandBarHighlight[k] != 0 ? 64 : 0, 16 + 16 * k, page, 32 + 64 * k,
                 kCommandBarTop, 64, 16, false);
    }
}

}  // namespace

// An empty work picture ends the call before anything is touched. Field windows come second, so
// they lie over the message window on cells both may paint.
void DrawWindowCells(const WindowCellSources& sources) {
    if (!sources.work) return;
    WindowPainter painter(sources);
    painter.MessageWindowCells();
    painter.FieldWindowCells();
}

void DrawFrameOverlays(int32_t frontOffset) {
    {
        SurfaceLock lock(DisplaySurfaces.BackSurface);
        BlockLock panel(PanelSheetBlock, kPanelSheetBlockSize);
        if (lock && panel && BossGauge.state != kGaugeHidden && BossGauge.panelX != 640) {
            DrawGauge(PictureOf(lock), PanelPiece(panel.Data(), panel.Size(), kPieceIcons, 128, 16),
                      PanelPiece(panel.Data(), panel.Size(), kPieceGaugeBar, 256, 16));
        }
    }
    if (ShowFPS != 0) DrawDigits(Pacing.framesPerSecond, 578, 16, 3);
    if (PanelShown()) DrawPanel();
    DrawRewardNumber(frontOffset);
    // The surface is locked anew after the digit and blit calls above. The buttons go last and
    // therefore cover the other overlays.
    SurfaceLock lock(DisplaySurfaces.BackSurface);
    BlockLock panel(PanelSheetBlock, kPanelSheetBlockSize);
    if (lock && panel) {
        // The buttons of rows past the first piece run on into the next one: 160 rows of 128.
        DrawCommandButtons(PictureOf(lock), PanelPiece(panel.Data(), panel.Size(), kPieceButtons, 128, 160));
    }
}

// Joins three pieces that lie apart in the sheet into one strip 512 pixels wide. It goes onto the
// back layer, not the back page.
void FieldMap::PaintCommandBarBase() {
    SurfaceLock lock(DisplaySurfaces.BackLayerSurface);
    BlockLock panel(PanelSheetBlock, kPanelSheetBlockSize);
    if (!lock || !panel) return;
    const Picture layer = PictureOf(lock);
    CopyRect(PanelPiece(panel.Data(), panel.Size(), kPieceStripLeft, 256, 16), 0, 0, layer, 0, kCommandBarTop, 256,
             16, false);
    CopyRect(PanelPiece(panel.Data(), panel.Size(), kPieceStripMiddle, 128, 16), 0, 0, layer, 256, kCommandBarTop,
             128, 16, false);
    CopyRect(PanelPiece(panel.Data(), panel.Size(), kPieceStripRight, 128, 16), 0, 0, layer, 384, kCommandBarTop,
             128, 16, false);
}

void FieldMap::PaintFieldBorders() {
    SurfaceLock lock(DisplaySurfaces.BackSurface);
    BlockLock panel(PanelSheetBlock, kPanelSheetBlockSize);
    if (!lock || !panel) return;
    const Picture page = PictureOf(lock);
    const Picture tiles = PanelPiece(panel.Data(), panel.Size(), kPieceBorders, 256, 64);
    // Border tile t of tile row R (0..3) of the piece.
    auto put = [&](int tileRow, int t, int x, int y) {
        CopyRect(tiles, 16 * t, 16 * tileRow, page, x, y, 16, 16, false);
    };
    for (int side = 0; side < 2; ++side) {
        const int x = side == 0 ? 0 : kFieldRight;
        for (int cell = 0; cell < kScreenRows; ++cell) {
            // Each side owns two rows of sixteen tiles, so the column goes on in the second row
            // after cell 15: cell 20 is tile 4 of row 1 on the left and of row 3 on the right.
            put(2 * side + cell / 16, cell % 16, x, 16 * cell);
        }
        // One more tile sits inward of each column, at the height of the command bar.
        put(2 * side + 1, 14, side == 0 ? 16 : 608, kCommandBarTop);
    }
}
