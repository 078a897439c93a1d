// The incremental field renderer against a reference that composes every frame from the model
// alone: random sequences of scroll steps, sprite moves and effects, tile changes, windows,
// wipes and self-scrolling views must give the same field picture on the back page, frame by
// frame. The reference knows nothing of shown masks, dirty cells or run lists.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "field/FieldFrame.h"
#include "field/RenderFixture.h"

namespace fieldtest {
namespace {

constexpr int W = 640;
constexpr int H = 480;
constexpr uint8_t T = 248;  // transparent

// ---- the reference compositor

struct Model {
    // Pointers to the live sheets, maps and owner mask, not copies. The picture has to be composed
    // while they still hold the state that the frame is meant to show.
    const uint8_t* tiles;
    const uint8_t* foreground;
    const uint8_t* objects;
    const uint8_t* characters;
    const uint8_t* magic;
    const uint8_t* masks;
    const uint8_t* shades;
    const uint8_t* panel;
    const uint8_t* stat;
    const MapCell* front;
    const MapCell* back;
    const uint16_t* owner;
};

// Cells are stored column by column. A column beside the map reads as tile 0 without flags, so a
// view that reaches past the edge still has something to draw. The row is not checked; callers
// keep it below 30.
MapCell CellOf(const MapCell* map, int column, int row) {
    if (column < 0 || column >= kMapColumns) return MapCell{0, 0, 0};
    return map[column * kMapRows + row];
}

// The sheet holds 16 tiles per row, so tile 35 starts at x 48, y 32. Unkeyed copies write
// transparent pixels as well, and these later become the holes through which the page below shows.
void TileInto(std::vector<uint8_t>& pic, const uint8_t* sheet, uint32_t tile, int x0, int y0, bool keyed) {
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const uint8_t p = sheet[((tile / 16) * 16 + y) * 256 + (tile % 16) * 16 + x];
            if (!keyed || p != T) pic[(y0 + y) * W + x0 + x] = p;
        }
    }
}

// Pixels that the view has moved within the current step, positive to the right. It is zero when
// the view stands still, since ScrollPos changes only once the step is complete.
int StepPixels() {
    if (MoveStep.viewScrolls == 0 || MoveStep.pixelMoveX == 0) return 0;
    return StepProgress[MoveStep.speedRow][MoveStep.framesLeft] * MoveStep.columnDirection;
}

// One source pixel c over destination d, by the draw-mode table.
void Paint(int mode, bool magicSheet, int timer, bool maskSet, const uint8_t* shades, uint8_t c, uint8_t& d) {
    if (c == T) return;
    switch (mode) {
        case 0:
            if (magicSheet && c >= 224) {
                // On the magic sheet colours from 224 up tint what is below instead of covering
                // it: 224 to 232 select tables 16 to 24, higher ones table 0. A transparent
                // destination stays transparent, so the back layer still shows there.
                if (d != T) d = TintTables[c <= 232 ? c - 208 : 0][d];
            } else {
                d = c;
            }
            return;
        case 1: d = shades[c]; return;
        case 2: d = shades[256 + c]; return;
        // The table follows the timer and stops at the last of eight: timer 1 gives table 10,
        // timer 4 or more gives table 15.
        case 3: d = TintTables[8 + std::min(2 * timer, 7)][c]; return;
        case 4: if (maskSet) d = c; return;
        case 5: if (!maskSet) d = c; return;
        // The sprite serves only as a stencil here, for its own colour is never used. The pixels
        // already below it are tinted, by table 10 at timer 16 and table 15 from timer 56 on.
        case 6: if (!maskSet) d = TintTables[8 + std::min(timer / 8, 7)][d]; return;
        case 7: d = TintTables[21][c]; return;
        case 8: d = TintTables[24][c]; return;
        // Reshape also hands out state 9, which has no case and so draws nothing.
        default: return;
    }
}

void SpriteInto(std::vector<uint8_t>& pic, const Model& m, const Actor& a, int scroll) {
    const uint8_t* sheet;
    int left, top, rows;
    bool magicSheet = false;
    if (a.flags & (kActorMonster | kActorObjectSheet)) {
        const int n = a.image + a.pose;
        // Image numbers count 16-pixel cells, 16 to a row, and clearing the low four bits gives
        // the pixel row directly: number 52 lies at left 64, top 48.
        sheet = m.objects, left = (n % 16) * 16, top = n & 0x3F0, rows = 1024;
    } else if (a.flags & kActorMagicSheet) {
        const int n = a.image + a.pose;
        sheet = m.magic, left = (n % 16) * 16, top = n & 0x7F0, rows = 2048, magicSheet = true;
    } else {
        const int n = 2 * (a.pose + 24 * a.image);
        // A pose is two cells wide and each character slot has 24 of them, which is 48 cells or 48
        // pixel rows. Pose 3 of image 1 gives cell 54, at left 96, top 48.
        sheet = m.characters, left = (n % 16) * 16, top = n & 0xF0, rows = 256;
    }
    const int w = 16 * a.width, h = 16 * a.height;
    // A frame that would run over the edge of its sheet is dropped whole, not clipped.
    if (left + w > 256 || top + h > rows) return;
    const int timer = std::max(a.stateTimer, 0);
    // Mask 0 belongs to timer 64 and mask 63 to timer 1. The clamp keeps timers outside that
    // range, such as the 70 that Reshape gives now and then, on the nearest mask.
    const uint8_t* mask = m.masks + std::clamp(64 - timer, 0, 63) * 256;
    for (int v = 0; v < h; ++v) {
        for (int u = 0; u < w; ++u) {
            const int x = a.x - scroll + ((a.flags & kActorMirrored) ? w - 1 - u : u);
            const int y = a.y + v;
            if (x < 0 || x >= W || y < 0 || y >= H) continue;
            const int sx = left + u, sy = top + v;
            // The dissolve mask is looked up by sheet position, not by screen position, so its
            // pattern moves with the sprite and is mirrored along with it.
            Paint(a.state, magicSheet, timer, mask[(sy % 16) * 16 + sx % 16] != 0, m.shades,
                  sheet[sy * 256 + sx], pic[y * W + x]);
        }
    }
}

void CellFrom(std::vector<uint8_t>& pic, const uint8_t* src, int pitch, int sx, int sy, int rows, int i,
              bool seeThrough, bool keyed) {
    // A piece outside its sheet draws nothing. Window contents rely on this: message frame 13
    // would start at x 176 + 80 = 256, and marker 0xFF04 at x 128 of a 128-wide sheet.
    if (sx < 0 || sy < 0 || sx + 16 > pitch || sy + 16 > rows) return;
    // Screen cells are numbered down the columns, 30 to each, so cell 65 is column 2, row 5, at
    // pixel (32, 80).
    const int x0 = (i / 30) * 16, y0 = (i % 30) * 16;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const uint8_t p = src[(sy + y) * pitch + sx + x];
            uint8_t& d = pic[(y0 + y) * W + x0 + x];
            if ((seeThrough || keyed) && p == T) continue;
            // In a see-through cell, colours 1 and 12 pass the picture below through tint table 0,
            // while other opaque colours cover it.
            if (seeThrough && (p == 1 || p == 12)) {
                d = TintTables[0][d];
            } else {
                d = p;
            }
        }
    }
}

void WindowsInto(std::vector<uint8_t>& pic, const Model& m) {
    auto visit = [](uint32_t col, uint32_t row, uint32_t width, uint32_t height, auto f) {
        for (uint32_t r = 0; r < height; ++r) {
            for (uint32_t c = 0; c < width; ++c) {
                // Cells off the 40 x 30 screen are skipped, but the first argument still counts by
                // the window's full width, so a clipped window keeps its contents in the right
                // places.
                if (col + c < 40 && row + r < 30) f(r * width + c, static_cast<int>((col + c) * 30 + row + r));
            }
        }
    };
    if (MessageWindow.items != nullptr && MessageWindow.type != 0) {
        const MessageWindowState& w = MessageWindow;
        visit(w.column, w.row, w.width, w.height, [&](uint32_t k, int i) {
            const WindowCell& c = MessageCells[k];
            // A cell without an owner or a frame piece is left out completely, glyph included.
            if (m.owner[i] == 0xFFFF || c.frame == 0xFFFF) return;
            CellFrom(pic, m.stat, 256, 176 + 16 * (c.frame % 8), 16 * (c.frame / 8), 96, i, m.owner[i] == 0, false);
            if (c.glyph >= 0xFFF1 && c.glyph != 0xFFFF) {
                // Opaque status mark; greyed keeps only the shades 249..251.
                std::vector<uint8_t> tmp(256);
                for (int y = 0; y < 16; ++y) {
                    for (int x = 0; x < 16; ++x) {
                        uint8_t p = m.panel[59392 + y * 256 + 16 * (c.glyph - 0xFFF1) + x];
                        if (c.colour == 247 && !(p >= 249 && p <= 251)) p = 247;
                        pic[((i % 30) * 16 + y) * W + (i / 30) * 16 + x] = p;
                    }
                }
            } else if (c.glyph == 0xFFF0) {
                CellFrom(pic, m.panel + 32768, 128, 0, 0, 16, i, false, true);
            } else if (c.glyph >= 0xE000 && c.glyph < 0xE010) {
                for (int y = 0; y < 16; ++y) {
                    for (int x = 0; x < 16; ++x) {
                        uint8_t p = m.panel[92160 + y * 256 + 16 * (c.glyph - 0xE000) + x];
                        if (p == T) continue;
                        if (c.colour == 247 && !(p >= 249 && p <= 251)) p = 247;
                        pic[((i % 30) * 16 + y) * W + (i / 30) * 16 + x] = p;
                    }
                }
            } else if (c.glyph >= 0x8000 && c.glyph < 0xE000) {
                // Only the lowest bit of the glyph chooses between two pictures, and the colour
                // chooses the row: 0x8001 in colour 242 comes from x 112, y 32. Colours without a
                // row of their own, such as 246, use row 0.
                const int y = c.colour == 241 ? 16 : c.colour == 242 ? 32 : c.colour == 247 ? 48 : 0;
                CellFrom(pic, m.stat, 256, 16 * (6 + c.glyph % 2), y, 96, i, false, true);
            }
        });
    }
    // Windows go over the message window and from the bottom of the stack upwards, so in cells
    // with owner 0 each one blends over those beneath it.
    for (uint32_t k = 0; k < FieldWindowDepth; ++k) {
        const FieldWindow& w = FieldWindowStack[k];
        const bool inactive = k + 1 != FieldWindowDepth && w.style == 0;
        visit(w.column, w.row, w.width, w.height, [&](uint32_t n, int i) {
            // Owner 0 lets every window covering the cell draw there, see-through. An owner of 2 +
            // k reserves the cell for window k, which then draws it opaque.
            if (m.owner[i] != 0 && m.owner[i] != 2 + k) return;
            const WindowCell& c = w.cells[n];
            const int pc = c.frame % 8, pr = c.frame / 8;
            int x = 128 + 16 * pc, y = 16 * pr;
            if (inactive) {
                // The same piece has several looks in the sheet. Frame 9 is column 1, row 1:
                // normally at (144, 16), in an inactive window at (144, 64), in style 2 at (192,
                // 16) and in style 3 at (192, 64).
                y = 48 + 16 * (pr % 4);
            } else if (w.style == 2) {
                x = 128 + 16 * (pc + 3);
            } else if (w.style == 3) {
                x = 128 + 16 * (pc + 3), y = 48 + 16 * pr;
            }
            CellFrom(pic, m.stat, 256, x, y, 96, i, m.owner[i] == 0, false);
            if (c.glyph >= 0xFF00 && c.glyph != 0xFFFF && MouseMode == 0) {
                CellFrom(pic, m.panel, 128, 16 * ((c.glyph % 256) + 4), 0, 160, i, false, true);
            }
        });
    }
}

// The whole back page's field area for this frame; `previous` is what the page held before.
std::vector<uint8_t> ReferenceFrame(const Model& m, const std::vector<uint8_t>& previous) {
    std::vector<uint8_t> page = previous;
    const int o = StepPixels();
    if (AutoScroll == 0 && SceneKind != kSceneBlendedBack) {
        std::vector<uint8_t> layer(W * H, 0);
        for (int c = 0; c < 40; ++c) {
            for (int r = 0; r < 29; ++r) TileInto(layer, m.tiles, CellOf(m.back, SceneFrame / 16 + c, r).tile, 16 * c, 16 * r, false);
        }
        // The back layer moves by the step divided by the variant, so 12 pixels of step shift it
        // by 3 at variant 4. The 16-pixel margins left out of the copy make room for this: a shift
        // of 16 reads up to x 639, still inside the layer.
        const int shift = SceneFrame % 16 + (SceneKind == 0 ? o / static_cast<int>(SceneVariant) : 0);
        for (int y = 0; y < 464; ++y) {
            for (int x = 16; x < 624; ++x) page[y * W + x] = layer[y * W + x + shift];
        }
    }
    std::vector<uint8_t> front(W * H, 0);
    // Both positions are cut to whole cells. The front picture is composed without the step's
    // offset, which is applied once, when it goes onto the page.
    const int fc = ScrollPos / 16, bc = SceneFrame / 16;
    for (int c = 0; c < 40; ++c) {
        for (int r = 0; r < 30; ++r) TileInto(front, m.tiles, CellOf(m.front, fc + c, r).tile, 16 * c, 16 * r, false);
    }
    // While the view scrolls by itself, actor positions are taken as screen positions. Move places
    // the actors by the same rule.
    const int scroll = AutoScroll != 0 ? 0 : ScrollPos;
    for (int p = 0; p <= 10; ++p) {
        // Higher priorities are painted later and so lie on top. Within one priority the table is
        // walked backwards, which leaves the actor with the lower index in front.
        for (int i = kActorCount - 1; i >= 0; --i) {
            const Actor& a = ActorTable[i];
            if ((a.flags & (kActorFree | kActorHidden)) || a.link != 0xFFFF || a.priority != p) continue;
            if (a.x + 16 * a.width <= scroll || a.x >= scroll + W || a.y + 16 * a.height < 0 || a.y >= H) continue;
            SpriteInto(front, m, a, scroll);
        }
    }
    for (int c = 0; c < 40; ++c) {
        for (int r = 0; r < 30; ++r) {
            const MapCell cell = CellOf(m.front, fc + c, r);
            // These cells come after the sprites so that they can hide them. A covering cell
            // repaints its whole tile, transparent pixels included; a foreground cell lays only
            // its keyed overlay on top. Cover wins when both flags are set.
            if (cell.flags & kCellCover) {
                TileInto(front, m.tiles, cell.tile, 16 * c, 16 * r, false);
            } else if (cell.flags & kCellForeground) {
                TileInto(front, m.foreground, cell.tile, 16 * c, 16 * r, true);
            }
            const uint32_t backTile = CellOf(m.back, bc + c, r).tile;
            if (SceneKind == kSceneBlendedBack && backTile != 1023) {
                for (int y = 0; y < 16; ++y) {
                    for (int x = 0; x < 16; ++x) {
                        const uint8_t b = m.tiles[((backTile / 16) * 16 + y) * 256 + (backTile % 16) * 16 + x];
                        uint8_t& d = front[(16 * r + y) * W + 16 * c + x];
                        // The back pixel picks an offset into the tint tables, read as one flat
                        // array, and the front pixel is the index from there. Sprites and
                        // foreground are already in place and get tinted too, while the windows,
                        // drawn later, do not.
                        d = (&TintTables[0][0])[TintOffsets[b] + d];
                    }
                }
            }
        }
    }
    WindowsInto(front, m);
    // Hidden cells are blacked out last, so a wipe covers windows as well as the map. Colour 0 is
    // opaque, so the back layer cannot show through.
    if (MapExitFlag != 0) {
        for (int c = 0; c < 40; ++c) {
            for (int r = 0; r < 30; ++r) {
                if (!(CellOf(m.front, fc + c, r).flags & kCellHidden)) continue;
                for (int y = 0; y < 16; ++y) std::memset(&front[(16 * r + y) * W + 16 * c], 0, 16);
            }
        }
    }
    for (int y = 0; y < 464; ++y) {
        for (int x = 16; x < 624; ++x) {
            const uint8_t p = front[y * W + x + o];
            // Transparent pixels keep what the page already holds: the back layer drawn above or,
            // when none was drawn, the previous frame. That is why the old page is passed in.
            if (p != T) page[y * W + x] = p;
        }
    }
    return page;
}

// ---- the random play

constexpr uint8_t kStepTable[3][8] = {{0, 4, 4, 4, 4}, {0, 5, 6, 5}, {0, 8, 8}};
// Frames per step for each speed row. kStepTable is indexed by the frames left, and each of its
// rows adds up to one 16-pixel cell, as in 5 + 6 + 5 for the three-frame row.
constexpr uint8_t kStepCounts[3] = {4, 3, 2};
constexpr int kTileKinds = 48;

class RenderDifferentialTest : public RenderTest {
protected:
    std::mt19937 rng;
    // Needs n above 0 and gives 0 to n - 1. The engine's number sequence is fixed by the C++
    // standard, whereas the library's distributions may differ between implementations.
    int Rand(int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); }
    bool Chance(int percent) { return Rand(100) < percent; }

    std::vector<bool> tileHasForeground;
    std::vector<uint32_t> objectRuns;  // run list of object image i (1 x 1 .. 3 x 3 by actor)
    std::vector<uint32_t> magicRuns;
    // Only its address matters: a message window counts as open while its items pointer is not
    // null.
    uint8_t messageItems = 0;

    void FillSheets(bool opaqueFront) {
        uint8_t* tiles = Sheet(FieldBlock::TileSheet);
        uint8_t* fg = Sheet(FieldBlock::ForegroundSheet);
        tileHasForeground.assign(1024, false);
        for (int t = 0; t < 1024; ++t) {
            const bool withForeground = t % 3 == 1;
            tileHasForeground[static_cast<size_t>(t)] = withForeground;
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x) {
                    const size_t at = static_cast<size_t>(((t / 16) * 16 + y) * 256 + (t % 16) * 16 + x);
                    // Plain tile pixels stay within 128 to 207 and can never be the transparent
                    // 248 by accident, so holes come only from the next line, and not at all when
                    // the front must be opaque.
                    uint8_t p = static_cast<uint8_t>(128 + Rand(80));
                    if (!opaqueFront && Chance(15)) p = T;
                    tiles[at] = p;
                    // The overlay repeats some of the tile's own opaque pixels, so it alters the
                    // picture only where an actor has been painted over the tile.
                    fg[at] = withForeground && p != T && Chance(40) ? p : T;
                }
            }
        }
        auto sprites = [&](FieldBlock b, size_t bytes, int transparentPercent) {
            uint8_t* s = Sheet(b);
            for (size_t i = 0; i < bytes; ++i) s[i] = Chance(transparentPercent) ? T : static_cast<uint8_t>(Rand(256));
        };
        sprites(FieldBlock::ObjectSheet, 256 * 1024, 40);
        sprites(FieldBlock::CharacterSheets, 256 * 256, 40);
        sprites(FieldBlock::MagicSheet, 256 * 2048, 40);
        sprites(FieldBlock::ShadeTables, 768, 0);
        for (uint8_t* block : {SharedBlock(PanelSheetBlock), SharedBlock(FontSheetBlock)}) {
            for (int i = 0; i < 65536; ++i) {
                const int r = Rand(10);
                // The codes with special treatment, transparent, 1, 12 and 249 to 251, are given a
                // tenth each. Evenly spread bytes would seldom hit them.
                block[i] = r == 0 ? uint8_t{T} : r == 1 ? 1 : r == 2 ? 12 : r == 3 ? static_cast<uint8_t>(249 + Rand(3))
                                                                          : static_cast<uint8_t>(Rand(256));
            }
        }
        // Random remap tables: every tint shows as a different picture.
        for (auto& table : TintTables) {
            for (auto& e : table) e = static_cast<uint8_t>(Rand(256));
        }
        // Object frames at images 0, 16, 32, ... (1 to 3 cells square), magic frames likewise.
        RunListCursor = 0;
        magicRuns.clear();
        // Images lie 48 cells, or 48 pixel rows, apart, so even frames three cells high do not
        // overlap. Reshape derives size and image from i by the same formulas; if they differ, a
        // run list no longer fits its actor.
        for (int i = 0; i < 8; ++i) magicRuns.push_back(CompileMagicSpriteRuns(static_cast<uint32_t>(i * 48), 1 + i % 2, 1 + i % 2));
        RunListMark = RunListCursor;
        objectRuns.clear();
        for (int i = 0; i < 8; ++i) objectRuns.push_back(CompileObjectSpriteRuns(static_cast<uint32_t>(i * 48), 1 + i % 3, 1 + i % 3));
    }

    uint32_t CellFlags(uint32_t tile) {
        uint32_t flags = tileHasForeground[tile] ? uint32_t{kCellForeground} : 0u;
        if (Chance(10)) flags |= kCellCover;
        return flags;
    }

    void SetTile(MapCell* map, int column, int row, bool frontLayer) {
        MapCell& c = map[column * 30 + row];
        c.tile = static_cast<uint32_t>(Rand(kTileKinds) * 7);
        if (SceneKind == kSceneBlendedBack && !frontLayer && Chance(10)) c.tile = 1023;
        // The hidden flag survives, so a tile changed during a wipe does not uncover its cell
        // early. No mask is marked here: the renderer has to notice the new tile for itself.
        c.flags = (c.flags & kCellHidden) | (frontLayer ? CellFlags(c.tile) : 0);
    }

    void FillMap() {
        for (int col = 0; col < kMapColumns; ++col) {
            for (int row = 0; row < kMapRows; ++row) {
                Front()[col * 30 + row].flags = 0;
                SetTile(Front(), col, row, true);
                SetTile(Back(), col, row, false);
            }
        }
    }

    void PlaceActors() {
        for (int k = 0; k < 14; ++k) {
            // Fourteen actors spread over the table: 0 to 2 are characters, 8 to 10 use the magic
            // sheet and 142 to 149 the object sheet. RandomChanges repeats this mapping and must
            // be kept in step with it.
            const int index = k < 3 ? k : k < 6 ? 5 + k : 136 + k;
            Actor& a = ActorTable[index];
            a = Actor{};
            a.link = 0xFFFF;
            a.runList = kNoRunList;
            if (k < 3) {
                a.flags = 0, a.width = 2, a.height = 3, a.image = k;
            } else if (k < 6) {
                a.flags = kActorMagicSheet;
            } else {
                a.flags = kActorObjectSheet;
            }
            Reshape(a, k);
            Move(a);
        }
    }

    // A new frame of the actor's look, with the run list its owner would give it.
    void Reshape(Actor& a, int k) {
        a.state = Chance(40) ? 0 : Rand(10);
        a.stateTimer = Chance(5) ? 70 : 1 + Rand(64);
        a.priority = Rand(11);
        a.flags = static_cast<uint16_t>((a.flags & ~kActorMirrored) | (Chance(30) ? kActorMirrored : 0));
        if (a.flags & (kActorMagicSheet | kActorObjectSheet)) {
            const int i = Rand(8);
            const bool magicSheet = (a.flags & kActorMagicSheet) != 0;
            a.image = i * 48;
            a.pose = 0;
            a.width = a.height = magicSheet ? 1 + i % 2 : 1 + i % 3;
            // One in five gets no run list. The expected picture does not depend on it, so both
            // ways of drawing must give the same pixels.
            a.runList = Chance(80) ? (magicSheet ? magicRuns : objectRuns)[static_cast<size_t>(i)] : kNoRunList;
        } else {
            // Eight poses, each two cells wide, fill one 256-pixel row, so every pose fits inside
            // the sheet.
            a.pose = Rand(8);
        }
        (void)k;
    }

    void Move(Actor& a) {
        const int scroll = AutoScroll != 0 ? 0 : ScrollPos;
        // The range reaches past each edge of the screen, so sprites are also clipped and
        // sometimes lie wholly outside it.
        a.x = scroll - 40 + Rand(720);
        a.y = -40 + Rand(540);
    }

    void RecomputeOwners() {
        uint16_t* owner = Mask(FieldBlock::WindowOwnerMask);
        // The mask is rebuilt from nothing, so it has to run after each change to the stack or the
        // message window. Message cells without a frame piece stay unowned, while stacked windows
        // claim their whole rectangle.
        for (int i = 0; i < kScreenCells; ++i) owner[i] = kNoWindow;
        if (MessageWindow.items != nullptr) {
            for (uint32_t r = 0; r < MessageWindow.height; ++r) {
                for (uint32_t c = 0; c < MessageWindow.width; ++c) {
                    if (MessageWindow.column + c < 40 && MessageWindow.row + r < 30 &&
                        MessageCells[r * MessageWindow.width + c].frame != kNoFramePiece) {
                        owner[(MessageWindow.column + c) * 30 + MessageWindow.row + r] = kOwnerFrame;
                    }
                }
            }
        }
        for (uint32_t k = 0; k < FieldWindowDepth; ++k) {
            const FieldWindow& w = FieldWindowStack[k];
            for (uint32_t c = w.column; c < w.column + w.width && c < 40; ++c) {
                for (uint32_t r = w.row; r < w.row + w.height && r < 30; ++r) owner[c * 30 + r] = kOwnerFrame;
            }
        }
    }
    void MarkArea(uint32_t column, uint32_t row, uint32_t width, uint32_t height) {
        for (uint32_t c = column; c < column + width && c < 40; ++c) {
            for (uint32_t r = row; r < row + height && r < 30; ++r) {
                const uint32_t i = c * 30 + r;
                // Asks for both layers and the window contents of these cells to be drawn again. A
                // window that opens or closes leaves the map tiles unchanged, so they alone would
                // give no reason to redraw.
                Mask(FieldBlock::FrontShownMask)[i] = kShownRedraw;
                Mask(FieldBlock::BackShownMask)[i] = kShownRedraw;
                Mask(FieldBlock::WindowRedrawMask)[i] = kRedrawWindow;
            }
        }
    }

    void ChangeWindows() {
        // Value 5 changes nothing, and neither do the stack actions when the stack is full at four
        // windows or empty.
        const int r = Rand(6);
        if (r == 0 && FieldWindowDepth < 4) {
            const uint32_t w = 2 + static_cast<uint32_t>(Rand(8)), h = 2 + static_cast<uint32_t>(Rand(6));
            FieldWindow& win = OpenWindow(static_cast<uint32_t>(Rand(40)), static_cast<uint32_t>(Rand(30)), w, h,
                                          static_cast<uint32_t>(Rand(4)), kNoGlyph);
            for (uint32_t i = 0; i < w * h; ++i) {
                if (win.cells[i].frame == 9 && Chance(50)) win.cells[i].glyph = static_cast<uint16_t>(0xFF00 + Rand(5));
            }
            RecomputeOwners();
        } else if (r == 1 && FieldWindowDepth > 0) {
            const FieldWindow& w = FieldWindowStack[FieldWindowDepth - 1];
            // The rectangle is marked while the window is still on the stack. The owners are
            // worked out only after the depth has dropped, or the closed window would keep its
            // cells.
            MarkArea(w.column, w.row, w.width, w.height);
            --FieldWindowDepth;
            RecomputeOwners();
            // What is left below shows again in full.
            for (uint32_t k = 0; k < FieldWindowDepth; ++k) {
                const FieldWindow& o = FieldWindowStack[k];
                MarkArea(o.column, o.row, o.width, o.height);
            }
        } else if (r == 2 && FieldWindowDepth > 0) {
            FieldWindow& w = FieldWindowStack[FieldWindowDepth - 1];
            const uint32_t c = static_cast<uint32_t>(Rand(static_cast<int>(w.width)));
            const uint32_t rr = static_cast<uint32_t>(Rand(static_cast<int>(w.height)));
            w.cells[rr * w.width + c].glyph = Chance(50) ? kNoGlyph : static_cast<uint16_t>(0xFF00 + Rand(5));
            MarkArea(w.column + c, w.row + rr, 1, 1);
        } else if (r == 3) {
            ToggleMessageWindow();
        } else if (r == 4) {
            // The pointer takes over or lets go: every marker shows or hides.
            MouseMode ^= 1;
            for (uint32_t k = 0; k < FieldWindowDepth; ++k) {
                const FieldWindow& o = FieldWindowStack[k];
                MarkArea(o.column, o.row, o.width, o.height);
            }
        }
    }

    void ToggleMessageWindow() {
        MessageWindowState& m = MessageWindow;
        if (m.items != nullptr) {
            // This must come before the state is cleared, because the rectangle is lost with it.
            MarkArea(m.column, m.row, m.width, m.height);
            m = MessageWindowState{};
            RecomputeOwners();
            for (uint32_t k = 0; k < FieldWindowDepth; ++k) {
                const FieldWindow& o = FieldWindowStack[k];
                MarkArea(o.column, o.row, o.width, o.height);
            }
            return;
        }
        m.column = static_cast<uint32_t>(Rand(36));
        m.row = static_cast<uint32_t>(Rand(26));
        m.width = 3 + static_cast<uint32_t>(Rand(10));
        m.height = 3 + static_cast<uint32_t>(Rand(8));
        m.type = 1;
        m.items = &messageItems;
        // At least one glyph for each branch of WindowsInto, together with 0xFFFF and 0xE100,
        // which match none of them and leave just the frame piece.
        static constexpr uint16_t kGlyphs[] = {0xFFFF, 0xFFF0, 0xFFF1, 0xFFF5, 0xE000, 0xE00F, 0xE100, 0x8000, 0x8001};
        static constexpr uint16_t kColours[] = {241, 242, 246, 247};
        for (uint32_t i = 0; i < m.width * m.height; ++i) {
            MessageCells[i] = WindowCell{kGlyphs[Rand(9)], kColours[Rand(4)],
                                         Chance(10) ? kNoFramePiece : static_cast<uint16_t>(Rand(24))};
        }
        RecomputeOwners();
        MarkArea(m.column, m.row, m.width, m.height);
    }

    void StartStep() {
        int dir = Chance(50) ? 1 : -1;
        // At either end of the scroll range the step turns round, so the view never leaves the
        // map.
        if (ScrollColumn + dir < 0 || ScrollColumn + dir > LastScrollColumn) dir = -dir;
        MoveStep.speedRow = static_cast<uint8_t>(Rand(3));
        MoveStep.framesLeft = kStepCounts[MoveStep.speedRow];
        MoveStep.viewScrolls = 1;
        MoveStep.columnDirection = dir;
        MoveStep.pixelMoveX = kStepTable[MoveStep.speedRow][MoveStep.framesLeft] * dir;
    }

    void EndOfStep() {
        if (MoveStep.framesLeft == 0) return;
        // The column moves only after the last frame of the step has been drawn. ScrollPos then
        // jumps by the 16 pixels that the step covered, and clearing the step takes the offset
        // back to zero, so the view does not jump.
        if (MoveStep.viewScrolls && MoveStep.framesLeft == 1) {
            ScrollColumn = static_cast<uint8_t>(ScrollColumn + MoveStep.columnDirection);
            ScrollPos = static_cast<uint16_t>(ScrollColumn * 16);
            SceneFrame = static_cast<uint16_t>(ScrollPos / SceneVariant);
        }
        if (--MoveStep.framesLeft == 0) {
            MoveStep = MoveStepState{};
        } else {
            MoveStep.pixelMoveX = kStepTable[MoveStep.speedRow][MoveStep.framesLeft] * MoveStep.columnDirection;
        }
    }

    void WipeStep() {
        if (MapTransition & kTransitionWipeIn) {
            Map().WipeInStep();
        } else if (MapTransition & kTransitionWipeOut) {
            Map().WipeOutStep();
            // A finished wipe-out asks for a new map. The test plays the loader: it changes cells,
            // resets the masks and hides the 40 columns in view before the wipe-in starts to
            // reveal them.
            if (MapTransition == kTransitionLoadRequested) {
                // The next map: new cells, every cell drawn again, the new view hidden.
                for (int n = 0; n < 400; ++n) SetTile(Front(), ScrollColumn + Rand(40), Rand(30), true);
                Map().ResetScreenMasks();
                Map().ResetOverlayMask();
                Map().SetColumnsHidden(ScrollColumn, ScrollColumn + 39, true);
                MapTransition = kTransitionWipeIn;
            }
        }
    }

    void RandomChanges() {
        const bool wiping = MapTransition != 0;
        if (MoveStep.framesLeft == 0 && !wiping && Chance(35)) StartStep();
        // The frames left are read again, so a step begun just above keeps a wipe from starting in
        // the same frame.
        if (MoveStep.framesLeft == 0 && !wiping && Chance(3)) {
            MapExitFlag = 1;
            MapTransition = kTransitionWipeOut;
        }
        if (MoveStep.framesLeft == 0 && !wiping && SceneKind == 0 && Chance(4)) AutoScroll ^= 1;
        for (int n = Rand(4); n > 0; --n) {
            const int k = Rand(14);
            Actor& a = ActorTable[k < 3 ? k : k < 6 ? 5 + k : 136 + k];
            if (Chance(60)) Move(a);
            if (Chance(30)) Reshape(a, k);
            if (Chance(5)) a.flags ^= kActorHidden;
        }
        for (int n = Rand(20); n > 0; --n) {
            const bool frontLayer = Chance(60);
            const int base = frontLayer ? ScrollColumn : SceneFrame / 16;
            // The 42 columns go two beyond the view, so cells about to scroll in change as well.
            // The clamp keeps the column at 255 or less.
            SetTile(frontLayer ? Front() : Back(), std::min(base + Rand(42), 255), Rand(30), frontLayer);
        }
        if (Chance(25)) ChangeWindows();
    }

    std::string Describe(int x, int y) {
        std::string out;
        const int o = StepPixels();
        // Undoes the step's shift to find the cell that supplied the pixel: page x 100 during an
        // offset of 5 comes from x 105, in column 6.
        const int sx = x + o;
        const int c = sx / 16, r = y / 16;
        const MapCell cell = CellOf(Front(), ScrollPos / 16 + c, r);
        out += " cell " + std::to_string(c) + "," + std::to_string(r) + " tile " + std::to_string(cell.tile) + " flags " +
               std::to_string(cell.flags) + " o " + std::to_string(o) + " kind " + std::to_string(SceneKind) +
               " auto " + std::to_string(AutoScroll) + " exit " + std::to_string(MapExitFlag) + " trans " + std::to_string(MapTransition);
        out += " owner " + std::to_string(Mask(FieldBlock::WindowOwnerMask)[c * 30 + r]);
        out += " depth " + std::to_string(FieldWindowDepth) + " msg " + std::to_string(MessageWindow.items != nullptr);
        const int scroll = AutoScroll ? 0 : ScrollPos;
        for (int i = 0; i < 256; ++i) {
            const Actor& a = ActorTable[i];
            if (a.flags & kActorFree) continue;
            if (sx >= a.x - scroll && sx < a.x - scroll + 16 * a.width && y >= a.y && y < a.y + 16 * a.height)
                out += " actor " + std::to_string(i) + " flags " + std::to_string(a.flags) + " state " + std::to_string(a.state) +
                       " pri " + std::to_string(a.priority) + " run " + std::to_string(a.runList) + " timer " + std::to_string(a.stateTimer);
        }
        return out;
    }

    void Play(uint32_t seed, int frames) {
        rng.seed(seed);
        SceneKind = seed % 3 == 2 ? kSceneBlendedBack : 0;
        SceneVariant = static_cast<uint16_t>(1u << Rand(3));
        ScrollColumn = static_cast<uint8_t>(Rand(200));
        ScrollPos = static_cast<uint16_t>(ScrollColumn * 16);
        SceneFrame = static_cast<uint16_t>(ScrollPos / SceneVariant);
        FillSheets(SceneKind == kSceneBlendedBack);
        // The order counts: the sheets decide which tiles have a foreground and compile the run
        // lists, the map needs the first, and the actors need the second as well as the scroll
        // position.
        FillMap();
        PlaceActors();
        Map().ResetScreenMasks();
        Map().ResetOverlayMask();
        std::fill(Mask(FieldBlock::WindowOwnerMask), Mask(FieldBlock::WindowOwnerMask) + kScreenCells, kNoWindow);
        FillSurface(DisplaySurfaces.BackSurface, 0);
        FillSurface(DisplaySurfaces.FrontLayerSurface, 0);
        FillSurface(DisplaySurfaces.BackLayerSurface, 0);
        // Starts black, like the back surface cleared above, since transparent pixels can carry
        // the old page into the first frame.
        std::vector<uint8_t> expected(W * H, 0);
        for (int frame = 0; frame < frames; ++frame) {
            RandomChanges();
            const Model m{Sheet(FieldBlock::TileSheet), Sheet(FieldBlock::ForegroundSheet), Sheet(FieldBlock::ObjectSheet),
                          Sheet(FieldBlock::CharacterSheets), Sheet(FieldBlock::MagicSheet), Sheet(FieldBlock::DissolveMasks),
                          Sheet(FieldBlock::ShadeTables), SharedBlock(PanelSheetBlock), SharedBlock(FontSheetBlock),
                          Front(), Back(), Mask(FieldBlock::WindowOwnerMask)};
            // The reference reads the model before the renderer marks it.
            expected = ReferenceFrame(m, expected);
            if (AutoScroll == 0 && SceneKind != kSceneBlendedBack) Map().DrawBackLayer();
            Map().DrawFieldFrame();
            const std::vector<uint8_t> page = Page();
            // Only the field area is compared. The side margins and the lowest 16 rows are not
            // part of what ReferenceFrame composes.
            for (int y = 0; y < 464; ++y) {
                for (int x = 16; x < 624; ++x) {
                    if (page[static_cast<size_t>(y * W + x)] != expected[static_cast<size_t>(y * W + x)]) {
                        FAIL() << "seed " << seed << " frame " << frame << ": first difference at (" << x << ", " << y
                               << "): drawn " << int(page[static_cast<size_t>(y * W + x)]) << ", expected "
                               << int(expected[static_cast<size_t>(y * W + x)]) << Describe(x, y);
                    }
                }
            }
            // Keep the two in step from the page itself: the reference's next frame starts from
            // the same picture.
            expected = page;
            // Steps and wipes advance after the comparison, so the frame just checked and its
            // failure text both describe the state it was drawn from.
            EndOfStep();
            WipeStep();
        }
    }

    void PlaySeeds(uint32_t first, uint32_t last) {
        for (uint32_t seed = first; seed <= last; ++seed) {
            ResetRendererInputs();
            Play(seed, 32);
            // FAIL leaves only Play, so the loop has to look for the failure itself or it would go
            // on with the next seed.
            if (HasFatalFailure()) return;
        }
    }
};

// Seeds 3k + 2 blend the back tiles into the front layer; the others scroll a parallax back
// layer at variants 1, 2 and 4, now and then with the view scrolling by itself.
TEST_F(RenderDifferentialTest, IncrementalFramesMatchAFullRedrawSeeds1To8) { PlaySeeds(1, 8); }
// Play seeds the generator anew each time, so each range can run alone. In this one, seeds 11 and
// 14 blend the back tiles.
TEST_F(RenderDifferentialTest, IncrementalFramesMatchAFullRedrawSeeds9To16) { PlaySeeds(9, 16); }
TEST_F(RenderDifferentialTest, IncrementalFramesMatchAFullRedrawSeeds17To24) { PlaySeeds(17, 24); }
TEST_F(RenderDifferentialTest, IncrementalFramesMatchAFullRedrawSeeds25To32) { PlaySeeds(25, 32); }

}  // namespace
}  // namespace fieldtest
