// Placeholder art of the field, drawn so that every layer shows: a sky, clouds and mountains on
// the back layer (with twinkling stars), ground, walls, planks, spikes, tree trunks that cover
// the party, bushes whose leaves pass in front of it and animated water on the front layer,
// three monsters, the party's character sprites and a spell orb with a tinting glow.
#include "FieldDemoData.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "DemoFolder.h"
#include "datakit/SheetWriter.h"
#include "engine/Palette.h"

namespace fielddemo {
namespace {

using datakit::Sheet;
// Drawing this value leaves a pixel see-through, so cells that are only partly covered are filled
// with it first.
constexpr uint8_t T = datakit::kTransparent;

// ---- map palette: entry j is stored as colour 16 + j (144 + j for a foreground pixel)
enum MapRamp : int { kSkyRamp = 0, kGreenRamp = 16, kBrownRamp = 32, kGreyRamp = 48, kWaterRamp = 64 };
// The five ramps hold entries 0..79, so Map yields 16..95 and Fore yields 144..223. The two ranges
// never meet, and both fit in a byte.
constexpr uint8_t Map(int entry) { return static_cast<uint8_t>(16 + entry); }
constexpr uint8_t Fore(int entry) { return static_cast<uint8_t>(144 + entry); }

// Steps from a to b in n parts: k = 0 gives a exactly and k = n gives b. n must not be zero. The
// fourth field is always written as 0.
PaletteEntry Mix(PaletteEntry a, PaletteEntry b, int k, int n) {
    // The bytes widen to int before the subtraction, so a falling channel works too. The division
    // truncates: 10 toward 150 at k = 5, n = 15 is 10 + 700 / 15 = 56.
    auto m = [&](uint8_t x, uint8_t y) { return static_cast<uint8_t>(x + (y - x) * k / n); };
    return PaletteEntry{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), 0};
}

// The array's length is not part of the parameter type, so the caller must pass a count no larger
// than the number of rows in `ends`.
std::vector<PaletteEntry> Ramps(const PaletteEntry (&ends)[][2], int ramps) {
    std::vector<PaletteEntry> p;
    for (int r = 0; r < ramps; ++r) {
        // Sixteen entries take k = 0..15 over 15 steps, so both end colours appear unchanged in
        // the ramp.
        for (int k = 0; k < 16; ++k) p.push_back(Mix(ends[r][0], ends[r][1], k, 15));
    }
    return p;
}

// The row order must match the MapRamp offsets, which count 16 entries per row. Swapping two rows
// here recolours each tile drawn with those ramps.
std::vector<PaletteEntry> MapPalette() {
    static const PaletteEntry ends[5][2] = {{{10, 16, 60, 0}, {150, 200, 255, 0}},   // sky, top to bottom
                                            {{20, 70, 20, 0}, {150, 230, 90, 0}},    // greens
                                            {{60, 35, 15, 0}, {200, 150, 90, 0}},    // browns
                                            {{40, 40, 50, 0}, {220, 220, 230, 0}},   // greys
                                            {{10, 40, 140, 0}, {230, 250, 255, 0}}}; // water to foam
    return Ramps(ends, 5);
}

// ObjectSheet relies on this order: slime colours start at entry 0, bat colours at 16 and golem
// colours at 32.
std::vector<PaletteEntry> ObjectPalette() {
    static const PaletteEntry ends[3][2] = {{{10, 60, 20, 0}, {170, 255, 140, 0}},   // slime
                                            {{40, 10, 60, 0}, {230, 150, 255, 0}},   // bat
                                            {{50, 45, 40, 0}, {230, 220, 200, 0}}};  // golem
    return Ramps(ends, 3);
}

// ---- drawing in 16 x 16 cells of a sheet
struct CellPen {
    // The pen only borrows the sheet, so several pens can draw on one sheet at once, and the sheet
    // must outlive them.
    Sheet& sheet;
    int cell;
    void Set(int x, int y, uint8_t c) {
        // Pixels outside the cell are dropped, so shapes may overrun their edges without touching
        // a neighbour. The sheet is 16 cells wide: cell 33 starts at x = 16, y = 32.
        if (x >= 0 && x < 16 && y >= 0 && y < 16) sheet.At((cell % 16) * 16 + x, (cell / 16) * 16 + y) = c;
    }
    void Fill(uint8_t c) {
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) Set(x, y, c);
        }
    }
};

// A little noise that is the same on every run.
int Noise(int x, int y, int seed) { return ((x * 73 + y * 151 + seed * 97) ^ (x * y)) % 7; }

// Front tiles.
enum FrontTile : int {
    // These numbers are cells of the sheet and also the tile numbers in the metatile words. Water
    // needs four consecutive cells because the frame number is added to kTileWater.
    kTileAir = 0, kTileGrass = 1, kTileEarth = 2, kTileBrick = 3, kTilePlank = 4, kTileSpikes = 5,
    kTileTrunk = 6, kTileLeaves = 7, kTileWater = 8 /* ..11 */, kTileTuft = 12,
};
// Back tiles.
enum BackTile : int {
    // Back tiles share the sheet with the front tiles, so the numbers must not overlap. Sky,
    // cloud, peak and star cells must stay consecutive, since the drawing loops add an index to
    // the first of each.
    kTileSky = 32 /* ..35, top to bottom */, kTileCloudL = 36, kTileCloudR = 37, kTilePeakL = 38,
    kTilePeakR = 39, kTileRock = 40, kTileHill = 41, kTileStarsA = 42, kTileStarsB = 43,
};

void DrawFrontTiles(Sheet& s) {
    CellPen{s, kTileAir}.Fill(T);
    CellPen grass{s, kTileGrass}, earth{s, kTileEarth};
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            earth.Set(x, y, Map(kBrownRamp + 4 + Noise(x, y, 1)));
            // The comparison adds a bool: the grass is four pixels deep, and five in columns 0, 3,
            // 6 and so on, which gives it a ragged lower edge.
            grass.Set(x, y, y < 4 + (x % 3 == 0) ? Map(kGreenRamp + 8 + Noise(x, y, 2)) : Map(kBrownRamp + 4 + Noise(x, y, 3)));
        }
    }
    CellPen brick{s, kTileBrick};
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Each course is eight rows high with mortar in its last row. The upright joint is at
            // x = 0 in the upper course and at x = 8 in the lower one, because y / 8 shifts it by
            // half a brick.
            const bool mortar = y % 8 == 7 || (x + (y / 8) * 8) % 16 == 0;
            brick.Set(x, y, mortar ? Map(kGreyRamp + 3) : Map(kGreyRamp + 8 + Noise(x, y, 4) / 2));
        }
    }
    CellPen plank{s, kTilePlank};
    plank.Fill(T);
    for (int y = 0; y < 5; ++y) {
        // The board fills the top five rows only, with a dark underside in row 4. The bool
        // brightens columns 0, 5, 10 and 15 by one entry.
        for (int x = 0; x < 16; ++x) plank.Set(x, y, y == 4 ? Map(kBrownRamp + 2) : Map(kBrownRamp + 9 + (x % 5 == 0)));
    }
    CellPen spikes{s, kTileSpikes};
    spikes.Fill(T);
    for (int k = 0; k < 4; ++k) {
        for (int y = 6; y < 16; ++y) {
            // The spike widens by a pixel on both sides every three rows. Rows 6..8 give an empty
            // x range, so the tip shows from row 9 as two pixels. In row 15 the range for k = 0 is
            // -1..4, and the pen clips the -1.
            const int half = (y - 6) / 3;
            for (int x = 4 * k + 2 - half; x <= 4 * k + 1 + half; ++x) spikes.Set(x, y, Map(kGreyRamp + 12 - half));
        }
    }
    CellPen trunk{s, kTileTrunk};
    for (int y = 0; y < 16; ++y) {
        // x * 3 modulo 6 alternates between 0 and 3, which makes upright bark stripes. y / 4
        // shifts the shade by one every four rows.
        for (int x = 0; x < 16; ++x) trunk.Set(x, y, Map(kBrownRamp + 1 + (x * 3 + y / 4) % 6));
    }
    // Leaves: every pixel a foreground pixel, so the party walks behind them.
    CellPen leaves{s, kTileLeaves};
    leaves.Fill(T);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const int dx = x - 8, dy = y - 9;
            // The crown is an ellipse, wider than it is tall, around (8, 9). Pixels where Noise
            // gives 0 stay transparent, so sprites show through the gaps.
            if (dx * dx + dy * dy * 2 < 70 && Noise(x, y, 5) != 0) leaves.Set(x, y, Fore(kGreenRamp + 4 + Noise(x, y, 6)));
        }
    }
    for (int f = 0; f < 4; ++f) {
        CellPen water{s, kTileWater + f};
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                // The crest lies in row 2 for four columns, then in row 3 for four. Each frame
                // shifts it by four pixels. Its period of eight divides the tile width, so
                // neighbouring water tiles join without a seam.
                const bool crest = y == 2 + ((x + 4 * f) % 8 < 4 ? 0 : 1);
                water.Set(x, y, crest ? Map(kWaterRamp + 14) : Map(kWaterRamp + 3 + y / 3));
            }
        }
    }
    CellPen tuft{s, kTileTuft};
    tuft.Fill(T);
    for (int x = 1; x < 16; x += 3) {
        // Blades stand at x = 1, 4, 7, 10 and 13 and start at rows 9, 10, 7, 8 and 9, so their
        // heights differ. Foreground colours put them in front of sprites, like the leaves.
        for (int y = 10 - x % 4; y < 16; ++y) tuft.Set(x, y, Fore(kGreenRamp + 10));
    }
}

void DrawBackTiles(Sheet& s) {
    for (int k = 0; k < 4; ++k) {
        CellPen sky{s, kTileSky + k};
        for (int y = 0; y < 16; ++y) {
            // One ramp runs through all four tiles, a step every four rows: tile k uses entries
            // 4k..4k + 3. Stacked in order they form a single gradient 64 pixels high.
            for (int x = 0; x < 16; ++x) sky.Set(x, y, Map(kSkyRamp + 4 * k + y / 4));
        }
    }
    for (int side = 0; side < 2; ++side) {
        CellPen cloud{s, kTileCloudL + side};
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                // dx is measured from the edge the two tiles share, so the halves make one cloud
                // when placed left and right.
                const int dx = side == 0 ? 16 - x : x, dy = y - 9;
                // Outside the cloud the colours are those of tile kTileSky + 2, the top of
                // kSkyLow, so the cloud blends into the sky metatiles beside it.
                cloud.Set(x, y, dx * dx + dy * dy * 4 < 200 ? Map(kGreyRamp + 14) : Map(kSkyRamp + 8 + y / 4));
            }
        }
        CellPen peak{s, kTilePeakL + side};
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                // The left tile is filled from column 15 - y to its right edge and the right tile
                // from its left edge to column y, which together make a triangle with its top at
                // the shared edge. The first five rows get the brightest grey as snow.
                const int from = side == 0 ? 15 - y : 0, to = side == 0 ? 15 : y;
                peak.Set(x, y, x >= from && x <= to ? Map(kGreyRamp + (y < 5 ? 15 : 7)) : Map(kSkyRamp + 12 + y / 4));
            }
        }
    }
    CellPen rock{s, kTileRock}, hill{s, kTileHill};
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            rock.Set(x, y, Map(kGreyRamp + 6 + Noise(x, y, 7) / 3));
            hill.Set(x, y, Map(kGreenRamp + 2 + Noise(x, y, 8) / 2));
        }
    }
    for (int f = 0; f < 2; ++f) {
        CellPen stars{s, kTileStarsA + f};
        stars.Fill(Map(kSkyRamp));
        // Tile A has its stars at (3, 4) and (11, 12), tile B at (11, 4) and (3, 12). Swapping the
        // tiles therefore moves each star sideways, which gives the twinkle.
        stars.Set(3 + 8 * f, 4, Map(kWaterRamp + 15));
        stars.Set(11 - 8 * f, 12, Map(kWaterRamp + 15));
    }
}

// ---- metatiles: corner words are the tile with the cell flags in bits 10..15
constexpr uint16_t kSolidWord = 0x01 << 10;
// The tile number keeps bits 0..9, so a flag can be joined with a plain OR: kTilePlank with this
// flag is 0x0804.
constexpr uint16_t kPlatformWord = 0x02 << 10;
constexpr uint16_t kHazardWord = 0x04 << 10;
constexpr uint16_t kCoverWord = 0x08 << 10;

struct Corners {
    // The order is by column, left one first, and it matches the order in the file. The brace
    // lists below depend on it.
    uint16_t tl, bl, tr, br;
};

// Stores the low byte first. There is no bounds check, so at + 1 must lie inside the vector.
void PutU16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
    out[at] = static_cast<uint8_t>(v & 0xFF);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}

std::vector<uint8_t> MetatileDefs(const std::vector<std::pair<int, Corners>>& defs) {
    // 256 metatiles of four 16-bit words make 2048 bytes. Metatiles that are not listed stay zero,
    // which means four kTileAir corners without flags.
    std::vector<uint8_t> file(2048, 0);
    for (const auto& [m, c] : defs) {
        // The metatile number must be 0..255, as it indexes the file directly: kWater, 224, starts
        // at byte 1792. If a number is listed twice, the later entry wins.
        PutU16(file, m * 8 + 0, c.tl);
        PutU16(file, m * 8 + 2, c.bl);
        PutU16(file, m * 8 + 4, c.tr);
        PutU16(file, m * 8 + 6, c.br);
    }
    return file;
}

// Animation definitions: every metatile 224..255 unanimated, except those given, whose frames
// each show for `duration` + 1 field frames.
std::vector<uint8_t> AnimDefs(int metatile, const std::vector<Corners>& frames, uint16_t duration) {
    // 32 metatiles with eight frame slots of 12 bytes each make 3072 bytes.
    std::vector<uint8_t> file(3072, 0);
    for (int k = 0; k < 32; ++k) {
        for (int f = 0; f < 8; ++f) {
            const size_t at = static_cast<size_t>(k * 96 + f * 12);
            // Only the slot of the given metatile is filled, and frames past the eighth are
            // ignored. With four water frames, slots 0..3 of k = 0 are shown and the other slots
            // are marked with 0xFFFF.
            const bool shown = k == metatile - 224 && f < static_cast<int>(frames.size());
            if (shown) {
                PutU16(file, at + 0, frames[static_cast<size_t>(f)].tl);
                PutU16(file, at + 2, frames[static_cast<size_t>(f)].bl);
                PutU16(file, at + 4, frames[static_cast<size_t>(f)].tr);
                PutU16(file, at + 6, frames[static_cast<size_t>(f)].br);
            }
            PutU16(file, at + 8, shown ? duration : 0xFFFF);
            PutU16(file, at + 10, shown ? 0 : 0xFFFF);
        }
    }
    return file;
}

std::vector<uint8_t> FrontDefs() {
    // Repeats one word in all four corners. Metatiles whose flags differ by row list their corners
    // instead: the platform is flagged in its top cells only, the spikes in their bottom cells
    // only.
    auto all = [](uint16_t w) { return Corners{w, w, w, w}; };
    return MetatileDefs({
        {kAir, all(kTileAir)},
        {kGround, {kTileGrass | kSolidWord, kTileEarth | kSolidWord, kTileGrass | kSolidWord, kTileEarth | kSolidWord}},
        {kEarth, all(kTileEarth | kSolidWord)},
        {kWall, all(kTileBrick | kSolidWord)},
        {kPlatform, {kTilePlank | kPlatformWord, kTileAir, kTilePlank | kPlatformWord, kTileAir}},
        {kSpikes, {kTileAir, kTileSpikes | kHazardWord, kTileAir, kTileSpikes | kHazardWord}},
        {kTree, all(kTileTrunk | kCoverWord)},
        {kBush, {kTileLeaves, kTileTuft, kTileLeaves, kTileTuft}},
        {kWater, all(kTileWater)},
    });
}

// Back corners carry no flags. kSky holds the upper two sky tiles and kSkyLow the lower two, so
// the gradient depends on kSky being placed above kSkyLow.
std::vector<uint8_t> BackDefs() {
    return MetatileDefs({
        {kSky, {kTileSky, kTileSky + 1, kTileSky, kTileSky + 1}},
        {kSkyLow, {kTileSky + 2, kTileSky + 3, kTileSky + 2, kTileSky + 3}},
        {kCloud, {kTileCloudL, kTileSky + 3, kTileCloudR, kTileSky + 3}},
        {kMountainPeak, {kTilePeakL, kTileRock, kTilePeakR, kTileRock}},
        {kMountain, {kTileRock, kTileRock, kTileRock, kTileRock}},
        {kHill, {kTileHill, kTileHill, kTileHill, kTileHill}},
        {kStars, {kTileStarsA, kTileSky + 1, kTileStarsB, kTileSky + 1}},
    });
}

// Metatile maps: byte mc x 15 + mr.
std::vector<uint8_t> FrontMap() {
    // 128 columns of 15 rows make 1920 bytes. Later puts replace earlier ones, so the order of the
    // statements below decides what stays where two land on the same spot.
    std::vector<uint8_t> map(1920, kAir);
    // No range check: mc must be 0..127 and mr 0..14, since a larger row would land in the next
    // column.
    auto put = [&](int mc, int mr, uint8_t m) { map[static_cast<size_t>(mc * 15 + mr)] = m; };
    for (int mc = 0; mc < 128; ++mc) {
        put(mc, 14, (mc >= 40 && mc < 44) ? uint8_t{kWater} : uint8_t{kGround});
        if (mc % 16 == 6) put(mc, 13, kBush);
        if (mc % 16 == 10) { put(mc, 12, kTree); put(mc, 13, kTree); }
        // Comes after the bushes, so at column 54, where both conditions hold, the spikes replace
        // the bush.
        if (mc % 20 == 14) put(mc, 13, kSpikes);
        // Platforms are four metatiles wide and start at columns 18, 42, 66, 90 and 114.
        if (mc % 24 >= 18 && mc % 24 < 22) put(mc, 10, kPlatform);
    }
    // The comma puts both end walls in one pass. Rows 9..13 stand directly on the ground in row
    // 14.
    for (int mr = 9; mr < 14; ++mr) put(0, mr, kWall), put(127, mr, kWall);
    for (int mr = 11; mr < 14; ++mr) put(30, mr, kWall);
    return map;
}

std::vector<uint8_t> BackMap() {
    std::vector<uint8_t> map(1920, kSky);
    for (int mc = 0; mc < 128; ++mc) {
        for (int mr = 0; mr < 15; ++mr) {
            uint8_t m = kSky;
            // Scatters stars without a random source: row 0 gets them at columns 0, 11, 22 and so
            // on, while row 1 starts at column 9, since 9 * 7 + 3 = 66 is a multiple of 11.
            if (mr < 4) m = (mc * 7 + mr * 3) % 11 == 0 ? uint8_t{kStars} : uint8_t{kSky};
            else if (mr < 7) m = (mr == 5 && mc % 9 < 2) ? uint8_t{kCloud} : uint8_t{kSkyLow};
            else if (mr == 7) m = mc % 6 == 2 ? uint8_t{kMountainPeak} : uint8_t{kSkyLow};
            else if (mr < 11) m = (mr == 8 && mc % 6 != 2) ? uint8_t{kSkyLow} : uint8_t{kMountain};
            else m = kHill;
            map[static_cast<size_t>(mc * 15 + mr)] = m;
        }
    }
    return map;
}

// ---- monsters: object colour 16 + j is object palette entry j
constexpr uint8_t Obj(int entry) { return static_cast<uint8_t>(16 + entry); }

Sheet ObjectSheet() {
    Sheet s(datakit::kHalfRows);
    for (int f = 0; f < 2; ++f) {
        CellPen slime{s, kSlimeCell + f};
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const int dx = x - 8, dy = y - 16;
                // The ellipse is centred on y = 16, just below the cell, so only its upper half
                // shows and the slime sits flat on the ground. Frame 1 weighs dx more and is
                // narrower at the same height. The pixel at (5, 9) is six entries brighter, an
                // eye.
                if (dx * dx * (3 + f) + dy * dy * 4 < 260) slime.Set(x, y, Obj(4 + (16 - y) / 2 + (x == 5 && y == 9 ? 6 : 0)));
            }
        }
    }
    for (int f = 0; f < 2; ++f) {
        for (int half = 0; half < 2; ++half) {
            // Each frame takes two neighbouring cells, left half first: cells 2 and 3, then 4 and
            // 5.
            CellPen bat{s, kBatCell + 2 * f + half};
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x) {
                    const int wx = half == 0 ? 15 - x : x;  // distance from the body
                    // Frame 0 lets the wing fall from row 4 at the body to row 8 near the tip;
                    // frame 1 raises it from row 10 to row 6. Alternating them makes the bat flap.
                    const int wing = f == 0 ? 4 + wx / 3 : 10 - wx / 3;
                    if ((wx < 3 && y > 5 && y < 12) || (y >= wing && y < wing + 3 && wx < 15)) bat.Set(x, y, Obj(16 + 6 + wx / 2));
                }
            }
        }
    }
    for (int f = 0; f < 2; ++f) {
        for (int part = 0; part < 4; ++part) {
            // The lower half lies one sheet row down, 16 cells further: frame 0 uses cells 32, 33,
            // 48 and 49, frame 1 uses 34, 35, 50 and 51.
            CellPen golem{s, kGolemCell + 2 * f + (part % 2) + 16 * (part / 2)};
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x) {
                    // Coordinates within the whole 32 x 32 figure. The shape tests and the noise
                    // use them, so the body and its texture run across the cell borders without a
                    // seam.
                    const int gx = x + 16 * (part % 2), gy = y + 16 * (part / 2);
                    const bool body = gx > 6 && gx < 26 && gy > 8 && gy < 24;
                    const bool head = gx > 11 && gx < 21 && gy > 1 && gy < 10;
                    // Frame 0 has the legs at columns 9..13 and 19..23; frame 1 moves each two
                    // pixels inward, to 11..15 and 17..21.
                    const bool legs = gy >= 24 && ((gx > 8 + f * 2 && gx < 14 + f * 2) || (gx > 18 - f * 2 && gx < 24 - f * 2));
                    if (body || head || legs) golem.Set(x, y, Obj(32 + 5 + Noise(gx, gy, 9)));
                    // Must follow the body pixel it overwrites. The eyes borrow the brightest bat
                    // colour, so a change to the bat ramp changes them too.
                    if (head && gy == 5 && (gx == 14 || gx == 18)) golem.Set(x, y, Obj(16 + 15));
                }
            }
        }
    }
    return s;
}

// ---- the party's character files
// Slot colours 16 + k: 0 outline, 1..2 skin, 3..4 hair, 5..6 tunic, 7 legs, 8 boots, 9 eyes,
// 10 steel, 11 hilt.
enum : int { kOutline, kSkin, kSkinShade, kHair, kHairShade, kTunic, kTunicShade, kLegs, kBoots, kEyes, kSteel, kHilt };
// The slot number is also the index into `normal` in CharacterVariants, so both orders must change
// together.
constexpr uint8_t Slot(int k) { return static_cast<uint8_t>(16 + k); }

void DrawPose(Sheet& s, int pose) {
    // The pose number is a set of bits: 1 for a step, 2 for facing left, 4 for the sword. Pose 5
    // is a step to the right with the sword out.
    const bool step = pose & 1, left = pose & 2, sword = pose & 4;
    const int ox = 32 * pose;
    auto set = [&](int x, int y, int k) {
        // The figure is described facing right and mirrored within its 32 pixels for the left
        // poses. Nothing clips here, so x must stay in 0..31 or the pixel lands in another pose.
        const int px = left ? 31 - x : x;
        s.At(ox + px, y) = Slot(k);
    };
    for (int y = 6; y < 16; ++y) {
        for (int x = 11; x < 21; ++x) set(x, y, y < 9 ? kHair : (x == 18 && y == 11) ? kEyes : kSkin);
    }
    for (int y = 16; y < 34; ++y) {
        for (int x = 9; x < 23; ++x) set(x, y, x < 11 || x > 20 ? kTunicShade : kTunic);
    }
    for (int y = 34; y < 47; ++y) {
        // The legs spread by a pixel every three rows, from 0 at the hip to 4 in row 46. The
        // widest columns are then 7 and 24, still inside the pose.
        const int swing = step ? (y - 34) / 3 : 0;
        for (int x = 11; x < 15; ++x) set(x - swing, y, y > 43 ? kBoots : kLegs);
        for (int x = 17; x < 21; ++x) set(x + swing, y, y > 43 ? kBoots : kLegs);
    }
    // Drawn last because the hilt pixels at x = 22 lie on top of the tunic.
    if (sword) {
        for (int x = 23; x < 31; ++x) set(x, 24, kSteel);
        set(22, 23, kHilt), set(22, 25, kHilt);
    }
}

std::vector<PaletteEntry> CharacterVariants(int portrait) {
    const PaletteEntry hair[6] = {{60, 40, 20, 0}, {200, 170, 80, 0}, {150, 50, 30, 0},
                                  {30, 30, 40, 0}, {220, 220, 220, 0}, {90, 60, 140, 0}};
    const PaletteEntry tunic[8] = {{40, 90, 200, 0},  {200, 50, 50, 0},  {50, 160, 70, 0}, {200, 160, 40, 0},
                                   {120, 60, 160, 0}, {60, 160, 170, 0}, {170, 90, 40, 0}, {90, 90, 100, 0}};
    // 48 portraits give each pairing of six hair and eight tunic colours once: portrait 20 takes
    // hair 2 and tunic 3. portrait must not be negative.
    const PaletteEntry h = hair[portrait % 6], t = tunic[(portrait / 6) % 8];
    auto shade = [](PaletteEntry c) { return PaletteEntry{static_cast<uint8_t>(c.r * 2 / 3), static_cast<uint8_t>(c.g * 2 / 3), static_cast<uint8_t>(c.b * 2 / 3), 0}; };
    const PaletteEntry normal[16] = {{10, 10, 20, 0}, {240, 200, 160, 0}, {200, 150, 120, 0}, h, shade(h), t, shade(t),
                                     {70, 60, 90, 0}, {60, 40, 30, 0}, {20, 20, 60, 0}, {210, 220, 230, 0},
                                     {150, 110, 40, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    // Frozen, poisoned, petrified, cursed and transparent: the same colours drawn toward a hue.
    const PaletteEntry towards[6] = {{0, 0, 0, 0}, {120, 180, 255, 0}, {90, 200, 60, 0}, {130, 130, 130, 0},
                                     {120, 40, 140, 0}, {250, 250, 250, 0}};
    std::vector<PaletteEntry> out;
    for (int v = 0; v < 6; ++v) {
        // Variant 0 is copied unchanged; the others move two thirds of the way to their hue, so a
        // channel of 90 drawn toward 130 becomes 116. The result is six blocks of 16 colours, one
        // after another.
        for (const PaletteEntry& c : normal) out.push_back(v == 0 ? c : Mix(c, towards[v], 2, 3));
    }
    return out;
}

std::vector<uint8_t> CharacterFileFor(int portrait) {
    Sheet s(datakit::kCharacterRows);
    // Eight poses of 32 pixels span 256 columns and end at row 46, which leaves the rows from 48
    // on for the sword pieces.
    for (int pose = 0; pose < 8; ++pose) DrawPose(s, pose);
    // The two sword pieces: a blade leaning right, then left.
    for (int piece = 0; piece < 2; ++piece) {
        // The first blade runs from (2, 61) up to (13, 50). The second is its mirror image in the
        // next 16 columns, from (29, 61) to (18, 50).
        for (int k = 2; k < 14; ++k) s.At(16 * piece + (piece == 0 ? k : 15 - k), 48 + 15 - k) = Slot(kSteel);
    }
    const std::vector<PaletteEntry> variants = CharacterVariants(portrait);
    return datakit::CharacterFile(s, variants);
}

// ---- spells: stored 16..31 are the magic palette's entries 0..15; stored 32..40 tint what lies
// under them toward entries 16..24
std::vector<uint8_t> MagicFiles(std::vector<uint8_t>& second) {
    Sheet first(datakit::kMagicHalfRows);
    for (int f = 0; f < 4; ++f) {
        CellPen orb{first, f};
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const int d = (x - 8) * (x - 8) + (y - 8) * (y - 8);
                // d is the squared distance from the centre. The core grows with each frame, from
                // d < 16 to d < 28, and fades outward: d = 0 gives colour 31, d = 27 gives 22. The
                // glow takes only what the core leaves, up to d = 55.
                if (d < 16 + 4 * f) orb.Set(x, y, static_cast<uint8_t>(16 + std::min(15, 15 - d / 3)));
                else if (d < 56) orb.Set(x, y, 32);  // the glow tints what it passes over
            }
        }
    }
    std::vector<PaletteEntry> palette(25);
    for (int k = 0; k < 16; ++k) palette[static_cast<size_t>(k)] = Mix({120, 20, 0, 0}, {255, 240, 160, 0}, k, 15);
    for (int k = 16; k < 25; ++k) palette[static_cast<size_t>(k)] = {255, static_cast<uint8_t>(120 + 10 * (k - 16)), 40, 0};
    // The second file is made from a sheet nothing is drawn on, and it goes back to the caller
    // through the reference parameter.
    second = datakit::Magic2File(Sheet(datakit::kMagicHalfRows));
    return datakit::MagicFile(first, palette);
}

}  // namespace

std::vector<datakit::ArchiveMember> ScenarioMembers() {
    // Front and back tiles go into this one sheet, and both sets of metatile definitions refer to
    // its cells.
    Sheet tiles(datakit::kHalfRows);
    DrawFrontTiles(tiles);
    DrawBackTiles(tiles);
    const std::vector<PaletteEntry> mapPalette = MapPalette();
    const std::vector<PaletteEntry> objectPalette = ObjectPalette();
    std::vector<Corners> water;
    // The lower cells run one frame ahead of the upper ones, and the remainder wraps the last
    // frame: f = 3 pairs tile 11 with tile 8.
    for (uint16_t f = 0; f < 4; ++f) water.push_back(Corners{static_cast<uint16_t>(kTileWater + f), static_cast<uint16_t>(kTileWater + (f + 1) % 4),
                                                             static_cast<uint16_t>(kTileWater + f), static_cast<uint16_t>(kTileWater + (f + 1) % 4)});
    // The first frame equals the kStars definition in BackDefs; the second swaps the two star
    // tiles and leaves the sky below unchanged.
    const std::vector<Corners> stars = {{kTileStarsA, kTileSky + 1, kTileStarsB, kTileSky + 1},
                                        {kTileStarsB, kTileSky + 1, kTileStarsA, kTileSky + 1}};
    // Durations count from zero: 7 shows each water frame for 8 field frames, a cycle of 32, and
    // 29 shows each star frame for 30, a cycle of 60.
    return {
        {kTileSheetLow, datakit::SheetHalfFile(tiles)},
        {kFrontMap, FrontMap()},
        {kBackMap, BackMap()},
        {kFrontDefs, FrontDefs()},
        {kBackDefs, BackDefs()},
        {kFrontAnims, AnimDefs(kWater, water, 7)},
        {kBackAnims, AnimDefs(kStars, stars, 29)},
        {kObjectSheetLow, datakit::SheetHalfFile(ObjectSheet())},
        {kMapPalette, datakit::PaletteFile(mapPalette)},
        {kObjectPalette, datakit::PaletteFile(objectPalette)},
    };
}

std::vector<datakit::ArchiveMember> TownMembers() {
    std::vector<datakit::ArchiveMember> members;
    for (int portrait = 0; portrait < 48; ++portrait) {
        char name[16];
        // The tens digit is the tunic index 0..7 and the units digit the hair index 0..5, so the
        // numbers have gaps: portrait 5 is 05, portrait 6 is 10 and portrait 47 is 75.
        std::snprintf(name, sizeof name, "C_PLAY%02d.DAT", (portrait / 6) * 10 + portrait % 6);
        members.push_back({name, CharacterFileFor(portrait), true});
    }
    std::vector<uint8_t> second;
    // Must run before `second` is moved from below, since this call is what fills it.
    std::vector<uint8_t> first = MagicFiles(second);
    members.push_back({"C_MAGIC.DAT", std::move(first)});
    members.push_back({"C_MAGIC2.DAT", std::move(second)});
    return members;
}

}  // namespace fielddemo

// Runs after the parts that make the scenario archives: every one of them gets the field art.
bool AddFieldDemoData(DemoFolder& demo) {
    // The town members are appended without a check for existing names, so this function should
    // run once per folder.
    for (datakit::ArchiveMember& m : fielddemo::TownMembers()) demo.town.push_back(std::move(m));
    // Built once and copied into each scenario archive, which is why the members are not moved
    // from in the loop.
    const std::vector<datakit::ArchiveMember> scenario = fielddemo::ScenarioMembers();
    for (DemoFolder::Archive& archive : demo.archives) {
        // Searching backwards from position 0 can only match at the start, so this tests whether
        // the path begins with SCEN/.
        if (archive.path.rfind("SCEN/", 0) != 0) continue;
        for (const datakit::ArchiveMember& m : scenario) {
            // A member that an archive already holds under the same name is kept, so a scenario
            // can bring its own version of a field file.
            const bool present = std::any_of(archive.members.begin(), archive.members.end(),
                                             [&](const datakit::ArchiveMember& e) { return e.name == m.name; });
            if (!present) archive.members.push_back(m);
        }
    }
    return true;
}
