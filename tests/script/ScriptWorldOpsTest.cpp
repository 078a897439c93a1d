// Opcodes that change tiles, test cells, rename and reload map files, steer the view, fade the
// palette and leave the map, run from assembled scripts over a real field map.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "datakit/ArchiveWriter.h"
#include "engine/DataArchive.h"
#include "engine/FramePacing.h"
#include "engine/GameGlobals.h"
#include "engine/MemoryBlocks.h"
#include "engine/Palette.h"
#include "engine/Settings.h"
#include "field/AreaParams.h"
#include "field/FieldMap.h"
#include "field/FieldScene.h"
#include "field/FieldView.h"
#include "field/FrameSteps.h"
#include "field/Wipes.h"
#include "platform/Events.h"
#include "platform/headless/Headless.h"
#include "script/ScriptMarks.h"
#include "script/ScriptTestSupport.h"
#include "sound/BgmTable.h"

namespace {

using scripttest::ScriptTest;

// The tests assemble short scripts, run them over a map of 128 by 15 metatiles, and then check the
// map's cells, the script registers and the engine's globals. SetUp creates the memory blocks,
// then the map, and publishes it through GameFieldMap; TearDown undoes this in reverse. Registers
// and globals last from one Run to the next, so a test can set operands beforehand and must reset
// what an earlier run moved. MetatileAt finds the metatile behind a cell from its tile number,
// which works only with the numbering SetUp gives the definitions.
class WorldOpsTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        ASSERT_TRUE(CreateMemoryBlocks());
        map_ = std::make_unique<FieldMap>();
        ASSERT_TRUE(map_->Create());
        GameFieldMap = map_.get();
        // Metatile m's corners are tiles 4 m .. 4 m + 3 (of 1,024); metatile 9 is a wall.
        MetatileDef* defs = Blocks<MetatileDef>(FieldBlock::FrontMetatileDefs);
        MetatileDef* back = Blocks<MetatileDef>(FieldBlock::BackMetatileDefs);
        for (int m = 0; m < 256; ++m) {
            // The flags sit above the ten bits of the tile number. The highest tile is 4 * 255 + 3
            // = 1,023, so a tile number never reaches into them.
            const uint16_t flags = m == 9 ? static_cast<uint16_t>(kCellSolid << 10) : 0;
            defs[m] = back[m] = {static_cast<uint16_t>((4 * m) % 1024 | flags), static_cast<uint16_t>((4 * m + 1) % 1024 | flags),
                                 static_cast<uint16_t>((4 * m + 2) % 1024 | flags), static_cast<uint16_t>((4 * m + 3) % 1024 | flags)};
        }
        CurrentAreaParams = AreaParams{};
        // Counted in metatiles: the area ends at cell column 128, half-way across the map's 256
        // columns. The bounds cases for columns 126 and 127 rest on this.
        CurrentAreaParams.width = 64;
        ScriptMarks = ScriptMarkState{};
        AutoScroll = 0;
        FieldFlags = 0;
        ScrollColumn = 0;
    }
    void TearDown() override {
        // The global only borrows the map, so it is cleared before the map goes.
        GameFieldMap = nullptr;
        map_.reset();
        DestroyMemoryBlocks();
        ScriptTest::TearDown();
    }

    // The cast is unchecked, so T must be the element type of the block asked for. The lock is
    // already given back on return, and callers have nothing to release.
    template <typename T>
    T* Blocks(FieldBlock which) {
        GlobalBlock* block = map_->Block(which);
        T* data = static_cast<T*>(block->Lock());
        block->Unlock();
        return data;
    }
    // The metatile whose top-left corner is at cell (2 mc, 2 mr) of a layer; -1 for an untouched
    // cell (tile 0 of metatile 0 is never placed by these tests).
    int MetatileAt(int mc, int mr, bool back = false) {
        const MapCell* cells = Blocks<MapCell>(back ? FieldBlock::BackCells : FieldBlock::FrontCells);
        // Undoes SetUp's numbering: metatile 33 puts tile 132 in its top-left corner, and 132 / 4
        // is 33 again.
        const uint32_t tile = cells[CellIndex(2 * mc, 2 * mr)].tile;
        return tile == 0 ? -1 : static_cast<int>(tile / 4);
    }
    // The body needs no End of its own. Each call loads a new script, but the registers keep their
    // values, which lets a test pass operands in through E().R.
    void Run(const std::string& body) {
        Load(".main\nstart:\n" + body + "    End\n");
        RunFrom();
    }

    std::unique_ptr<FieldMap> map_;
};

TEST_F(WorldOpsTest, PutTileTakesCellsToMetatilesAndDropsWhatLiesOffTheMap) {
    struct Case {
        // The cell the script names, then the metatile expected to change. Columns halve, while
        // rows lose one first: cell (7, 5) gives 7 / 2 = 3 and (5 - 1) / 2 = 2.
        int c, r, mc, mr;
    } cases[] = {
        {5, 0, 2, 0},    // (0 - 1) / 2 truncates to 0
        {7, 5, 3, 2},
        {255, 29, 127, 14},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.c) + "," + std::to_string(k.r));
        Run("    PutTile " + std::to_string(k.c) + ", " + std::to_string(k.r) + ", 33\n");
        EXPECT_EQ(MetatileAt(k.mc, k.mr), 33);
    }
    // Column 256 is metatile column 128, past the map: nothing changes anywhere.
    const std::vector<MapCell> before(Blocks<MapCell>(FieldBlock::FrontCells), Blocks<MapCell>(FieldBlock::FrontCells) + 128 * 2 * 30);
    // One miss for each edge: row 31 gives metatile row 15, one past the last, and column -4,
    // which comes through a register, gives metatile column -2.
    Run("    MovRI R5, -4\n    PutTile 256, 3, 44\n    PutTile 4, 31, 44\n    PutTile R5, 3, 44\n");
    // Comparing all 7,680 cells of the front layer also catches a tile that landed in some other
    // column.
    EXPECT_EQ(std::memcmp(before.data(), Blocks<MapCell>(FieldBlock::FrontCells), before.size() * sizeof(MapCell)), 0);
}

TEST_F(WorldOpsTest, TileBlocksGoRowByRowAndTheBackLayerHasItsOwn) {
    // The block starts at metatile (4 / 2, (3 - 1) / 2) = (2, 1), so 11 and 12 fill row 1 and 13
    // and 14 fill row 2. The back block starts at (4, 0) and runs to (6, 0).
    Run("    PutTiles 4, 3, 2, 2, 11, 12, 13, 14\n    PutBackTiles 8, 1, 3, 1, 21, 22, 23\n");
    EXPECT_EQ(MetatileAt(2, 1), 11);
    EXPECT_EQ(MetatileAt(3, 1), 12);
    EXPECT_EQ(MetatileAt(2, 2), 13);
    EXPECT_EQ(MetatileAt(3, 2), 14);
    EXPECT_EQ(MetatileAt(4, 0, true), 21);
    EXPECT_EQ(MetatileAt(6, 0, true), 23);
    EXPECT_EQ(MetatileAt(4, 0), -1) << "the front layer stays";
    // The width and height may come from registers; a block past the right edge loses its
    // overflow instead of wrapping onto the next column.
    E().R[3] = 3;
    E().R[4] = 1;
    // 0x8003 and 0x8004 name registers 3 and 4, so the block is three wide and one high. It starts
    // at metatile (126, 4), and its third tile, 33, would fall in column 128.
    Run("    .word 125, 252, 9, 0x8003, 0x8004, 31, 32, 33\n    MovRI R9, 9\n");
    EXPECT_EQ(MetatileAt(126, 4), 31);
    EXPECT_EQ(MetatileAt(127, 4), 32);
    // The metatile map holds 15 rows a column; (0, 5) is looked at as a place where a wrapped tile
    // could turn up.
    EXPECT_EQ(MetatileAt(0, 5), -1);
    // This holds only if the opcode steps over all three tile words, the dropped one too;
    // otherwise 33 would be taken for the next instruction.
    EXPECT_EQ(E().R[9], 9) << "the run goes on after the block";
}

TEST_F(WorldOpsTest, CopyTilesCopiesMetatileNumbersAndCellTestsAnswerForTheCurrentActor) {
    // The metatile map is stored column by column, 15 to a column, so (10, 2) is entry 152.
    // Writing here leaves the cells alone; they change once CopyTiles places the numbers.
    uint8_t* metatiles = Blocks<uint8_t>(FieldBlock::FrontMetatileMap);
    metatiles[10 * 15 + 2] = 9;  // metatile (10, 2): the wall
    metatiles[11 * 15 + 2] = 7;
    Run("    CopyTiles 10, 2, 2, 1, 20, 3\n");
    EXPECT_EQ(MetatileAt(20, 3), 9);
    EXPECT_EQ(MetatileAt(21, 3), 7);
    Actor actor{};
    // The ground, solid and bounds tests measure with this size. With a width of 2, standing at
    // column 39 also covers column 40, where the wall begins; with a height of 3, feet at row 2
    // put the head at row 0.
    actor.width = 2;
    actor.height = 3;
    CurrentActor = &actor;
    struct Case {
        std::string op;
        uint16_t r29;
    } cases[] = {
        {"GetCellFlags 40, 6", static_cast<uint16_t>(kCellSolid)},
        {"GetCellFlags 40, 4", 0},
        {"GetCellFlags 300, 6", 0},          // off the map: nothing there
        {"GetMetatileAttr 21, 5", 9},        // the metatile map under cell (21, 5)
        {"GetMetatileAttr 300, 5", 0},
        {"TestGround 39, 5", 1},             // the wall under the feet at row 6
        {"TestGround 30, 5", 0},
        {"TestGround 30, 30", 1},            // below the map's rows
        {"TestSolid 41, 6", 1},
        {"TestSolid 30, 6", 0},
        {"TestSolid 127, 6", 1},             // the 64-metatile map ends at column 128
        {"TestBounds 0, 10, -1, 0", 1},
        {"TestBounds 0, 10, 1, 0", 0},
        {"TestBounds 126, 10, 1, 0", 1},
        {"TestBounds 5, 2, 0, -1", 1},       // the actor's head would leave the top
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.op);
        // A value no case expects, so that an answer of 0 has to be written by the opcode and
        // cannot be left over.
        E().R[29] = 0xBEEF;
        Run("    " + k.op + "\n");
        EXPECT_EQ(E().R[29], k.r29);
    }
}

TEST_F(WorldOpsTest, NameSlotsTakeTwelveCharactersAndTheMapFilesMarkAReload) {
    struct Case {
        std::string op;
        // For an opcode with two names this is the slot of the first; the second goes into the
        // slot after it.
        int slot;
        uint32_t changes;
    } cases[] = {
        {"SetTileSheets \"T0.DAT\", \"T1.DAT\"", kSlotTileSheetLow, 1},
        {"SetMetatileMaps \"T0.DAT\", \"T1.DAT\"", kSlotFrontMetatileMap, 1},
        {"SetMetatileDefs \"T0.DAT\", \"T1.DAT\"", kSlotFrontMetatileDefs, 1},
        {"SetAnimDefs \"T0.DAT\", \"T1.DAT\"", kSlotFrontAnimDefs, 1},
        {"SetObjectSheets \"T0.DAT\", \"T1.DAT\"", kSlotObjectSheetLow, 0},
        {"SetMapPaletteName \"T0.DAT\"", kSlotMapPalette, 0},
        {"SetObjectPaletteName \"T0.DAT\"", kSlotObjectPalette, 0},
        {"SetPatternTableName \"T0.DAT\"", kSlotPatternTable, 0},
        {"SetObjectDataName \"T0.DAT\"", kSlotObjectData, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.op);
        E().resourcesChanged = 0;
        Run("    " + k.op + "\n");
        EXPECT_STREQ(CurrentAreaParams.names[k.slot], "T0.DAT");
        // Only the opcodes with two names have a comma and a space in their text.
        if (k.op.find(", ") != std::string::npos) {
            EXPECT_STREQ(CurrentAreaParams.names[k.slot + 1], "T1.DAT");
        }
        EXPECT_EQ(E().resourcesChanged, k.changes);
    }
    // Sixteen letters and no end: the slot keeps twelve and its end, the next slot is untouched.
    std::strcpy(CurrentAreaParams.names[kSlotObjectData], "KEEP");
    // Each word holds two letters, low byte first: 0x4241 is "AB" and 0x504F is "OP". The run must
    // report a fault as well as cut the name.
    Run("    .word 187, 0x4241, 0x4443, 0x4645, 0x4847, 0x4A49, 0x4C4B, 0x4E4D, 0x504F\n");
    EXPECT_STREQ(CurrentAreaParams.names[kSlotPatternTable], "ABCDEFGHIJKL");
    EXPECT_STREQ(CurrentAreaParams.names[kSlotObjectData], "KEEP");
    EXPECT_TRUE(Faulted());
}

TEST_F(WorldOpsTest, AReloadRebuildsTheMapOnlyWhenItsFilesWereRenamed) {
    // "NULL" names empty files: the reload reads nothing and the build finds an empty map.
    for (int slot = 0; slot < kAreaNameSlots; ++slot) std::strcpy(CurrentAreaParams.names[slot], "NULL");
    // Cell (8, 9) is metatile (4, 4), as (9 - 1) / 2 is 4.
    Run("    PutTile 8, 9, 33\n    ReloadResources\n");
    EXPECT_EQ(MetatileAt(4, 4), 33) << "no file was renamed: the map stays as the script left it";
    // The slots already say "NULL", so it is the naming opcode itself that marks the change, not a
    // difference between the old name and the new.
    Run("    SetMetatileMaps \"NULL\", \"NULL\"\n    ReloadResources\n");
    // The reload takes the mark away, so a further reload without a renaming would again leave the
    // map alone.
    EXPECT_EQ(E().resourcesChanged, 0u);
    EXPECT_EQ(MetatileAt(4, 4), -1) << "rebuilt from the (empty) metatile map";
    Pacing.drawingTime = 17;
    Run("    GetDrawTime\n");
    EXPECT_EQ(E().R[29], 17);
}

TEST_F(WorldOpsTest, ScrollingMovesTheViewTheSceneTheTrailAndTheParty) {
    ScrollColumn = 1;
    SceneKind = 0;
    SceneVariant = 4;
    Saved.followTrail[0] = {10, 27, 0};
    Saved.followTrail[9] = {3, 27, 0};
    ActorTable[0].col = 10;
    ActorTable[3].col = 4;
    // Columns wrap at 256: 1 - 3 gives 254. The trail and the actors move by the same -3, from 10
    // to 7 and from 3 to 0, so they keep their places relative to the view.
    Run("    ScrollBy -3\n");
    EXPECT_EQ(ScrollColumn, 254);
    EXPECT_EQ(ScrollPos, 254 * 16);
    // The scene's frame is the variant times the column, here 4 * 254 = 1,016.
    EXPECT_EQ(SceneFrame, 4 * 254);
    EXPECT_EQ(Saved.followTrail[0].column, 7);
    EXPECT_EQ(Saved.followTrail[9].column, 0);
    EXPECT_EQ(ActorTable[0].col, 7);
    EXPECT_EQ(ActorTable[0].x, 7 * 16);
    EXPECT_EQ(ActorTable[3].col, 1);
    // A scene that does not follow the scroll keeps its frame.
    SceneKind = 7;
    SceneFrame = 5;
    Run("    ScrollBy 2\n    SetCameraTarget 30\n");
    EXPECT_EQ(SceneFrame, 5);
    EXPECT_EQ(CameraTarget, 480);
}

// Any value but 256 turns automatic scrolling on, whatever speed it leaves.
TEST_F(WorldOpsTest, AutomaticScrollingTakesItsSpeedHalvedWhenTheGameRunsFast) {
    // The speed value goes into the field flags from bit 7 up; any of the nonzero values here
    // halves the speed. Halving truncates towards zero: -5 gives -2 and -1 gives 0, where a right
    // shift would give -3 and -1.
    struct Case {
        int speedValue, s;
        uint32_t on;
        int32_t speed;
    } cases[] = {{0, 256, 0, 0}, {2, 256, 0, 0}, {2, 4, 1, 2},  {0, 4, 1, 4}, {1, -5, 1, -2},
                 {2, 1, 1, 0},   {0, 0, 1, 0},   {0, -1, 1, -1}, {1, -1, 1, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.speedValue) + " " + std::to_string(k.s));
        FieldFlags = static_cast<uint16_t>(k.speedValue << 7);
        // Starts as the opposite of what is expected, so the opcode has to change it. The 99 does
        // the same for the speed, which must become 0 even when scrolling is turned off.
        AutoScroll = k.on == 0 ? 1 : 0;
        AutoScrollSpeed = 99;
        Run("    AutoScroll " + std::to_string(k.s) + "\n");
        EXPECT_EQ(AutoScroll != 0, k.on != 0);
        EXPECT_EQ(AutoScrollSpeed, k.speed);
    }
}

TEST_F(WorldOpsTest, PanelAndCommandBarKeepTheFieldFlagsOnceUntilTheNextMap) {
    FieldFlags = 0x2000 | 0x1000 | 0x0800;
    MouseMode = 1;
    Run("    SetCommandBar 0\n    SetPanelShown 0\n    SetCommandBar 1\n    SetCommandBar 2\n");
    EXPECT_EQ(FieldFlags & 0x2000, 0) << "bit 0 of 2 is clear";
    EXPECT_EQ(StatusPanelShown, 0u);
    EXPECT_EQ(MouseMode, 0u);
    // 0x3800 is all three starting bits. Had the later SetCommandBar calls saved again, the bar's
    // bit would already be missing from the kept value.
    EXPECT_EQ(ScriptMarks.savedFieldFlags, 0x3800) << "kept at the first of them";
    Run("    SetWallsIgnored 0\n");
    EXPECT_EQ(FieldFlags & kFieldWallsIgnored, 0);
    RestoreSavedOptions();
    EXPECT_EQ(FieldFlags, 0x3000) << "the command bar and bit 0x1000 come back, the walls stay";
    EXPECT_EQ(StatusPanelShown, 1u);
    // With the mark cleared, the next change of an option keeps the flags afresh.
    EXPECT_EQ(ScriptMarks.optionsSaved, 0u);
}

TEST_F(WorldOpsTest, FadesOfStepZeroEndAndFlashesAreBounded) {
    // Starts at full brightness so that the fade out has a level to bring down. A step of 0 added
    // over and over would never get there, so the fades must reach their end levels another way.
    ApplyPalette(kFullBrightness);
    Run("    FadeOut 0\n");
    EXPECT_EQ(PaletteLevel, 0);
    Run("    FadeIn 0\n    SetPaletteMode 1\n");
    EXPECT_EQ(PaletteLevel, kFullBrightness);
    EXPECT_EQ(PaletteWhiteMode, 1u);
    PaletteWhiteMode = 0;
    // 65,535 flashes would take over an hour of vertical blanks.
    const uint64_t before = platform::headless::NowMs();
    Run("    FlashWhite 65535\n");
    EXPECT_LT(platform::headless::NowMs() - before, 5000u);
}

// An idle script that loops over an opcode that waits frames or reads files runs it once a frame:
// the run stops at the next one, which runs on the next step, so the frames keep their pace and
// the main loop sees the window's events between them.
TEST_F(WorldOpsTest, AnIdleLoopOverAWaitingOpcodeRunsItOnceAFrame) {
    const char* const opcodes[] = {"FlashWhite 1",         "FadeOut 4",         "FadeIn 4",
                                   "FadeToMapPalette 64",  "FadeToObjectPalette 64",
                                   "FlashRestore",         "FlashResetSpells",  "ReloadResources",
                                   "StageObjectSheet",     "DissolveObjectSheet", "ReloadPlayerGfx"};
    for (const char* op : opcodes) {
        SCOPED_TRACE(op);
        // The main script ends at once, and the loop stands under its own label. R1 counts the
        // passes.
        Load(std::string(".main\nstart:\n    End\nidle:\n    ") + op + "\n    IncR R1\n    Jmp idle\n");
        // Enough for some 666 turns of the three-instruction loop in one step, so a count of one
        // shows that the waiting opcode stopped the run and not the budget.
        E().instructionBudget = 2000;
        E().R[1] = 0;
        ScriptRun.mainPc = -1;
        for (int frame = 1; frame <= 3; ++frame) {
            const uint64_t before = platform::headless::NowMs();
            E().Step();
            // The dissolve alone presents 64 frames; nothing else waits more than a second.
            EXPECT_LT(platform::headless::NowMs() - before, 1500u) << "frame " << frame;
            EXPECT_EQ(E().R[1], static_cast<uint16_t>(frame)) << "one pass a frame";
            // The step runs the opcode, the count and the jump, then halts before the opcode's
            // second turn, which the next step begins with.
            EXPECT_EQ(ScriptRun.mainPc, Label("idle")) << "it waits at the opcode";
        }
    }
    // Once the window is closed, no run starts another wait.
    platform::PostQuit(0);
    const uint64_t before = platform::headless::NowMs();
    E().Step();
    // The headless clock stands still unless something waits, so an equal time means no frame was
    // waited for. R1 keeps the 3 passes of the last opcode in the list.
    EXPECT_EQ(platform::headless::NowMs(), before);
    EXPECT_EQ(E().R[1], 3u);
}

TEST_F(WorldOpsTest, TheRestoringFlashStunsThePartyAndFillsHpAtTheNextMap) {
    // Two members, so the third actor must stay unstunned.
    Saved.partyCount = 2;
    FieldFlags = 2 << 7;
    Saved.party[1].status = kStatusInvisible | kStatusPoisoned;
    Run("    FlashRestore\n");
    // The flash only leaves a mark; filling the HP is put off until the next map.
    EXPECT_EQ(ScriptMarks.restoreHp, 1u);
    EXPECT_EQ(ActorTable[0].hitStun, 150);
    EXPECT_EQ(ActorTable[1].hitStun, 150);
    EXPECT_EQ(ActorTable[2].hitStun, 0);
    Run("    FlashResetSpells\n");
    // Only the spell's bit is cleared: the poison is not a spell and stays.
    EXPECT_EQ(Saved.party[1].status, kStatusPoisoned);
}

TEST_F(WorldOpsTest, PaletteCrossFadesReadTheNamedMemberAndSkipAMissingOne) {
    std::vector<uint8_t> colours(80 * 4);
    // Colour n has the value 100 + n in its first three bytes and 0 in the fourth, so the last of
    // the 80, number 79, is 179.
    for (size_t i = 0; i < colours.size(); ++i) colours[i] = static_cast<uint8_t>(i % 4 == 3 ? 0 : 100 + i / 4);
    const std::vector<uint8_t> archive = datakit::MakeArchive(std::vector<datakit::ArchiveMember>{{"DUSK.PAL", colours}});
    ASSERT_TRUE(Program().Write("SCEN/SCEN001.BIN", std::string(archive.begin(), archive.end())));
    // The palette opcodes look their names up in the scenario archive, so it must be open before
    // they run.
    ASSERT_NE(OpenScenarioArchive("SCEN001.BIN"), ScenarioArchiveOpen::Unreadable);
    std::strcpy(CurrentAreaParams.names[kSlotMapPalette], "DUSK.PAL");
    std::strcpy(CurrentAreaParams.names[kSlotObjectPalette], "NONE.PAL");
    MasterPalette[80].r = 7;
    // One waiting opcode a run: the second cross-fade is the next run's.
    Run("    FadeToMapPalette 64\n");
    Run("    FadeToObjectPalette 64\n");
    // The map's 80 colours fill entries 128 to 207, so these two checks cover the first and the
    // last.
    EXPECT_EQ(MasterPalette[128].r, 100);
    EXPECT_EQ(MasterPalette[207].b, 179);
    EXPECT_EQ(MasterPalette[80].r, 7) << "a member that cannot be read changes nothing";
    EXPECT_TRUE(Faulted());
}

TEST_F(WorldOpsTest, MusicOfTheAreaIsAskedForOrStopped) {
    // Two entries, counted from 0: PlayBgm 1 picks the second line, whose file name is "2", and 7
    // lies past the end.
    ASSERT_TRUE(Program().Write("BGMTABLE.DAT", "A                     1       0  0\nB                     2       0  0\n"));
    LoadBgmTable();
    BgmFlag = 1;
    BgmRequest.pending = 0;
    CurrentAreaParams.music = 0;
    Run("    PlayBgm 1\n");
    EXPECT_EQ(CurrentAreaParams.music, 1);
    EXPECT_EQ(BgmRequest.pending, 1u);
    EXPECT_STREQ(BgmRequest.requestedName, "2");
    BgmRequest.pending = 0;
    Run("    PlayBgm 7\n");
    EXPECT_EQ(CurrentAreaParams.music, 1) << "an entry past the table is no music";
    EXPECT_EQ(BgmRequest.pending, 0u);
    BgmRequest.wavState = kWavPlaying;
    // 65,535 is -1 in sixteen bits. Unlike 7, which leaves everything as it was, it stops what is
    // playing.
    Run("    PlayBgm 65535\n");
    EXPECT_EQ(BgmRequest.wavState, kWavStopped);
}

TEST_F(WorldOpsTest, AnExitOpensTheDoorPictureAndTheLeaderWalksOut) {
    Saved.partyCount = 1;
    ActorTable[0] = Actor{};
    ActorTable[0].col = 20;
    ActorTable[0].row = 27;
    ActorTable[0].width = 2;
    ActorTable[0].height = 3;
    ActorTable[4].flags = 0;
    ScriptRun.eventInProgress = 1;
    // Column 255 keeps the leader's own column, 20, while row 9 is taken as given. Mode 3 also
    // picks the door picture, as an offset of 3 on its two metatiles.
    Load(".main\nstart:\n    Exit 255, 9, 3, \"MAP07.MAP\"\n    MovRI R9, 9\n");
    EXPECT_EQ(RunFrom(), 1u);
    // The leader's cell (20, 27) is metatile (10, 13); the picture's upper half goes one row above
    // it.
    EXPECT_EQ(MetatileAt(10, 12), 207 + 3);
    EXPECT_EQ(MetatileAt(10, 13), 215 + 3);
    EXPECT_STREQ(NextMapRequest.name, "MAP07.MAP");
    EXPECT_EQ(NextMapRequest.column, 20);
    EXPECT_EQ(NextMapRequest.row, 9);
    EXPECT_EQ(NextMapRequest.facing, kKeepFacing);
    EXPECT_EQ(ScenarioChange.mapTransition, 1u);
    EXPECT_EQ(MapExitFlag, 1u);
    EXPECT_EQ(ScriptRun.mainPc, -1);
    // Leaving ends the run at once, so the instruction after Exit is not reached.
    EXPECT_EQ(E().R[9], 0);
    EXPECT_NE(ActorTable[0].flags & kActorHidden, 0);
    EXPECT_EQ(ActorTable[4].flags, kActorFree);
    EXPECT_EQ(ActorTable[0].col, 0);
    // Row 40 is below the map's 30 rows: the hidden leader is parked off the map.
    EXPECT_EQ(ActorTable[0].row, 40);
    // Mode 0 opens no door; a leader at the map's top has no row above for the picture.
    ActorTable[0].col = 30;
    ActorTable[0].row = 1;
    Run("    Exit 1, 2, 0, \"MAP07.MAP\"\n");
    EXPECT_EQ(MetatileAt(15, 0), -1);
    ActorTable[0].col = 30;
    ActorTable[0].row = 1;
    Run("    Exit 1, 2, 8, \"MAP07.MAP\"\n");
    // Row 1 is metatile row 0, so only the lower half of the picture is drawn. Mode 8 opens a door
    // with offset 0, which mode 0 cannot ask for.
    EXPECT_EQ(MetatileAt(15, 0), 215);
}

TEST_F(WorldOpsTest, TheEndingFreezesTheFieldAndHandsOver) {
    const std::vector<uint8_t> town = datakit::MakeArchive(std::vector<datakit::ArchiveMember>{{"README.TXT", {'.'}}});
    ASSERT_TRUE(Program().Write("TOWNDAT.BIN", std::string(town.begin(), town.end())));
    // Static, so that the hook can reach it without a capture; it is set to 0 again because a
    // static keeps its count if the test is repeated.
    static int started = 0;
    started = 0;
    SetStartEndingHook([] { ++started; });
    ShowFPS = 1;
    Run("    StartEnding\n    MovRI R9, 9\n");
    // Taken out before the checks, so that no later test calls this hook.
    SetStartEndingHook(nullptr);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(ShowFPS, 0u);
    EXPECT_EQ(E().R[9], 0);
    EXPECT_EQ(ScriptRun.mainPc, -1);
}

}  // namespace
