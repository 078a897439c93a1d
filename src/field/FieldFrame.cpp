// The front layer of a field frame: front tiles, the sprites of the visible actors with their
// draw effects, the foreground pixels that pass in front of sprites, and the window cells. Only
// changed 16 x 16 cells are drawn: a cell that nothing touched keeps last frame's pixels in the
// front-layer surface, and cells that a sprite or window overlaps are composed in the work
// buffer first. The surface then goes colour-keyed over the back layer into the back page, and
// the overlays follow.
#include "field/FieldFrame.h"

#include <algorithm>
#include <cstring>

#include "engine/MemoryBlocks.h"
#include "engine/Palette.h"
#include "field/FieldMap.h"
#include "field/FieldOverlays.h"
#include "field/FieldRender.h"
#include "field/FieldScene.h"
#include "field/FieldView.h"
#include "field/FieldWindows.h"
#include "field/MessageWindow.h"
#include "field/RunLists.h"
#include "field/Wipes.h"

using namespace fieldrender;

namespace {

constexpr size_t kCellMapBytes = kMapColumns * kMapRows * sizeof(MapCell);
constexpr size_t kMaskBytes = kScreenCells * sizeof(uint16_t);
constexpr int kMaxPriority = 10;
// An actor with any other link value is left out of the list.
constexpr uint32_t kAnchorLink = 0xFFFF;
constexpr int32_t kNoImage = 0xFFFF;
constexpr int kCharacterSheetRows = 256;
constexpr int kObjectSheetRows = 2 * kSheetHalfRows;
constexpr int kMagicSheetRows = 2048;
// Sword frames start at this pixel row of the character sheet.
constexpr int kSwordRowsTop = 192;
constexpr uint8_t kFirstTintCode = 224;
constexpr uint8_t kLastTintCode = 232;
constexpr int kShadeTableBytes = 256;

// Fills out with the table indices of the actors in view and returns their number. Actors with any
// passOver flag are skipped. The order is a counting sort: count per rank, turn counts into start
// positions, then place.
int CollectActors(uint8_t out[kActorCount], uint16_t passOver) {
    const int32_t scroll = ActorScrollPixels();
    // The highest priority first, in table order within one: one pass over the table sorts the
    // actors in view by priority (a pass per priority cost more than a still frame's cells).
    uint8_t inView[kActorCount];
    // Holds the rank, which is the priority turned round: priority 10 gives rank 0 and comes
    // first.
    uint8_t priorityOf[kActorCount];
    // Counts are stored one place up, at rank + 1, so that the running sum turns each entry into
    // the start of its rank. The highest index used is kMaxPriority + 1.
    int starts[kMaxPriority + 2] = {};
    int count = 0;
    for (int i = 0; i < kActorCount; ++i) {
        const Actor& a = ActorTable[i];
        if ((a.flags & passOver) != 0 || a.link != kAnchorLink) continue;
        if (a.x + 16 * a.width <= scroll || a.x >= scroll + kScreenWidth) continue;
        // An actor that ends exactly at the top edge is still listed; MarkSprites drops it once
        // clipping leaves no height.
        if (a.y + 16 * a.height < 0 || a.y >= kScreenHeight) continue;
        const int rank = kMaxPriority - std::clamp(a.priority, 0, kMaxPriority);
        inView[count] = static_cast<uint8_t>(i);
        priorityOf[count] = static_cast<uint8_t>(rank);
        ++starts[rank + 1];
        ++count;
    }
    // With two actors of rank 0 and one of rank 1, starts becomes 0, 2, 3, so the rank 1 actor
    // lands in out[2].
    for (int rank = 1; rank <= kMaxPriority + 1; ++rank) starts[rank] += starts[rank - 1];
    // Going through inView in table order keeps actors of equal priority in that order.
    for (int k = 0; k < count; ++k) out[starts[priorityOf[k]]++] = inView[k];
    return count;
}

// Everything one frame locks: the field map's blocks, the shared blocks and the front surface.
struct FrameBlocks {
    explicit FrameBlocks(FieldMap& m)
        : front(m.Block(FieldBlock::FrontCells), kCellMapBytes),
          back(m.Block(FieldBlock::BackCells), kCellMapBytes),
          frontShown(m.Block(FieldBlock::FrontShownMask), kMaskBytes),
          backShown(m.Block(FieldBlock::BackShownMask), kMaskBytes),
          owner(m.Block(FieldBlock::WindowOwnerMask), kMaskBytes),
          redraw(m.Block(FieldBlock::WindowRedrawMask), kMaskBytes),
          overlay(m.Block(FieldBlock::OverlayMask), kMaskBytes),
          shades(m.Block(FieldBlock::ShadeTables), 3 * kShadeTableBytes),
          characters(m.Block(FieldBlock::CharacterSheets), kSheetWidth * kCharacterSheetRows),
          magic(m.Block(FieldBlock::MagicSheet), kSheetWidth * kMagicSheetRows),
          tiles(m.Block(FieldBlock::TileSheet), kSheetWidth * kTileSheetRows),
          foreground(m.Block(FieldBlock::ForegroundSheet), kSheetWidth * kTileSheetRows),
          objects(m.Block(FieldBlock::ObjectSheet), kSheetWidth * kObjectSheetRows),
          masks(m.Block(FieldBlock::DissolveMasks), kDissolveMasks * kDissolveMaskBytes),
          runs(m.Block(FieldBlock::RunLists), kRunListCapacity * sizeof(RunTriple)),
          work(WorkBuffer, kWorkBufferSize),
          panel(PanelSheetBlock, kPanelSheetBlockSize),
          stat(FontSheetBlock) {}

    // The panel and stat blocks are not required here; their data and sizes are passed on to
    // DrawWindowCells.
    bool Complete() const {
        return front && back && frontShown && backShown && owner && redraw && overlay && shades &&
               characters && magic && tiles && foreground && objects && masks && runs && work;
    }

    // Members are locked in this declared order and released in reverse when the frame's scope
    // ends.
    BlockLock front, back, frontShown, backShown, owner, redraw, overlay, shades, characters,
        magic, tiles, foreground, objects, masks, runs, work, panel, stat;
};

// One sprite as this frame draws it.
struct SpriteDraw {
    Picture sheet;
    // Makes high pixel codes act as tints in PixelRule instead of colours.
    bool magic = false;
    bool characterSheet = false;
    int left = 0, top = 0, right = 0, bottom = 0;  // clipped source rectangle
    int x = 0, y = 0;                              // screen position of the clipped rectangle
    // A run list describes the whole sprite, so a clipped one has to be drawn pixel by pixel.
    bool clipped = false;
};

// The sheet and source rectangle of an actor's current frame; false when it shows nothing.
bool SpriteSource(const Actor& a, const FrameBlocks& b, SpriteDraw& s, int32_t& sheetCode) {
    if (a.image == kNoImage || a.width <= 0 || a.height <= 0) return false;
    int n = 0;
    int rows = 0;
    // The flags are tested in a fixed order, so an actor with several sheet flags takes the first
    // that matches, and one with none uses the character sheet.
    if (a.flags & (kActorMonster | kActorObjectSheet)) {
        n = a.image + a.pose;
        s.left = (n % 16) * 16;
        // Masking out the low four bits gives the row times 16: n = 35 is column 3, row 2, so left
        // is 48 and top is 32.
        s.top = n & 0x3F0;
        // The call also sets rows, which the final bounds test compares with the bottom edge.
        s.sheet = SheetPicture(b.objects.Data(), kSheetWidth, rows = kObjectSheetRows);
        sheetCode = kDrawObjectSheet;
    } else if (a.flags & kActorSword) {
        n = a.pose + 2 * a.image;
        // For image 4 and pose 1, n is 9: left 144, top 192.
        s.left = (n % 16) * 16;
        s.top = (n & 0xF0) + kSwordRowsTop;
        s.sheet = SheetPicture(b.characters.Data(), kSheetWidth, rows = kCharacterSheetRows);
        s.characterSheet = true;
        sheetCode = kDrawCharacterSheet;
    } else if (a.flags & kActorMagicSheet) {
        n = a.image + a.pose;
        s.left = (n % 16) * 16;
        s.top = n & 0x7F0;
        s.sheet = SheetPicture(b.magic.Data(), kSheetWidth, rows = kMagicSheetRows);
        s.magic = true;
        sheetCode = kDrawMagicSheet;
    } else {
        // Character frames are two cells apart, with 24 poses for an image. Image 1, pose 3 gives
        // n = 54, so left is 96 and top is 48.
        n = 2 * (a.pose + 24 * a.image);
        s.left = (n % 16) * 16;
        s.top = n & 0xF0;
        s.sheet = SheetPicture(b.characters.Data(), kSheetWidth, rows = kCharacterSheetRows);
        s.characterSheet = true;
        sheetCode = kDrawCharacterSheet;
    }
    // A negative n would give a negative column, so it must be refused before the sheet is read.
    if (n < 0) return false;
    s.right = s.left + 16 * a.width;
    s.bottom = s.top + 16 * a.height;
    // A frame that runs off its sheet is not drawn at all.
    return s.right <= kSheetWidth && s.bottom <= rows;
}

// Cuts the sprite to the screen; mirrored, the cut on the left of the screen takes the sheet's
// right side.
void ClipToScreen(const Actor& a, SpriteDraw& s) {
    const bool mirrored = (a.flags & kActorMirrored) != 0;
    // With x = -5 an unmirrored source 32..64 becomes 37..64, while a mirrored one becomes 32..59,
    // because its right columns are the ones shown at the left.
    if (s.x < 0) {
        (mirrored ? s.right : s.left) += mirrored ? s.x : -s.x;
        s.x = 0;
        s.clipped = true;
    }
    // Measured after the left cut, so a sprite wider than the screen is trimmed on both sides.
    const int over = s.x + (s.right - s.left) - kScreenWidth;
    if (over > 0) {
        (mirrored ? s.left : s.right) += mirrored ? over : -over;
        s.clipped = true;
    }
    // Sprites are mirrored only from left to right, so the vertical cuts need no second case.
    if (s.y < 0) {
        s.top -= s.y;
        s.y = 0;
        s.clipped = true;
    }
    const int under = s.y + (s.bottom - s.top) - kScreenHeight;
    if (under > 0) {
        s.bottom -= under;
        s.clipped = true;
    }
}

// How one source pixel c lands on its destination pixel d in the actor's draw mode.
class PixelRule {
public:
    // Picks the tables once for each sprite, so that Put has only the mode to test for a pixel.
    PixelRule(const Actor& a, const SpriteDraw& s, const FrameBlocks& b)
        : mode_(a.state), magic_(s.magic), shades_(b.shades.Data()) {
        const int timer = std::max(a.stateTimer, 0);
        switch (mode_) {
            // Timers 0, 1, 2, 3 choose tables 8, 10, 12, 14, and from 4 on it stays at 15.
            case kDrawLighten: table_ = TintTables[8 + std::min(2 * timer, 7)]; break;
            case kDrawDissolveIn:
            case kDrawDissolveOut:
            case kDrawDissolveLight:
                // The timer runs 1..64; a value outside names no mask, so it is held to the ends.
                mask_ = b.masks.Data() + std::clamp(64 - timer, 0, 63) * kDissolveMaskBytes;
                // Timer 64 takes mask 0 and table 15, timer 1 takes mask 63 and table 8. Of the
                // three dissolve modes only kDrawDissolveLight reads the table.
                table_ = TintTables[8 + std::min(timer / 8, 7)];
                break;
            case kDrawTintA: table_ = TintTables[21]; break;
            case kDrawTintB: table_ = TintTables[24]; break;
            default: break;
        }
    }
    // The range test relies on kDrawPlain and kDrawTintB being the lowest and highest of the
    // drawing modes.
    bool Draws() const { return mode_ >= kDrawPlain && mode_ <= kDrawTintB; }
    // Plain pixels of a sheet without tint codes are copied as they are.
    bool Copies() const { return mode_ == kDrawPlain && !magic_; }

    void Put(uint8_t c, uint8_t& d, int sheetX, int sheetY) const {
        if (c == kTransparent) return;
        switch (mode_) {
            case kDrawPlain:
                if (magic_ && c >= kFirstTintCode) {
                    // Codes 224 to 232 map to tint tables 16 to 24, and higher codes to table 0.
                    const int t = c <= kLastTintCode ? c - 208 : 0;
                    // A tint recolours what is already in the work buffer. Empty pixels stay
                    // transparent, so the back layer still shows through them.
                    if (d != kTransparent) d = TintTables[t][d];
                } else {
                    d = c;
                }
                break;
            case kDrawShadeA: d = shades_[c]; break;
            case kDrawShadeB: d = shades_[kShadeTableBytes + c]; break;
            case kDrawLighten:
            case kDrawTintA:
            case kDrawTintB: d = table_[c]; break;
            case kDrawDissolveIn:
                // In and out test the same mask in opposite ways, so at equal timers they draw
                // complementary pixels.
                if (MaskSet(sheetX, sheetY)) d = c;
                break;
            case kDrawDissolveOut:
                if (!MaskSet(sheetX, sheetY)) d = c;
                break;
            case kDrawDissolveLight:
                // The source pixel serves only as a shape here: the pixel below it is lightened,
                // not replaced.
                if (!MaskSet(sheetX, sheetY)) d = table_[d];
                break;
            default: break;
        }
    }

private:
    // The 16 x 16 pattern is tied to sheet coordinates, so clipping or mirroring a sprite does not
    // shift it against the picture.
    bool MaskSet(int x, int y) const { return mask_[(y % 16) * 16 + x % 16] != 0; }

    int32_t mode_;
    bool magic_;
    const uint8_t* shades_;
    // Both pointers stay null in modes that do not need them; Put reads each only in modes for
    // which the constructor set it.
    const uint8_t* table_ = nullptr;
    const uint8_t* mask_ = nullptr;
};

void DrawSpritePixels(const Actor& a, const SpriteDraw& s, const PixelRule& rule, const Picture& work) {
    const bool mirrored = (a.flags & kActorMirrored) != 0;
    const int w = s.right - s.left;
    for (int y = s.top; y < s.bottom; ++y) {
        const uint8_t* src = s.sheet.At(s.left, y);
        uint8_t* dst = work.At(s.x, s.y + (y - s.top));
        for (int i = 0; i < w; ++i) {
            // Mirroring turns round only the destination column: at width 32, source column 0
            // lands in column 31. The sheet position passed on stays unmirrored for the mask.
            rule.Put(src[i], dst[mirrored ? w - 1 - i : i], s.left + i, y);
        }
    }
}

// A whole sprite through its run list; false when the list does not fit the sprite (it is then
// drawn pixel by pixel).
bool DrawSpriteRuns(const Actor& a, const SpriteDraw& s, const PixelRule& rule, const Picture& work,
                    const uint8_t* runBlock) {
    const RunTriple* t = RunListAt(runBlock, a.runList);
    if (t == nullptr) return false;
    const bool mirrored = (a.flags & kActorMirrored) != 0;
    const uint32_t w = static_cast<uint32_t>(s.right - s.left);
    const uint32_t h = static_cast<uint32_t>(s.bottom - s.top);
    // Marks the end of the block, so a list without an end mark is refused instead of being read
    // past the block.
    const RunTriple* end = reinterpret_cast<const RunTriple*>(runBlock) + kRunListCapacity;
    // Check the whole list against the sprite first, so a stale list draws nothing half-way.
    uint32_t offset = 0;
    for (const RunTriple* p = t;; ++p) {
        if (p == end) return false;
        if (p->count == kRunListEnd) break;
        // The offset counts sheet pixels from the sprite's top left corner, so an advance of
        // kSheetWidth + 4 moves one row down and four columns right.
        const uint32_t row = offset / kSheetWidth, col = offset % kSheetWidth;
        // A run must stay in one row of the sprite. Empty triples only move the offset and need no
        // bounds.
        if (p->count != 0 && (row >= h || col + p->count > w)) return false;
        offset += p->sourceAdvance;
    }
    offset = 0;
    for (const RunTriple* p = t; p->count != kRunListEnd; ++p) {
        const int row = static_cast<int>(offset / kSheetWidth), col = static_cast<int>(offset % kSheetWidth);
        const uint8_t* src = s.sheet.At(s.left + col, s.top + row);
        uint8_t* line = work.At(s.x, s.y + row);
        if (!mirrored && rule.Copies()) {
            // This copy does not test for the transparent colour as Put does, so the runs
            // themselves must leave transparent pixels out.
            std::memcpy(line + col, src, p->count);
        } else {
            for (int i = 0; i < static_cast<int>(p->count); ++i) {
                // In a mirrored sprite of width 32, a run that starts at column 4 is written from
                // column 27 leftwards.
                const int dx = mirrored ? static_cast<int>(w) - 1 - col - i : col + i;
                rule.Put(src[i], line[dx], s.left + col + i, s.top + row);
            }
        }
        offset += p->sourceAdvance;
    }
    return true;
}

class FrameComposer {
public:
    FrameComposer(FrameBlocks& b, SurfaceLock& surface)
        : b_(b),
          surface_(PictureOf(surface)),
          work_{b.work.Data(), kWorkBufferPitch, kScreenWidth, kScreenHeight},
          front_(b.front.As<MapCell>(), ScrollPos / 16),
          back_(b.back.As<MapCell>(), SceneFrame / 16),
          frontShown_(b.frontShown.As<uint16_t>()),
          backShown_(b.backShown.As<uint16_t>()),
          owner_(b.owner.As<uint16_t>()),
          redraw_(b.redraw.As<uint16_t>()),
          overlay_(b.overlay.As<uint16_t>()),
          blended_(SceneKind == kSceneBlendedBack) {
        std::memset(dirty_, 0, sizeof(dirty_));
    }

    // The order matters. Sprites mark cells first, because FindChangedCells reads those marks.
    // Window cells must be marked before DrawTiles chooses between work buffer and surface.
    // Foreground goes over sprites, and windows come after blending, so they are not blended.
    void Compose() {
        count_ = CollectVisibleActors(list_);
        MarkSprites();
        FindChangedCells();
        MarkWindowCells();
        DrawTiles();
        // The list has the highest priority first, so drawing from its end leaves that actor on
        // top.
        for (int k = count_ - 1; k >= 0; --k) DrawSprite(k);
        DrawForeground();
        if (blended_) BlendDirtyCells();
        DrawWindowCells(WindowCellSources{work_, owner_, redraw_, overlay_, b_.stat.Data(),
                                          b_.stat.Size(), b_.panel.Data(), b_.panel.Size()});
        // The redraw requests have been handed to DrawWindowCells by now; clearing them lets the
        // next frame start empty.
        std::memset(redraw_, 0, kMaskBytes);
        if (MapExitFlag != 0) BlackHiddenCells();
        for (int i = 0; i < kScreenCells; ++i) {
            // The copy is not colour-keyed, so transparent pixels also replace last frame's pixels
            // in the surface.
            if (dirty_[i]) CopyRect(work_, Cx(i), Cy(i), surface_, Cx(i), Cy(i), kCell, kCell, false);
        }
    }

private:
    // Cells are numbered down the columns: index = column * kScreenRows + row.
    static int Cx(int i) { return (i / kScreenRows) * kCell; }
    static int Cy(int i) { return (i % kScreenRows) * kCell; }

    void MarkSprites() {
        const int32_t scroll = ActorScrollPixels();
        for (int k = 0; k < count_; ++k) {
            // The reference is not const because the draw record and the run list are written back
            // to the actor.
            Actor& a = ActorTable[list_[k]];
            SpriteDraw& s = sprites_[k];
            s = SpriteDraw{};
            int32_t sheetCode = 0;
            shows_[k] = SpriteSource(a, b_, s, sheetCode);
            if (!shows_[k]) continue;
            s.x = a.x - scroll;
            s.y = a.y;
            ClipToScreen(a, s);
            const int w = s.right - s.left, h = s.bottom - s.top;
            if (w <= 0 || h <= 0) {
                shows_[k] = false;
                continue;
            }
            // The sheet code is added to the left edge, so one number carries both the sheet and
            // the column.
            const int32_t record[6] = {s.left + sheetCode, s.top, s.right, s.bottom, s.x, s.y};
            std::memcpy(a.draw, record, sizeof(record));
            // This changes the actor itself, so the list stays dropped after this frame until
            // something sets it again.
            if (s.clipped || s.characterSheet) a.runList = kNoRunList;
            // A sprite 32 wide at x = 40 gives 2 + 1 = 3 columns, cells 2 to 4. With both
            // remainders the count can be one too high, which only redraws a cell more; the loops
            // stop at the screen edge.
            const int columns = w / 16 + (s.x % 16 != 0) + (w % 16 != 0);
            const int rows = h / 16 + (s.y % 16 != 0) + (h % 16 != 0);
            const int c0 = s.x / 16, r0 = s.y / 16;
            for (int c = c0; c < std::min(c0 + columns, kScreenColumns); ++c) {
                for (int r = r0; r < std::min(r0 + rows, kScreenRows); ++r) MarkCovered(ScreenCell(c, r));
            }
        }
    }

    void MarkCovered(int i) {
        MapCell& cell = front_[i];
        // Remembers for DrawForeground that this cell's tile must go over the sprite.
        if (cell.flags & (kCellCover | kCellForeground)) cell.flags |= kCellOverlapped;
        // A cover tile is painted whole after the sprites, so DrawTiles can skip it. The flag also
        // leads FindChangedCells to mark the cell dirty.
        if (cell.flags & kCellCover) cell.flags |= kCellUnchanged;
        frontShown_[i] = kShownSpriteCovered;
        redraw_[i] = kRedrawWindow;
        overlay_[i] = kOverlayChanged;
    }

    // Decides for each cell whether it is left alone, put straight on the surface or composed in
    // the work buffer. A cell under a sprite is stored as kShownRedraw, which matches no tile test
    // here, so once the sprite has left, the next frame draws the bare tile again and wipes the
    // sprite away.
    void FindChangedCells() {
        for (int i = 0; i < kScreenCells; ++i) {
            MapCell& cell = front_[i];
            const uint32_t f = cell.flags;
            // Hidden cells get no tile and are not made dirty here, even under a sprite;
            // BlackHiddenCells deals with them on map exit.
            if (f & kCellHidden) {
                cell.flags |= kCellUnchanged;
            } else if (f & kCellUnchanged) {
                if (f & kCellCover) {
                    frontShown_[i] = kShownRedraw;
                    dirty_[i] = 1;
                }
            } else if (cell.tile == frontShown_[i]) {
                // The front tile is the same, but in a blended scene a new back tile also changes
                // the picture, so the cell stays marked for drawing.
                if (blended_ && back_[i].tile != backShown_[i]) {
                    backShown_[i] = static_cast<uint16_t>(back_[i].tile);
                } else {
                    cell.flags |= kCellUnchanged;
                }
            } else if (frontShown_[i] == kShownSpriteCovered) {
                frontShown_[i] = kShownRedraw;
                dirty_[i] = 1;
                if (blended_) backShown_[i] = kShownRedraw;
            } else {
                // Not dirty: DrawTiles puts this tile directly on the surface unless a window
                // claims the cell.
                frontShown_[i] = static_cast<uint16_t>(cell.tile);
                if (blended_) backShown_[i] = static_cast<uint16_t>(back_[i].tile);
            }
        }
    }

    template <typename Visit>
    static void ForWindowCells(uint32_t column, uint32_t row, uint32_t width, uint32_t height,
                               uint32_t capacity, Visit visit) {
        // Dividing instead of multiplying keeps width * height within capacity without overflow: a
        // 20 x 10 window needs a capacity of 200.
        if (width == 0 || height > capacity / width) return;
        for (uint32_t r = 0; r < height; ++r) {
            for (uint32_t c = 0; c < width; ++c) {
                const uint32_t sc = column + c, sr = row + r;
                if (sc < kScreenColumns && sr < kScreenRows) {
                    // The window's own cell number still counts the cells that lie off the screen,
                    // so a partly visible window keeps its numbering.
                    visit(static_cast<int>(r * width + c), ScreenCell(static_cast<int>(sc), static_cast<int>(sr)));
                }
            }
        }
    }

    // A changed cell under a window must be composed in the work buffer, or its tile would be put
    // on the surface without the window over it.
    void MarkWindowCells() {
        if (FieldMessageWindowOpen()) {
            const MessageWindowState& m = MessageWindow;
            ForWindowCells(m.column, m.row, m.width, m.height, kMessageCellCount, [&](int cell, int i) {
                if (!(front_[i].flags & kCellUnchanged) && owner_[i] != kNoWindow &&
                    MessageCells[cell].frame != kNoFramePiece) {
                    dirty_[i] = 1;
                }
            });
        }
        const uint32_t depth = std::min<uint32_t>(FieldWindowDepth, kFieldWindowStackSize);
        for (uint32_t k = 0; k < depth; ++k) {
            const FieldWindow& w = FieldWindowStack[k];
            ForWindowCells(w.column, w.row, w.width, w.height, kFieldWindowCells, [&](int, int i) {
                // Window k owns the cells marked 2 + k, so the lowest window has 2. Cells held by
                // another window of the stack are left to that window's turn.
                if (!(front_[i].flags & kCellUnchanged) &&
                    (owner_[i] == kOwnerFrame || owner_[i] == 2 + k)) {
                    dirty_[i] = 1;
                }
            });
        }
    }

    void DrawTiles() {
        const uint8_t* tiles = b_.tiles.Data();
        for (int i = 0; i < kScreenCells; ++i) {
            MapCell& cell = front_[i];
            if (cell.flags & kCellUnchanged) {
                // The mark lasts for one frame; FindChangedCells sets it afresh on the next.
                cell.flags &= ~kCellUnchanged;
                continue;
            }
            const uint8_t* tile = TilePixels(tiles, cell.tile);
            if (dirty_[i]) {
                PutTile(tile, CellPixels(work_, i), work_.pitch);
            } else {
                uint8_t* target = CellPixels(surface_, i);
                PutTile(tile, target, surface_.pitch);
                if (blended_ && back_[i].tile != kNoBlendTile) {
                    // Cells drawn directly are blended at once, as no sprite lies on them. Dirty
                    // ones wait for BlendDirtyCells.
                    BlendCell(target, surface_.pitch, TilePixels(tiles, back_[i].tile));
                }
            }
            // The fresh tile has overwritten whatever a window or overlay showed here, so both are
            // told to draw again.
            redraw_[i] = kRedrawWindow;
            overlay_[i] = kOverlayChanged;
        }
    }

    void DrawSprite(int k) {
        if (!shows_[k]) return;
        const Actor& a = ActorTable[list_[k]];
        const SpriteDraw& s = sprites_[k];
        const PixelRule rule(a, s, b_);
        if (!rule.Draws()) return;
        // DrawSpriteRuns refuses a list that does not fit before it writes a pixel, so falling
        // through draws nothing twice.
        if (a.runList != kNoRunList && !s.clipped && !s.characterSheet &&
            DrawSpriteRuns(a, s, rule, work_, b_.runs.Data())) {
            return;
        }
        DrawSpritePixels(a, s, rule, work_);
    }

    void DrawForeground() {
        const uint8_t* tiles = b_.tiles.Data();
        const uint8_t* foreground = b_.foreground.Data();
        for (int i = 0; i < kScreenCells; ++i) {
            MapCell& cell = front_[i];
            if (!(cell.flags & kCellOverlapped)) continue;
            // Cleared here so that the tile is not laid over again next frame unless a sprite
            // still covers the cell.
            cell.flags &= ~kCellOverlapped;
            if (cell.flags & kCellCover) {
                // A cover tile replaces the whole cell, sprite pixels included, while a foreground
                // tile leaves its transparent pixels open to the sprite.
                PutTile(TilePixels(tiles, cell.tile), CellPixels(work_, i), work_.pitch);
            } else {
                PutTileKeyed(TilePixels(foreground, cell.tile), CellPixels(work_, i), work_.pitch);
            }
            redraw_[i] = kRedrawWindow;
            overlay_[i] = kOverlayChanged;
        }
    }

    // Runs after sprites and foreground, so they are blended with the back tile too.
    void BlendDirtyCells() {
        for (int i = 0; i < kScreenCells; ++i) {
            if (dirty_[i] && back_[i].tile != kNoBlendTile) {
                BlendCell(CellPixels(work_, i), work_.pitch, TilePixels(b_.tiles.Data(), back_[i].tile));
            }
        }
    }

    void BlackHiddenCells() {
        for (int i = 0; i < kScreenCells; ++i) {
            if (!(front_[i].flags & kCellHidden)) continue;
            // Only cells whose overlay mark is set are blacked, and the mark is then cleared, but
            // all hidden cells are copied to the surface.
            if (overlay_[i] == kOverlayChanged) {
                uint8_t* cell = CellPixels(work_, i);
                for (int y = 0; y < kCell; ++y) std::memset(cell + y * work_.pitch, 0, kCell);
                overlay_[i] = 0;
            }
            dirty_[i] = 1;
        }
    }

    // The composer keeps references and raw pointers into the locked blocks, so it must not
    // outlive them.
    FrameBlocks& b_;
    Picture surface_;
    Picture work_;
    CellView front_;
    CellView back_;
    // Holds the tile number last shown in a cell, or one of the marks kShownSpriteCovered and
    // kShownRedraw. It lives in the map's block and so carries over between frames.
    uint16_t* frontShown_;
    uint16_t* backShown_;
    uint16_t* owner_;
    uint16_t* redraw_;
    uint16_t* overlay_;
    bool blended_;
    // 1 for a cell that is composed in the work buffer and copied to the surface at the end of
    // Compose.
    uint8_t dirty_[kScreenCells];
    uint8_t list_[kActorCount];
    // Shares its index with list_ and shows_; entries whose shows_ is false are not drawn.
    SpriteDraw sprites_[kActorCount];
    bool shows_[kActorCount] = {};
    int count_ = 0;
};

}  // namespace

int CollectVisibleActors(uint8_t out[kActorCount]) {
    return CollectActors(out, kActorFree | kActorHidden);
}

// Unlike CollectVisibleActors, this one also lists actors with the hidden flag.
int CollectVisibleActorsAlt(uint8_t out[kActorCount]) { return CollectActors(out, kActorFree); }

// The front surface stays locked until the method returns, overlays included, while the blocks are
// released as soon as the frame is composed.
void FieldMap::DrawFieldFrame() {
    SurfaceLock surface(DisplaySurfaces.FrontLayerSurface);
    if (!surface) return;
    {
        FrameBlocks blocks(*this);
        // With a required block missing, the page is left as it is and the overlays are skipped
        // too.
        if (!blocks.Complete()) return;
        FrameComposer composer(blocks, surface);
        composer.Compose();
    }
    const int o = FrontStepOffset();
    {
        SurfaceLock page(DisplaySurfaces.BackSurface);
        if (page) {
            // Shifting the source by the step offset moves the picture by pixels within a cell,
            // while the composed cells stay on the 16-pixel grid.
            CopyRect(PictureOf(surface), kFieldLeft + o, 0, PictureOf(page), kFieldLeft, 0, kFieldWidth,
                     kFieldBottom, true);
        }
    }
    DrawFrameOverlays(o);
}
