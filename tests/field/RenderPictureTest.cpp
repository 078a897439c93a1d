// Small pictures that pin the back layer's scene effects, the front layer's rules and the
// overlays: surfaces whose pixels tell where they came from, and probes of the page.
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/FramePacing.h"
#include "engine/MemoryBlocks.h"
#include "field/FieldDrawing.h"
#include "field/FieldFrame.h"
#include "field/FieldOverlays.h"
#include "field/RenderFixture.h"
#include "ui/MenuItem.h"
#include "field/Sheets.h"
#include "datakit/ArchiveWriter.h"
#include "datakit/SheetWriter.h"
#include "engine/DataArchive.h"
#include "field/AreaParams.h"
#include <string>

namespace fieldtest {
namespace {

class BackLayerTest : public RenderTest {
protected:
    // The back-layer surface with pixels that tell their column (or row) modulo 240, every back
    // cell already shown, so the frame only copies.
    void EncodeLayer(bool byRow) {
        platform::LockedSurface s;
        ASSERT_TRUE(platform::LockSurface(DisplaySurfaces.BackLayerSurface, s));
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) s.pixels[y * s.pitch + x] = static_cast<uint8_t>((byRow ? y : x) % 240);
        }
        platform::UnlockSurface(DisplaySurfaces.BackLayerSurface);
        FillLayer(Back(), 0);
        std::memset(Mask(FieldBlock::BackShownMask), 0, kScreenCells * 2);
    }
    // Draws the back layer twice, once with the columns and once with the rows encoded, and
    // gives where the page pixel (x, y) came from.
    struct Source {
        int x, y;
    };
    std::function<Source(int, int)> Draw() {
        EncodeLayer(false);
        Map().DrawBackLayer();
        const std::vector<uint8_t> columns = Page();
        EncodeLayer(true);
        Map().DrawBackLayer();
        const std::vector<uint8_t> rows = Page();
        return [columns, rows](int x, int y) { return Source{columns[y * 640 + x], rows[y * 640 + x]}; };
    }
};

struct Probe {
    int x, y, sourceX, sourceY;
};
struct SceneCase {
    const char* what;
    uint16_t kind;
    std::function<void()> setUp;
    std::vector<Probe> probes;
};

TEST_F(BackLayerTest, EachSceneKindCopiesFromWhereItSays) {
    const std::vector<SceneCase> cases = {
        {"kind 0 at rest, fine offset 5", 0, [] { SceneFrame = 5; }, {{16, 0, 21, 0}, {623, 463, 628 % 240, 463}}},
        {"kind 0, variant 2, first frame of a right step", 0,
         [] { SceneVariant = 2; MoveStep = MoveStepState{4, 1, 4, 0, 1, 0, 0, 0}; },
         {{16, 10, 18, 10}, {300, 400, 302, 400}}},
        {"kind 0, variant 2, last frame of a right step", 0,
         [] { SceneVariant = 2; MoveStep = MoveStepState{1, 1, 4, 0, 1, 0, 0, 0}; }, {{16, 10, 24, 10}}},
        {"kind 1 ignores the step", 1, [] { MoveStep = MoveStepState{1, 1, 4, 0, 1, 0, 0, 0}; }, {{16, 10, 16, 10}}},
        {"kind 4 bands", 4,
         [] { BackRowOffsets[0] = 10 << 16; BackRowOffsets[1] = 20 << 16; BackRowOffsets[2] = 600 << 16; },
         {{16, 0, 26, 0}, {16, 100, 36, 100}, {16, 200, 616, 200}, {600, 0, 610, 0}, {620, 0, 22, 0},
          {16, 300, 16, 300}}},
        {"kind 5 waves", 5, [] {}, {{16, 0, 16, 0}, {16, 2, 16, 0}, {16, 4, 16, 2}}},
        {"kind 6 sine", 6, [] { SceneCounters.step = 16; }, {{16, 0, 24, 0}, {16, 1, 24, 1}}},
        {"kind 7 row pairs from row base 10", 7,
         [] { SceneCounters.rowBase = 10; BackRowOffsets[190] = 5 << 16; BackRowOffsets[479] = 0; },
         {{100, 50, 100, 50}, {16, 135, 16, 135}, {16, 191, 21, 191}, {16, 192, 16, 192}}},
        {"kind 8 columns", 8, [] { BackRowOffsets[0] = 10 << 16; },
         {{20, 0, 20, 10}, {20, 460, 20, 6}, {50, 100, 50, 100}}},
        {"kind 9 split at row base 10", 9, [] { SceneCounters.rowBase = 10; BackRowOffsets[0] = 100; },
         {{16, 100, 16, 100}, {16, 200, 116, 200}, {600, 200, 92, 200}}},
        {"kind 11 bob", 11, [] { BackRowOffsets[0] = 8 << 16; }, {{16, 3, 16, 0}, {16, 8, 16, 0}, {16, 100, 16, 92}}},
        {"kind 12, cycle 0", 12, [] { SceneCounters.cycle = 0; }, {{16, 416, 16, 416}, {16, 100, 16, 100}}},
        {"kind 12, cycle 47", 12, [] { SceneCounters.cycle = 47; }, {{16, 416, 16, 463}}},
    };
    for (const SceneCase& c : cases) {
        ResetRendererInputs();
        std::memset(BackRowOffsets, 0, sizeof(BackRowOffsets));
        SceneKind = c.kind;
        c.setUp();
        const auto source = Draw();
        for (const Probe& p : c.probes) {
            const Source s = source(p.x, p.y);
            EXPECT_EQ(s.x, p.sourceX % 240) << c.what << " at " << p.x << "," << p.y;
            EXPECT_EQ(s.y, p.sourceY % 240) << c.what << " at " << p.x << "," << p.y;
        }
    }
}

TEST_F(BackLayerTest, KindSevenLaysItsStripOverTheRowsAboveWithTransparency) {
    SceneKind = 7;
    SceneCounters.rowBase = 10;
    FillSurface(DisplaySurfaces.BackSurface, 7);
    EncodeLayer(true);
    // The strip's rows 416..463 are transparent except one column.
    platform::LockedSurface s;
    ASSERT_TRUE(platform::LockSurface(DisplaySurfaces.BackLayerSurface, s));
    for (int y = 416; y < 464; ++y) {
        std::memset(s.pixels + y * s.pitch, 248, 640);
        s.pixels[y * s.pitch + 30] = 200;
    }
    platform::UnlockSurface(DisplaySurfaces.BackLayerSurface);
    Map().DrawBackLayer();
    const std::vector<uint8_t> page = Page();
    EXPECT_EQ(page[136 * 640 + 30], 200);  // the strip from row 136 (16 x 10 - 24) to 183
    EXPECT_EQ(page[183 * 640 + 30], 200);
    EXPECT_EQ(page[184 * 640 + 30], 184);
    EXPECT_EQ(page[140 * 640 + 31], 140);  // through its transparent pixels

    // A band that starts low cuts the strip at the field's bottom: the rows below, with the
    // command bar's border, stay as they were.
    for (int rowBase : {27, 28, 31, 200}) {
        SCOPED_TRACE(rowBase);
        SceneCounters.rowBase = static_cast<uint8_t>(rowBase);
        FillSurface(DisplaySurfaces.BackSurface, 7);
        Map().DrawBackLayer();
        const std::vector<uint8_t> low = Page();
        const int top = std::min(16 * rowBase - 24, 464);
        if (top < 464) {
            EXPECT_EQ(low[top * 640 + 30], 200);
            EXPECT_EQ(low[std::min(top + 47, 463) * 640 + 30], 200);
        }
        for (int y = 464; y < 480; ++y) {
            for (int x : {0, 16, 30, 320, 623, 639}) ASSERT_EQ(low[y * 640 + x], 7) << x << "," << y;
        }
    }
}

TEST_F(BackLayerTest, OnlyChangedTilesAreDrawnButTheCopyHappensEveryFrame) {
    PaintTile(Sheet(FieldBlock::TileSheet), 3, 40);
    PaintTile(Sheet(FieldBlock::TileSheet), 4, 80);
    FillLayer(Back(), 3);
    Map().ResetScreenMasks();
    Map().DrawBackLayer();
    EXPECT_EQ(Page()[20 * 640 + 20], 44);
    // Scribble on the surface: a still frame does not repaint it, yet copies it.
    platform::LockedSurface s;
    ASSERT_TRUE(platform::LockSurface(DisplaySurfaces.BackLayerSurface, s));
    s.pixels[20 * s.pitch + 20] = 1;
    platform::UnlockSurface(DisplaySurfaces.BackLayerSurface);
    Map().DrawBackLayer();
    EXPECT_EQ(Page()[20 * 640 + 20], 1);
    // A changed tile is drawn again.
    Back()[1 * 30 + 1].tile = 4;
    Map().DrawBackLayer();
    EXPECT_EQ(Page()[20 * 640 + 20], 84);
}

// ---- the front layer

class FrontLayerTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        PaintTile(Sheet(FieldBlock::TileSheet), 1, 130);
        FillLayer(Front(), 1);
        FillLayer(Back(), 1);
        Map().ResetScreenMasks();
        for (int t = 0; t < 4; ++t) PaintTile(Sheet(FieldBlock::ObjectSheet), t, static_cast<uint8_t>(20 + 40 * t));
    }
    static int At(int x, int y) { return Page()[static_cast<size_t>(y * 640 + x)]; }
    void Frame() {
        Map().DrawBackLayer();
        Map().DrawFieldFrame();
    }
};

TEST_F(FrontLayerTest, AStillFrameRedrawsNoTileAndALeavingSpriteLeavesItsTileBehind) {
    Frame();
    platform::LockedSurface s;
    ASSERT_TRUE(platform::LockSurface(DisplaySurfaces.FrontLayerSurface, s));
    s.pixels[100 * s.pitch + 100] = 5;
    platform::UnlockSurface(DisplaySurfaces.FrontLayerSurface);
    Frame();
    EXPECT_EQ(At(100, 100), 5);
    Actor& a = PlaceObject(136, 96, 96, 0, 1, 1);
    Frame();
    EXPECT_EQ(At(100, 100), 24);
    a.x = 300;
    Frame();
    EXPECT_EQ(At(100, 100), 134);
}

TEST_F(FrontLayerTest, PriorityThenTheLowerIndexIsOnTop) {
    PlaceObject(140, 96, 96, 0, 1, 1, 5);
    PlaceObject(141, 96, 96, 1, 1, 1, 5);
    Frame();
    EXPECT_EQ(At(100, 100), 24);  // 140 over 141 at equal priority
    ActorTable[141].priority = 6;
    Frame();
    EXPECT_EQ(At(100, 100), 64);
}

TEST_F(FrontLayerTest, TheListsPassOverFreeHiddenAndAnchorActorsAndFollowTheSelfScrollingView) {
    PlaceObject(136, 400, 96, 0, 1, 1, 2);
    PlaceObject(137, 420, 96, 0, 1, 1, 7);
    PlaceObject(138, 440, 96, 0, 1, 1, 7).flags |= kActorHidden;
    PlaceObject(139, 460, 96, 0, 1, 1, 7).link = 0;  // the hidden anchor of a multi-part monster
    PlaceObject(140, 1200, 96, 0, 1, 1, 7);          // beyond the view
    uint8_t list[kActorCount];
    ASSERT_EQ(CollectVisibleActors(list), 2);
    EXPECT_EQ(list[0], 137);  // priority 7 first: drawn last, on top
    EXPECT_EQ(list[1], 136);
    ASSERT_EQ(CollectVisibleActorsAlt(list), 3);
    EXPECT_EQ(list[1], 138);
    // While the view scrolls by itself actors stand in screen terms: the scroll is not taken off.
    ScrollColumn = 100;
    ScrollPos = 1600;
    EXPECT_EQ(CollectVisibleActors(list), 0);
    AutoScroll = 1;
    ASSERT_EQ(CollectVisibleActors(list), 2);
    Frame();
    EXPECT_EQ(ActorTable[136].draw[4], 400);
    EXPECT_EQ(At(404, 100), 24);
}

TEST_F(FrontLayerTest, ASeeThroughWindowDarkensUnderItsShadesAndItsMarkersHideFromThePointer) {
    for (int i = 0; i < 256; ++i) TintTables[0][i] = static_cast<uint8_t>(i / 2);
    // Frame piece 9 (the inside) of the stat sheet at (128 + 16, 16): columns 0..3 colour 1,
    // 4..7 colour 12, 8..11 transparent, 12..15 colour 70.
    uint8_t* stat = SharedBlock(FontSheetBlock);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) stat[(16 + y) * 256 + 144 + x] = x < 4 ? 1 : x < 8 ? 12 : x < 12 ? 248 : 70;
    }
    // Marker 0 in piece 0 at x 64: colour 90 in its top-left 8 x 8.
    uint8_t* panel = SharedBlock(PanelSheetBlock);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) panel[y * 128 + 64 + x] = x < 8 && y < 8 ? 90 : 248;
    }
    OpenWindow(4, 4, 3, 3, 1, kFirstMarkerGlyph);  // its inside cell is screen cell (5, 5)
    Frame();
    const int x = 80, y = 88;  // row 8 of the cell: below the marker
    EXPECT_EQ(At(x + 1, y), 138 / 2);   // over colour 1: the field darkened
    EXPECT_EQ(At(x + 5, y), 138 / 2);   // over colour 12
    EXPECT_EQ(At(x + 9, y), 138);       // through the transparent pixels
    EXPECT_EQ(At(x + 13, y), 70);
    EXPECT_EQ(At(x + 1, 81), 90);       // the marker
    MouseMode = 1;
    MarkWindowArea(4, 4, 3, 3, kOwnerFrame);
    Frame();
    EXPECT_EQ(At(x + 1, 81), 131 / 2);  // no marker while the pointer steers
}

TEST_F(FrontLayerTest, TheBlendedSceneTintsTheFrontByTheBackTilesColours) {
    SceneKind = kSceneBlendedBack;
    PaintTile(Sheet(FieldBlock::TileSheet), 5, 20);  // back tile 5: row y in colour 20 + y
    for (int i = 0; i < 256; ++i) {
        TintTables[3][i] = static_cast<uint8_t>(255 - i);
        TintOffsets[20 + i % 16] = 3 * 256;
    }
    FillLayer(Back(), 5);
    Back()[2 * 30 + 2].tile = 1023;  // screen cell (2, 2) stays as it is
    Map().ResetScreenMasks();
    Map().DrawFieldFrame();
    EXPECT_EQ(At(100, 100), 255 - 134);
    EXPECT_EQ(At(36, 36), 134);
    // A sprite over a blended cell is blended with it.
    PlaceObject(136, 96, 96, 0, 1, 1);
    Map().DrawFieldFrame();
    EXPECT_EQ(At(100, 100), 255 - 24);
}

TEST_F(FrontLayerTest, ForegroundPixelsAndCoverTilesPassInFrontOfSprites) {
    uint8_t* fg = Sheet(FieldBlock::ForegroundSheet);
    std::memset(fg, 248, 256 * 1024);
    PaintTile(Sheet(FieldBlock::TileSheet), 2, 150);
    fg[(0 + 3) * 256 + 32 + 3] = 153;  // tile 2's pixel (3, 3) is a foreground pixel
    Front()[6 * 30 + 6] = MapCell{2, kCellForeground, kCellNotAnimated};  // screen cell (6, 6)
    Front()[7 * 30 + 6] = MapCell{2, kCellCover, kCellNotAnimated};       // screen cell (7, 6)
    Map().ResetScreenMasks();
    PlaceObject(136, 96, 96, 0, 2, 1);
    Frame();
    EXPECT_EQ(At(99, 99), 153);   // the foreground pixel over the sprite
    EXPECT_EQ(At(100, 100), 24);  // the sprite elsewhere in that cell
    EXPECT_EQ(At(116, 100), 154); // the cover cell hides the sprite
}

TEST_F(FrontLayerTest, AClippedMirroredSpriteLosesItsRunListAndItsSheetRightSide) {
    // Object sprite 2 x 1 from cells 0 (colour 20..35) and 1 (60..75), mirrored: on screen the
    // sheet's right cell comes first.
    Actor& a = PlaceObject(136, -8, 96, 0, 2, 1);
    a.flags |= kActorMirrored;
    a.runList = CompileObjectSpriteRuns(0, 2, 1);
    ASSERT_NE(a.runList, kNoRunList);
    Frame();
    EXPECT_EQ(a.runList, kNoRunList);
    EXPECT_EQ(At(16, 96), 20);  // screen x 16 = sprite column 24 = sheet column 31 - 24 = 7: cell 0
    EXPECT_EQ(a.draw[0], 0);    // the sheet's right edge was cut instead of its left
    EXPECT_EQ(a.draw[2], 24);
    EXPECT_EQ(a.draw[4], 0);
}

TEST_F(FrontLayerTest, DrawModesChooseHowPixelsLand) {
    for (int i = 0; i < 256; ++i) TintTables[21][i] = static_cast<uint8_t>(255 - i);
    uint8_t* shades = Sheet(FieldBlock::ShadeTables);
    for (int i = 0; i < 256; ++i) shades[i] = 233;
    struct ModeCase {
        int state, timer, expected;
    } cases[] = {
        {0, 0, 24}, {1, 0, 233}, {7, 0, 255 - 24}, {4, 1, 24} /* mask 63: whole */, {5, 1, 134} /* none */, {9, 0, 134},
    };
    for (const ModeCase& c : cases) {
        Actor& a = PlaceObject(136, 96, 96, 0, 1, 1);
        a.state = c.state;
        a.stateTimer = c.timer;
        Frame();
        EXPECT_EQ(At(100, 100), c.expected) << "mode " << c.state;
    }
}

TEST_F(FrontLayerTest, AnImageOffItsSheetDrawsNothing) {
    Actor& a = PlaceObject(136, 96, 96, 1023, 2, 2);  // cell 1023's 2 x 2 runs past the sheet
    Frame();
    EXPECT_EQ(At(100, 100), 134);
    a.image = 0xFFFF;
    Frame();
    EXPECT_EQ(At(100, 100), 134);
}

// ---- run lists and dissolve masks

TEST_F(RenderTest, RunListsCompileRunsOfOpaquePixels) {
    uint8_t* sheet = Sheet(FieldBlock::ObjectSheet);
    std::memset(sheet, 248, 256 * 1024);
    PaintTile(sheet, 1, 50);
    const uint32_t empty = CompileObjectSpriteRuns(0, 1, 1);
    const uint32_t full = CompileObjectSpriteRuns(1, 1, 1);
    const RunTriple* runs = BlockAs<RunTriple>(FieldBlock::RunLists);
    EXPECT_EQ(empty, 0u);
    EXPECT_EQ(runs[0].count, kRunListEnd);
    EXPECT_EQ(full, 1u);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(runs[1 + i].count, 16u);
        EXPECT_EQ(runs[1 + i].sourceAdvance, 256u);
        EXPECT_EQ(runs[1 + i].destinationAdvance, 640u);
    }
    EXPECT_EQ(runs[17].count, kRunListEnd);
    EXPECT_EQ(RunListCursor, 18u);
    // A rectangle off the sheet, and a store that is full, give no list and keep the cursor.
    EXPECT_EQ(CompileObjectSpriteRuns(15, 2, 1), kNoRunList);
    RunListCursor = kRunListCapacity - 3;
    EXPECT_EQ(CompileObjectSpriteRuns(1, 1, 1), kNoRunList);
    EXPECT_EQ(RunListCursor, kRunListCapacity - 3);
}

TEST_F(RenderTest, DissolveMasksGrowByOneGridCellEach) {
    const uint8_t* masks = BlockAs<uint8_t>(FieldBlock::DissolveMasks);
    for (int k = 0; k < 64; ++k) {
        int set = 0;
        for (int i = 0; i < 256; ++i) {
            set += masks[k * 256 + i] != 0;
            if (k > 0 && masks[(k - 1) * 256 + i] != 0) {
                EXPECT_NE(masks[k * 256 + i], 0) << k;
            }
            // A grid cell stands for four entries.
            const int x = i % 16, y = i / 16;
            EXPECT_EQ(masks[k * 256 + i], masks[k * 256 + (y % 8) * 16 + x % 8]);
        }
        EXPECT_EQ(set, 4 * (k + 1));
    }
}

TEST_F(RenderTest, TheObjectSheetDissolveBringsTheStagedSheetInOverSixtyFourFrames) {
    // A staged first half striped: even rows colour 20 (80 once moved), odd rows transparent.
    datakit::Sheet half(512);
    for (int y = 0; y < 512; y += 2) half.FillRect(0, y, 256, 1, 20);
    const std::vector<datakit::ArchiveMember> members = {{"OBJ_NEW.DAT", datakit::SheetHalfFile(half)}};
    const std::vector<uint8_t> archive = datakit::MakeArchive(members);
    ASSERT_TRUE(Program().Write("SCEN/SCEN001.BIN", std::string(archive.begin(), archive.end())));
    ASSERT_EQ(OpenScenarioArchive("SCEN001.BIN"), ScenarioArchiveOpen::Changed);
    std::memset(LoadedNames, 0, sizeof LoadedNames);
    std::memset(CurrentAreaParams.names, 0, sizeof CurrentAreaParams.names);
    std::strcpy(CurrentAreaParams.names[kSlotObjectSheetLow], "OBJ_NEW.DAT");
    uint8_t* sheet = Sheet(FieldBlock::ObjectSheet);
    std::memset(sheet, 77, 256 * 1024);
    ASSERT_EQ(LoadStagedObjectSheet(), 1);
    Vsync = 1;
    const int flips = platform::headless::FlipCount();
    Map().DissolveObjectSheet();
    EXPECT_EQ(platform::headless::FlipCount(), flips + 64);  // a drawn and presented frame per step
    for (int y = 0; y < 1024; y += 7) {
        for (int x = 0; x < 256; x += 5) {
            ASSERT_EQ(sheet[y * 256 + x], y < 512 && y % 2 == 0 ? 84 : 77) << x << "," << y;
        }
    }
}

// ---- strip blits, digits, overlays

class OverlayTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The strip: each digit d of each set painted in colour 10 * set + d.
        platform::LockedSurface s;
        ASSERT_TRUE(platform::LockSurface(DisplaySurfaces.BackLayerSurface, s));
        for (int y = 464; y < 480; ++y) std::memset(s.pixels + y * s.pitch, 248, 640);
        for (int set = 0; set < 6; ++set) {
            const int sx = set < 4 ? 64 * set : set == 4 ? 192 : 128, sy = set < 4 ? 464 : 472;
            for (int d = 0; d < 10; ++d) {
                for (int y = 0; y < 8; ++y) std::memset(s.pixels + (sy + y) * s.pitch + sx + 6 * d, 100 + d, 6);
            }
        }
        platform::UnlockSurface(DisplaySurfaces.BackLayerSurface);
        FillSurface(DisplaySurfaces.BackSurface, 0);
    }
    static int At(int x, int y) { return Page()[static_cast<size_t>(y * 640 + x)]; }
};

TEST_F(OverlayTest, DigitsAreRightAlignedWithoutLeadingZerosAndCutAtTheField) {
    DrawDigits(0, 100, 100, 0);
    EXPECT_EQ(At(100 + 24, 100), 100);  // a single 0 at x + 24
    EXPECT_EQ(At(100 + 18, 100), 0);
    DrawDigits(10500, 100, 200, 1);
    const int expected[5] = {1, 0, 5, 0, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(At(100 + 6 * i, 200), 100 + expected[i]);
    DrawDigits(7, 620 - 24, 300, 0);  // the last digit at 620 loses what passes 624
    EXPECT_EQ(At(623, 300), 107);
    EXPECT_EQ(At(624, 300), 0);
    DrawDigits(8, -14, 300, 0);  // at x 10: its first 6 columns left of 16 are cut
    EXPECT_EQ(At(15, 300), 0);
}

TEST_F(OverlayTest, TheGaugeShowsItsLabelAndItsFill) {
    uint8_t* panel = SharedBlock(PanelSheetBlock);
    std::memset(panel + kPieceIcons, 33, 128 * 16);
    std::memset(panel + kPieceGaugeBar, 44, 256 * 16);
    BossGauge = BossGaugeState{kGaugeShown, 600, 0, 0};
    Map().DrawFieldFrame();
    EXPECT_EQ(At(607, 432), 33);  // 8 columns of the label
    EXPECT_EQ(At(608, 432), 0);
    FillSurface(DisplaySurfaces.BackSurface, 0);
    BossGauge = BossGaugeState{kGaugeShown, 288, 250, 0};
    Map().DrawFieldFrame();
    EXPECT_EQ(At(288 + 64 + 2, 432), 44);   // bar columns 0..2: the picture
    EXPECT_EQ(At(288 + 64 + 3, 432), 238);  // 3..252: the fill colour of row 0
    EXPECT_EQ(At(288 + 64 + 252, 447), 251);
    EXPECT_EQ(At(288 + 64 + 253, 432), 44);
}

TEST_F(OverlayTest, ThePanelHidesWhileAMessageWindowShowsButTheCommandBarStays) {
    uint8_t* panel = SharedBlock(PanelSheetBlock);
    std::memset(panel + kPieceButtons, 61, 128 * 160);
    StatusPanelShown = 1;
    Saved.partyCount = 1;
    Saved.party[0].status = 0;
    Saved.party[0].hp = 50;
    Saved.party[0].maxHp = 100;
    Saved.party[0].mp = 10;
    Saved.party[0].maxMp = 0;  // no maximum: an empty bar
    ActorTable[0].image = 0;
    Map().DrawFieldFrame();
    EXPECT_EQ(At(48, 29), 251);
    EXPECT_EQ(At(49, 30), 245);  // 23 pixels of HP
    EXPECT_EQ(At(49 + 22, 30), 245);
    EXPECT_EQ(At(49 + 23, 30), 251);
    EXPECT_EQ(At(49, 40), 251);  // no MP line
    EXPECT_EQ(At(32, 464), 61);  // the first button
    FillSurface(DisplaySurfaces.BackSurface, 0);
    MenuItem items{};
    MessageWindow.items = &items;
    MessageWindow.type = 1;
    Map().DrawFieldFrame();
    EXPECT_EQ(At(48, 29), 0);
    EXPECT_EQ(At(32, 464), 61);
}

TEST_F(OverlayTest, BordersAndTheStripComeFromTheirPieces) {
    uint8_t* panel = SharedBlock(PanelSheetBlock);
    for (int tileRow = 0; tileRow < 4; ++tileRow) {
        for (int t = 0; t < 16; ++t) {
            for (int y = 0; y < 16; ++y) std::memset(panel + kPieceBorders + (16 * tileRow + y) * 256 + 16 * t, 16 * tileRow + t, 16);
        }
    }
    std::memset(panel + kPieceStripLeft, 1, 256 * 16);
    std::memset(panel + kPieceStripMiddle, 2, 128 * 16);
    std::memset(panel + kPieceStripRight, 3, 128 * 16);
    Map().PaintFieldBorders();
    Map().PaintCommandBarBase();
    EXPECT_EQ(At(0, 0), 0);          // R0 tile 0
    EXPECT_EQ(At(0, 16 * 15), 15);   // R0 tile 15
    EXPECT_EQ(At(0, 16 * 16), 16);   // R1 tile 0
    EXPECT_EQ(At(0, 16 * 29), 29);   // R1 tile 13
    EXPECT_EQ(At(16, 464), 30);      // R1 tile 14
    EXPECT_EQ(At(630, 0), 32);       // R2 tile 0
    EXPECT_EQ(At(630, 16 * 29), 61); // R3 tile 13
    EXPECT_EQ(At(608, 464), 62);     // R3 tile 14
    const std::vector<uint8_t> layer = Layer(DisplaySurfaces.BackLayerSurface);
    EXPECT_EQ(layer[470 * 640 + 0], 1);
    EXPECT_EQ(layer[470 * 640 + 300], 2);
    EXPECT_EQ(layer[470 * 640 + 500], 3);
}

}  // namespace
}  // namespace fieldtest

namespace fieldtest {
namespace {

TEST_F(OverlayTest, TheRewardNumberRisesOverTheLeader) {
    Saved.partyCount = 1;
    Saved.party[0].status = 0;
    ScriptRun.rewardPause = 1;
    ScriptRun.rewardFrames = 48;
    RewardNumber.amount = 5;
    Actor& leader = ActorTable[0];
    leader = Actor{};
    leader.x = 200;
    leader.y = 300;
    leader.width = 2;
    leader.height = 3;
    leader.priority = 9;
    leader.link = 0xFFFF;
    Map().DrawFieldFrame();
    EXPECT_EQ(At(200 - 7 + 24, 300), 105);  // t = 0: right-aligned at the leader's x - 7
    FillSurface(DisplaySurfaces.BackSurface, 0);
    ScriptRun.rewardFrames = 38;  // t = 10: five pixels higher
    Map().DrawFieldFrame();
    EXPECT_EQ(At(200 - 7 + 24, 295), 105);
    EXPECT_NE(At(200 - 7 + 24, 303), 105);
}

TEST_F(OverlayTest, TheValueLabelClearsItsBoxInTheWorkBufferAndStaysOnTheScreen) {
    uint8_t* work = SharedBlock(WorkBuffer);
    std::memset(work, 9, 640 * 480);
    DrawLabelNumber(nullptr, 255, 100, 100, 16);  // "FF": two glyphs, a box of four cells
    EXPECT_EQ(work[100 * 640 + 100], 0);
    EXPECT_EQ(work[115 * 640 + 163], 0);
    EXPECT_EQ(work[100 * 640 + 164], 9);
    DrawLabelNumber(nullptr, 7, 200, 200, 1);  // no such radix: no number, a box of two cells
    EXPECT_EQ(work[200 * 640 + 231], 0);
    EXPECT_EQ(work[200 * 640 + 232], 9);
    DrawLabelNumber(nullptr, 0xFFFFFFFF, 600, 470, 2);  // 32 glyphs, cut at the screen's edges
    DrawLabelNumber(nullptr, 1, -40, -8, 10);
    EXPECT_EQ(work[479 * 640 + 639], 0);
    EXPECT_EQ(work[0], 0);
}

}  // namespace
}  // namespace fieldtest
