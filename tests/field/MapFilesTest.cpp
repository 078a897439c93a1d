// Map files and the field map build: which files a map reads, what a missing or damaged file
// leaves behind, the cells and animation records of both layers, the foreground flags, the shade
// tables, and the tile animation near the view.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "datakit/ScenarioWriter.h"
#include "datakit/SheetWriter.h"
#include "engine/DataArchive.h"
#include "engine/Palette.h"
#include "field/AreaParams.h"
#include "field/FieldView.h"
#include "field/MapFiles.h"
#include "field/SheetFixtures.h"
#include "platform/headless/Headless.h"

namespace {

using datakit::AnimFrameSpec;
using datakit::ArchiveMember;
using datakit::Corner;
using datakit::MetatileCorners;
using datakit::Sheet;

// These are the attribute bits of a corner as the definition file carries them. The build turns
// them into kCellSolid and kCellCover in the cell's flags.
constexpr uint16_t kSolid = 0x01;
constexpr uint16_t kCover = 0x08;

// Metatile 1 is solid ground (tiles 1, 2, 3, 4 at its corners); 224 animates tiles 10, 11, 12 with
// the given durations; every other metatile is tile 0.
std::vector<uint8_t> Definitions() {
    // The corners go down the left side first: top left, bottom left, top right, bottom right. The
    // one cover corner therefore ends up in the cell at (1, 1) of the metatile.
    std::array<MetatileCorners, 256> defs{};
    defs[1] = {Corner(1, kSolid), Corner(2, kSolid), Corner(3, kSolid), Corner(4, kCover)};
    defs[224] = {Corner(10), Corner(10), Corner(10), Corner(10)};
    return datakit::MetatileDefFile(defs);
}

// Builds a definition file in which only record 0, the one metatile 224 uses, has frames. Frame j
// shows tile 10 + j at its four corners, solid at the top left, so a test can tell from the tile
// which frame is showing. The other 31 records stay empty, which makes metatile 225 and later ones
// inactive.
std::vector<uint8_t> Animations(std::vector<uint16_t> durations) {
    std::array<std::vector<AnimFrameSpec>, 32> records;
    for (size_t j = 0; j < durations.size(); ++j) {
        AnimFrameSpec frame;
        const uint16_t tile = static_cast<uint16_t>(10 + j);
        frame.corners = {Corner(tile, kSolid), Corner(tile), Corner(tile), Corner(tile)};
        frame.duration = durations[j];
        records[0].push_back(frame);
    }
    return datakit::AnimDefFile(records);
}

// Metatile `m` at every (mc, mr) the list names; the rest 0.
std::vector<uint8_t> MetatileMap(std::initializer_list<std::array<int, 3>> placed) {
    // The map runs down the columns, 15 metatiles to a column and 128 columns: (3, 14) is entry 3
    // * 15 + 14 = 59. A place named twice keeps the later metatile.
    std::array<uint8_t, 128 * 15> map{};
    for (const auto& [mc, mr, m] : placed) map[mc * 15 + mr] = static_cast<uint8_t>(m);
    return datakit::MetatileMapFile(map);
}

// Tiles 0..511 of the first half: tile t has pixels of stored colour 16 + t % 64 except tile 5
// (all transparent) and tile 6 (one foreground pixel, stored 130).
std::vector<uint8_t> TileHalf() {
    Sheet sheet(512);
    for (int t = 0; t < 512; ++t) {
        // The sheet holds 16 tiles to a row of 16 by 16 pixels. Tile 5 is skipped and keeps what a
        // new Sheet holds. The fill colours stay within 16 to 79, below the 128 where foreground
        // begins.
        const int x0 = (t % 16) * 16, y0 = (t / 16) * 16;
        if (t != 5) sheet.FillRect(x0, y0, 16, 16, static_cast<uint8_t>(16 + t % 64));
    }
    // Written after the fill, which would otherwise cover it. Pixel x = 99 lies in tile 6, which
    // spans 96 to 111.
    sheet.At(6 * 16 + 3, 4) = 130;
    return datakit::SheetHalfFile(sheet);
}

std::vector<PaletteEntry> Palette(size_t count, uint8_t tag) { return datakit::TaggedPalette(count, tag); }

// Each test gets an archive with the base members, no name counted as loaded and "NULL" in every
// slot. A test names the slots it needs and then runs LoadAndBuild, which reads the archive into
// the blocks and builds the cells from them. The accessors below look straight into those blocks.
class MapFilesTest : public fieldtest::SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        Write(BaseMembers());
        // A slot whose name equals the loaded one is not read again, so names left by an earlier
        // test would hide this test's files.
        std::memset(LoadedNames, 0, sizeof LoadedNames);
        CurrentAreaParams = AreaParams{};
        for (int slot = 0; slot < kAreaNameSlots; ++slot) Name(slot, "NULL");
        ScrollPos = 0;
        SceneFrame = 0;
    }

    // The front layer has the solid metatile in its corner and the animated one both near the view
    // and far from it, at metatile columns 3 and 100. The two palettes carry different tags so
    // that their entries can be told apart.
    static std::vector<ArchiveMember> BaseMembers() {
        return {{"DEFS.DAT", Definitions()},
                {"FRONT.MAP", MetatileMap({{0, 0, 1}, {3, 14, 224}, {100, 5, 224}})},
                {"BACK.MAP", MetatileMap({{1, 1, 1}})},
                {"ANIM.DAT", Animations({2, 0, 0xFFFF})},
                {"TILES.DAT", TileHalf()},
                {"MAP.RGB", datakit::PaletteFile(Palette(80, 7))},
                {"OBJ.RGB", datakit::PaletteFile(Palette(48, 9))}};
    }

    void Write(std::vector<ArchiveMember> members) {
        WriteArchive("SCEN/SCEN001.BIN", members);
        // The file keeps its name although its contents change. Forgetting the last archive makes
        // the opening count as a change and read the new one.
        LastScenarioArchive[0] = '\0';
        ASSERT_EQ(OpenScenarioArchive("SCEN001.BIN"), ScenarioArchiveOpen::Changed);
    }

    static void Name(int slot, const char* name) {
        // The slot is cleared in full and at most kAreaNameSize - 1 characters are copied, so the
        // name stays terminated and nothing of a longer earlier name remains.
        std::memset(CurrentAreaParams.names[slot], 0, kAreaNameSize);
        std::strncpy(CurrentAreaParams.names[slot], name, kAreaNameSize - 1);
    }

    // A map naming the base members in every slot the files above fill.
    static void NameEverything() {
        Name(kSlotFrontMetatileDefs, "DEFS.DAT");
        Name(kSlotBackMetatileDefs, "DEFS.DAT");
        Name(kSlotFrontMetatileMap, "FRONT.MAP");
        Name(kSlotBackMetatileMap, "BACK.MAP");
        Name(kSlotFrontAnimDefs, "ANIM.DAT");
        Name(kSlotTileSheetLow, "TILES.DAT");
        Name(kSlotMapPalette, "MAP.RGB");
        Name(kSlotObjectPalette, "OBJ.RGB");
    }

    bool LoadAndBuild() {
        // The order matters: the build works on what the two loads left in the blocks. The first
        // step that does not return 1 ends the chain, so a failed load is not followed by a build.
        return Map().LoadMapFiles() == 1 && LoadMapGraphics() == 1 && Map().BuildFieldMaps() == 1;
    }

    MapCell Front(int column, int row) { return BlockAs<MapCell>(FieldBlock::FrontCells)[CellIndex(column, row)]; }
    MapCell Back(int column, int row) { return BlockAs<MapCell>(FieldBlock::BackCells)[CellIndex(column, row)]; }
    const TileAnimRecord& FrontRecord(int k) { return BlockAs<TileAnimRecord>(FieldBlock::FrontAnimRecords)[k]; }
    // Counts how often the archive was opened, which stands for reading here: an unchanged count
    // means that nothing was loaded.
    int Reads() { return platform::headless::OpenCount("SCEN001.BIN"); }
};

TEST_F(MapFilesTest, BuildsBothLayersWithFlagsAnimationLinksAndForeground) {
    NameEverything();
    ASSERT_TRUE(LoadAndBuild());
    // Metatile 1 at (0, 0): corners TL, BL, TR, BR at cells (0,0), (0,1), (1,0), (1,1).
    EXPECT_EQ(Front(0, 0).tile, 1u);
    EXPECT_EQ(Front(0, 1).tile, 2u);
    EXPECT_EQ(Front(1, 0).tile, 3u);
    EXPECT_EQ(Front(1, 1).tile, 4u);
    EXPECT_EQ(Front(0, 0).flags, kCellSolid);
    EXPECT_EQ(Front(1, 1).flags, kCellCover);
    EXPECT_EQ(Front(0, 0).animation, kCellNotAnimated);
    // The back layer has its tiles but no flags from the build.
    EXPECT_EQ(Back(2, 2).tile, 1u);
    EXPECT_EQ(Back(2, 2).flags, 0u);
    // The animated metatile 224 links its corners to records 0..3.
    EXPECT_EQ(Front(6, 28).animation, 0u);
    // Metatile (3, 14) covers cell columns 6 and 7 and rows 28 and 29. Its corners take the
    // records in file order, so the bottom right one has record 3 and metatile 225 would begin at
    // record 4.
    EXPECT_EQ(Front(7, 29).animation, 3u);
    EXPECT_EQ(FrontRecord(0).frame, 0u);
    EXPECT_EQ(FrontRecord(0).frames[0].flags, kCellSolid);
    EXPECT_EQ(FrontRecord(4).frame, kAnimInactive) << "metatile 225 has no animation";
    // Tile 6 has one foreground pixel, tile 5 none; the flag reaches the cells of those tiles.
    const uint16_t* foreground = BlockAs<uint16_t>(FieldBlock::ForegroundFlags);
    EXPECT_EQ(foreground[6], 0x80);
    EXPECT_EQ(foreground[5], 0);
    EXPECT_EQ(foreground[0], 0) << "stored colours below 128 are background";
    EXPECT_STREQ(LoadedNames[kSlotFrontMetatileMap], "FRONT.MAP");
}

TEST_F(MapFilesTest, UnchangedNamesReadNothingYetTheMapIsBuiltAgain) {
    NameEverything();
    ASSERT_TRUE(LoadAndBuild());
    // The cell is spoiled by hand. Were the build skipped along with the reading, 999 would still
    // be there.
    BlockAs<MapCell>(FieldBlock::FrontCells)[CellIndex(0, 0)].tile = 999;
    // Taken after the first load, so that it holds that load's openings and the second must add
    // none.
    const int reads = Reads();
    ASSERT_TRUE(LoadAndBuild());
    EXPECT_EQ(Reads(), reads);
    EXPECT_EQ(Front(0, 0).tile, 1u);
}

TEST_F(MapFilesTest, MissingOrMisSizedMemberStopsTheLoadAndKeepsTheOldName) {
    struct Case {
        const char* what;
        std::vector<uint8_t> front;
    };
    // MetatileMap({}) gives a map of the right size with metatile 0 everywhere. One byte more or
    // less is enough for a refusal, so the size has to match exactly.
    std::vector<uint8_t> longer = MetatileMap({});
    longer.push_back(0);
    std::vector<uint8_t> shorter = MetatileMap({});
    shorter.pop_back();
    const Case cases[] = {{"missing", {}}, {"one byte long", longer}, {"one byte short", shorter}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ArchiveMember> members = BaseMembers();
        members.push_back({"FRONT2.MAP", c.front});
        // The empty vector stands for a missing member: what was just pushed is taken off again,
        // and the archive has no FRONT2.MAP at all.
        if (c.front.empty()) members.pop_back();
        Write(members);
        // The cases share their member names, so without this the first load would read nothing
        // from the archive just written.
        std::memset(LoadedNames, 0, sizeof LoadedNames);
        NameEverything();
        ASSERT_TRUE(LoadAndBuild());
        Name(kSlotFrontMetatileMap, "FRONT2.MAP");
        // This slot gets a member that exists and has the right size. If its loaded name still
        // stays BACK.MAP, the load stopped at the front map before reaching it.
        Name(kSlotBackMetatileMap, "FRONT.MAP");
        EXPECT_EQ(Map().LoadMapFiles(), 0);
        EXPECT_STREQ(LoadedNames[kSlotFrontMetatileMap], "FRONT.MAP");
        EXPECT_STREQ(LoadedNames[kSlotBackMetatileMap], "BACK.MAP") << "later slots are not tried";
        // What the block held stays: the old map is built again.
        ASSERT_EQ(Map().BuildFieldMaps(), 1);
        EXPECT_EQ(Front(0, 0).tile, 1u);
    }
}

TEST_F(MapFilesTest, NullFilesEmptyTheirBlocksAndKeepThePalette) {
    NameEverything();
    ASSERT_TRUE(LoadAndBuild());
    // Entry 130 lies in the map palette's range of 128 to 207, so it would change if a "NULL"
    // palette cleared anything.
    const PaletteEntry before = MasterPalette[130];
    Name(kSlotTileSheetLow, "NULL");
    Name(kSlotFrontMetatileMap, "NULL");
    Name(kSlotFrontAnimDefs, "NULL");
    Name(kSlotMapPalette, "NULL");
    // "NULL" is no failure: the three steps still succeed, unlike with a missing member.
    ASSERT_TRUE(LoadAndBuild());
    EXPECT_EQ(Front(0, 0).tile, 0u) << "an empty map places metatile 0";
    EXPECT_EQ(FrontRecord(0).frame, kAnimInactive) << "no animation without definitions";
    // An emptied tile sheet is filled with 248, not 0. Tile 6 loses its one foreground pixel with
    // it, so its flag must go as well.
    EXPECT_EQ(BlockAs<uint8_t>(FieldBlock::TileSheet)[0], 248);
    EXPECT_EQ(BlockAs<uint16_t>(FieldBlock::ForegroundFlags)[6], 0);
    EXPECT_EQ(MasterPalette[130].r, before.r);
    EXPECT_EQ(MasterPalette[130].g, before.g);
    EXPECT_STREQ(LoadedNames[kSlotMapPalette], "MAP.RGB") << "NULL palettes leave the name too";
}

TEST_F(MapFilesTest, PalettesLandInTheirRangesAndFeedTheShadeTables) {
    NameEverything();
    ASSERT_TRUE(LoadAndBuild());
    const std::vector<PaletteEntry> map = Palette(80, 7), objects = Palette(48, 9);
    EXPECT_EQ(MasterPalette[128].r, map[0].r);
    // The 80 map entries fill 128 to 207 and the 48 object entries the range just below, 80 to
    // 127. The first and last entry of both are compared to catch a shift by one.
    EXPECT_EQ(MasterPalette[207].g, map[79].g);
    EXPECT_EQ(MasterPalette[80].r, objects[0].r);
    EXPECT_EQ(MasterPalette[127].b, objects[47].b);
    const uint8_t* shades = BlockAs<uint8_t>(FieldBlock::ShadeTables);
    for (int i : {0, 128, 200}) {
        const PaletteEntry& e = MasterPalette[i];
        // The brightness weighs red 2, green 4 and blue 1, so white gives 7 * 255 = 1785. Divided
        // by 596 this adds 2, making 235 in the first table and 238 in the second. Divided by 224
        // it gives 7, which the third table caps at 4.
        const int v = 2 * e.r + 4 * e.g + e.b;
        EXPECT_EQ(shades[i], 233 + v / 596) << i;
        EXPECT_EQ(shades[256 + i], 236 + v / 596) << i;
        EXPECT_EQ(shades[512 + i], std::min(v / 224, 4)) << i;
    }
    // Entry 248 does not follow the formula. A first shade of 235 needs a brightness of at least
    // 1192, which would give 4 in the third table, yet that table holds 2.
    EXPECT_EQ(shades[248], 235);
    EXPECT_EQ(shades[256 + 248], 238);
    EXPECT_EQ(shades[512 + 248], 2);
    EXPECT_EQ(ShadeOf(0, 255, 255, 255), 235);
    EXPECT_EQ(ShadeOf(2, 255, 255, 255), 4);
    EXPECT_EQ(ShadeOf(1, 0, 0, 0), 236);
}

TEST_F(MapFilesTest, AnimationCyclesShowEachFrameForItsDurationPlusOne) {
    struct Case {
        std::vector<uint16_t> durations;
        std::vector<uint32_t> tiles;  // the cell's tile after each frame's update
    };
    // A duration d keeps its frame for d + 1 updates: 2 shows tile 10 three times, 0 shows tile 11
    // once. The 0xFFFF entry is an end mark, so tile 12 does not appear. A record that uses all
    // eight frames has no room for an end mark and wraps after the eighth.
    const Case cases[] = {
        {{2, 0, 0xFFFF}, {10, 10, 10, 11, 10, 10, 10, 11}},   // frame 2 ends the cycle
        {{0, 0, 0}, {10, 11, 12, 10, 11, 12}},                // duration 0: one frame each
        {{0, 0, 0, 0, 0, 0, 0, 0}, {10, 11, 12, 13, 14, 15, 16, 17, 10}},  // all eight, then round
    };
    for (const Case& c : cases) {
        // Three members are enough, since the slots for the others still hold "NULL" from SetUp.
        Write({{"DEFS.DAT", Definitions()}, {"FRONT.MAP", MetatileMap({{3, 14, 224}})},
               {"ANIM.DAT", Animations(c.durations)}});
        // ANIM.DAT has the same name in each case but other durations, so it has to be read again.
        std::memset(LoadedNames, 0, sizeof LoadedNames);
        Name(kSlotFrontMetatileDefs, "DEFS.DAT");
        Name(kSlotFrontMetatileMap, "FRONT.MAP");
        Name(kSlotFrontAnimDefs, "ANIM.DAT");
        ASSERT_TRUE(LoadAndBuild());
        std::vector<uint32_t> seen;
        for (size_t i = 0; i < c.tiles.size(); ++i) {
            // The update comes before the look at the cell, so the first entry is the tile after
            // one update, not the one the build placed.
            Map().UpdateTileAnimations();
            seen.push_back(Front(6, 28).tile);
        }
        EXPECT_EQ(seen, c.tiles);
        EXPECT_EQ(Front(6, 28).flags & kCellSolid, kCellSolid) << "the frame's flags come along";
    }
}

TEST_F(MapFilesTest, OnlyCellsNearTheViewFollowTheirAnimation) {
    NameEverything();
    ASSERT_TRUE(LoadAndBuild());
    // Metatile 224 at metatile columns 3 (cells 6, 7) and 100 (cells 200, 201).
    BlockAs<MapCell>(FieldBlock::FrontCells)[CellIndex(6, 28)].flags |= kCellHidden;
    for (int i = 0; i < 4; ++i) Map().UpdateTileAnimations();
    // With durations 2 and 0 the fourth update is the first to show tile 11. The update replaces
    // the cell's tile and flags with the frame's but must carry kCellHidden over.
    EXPECT_EQ(Front(6, 28).tile, 11u);
    EXPECT_NE(Front(6, 28).flags & kCellHidden, 0u) << "a wipe's mark stays";
    EXPECT_EQ(Front(200, 10).tile, 10u) << "far from the view: as built";
    // ScrollPos counts pixels, 16 to a column. Column 190 is now at the left edge and cell column
    // 200 comes near enough to be updated.
    ScrollPos = 190 * 16;
    Map().UpdateTileAnimations();
    EXPECT_EQ(Front(200, 10).tile, FrontRecord(0).frames[FrontRecord(0).frame].tile);
    // The view at the map's right end walks only the columns there are.
    ScrollPos = 250 * 16;
    // The map has 256 cell columns, so only 250 to 255 remain from this scroll position. Nothing
    // is compared: the call just has to stop at the last column.
    Map().UpdateTileAnimations();
}

}  // namespace
