// The field map's blocks, metatile placement and the collision queries, over a small hand-made
// map.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "field/FieldView.h"
#include "field/FieldTestSupport.h"

namespace {

using fieldtest::FieldTest;

// Metatiles of the hand-made map: the corner words carry the tile in bits 0-9 and the cell
// flags in bits 10-15.
enum : int { kAir = 0, kGround = 1, kPlatform = 2, kHazard = 3, kCover = 4, kAllFlags = 5 };
// The shift puts flag bit 0 at bit 10, so Corner(0x02, 20) gives 0x0814. Six flag bits fit above
// the ten tile bits; a tile of 1024 or more would spill into the flags.
constexpr uint16_t Corner(uint16_t flags, uint16_t tile) { return static_cast<uint16_t>(flags << 10 | tile); }

// Each test starts from the same small map, placed through the FieldMap calls under test. Expected
// values here and in RunQueryTest depend on its exact cells, so moving a metatile in SetUp means
// working through them again.
class FieldMapTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        // The scroll state is global and the scrolling test leaves AutoScroll set, so it is
        // cleared here. The other tests can then treat the columns they ask for as map columns.
        AutoScroll = 0;
        ScrollColumn = 0;
        // The definitions and both tile flag tables have to be filled before the placements below,
        // because placing a metatile copies tiles and merged flags into the cells. A table changed
        // later does not reach cells already placed.
        MetatileDef* defs = BlockAs<MetatileDef>(FieldBlock::FrontMetatileDefs);
        // Each corner its own tile, so a test can tell the corners apart.
        defs[kGround] = {Corner(0x01, 10), Corner(0x01, 11), Corner(0x01, 12), Corner(0x01, 13)};
        defs[kPlatform] = {Corner(0x02, 20), Corner(0x02, 21), Corner(0x02, 22), Corner(0x02, 23)};
        defs[kHazard] = {Corner(0x04, 30), Corner(0x04, 31), Corner(0x04, 32), Corner(0x04, 33)};
        defs[kCover] = {Corner(0x08, 40), Corner(0x08, 41), Corner(0x08, 42), Corner(0x08, 43)};
        defs[kAllFlags] = {Corner(0x07, 50), Corner(0x07, 51), Corner(0x07, 52), Corner(0x07, 53)};
        // Tile 40 has foreground pixels; the second table marks tile 12.
        BlockAs<uint16_t>(FieldBlock::ForegroundFlags)[40] = 0x80;
        // Tile 12 is the third corner of the ground metatile, so this bit should turn up only in
        // the top-right cell of each ground metatile.
        BlockAs<uint16_t>(FieldBlock::SecondTileFlags)[12] = 0x100;

        // Ground along the bottom (cell rows 28-29) of cell columns 0..19 and 254..255; a
        // platform at cells (10..11, 20..21); a hazard at cells (14..15, 26..27); a cover
        // metatile at cells (20..21, 26..27).
        for (int mc = 0; mc < 10; ++mc) Map().SetFrontMetatile(mc, 14, kGround);
        // Ground in the last metatile column gives the run queries something to find right before
        // the map's edge.
        Map().SetFrontMetatile(127, 14, kGround);
        Map().SetFrontMetatile(5, 10, kPlatform);
        Map().SetFrontMetatile(7, 13, kHazard);
        Map().SetFrontMetatile(10, 13, kCover);
    }

    // Returns a copy of the cell as it stands now, read straight from the block and not through a
    // query, so it must be called again after a new placement.
    MapCell FrontCell(int column, int row) {
        return BlockAs<MapCell>(FieldBlock::FrontCells)[CellIndex(column, row)];
    }
    MapCell BackCell(int column, int row) {
        return BlockAs<MapCell>(FieldBlock::BackCells)[CellIndex(column, row)];
    }
};

TEST_F(FieldMapTest, CreateMakesEveryBlockWithItsSize) {
    for (int i = 0; i < kFieldBlockCount; ++i) {
        GlobalBlock* block = Map().Block(static_cast<FieldBlock>(i));
        // A null block ends the test here, since the next line dereferences it.
        ASSERT_NE(block, nullptr) << "block " << i;
        EXPECT_EQ(block->Size(), kFieldBlockSizes[i]) << "block " << i;
    }
    // The loop compares the blocks with the size table itself and would follow any change to it.
    // These two literals hold the table to fixed values.
    EXPECT_EQ(kFieldBlockSizes[static_cast<int>(FieldBlock::FrontCells)], 5529600u);
    EXPECT_EQ(kFieldBlockSizes[static_cast<int>(FieldBlock::RunLists)], 1209216u);
    Map().Release();
    for (int i = 0; i < kFieldBlockCount; ++i) {
        EXPECT_EQ(Map().Block(static_cast<FieldBlock>(i)), nullptr);
    }
}

TEST_F(FieldMapTest, CreateFailsAtTheFirstBlockThatCannotBeAllocated) {
    // A separate map takes the injected fault, which leaves the fixture's own map intact.
    FieldMap other;
    platform::headless::InjectFault(platform::headless::Fault::Allocate, 1);
    EXPECT_FALSE(other.Create());
    EXPECT_FALSE(other.Block(FieldBlock::BackAnimRecords));
    // Without blocks every operation does nothing and finds nothing.
    other.SetFrontMetatile(0, 0, kGround);
    other.ResetScreenMasks();
    other.ResetOverlayMask();
    // Cell (0, 28) is ground in the fixture's map, but this map has no cells to read, so the
    // answer is 0.
    EXPECT_EQ(other.GetCellFlags(0, 28), 0u);
    EXPECT_EQ(other.GetMetatileAttr(0, 28), 0u);
    EXPECT_EQ(other.IsRunSolid(0, 28, 2), 0);
    // The fault was spent on the first call, so the same object can be created after a failed try.
    EXPECT_TRUE(other.Create());
}

TEST_F(FieldMapTest, PlacingAMetatileWritesItsFourCornersWithTheirFlags) {
    // Metatile (9, 14) covers cells (18..19, 28..29): TL, BL, TR, BR.
    EXPECT_EQ(FrontCell(18, 28).tile, 10u);
    EXPECT_EQ(FrontCell(18, 29).tile, 11u);
    EXPECT_EQ(FrontCell(19, 28).tile, 12u);
    EXPECT_EQ(FrontCell(19, 29).tile, 13u);
    EXPECT_EQ(FrontCell(18, 28).flags, 0x01u);
    EXPECT_EQ(FrontCell(19, 28).flags, 0x101u) << "the second tile flag table is merged";
    EXPECT_EQ(FrontCell(20, 26).flags, 0x88u) << "cover with foreground pixels";
    EXPECT_EQ(FrontCell(18, 28).animation, kCellNotAnimated);
    // The front layer's placement leaves the back layer alone, and the other way round.
    EXPECT_EQ(BackCell(18, 28).tile, 0u);
    BlockAs<MetatileDef>(FieldBlock::BackMetatileDefs)[7] = {Corner(0, 1), Corner(0, 2), Corner(0, 3),
                                                            Corner(0x04, 4)};
    // Placed over the ground metatile at the same position, so cell (19, 29) can be compared in
    // both layers: tile 4 at the back, still tile 13 in front.
    Map().SetBackMetatile(9, 14, 7);
    EXPECT_EQ(BackCell(19, 29).tile, 4u);
    EXPECT_EQ(BackCell(19, 29).flags, 0x04u);
    EXPECT_EQ(FrontCell(19, 29).tile, 13u);
}

TEST_F(FieldMapTest, PlacingOutsideTheMetatileGridWritesNothing) {
    // Row 15 would reach row 30, which is row 0 of the next column; column 128 lies past the map.
    Map().SetFrontMetatile(0, 15, kGround);
    Map().SetFrontMetatile(128, 0, kGround);
    Map().SetFrontMetatile(-1, 0, kGround);
    // Metatile numbers are bytes in the metatile map, so 255 is the last one and 256 has to be
    // turned away.
    Map().SetFrontMetatile(0, 0, 256);
    // Cells are stored by column, 30 to each, so row 30 of column 0 has the same index as row 0 of
    // column 1. A placement at metatile row 15 that was let through would show here.
    EXPECT_EQ(FrontCell(1, 0).tile, 0u);
    EXPECT_EQ(FrontCell(0, 0).tile, 0u);
    const MapCell* cells = BlockAs<MapCell>(FieldBlock::FrontCells);
    EXPECT_EQ(cells[CellIndex(256, 0)].tile, 0u);
}

// Animation records start at metatile 224 and each metatile has four, one per corner: metatile 230
// uses (230 - 224) * 4 = 24 up to 27. The first of the four decides for all: only record 24
// changes between the two placements, yet all four cells go from not animated to linked.
TEST_F(FieldMapTest, AnimatedMetatilesLinkTheirCornersOnlyWhenTheirRecordIsActive) {
    MetatileDef* defs = BlockAs<MetatileDef>(FieldBlock::FrontMetatileDefs);
    defs[230] = {Corner(0, 60), Corner(0, 61), Corner(0, 62), Corner(0, 63)};
    TileAnimRecord* records = BlockAs<TileAnimRecord>(FieldBlock::FrontAnimRecords);

    records[24].frame = kAnimInactive;
    Map().SetFrontMetatile(20, 3, 230);
    for (int k = 0; k < 4; ++k) {
        // k counts down the left column and then the right: 0 is (40, 6), 1 is (40, 7), 2 is (41,
        // 6) and 3 is (41, 7), the order of the corners in the definition.
        EXPECT_EQ(FrontCell(40 + k / 2, 6 + k % 2).animation, kCellNotAnimated) << k;
    }

    records[24].frame = 0;
    // The link is written into the cells at placement, so the metatile is placed again after its
    // record changes.
    Map().SetFrontMetatile(20, 3, 230);
    EXPECT_EQ(FrontCell(40, 6).animation, 24u);  // top-left
    EXPECT_EQ(FrontCell(40, 7).animation, 25u);  // bottom-left
    EXPECT_EQ(FrontCell(41, 6).animation, 26u);  // top-right
    EXPECT_EQ(FrontCell(41, 7).animation, 27u);  // bottom-right
    EXPECT_EQ(FrontCell(41, 7).tile, 63u);
    // The back layer follows its own records.
    BlockAs<MetatileDef>(FieldBlock::BackMetatileDefs)[230] = defs[230];
    // The front record 24 is active at this point, so a back placement that read the front records
    // would link the cell to 24.
    BlockAs<TileAnimRecord>(FieldBlock::BackAnimRecords)[24].frame = kAnimInactive;
    Map().SetBackMetatile(20, 3, 230);
    EXPECT_EQ(BackCell(40, 6).animation, kCellNotAnimated);
}

TEST_F(FieldMapTest, PlacingAMetatileLeavesTheScreenMasksAlone) {
    const FieldBlock masks[] = {FieldBlock::FrontShownMask, FieldBlock::BackShownMask,
                                FieldBlock::WindowOwnerMask, FieldBlock::WindowRedrawMask,
                                FieldBlock::OverlayMask};
    for (FieldBlock mask : masks) {
        uint16_t* entries = BlockAs<uint16_t>(mask);
        // 0x1234 differs from both 0 and 0xFFFF, the values the mask resets write, so a stray
        // reset would be noticed as well as a stray entry.
        for (int i = 0; i < kScreenCells; ++i) entries[i] = 0x1234;
    }
    Map().SetFrontMetatile(1, 1, kGround);
    Map().SetBackMetatile(1, 1, kGround);
    for (FieldBlock mask : masks) {
        const uint16_t* entries = BlockAs<uint16_t>(mask);
        for (int i = 0; i < kScreenCells; ++i) ASSERT_EQ(entries[i], 0x1234) << i;
    }
}

struct RunCase {
    const char* what;
    // The query is a member pointer, which lets one test body run all the run queries. A run
    // covers the columns from column to column + n - 1 in one row.
    int (FieldMap::*query)(int, int, int);
    int column, row, n;
    int expected;
};

// GoogleTest finds this by argument type and names a failing case by its text; otherwise it would
// print the bytes of the struct.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.what; }

// Deriving from FieldMapTest builds the hand-made map afresh for each case. The tests of
// FieldMapTest itself are not repeated under this fixture.
class RunQueryTest : public FieldMapTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunQueryTest, GivesTheResultOfItsCells) {
    const RunCase& c = GetParam();
    EXPECT_EQ((Map().*c.query)(c.column, c.row, c.n), c.expected) << c.what;
}

// The cases come in near pairs that differ by one cell. From column 8, a run of 3 covers 8 to 10
// and meets the platform, while a run of 2 ends at 9 and is free. Runs are cut at column 256: 10
// cells from 250 still find the ground at 254, and the very long run starts just past the ground
// at 19 and finds the same cells. The edge rules apply only to runs of at least one cell.
INSTANTIATE_TEST_SUITE_P(
    HandMadeMap, RunQueryTest,
    ::testing::Values(
        RunCase{"ground blocks", &FieldMap::IsRunBlocked, 0, 28, 2, 1},
        RunCase{"air is free", &FieldMap::IsRunBlocked, 2, 20, 3, 0},
        RunCase{"a platform blocks", &FieldMap::IsRunBlocked, 10, 20, 1, 1},
        RunCase{"a platform is not solid", &FieldMap::IsRunSolid, 10, 20, 2, 0},
        RunCase{"a platform is not solid from above", &FieldMap::IsRunSolidOrBelow, 10, 20, 2, 0},
        RunCase{"a platform has flag 2", &FieldMap::IsRunFlag2, 11, 21, 1, 1},
        RunCase{"ground has no flag 2", &FieldMap::IsRunFlag2, 0, 28, 20, 0},
        RunCase{"a run reaching the platform's first cell", &FieldMap::IsRunBlocked, 8, 20, 3, 1},
        RunCase{"a run stopping short of it", &FieldMap::IsRunBlocked, 8, 20, 2, 0},
        RunCase{"a run starting past it", &FieldMap::IsRunBlocked, 12, 20, 5, 0},
        RunCase{"the cover cell is not solid", &FieldMap::IsRunSolid, 20, 26, 2, 0},
        // Below the map: ground for standing, never a wall or a platform.
        RunCase{"row 30 is blocked", &FieldMap::IsRunBlocked, 30, 30, 1, 1},
        RunCase{"row 31 is solid below", &FieldMap::IsRunSolidOrBelow, 30, 31, 1, 1},
        RunCase{"row 30 is not solid", &FieldMap::IsRunSolid, 0, 30, 2, 0},
        RunCase{"row 30 has no flag 2", &FieldMap::IsRunFlag2, 10, 30, 2, 0},
        // Left of the map: a wall for the blocked test only.
        RunCase{"column -1 is blocked", &FieldMap::IsRunBlocked, -1, 5, 1, 1},
        RunCase{"column -1 of the ground row", &FieldMap::IsRunSolid, -1, 28, 2, 1},
        RunCase{"column -1 alone is not solid", &FieldMap::IsRunSolid, -1, 28, 1, 0},
        // Right of the map: empty cells.
        RunCase{"a run into the last columns", &FieldMap::IsRunSolid, 250, 28, 10, 1},
        RunCase{"a run past the map", &FieldMap::IsRunSolid, 256, 28, 4, 0},
        RunCase{"blocked past the map", &FieldMap::IsRunBlocked, 256, 29, 40, 0},
        RunCase{"a run that starts far past the map", &FieldMap::IsRunSolidOrBelow, 400, 28, 2, 0},
        RunCase{"a very long run", &FieldMap::IsRunSolid, 20, 28, 1 << 30, 1},
        // Above the map: nothing there.
        RunCase{"row -1 is empty", &FieldMap::IsRunBlocked, 0, -1, 2, 0},
        // Empty runs never count.
        RunCase{"n 0 below the map", &FieldMap::IsRunBlocked, 0, 30, 0, 0},
        RunCase{"n 0 left of the map", &FieldMap::IsRunBlocked, -1, 5, 0, 0},
        RunCase{"n -3 solid below", &FieldMap::IsRunSolidOrBelow, 0, 30, -3, 0},
        RunCase{"n 0 on ground", &FieldMap::IsRunSolid, 0, 28, 0, 0}));

TEST_F(FieldMapTest, PairHazardTestReadsTheCellAndItsRightNeighbour) {
    struct Case { int column, row, expected; };
    // The hazard covers columns 14 and 15. Asking at 13 reads 13 and 14 and finds it, asking at 12
    // reads 12 and 13 and does not, and 16 is already past it. Rows 30 and 31 lie below the map
    // and give 0.
    const Case cases[] = {{13, 26, 1}, {14, 27, 1}, {15, 26, 1}, {12, 26, 0}, {16, 26, 0},
                          {14, 25, 0}, {14, 30, 0}, {14, 31, 0}, {-1, 26, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Map().IsPairFlag4(c.column, c.row), c.expected) << c.column << "," << c.row;
    }
}

TEST_F(FieldMapTest, MetatileAttrReadsTheMetatileMapUnderTheCell) {
    uint8_t* metatiles = BlockAs<uint8_t>(FieldBlock::FrontMetatileMap);
    // The map holds 15 rows per metatile column and a cell halves to its metatile: cell (10, 20)
    // becomes (5, 10), entry 85. Cell (255, 29) becomes (127, 14), entry 1919, the last one.
    metatiles[5 * 15 + 10] = 2;
    metatiles[127 * 15 + 14] = 9;
    EXPECT_EQ(Map().GetMetatileAttr(10, 20), 2u);
    EXPECT_EQ(Map().GetMetatileAttr(11, 21), 2u);
    EXPECT_EQ(Map().GetMetatileAttr(12, 20), 0u);
    EXPECT_EQ(Map().GetMetatileAttr(255, 29), 9u);
    EXPECT_EQ(Map().GetMetatileAttr(256, 29), 0u);
    EXPECT_EQ(Map().GetMetatileAttr(0, 30), 0u);
    EXPECT_EQ(Map().GetMetatileAttr(-1, 0), 0u);
}

TEST_F(FieldMapTest, AllQueriesReadScreenColumnsWhileTheViewScrollsByItself) {
    // Map column 15, row 5 is solid, platform and hazard; column 5 is air.
    Map().SetFrontMetatile(7, 2, kAllFlags);
    // GetMetatileAttr reads this map and not the cells, so the metatile is entered here too.
    BlockAs<uint8_t>(FieldBlock::FrontMetatileMap)[7 * 15 + 2] = kAllFlags;
    // Each query runs when it is called, so the same one can be asked under both scroll settings.
    // With ScrollColumn 10, screen column 5 means map column 15. The pair test asks at 4 and reads
    // map columns 14 and 15.
    const std::vector<std::pair<const char*, std::function<uint32_t()>>> queries = {
        {"GetCellFlags", [&] { return Map().GetCellFlags(5, 5) & 0x07; }},
        {"GetMetatileAttr", [&] { return Map().GetMetatileAttr(5, 5); }},
        {"IsRunBlocked", [&] { return static_cast<uint32_t>(Map().IsRunBlocked(5, 5, 1)); }},
        {"IsRunSolid", [&] { return static_cast<uint32_t>(Map().IsRunSolid(5, 5, 1)); }},
        {"IsRunSolidOrBelow", [&] { return static_cast<uint32_t>(Map().IsRunSolidOrBelow(5, 5, 1)); }},
        {"IsRunFlag2", [&] { return static_cast<uint32_t>(Map().IsRunFlag2(5, 5, 1)); }},
        {"IsPairFlag4", [&] { return static_cast<uint32_t>(Map().IsPairFlag4(4, 5)); }},
    };
    ScrollColumn = 10;
    for (const auto& [name, query] : queries) {
        AutoScroll = 1;
        EXPECT_NE(query(), 0u) << name << " with the view scrolling";
        // ScrollColumn stays at 10, so a result of 0 shows that the offset is ignored while the
        // view is still.
        AutoScroll = 0;
        EXPECT_EQ(query(), 0u) << name << " with the view still";
    }
    // The left-edge guard looks at the column before it is converted.
    AutoScroll = 1;
    // Converted, column -1 would be map column 9, which is air at row 5, so the 1 comes from the
    // edge guard alone.
    EXPECT_EQ(Map().IsRunBlocked(-1, 5, 1), 1);
    EXPECT_EQ(Map().IsRunSolid(-1, 28, 1), 1) << "map column 9 is ground";
}

TEST_F(FieldMapTest, MaskResetsFillTheirMasks) {
    Map().ResetScreenMasks();
    const uint16_t* front = BlockAs<uint16_t>(FieldBlock::FrontShownMask);
    const uint16_t* back = BlockAs<uint16_t>(FieldBlock::BackShownMask);
    const uint16_t* redraw = BlockAs<uint16_t>(FieldBlock::WindowRedrawMask);
    const uint16_t* overlay = BlockAs<uint16_t>(FieldBlock::OverlayMask);
    // A changed entry makes the second reset prove that it clears the redraw mask, which might
    // otherwise just have been zero from the start. The pointers above stay valid because a reset
    // fills the blocks in place.
    BlockAs<uint16_t>(FieldBlock::WindowRedrawMask)[17] = 0xFFFF;
    Map().ResetScreenMasks();
    for (int i = 0; i < kScreenCells; ++i) {
        ASSERT_EQ(front[i], 0xFFFF) << i;
        ASSERT_EQ(back[i], 0xFFFF) << i;
        ASSERT_EQ(redraw[i], 0) << i;
        ASSERT_EQ(overlay[i], 0) << "the overlay mask has its own reset";
    }
    Map().ResetOverlayMask();
    // Checked through the pointer taken earlier: the entries that both screen resets left at 0 are
    // now all 0xFFFF.
    for (int i = 0; i < kScreenCells; ++i) ASSERT_EQ(overlay[i], 0xFFFF) << i;
}

}  // namespace
