// Starting scenarios and loading maps from hand-made scenario archives: what the start member and
// a map member put into the game, the map change and the way to the town, and a table of damaged
// start members and map members that are refused with the game as it was.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datakit/ArchiveWriter.h"
#include "datakit/SaveWriter.h"
#include "datakit/ScenarioWriter.h"
#include "datakit/ScriptAsm.h"
#include "datakit/SheetWriter.h"
#include "engine/DataArchive.h"
#include "engine/GameGlobals.h"
#include "engine/MemoryBlocks.h"
#include "engine/Settings.h"
#include "field/AreaParams.h"
#include "field/FieldMap.h"
#include "field/FieldScene.h"
#include "field/FieldParty.h"
#include "field/FieldView.h"
#include "field/Sheets.h"
#include "platform/headless/Headless.h"
#include "script/MessageEngine.h"
#include "script/ScenarioLoader.h"
#include "script/ScriptTestSupport.h"
#include "support/LogCapture.h"

namespace {

using datakit::ArchiveMember;

// Builds scenario archives in memory, writes them where the game looks for them, and checks what
// starting, resuming, changing map and jumping to another scenario do to the game's globals.
// StartMember, FirstMap and SecondMap describe sound data, Members turns them into files, and a
// test changes a part of these before it writes the archive. The fixture keeps a copy of the saved
// game from before the start, against which results and refusals are compared. A start reads the
// start member, then the map, and runs the map's initial script before it returns, so tests can
// look at the effects at once.
constexpr uint16_t kCountFlagWord = 20;

// Returns the main code alone, for maps without messages. With idle given, it also receives the
// offset of the label of that name, or 0 if the source has none.
std::vector<uint8_t> Assemble(const std::string& source, uint32_t* idle = nullptr) {
    datakit::AssembledScript script;
    std::string errors;
    EXPECT_TRUE(datakit::AssembleScript(source, script, errors)) << errors;
    if (idle != nullptr) {
        auto it = script.mainLabels.find("idle");
        *idle = it != script.mainLabels.end() ? it->second : 0;
    }
    return script.main;
}

// Assembles `source` into a map's main and message code; the idle entry is the label "idle".
datakit::AssembledScript AssembleMap(datakit::MapMemberSpec& spec, const std::string& source) {
    // Works like Assemble but keeps the message code too, and returns the labels, because tests
    // start scripts and messages at their offsets.
    datakit::AssembledScript script;
    std::string errors;
    EXPECT_TRUE(datakit::AssembleScript(source, script, errors)) << errors;
    spec.script = script.main;
    spec.messages = script.message;
    auto idle = script.mainLabels.find("idle");
    spec.idleEntry = idle != script.mainLabels.end() ? idle->second : 0;
    return script;
}

// A small sound start member: eight item slots with a name in slot 1 alone, 64 object types of 16
// bytes each, and a first map. Tests that need a guest or another first map change the returned
// copy.
datakit::ScenInit StartMember() {
    datakit::ScenInit init;
    init.title = datakit::TextGlyphs("試験の旅");
    init.description = datakit::DescriptionGlyphs({"一行目", "二行目"});
    init.startColumn = 6;
    init.startRow = 25;
    // The low bits hold the door strength: 0x83 is expected to give 3.
    init.startFlags = 0x83;
    init.firstMap = "MAP01.MAP";
    init.items.assign(8 * datakit::kItemBytes, 0);
    datakit::ItemBytes(init.items, datakit::kItemBytes).Name("古びた鍵").SlotType(3);
    init.objectTypes.assign(64 * 16, 0);
    init.objectTypes[16] = 0x2C;  // type 1's hit points
    return init;
}

// The first map: one trigger, a door to MAP02 and one to the town, a walk path, behaviour table
// A beginning with the bytes 3, 7 (three entries), and an initial script that counts its runs in
// a flag word.
datakit::MapMemberSpec FirstMap() {
    // The map that the start member names. Its two doors, two path entries and single trigger give
    // the tests counts to compare, and its file offsets are what the damage table later alters.
    datakit::MapMemberSpec spec;
    // Widths count blocks of two columns, so 40 makes a map of 80 columns. The view shows 40,
    // which leaves 40 columns to scroll.
    spec.area.width = 40;
    spec.area.backWidth = 30;
    spec.area.sceneKind = 0;
    spec.area.sceneVariant = 2;
    // These names must match members that the archive list supplies, since the loader builds the
    // front layer from the two files.
    spec.area.names[2] = "FRONT.MAP";
    spec.area.names[4] = "DEFS.DAT";
    spec.area.music = 0xFFFF;
    spec.triggers.push_back({10, 20, 2, 6, 0, 0, 0});
    spec.doors.push_back({70, 22, 2, 4, 0x10, 255, 25, "MAP02.MAP"});
    spec.doors.push_back({0, 22, 2, 4, 0, 3, 255, "TOWN"});
    spec.path.push_back({20, 4});
    spec.path.push_back({255, 1});
    // Three entries, giving the table the count byte 3 that one of the damaged maps overwrites.
    spec.behavioursA = {0, 2, 4};
    datakit::ObjectInitSpec slime;
    slime.column = 12;
    slime.row = 25;
    slime.type = 1;
    // The same object with a type that does not exist. The map must still load, and this object
    // alone is dropped.
    datakit::ObjectInitSpec stray = slime;
    stray.type = 70;  // past the 64 types
    spec.objects = {slime, stray};
    // Adds one to the flag word on each run, so the word tells how often the initial script ran.
    // That separates one run from none or two.
    spec.script = Assemble(".main\nstart:\n    GetFlag 20, R1\n    IncR R1\n    PutFlag 20, R1\n    End\n"
                           "idle:\n    End\n",
                           &spec.idleEntry);
    return spec;
}

// A map without doors, triggers or objects, and just as wide as the view: 20 blocks are 40
// columns, so it can't scroll. The kind and variant are left to the caller for the test of row
// speeds.
datakit::MapMemberSpec SecondMap(uint8_t kind, uint8_t variant) {
    datakit::MapMemberSpec spec;
    spec.area.width = 20;
    spec.area.backWidth = 20;
    spec.area.sceneKind = kind;
    spec.area.sceneVariant = variant;
    return spec;
}

// Blank but for the first block, which is number 1. Together with Definitions this makes a single
// known cell to look for.
std::vector<uint8_t> FrontMap() {
    std::array<uint8_t, 128 * 15> map{};
    map[0] = 1;
    return datakit::MetatileMapFile(map);
}

// Block 1 has tile 7 in all four corners, so cell 0 of the built map must hold tile 7. Any other
// tile would mean that the map or its definitions were not applied.
std::vector<uint8_t> Definitions() {
    std::array<datakit::MetatileCorners, 256> defs{};
    defs[1] = {datakit::Corner(7, 1), datakit::Corner(7, 1), datakit::Corner(7, 1), datakit::Corner(7, 1)};
    return datakit::MetatileDefFile(defs);
}

// The files of a sound scenario, ready to be damaged one at a time. List copies the bytes, so a
// change has to be made before it is called. The front map and its definitions are added there and
// stay as they are.
struct Members {
    std::vector<uint8_t> init = datakit::ScenInitFile(StartMember());
    std::vector<uint8_t> map1 = datakit::MapMemberFile(FirstMap());
    std::vector<uint8_t> map2 = datakit::MapMemberFile(SecondMap(0, 1));

    std::vector<ArchiveMember> List() const {
        return {{"SCENINIT.SIN", init}, {"MAP01.MAP", map1}, {"MAP02.MAP", map2},
                {"FRONT.MAP", FrontMap()}, {"DEFS.DAT", Definitions()}};
    }
};

class ScenarioLoaderTest : public scripttest::ScriptTest {
protected:
    // The memory blocks must exist before the field map is created, and the records of the last
    // map and scenario are cleared because they are globals that outlive a test. The party is made
    // before the archive is written, and it also names the archive to start.
    void SetUp() override {
        ScriptTest::SetUp();
        ASSERT_TRUE(CreateMemoryBlocks());
        map_ = std::make_unique<FieldMap>();
        ASSERT_TRUE(map_->Create());
        GameFieldMap = map_.get();
        CurrentMap = MapRecords{};
        CurrentScenario = ScenarioRecords{};
        std::memset(LoadedNames, 0, sizeof LoadedNames);
        // Entering the town is reduced to setting the mode, so a test can see that it happened
        // without running the town.
        SetEnterTownHook([] { GameMode = kModeTown; });
        MakeParty();
        // An empty main archive: the party's sprites are not there, which changes nothing here.
        const std::vector<uint8_t> town = datakit::MakeArchive(std::vector<ArchiveMember>{{"README.TXT", {'.'}}});
        ASSERT_TRUE(Program().Write("TOWNDAT.BIN", std::string(town.begin(), town.end())));
        Write(Members{}.List());
        GameMode = kModeTransition;
    }
    // Undoes the set-up in the opposite order. The hook and the global pointer go first, so
    // nothing refers to the map once it is destroyed.
    void TearDown() override {
        SetEnterTownHook(nullptr);
        GameFieldMap = nullptr;
        map_.reset();
        DestroyMemoryBlocks();
        ScriptTest::TearDown();
    }

    // Two members from the data kit's sample save, each with a weapon, armour, shield and a
    // special item whose planets must not count.
    void MakeParty() {
        // Starts from a complete sample save and changes only what the tests look at, so the
        // remaining fields hold sound values.
        datakit::SaveFile save = datakit::SampleTownSave();
        for (size_t p : {0u, 1u}) {
            // The position in the list picks the ability and each piece uses a different amount,
            // so a wrong sum tells which piece was counted: the weapon gives 1 strength, the
            // armour 2 protection and the shield 3 dexterity. The nines of the special item would
            // show up in the intelligence too.
            save.Party(p).Item(0).Planets({1, 0, 0, 0, 0, 0, 0});
            save.Party(p).Item(1).Planets({0, 0, 2, 0, 0, 0, 0});
            save.Party(p).Item(2).Name("盾").SlotType(2).Planets({0, 0, 0, 0, 0, 3, 0});
            save.Party(p).Item(3).Name("宝珠").SlotType(3).Planets({9, 9, 9, 9, 9, 9, 9});
        }
        // Gives the second member one condition that turns into death on loading and one that is
        // removed.
        save.Party(1).Status(kStatusFrozen | kStatusInvisible);
        std::memcpy(&Saved, save.state.data(), sizeof Saved);
        // The name field has 16 bytes; the 11 characters and 5 zeros fill it, so nothing of the
        // sample's archive name remains.
        std::memcpy(Saved.scenarioArchive, "SCEN007.BIN\0\0\0\0\0", 16);
        // Taken last, with the party complete, so it is the state before any scenario touched it.
        before_ = Saved;
    }

    // Replaces the archive under the same name. The remembered name of the last archive is
    // cleared, because the file behind it has changed.
    void Write(const std::vector<ArchiveMember>& members) {
        std::vector<uint8_t> file = datakit::MakeArchive(members);
        ASSERT_FALSE(file.empty());
        ASSERT_TRUE(Program().Write("SCEN/SCEN007.BIN", std::string(file.begin(), file.end())));
        LastScenarioArchive[0] = '\0';
    }

    // Copies the cell before it unlocks the block, since the pointer holds only while the block is
    // locked.
    MapCell FrontCell(int index) {
        GlobalBlock* block = map_->Block(FieldBlock::FrontCells);
        const MapCell cell = static_cast<const MapCell*>(block->Lock())[index];
        block->Unlock();
        return cell;
    }

    std::unique_ptr<FieldMap> map_;
    SavedState before_;
};

// Follows one start from the records to the actors, the scroll limits, the built map and the
// party. The order matches that path, so the first failing line shows how far the start got.
TEST_F(ScenarioLoaderTest, ANewStartLoadsTheStartMemberAndTheFirstMap) {
    ASSERT_EQ(StartScenario(kStartNew), 1u);
    EXPECT_STREQ(CurrentMapName(), "MAP01.MAP");
    EXPECT_EQ(CurrentScenario.doorStrength, 3u) << "start flags 0x83";
    EXPECT_EQ(CurrentScenario.hasGuest, 0u);
    // Slot 0 was left without a name and slot 1 was given one, so the pair shows that the items
    // kept their places.
    EXPECT_EQ(CurrentScenario.foundItems[0].name[0], 0);
    EXPECT_NE(CurrentScenario.foundItems[1].name[0], 0);
    EXPECT_EQ(CurrentScenario.objectTypes[16], 0x2C);
    EXPECT_EQ(CurrentMap.triggerCount, 1u);
    EXPECT_EQ(CurrentMap.doorCount, 2u);
    EXPECT_STREQ(CurrentMap.doors[0].target, "MAP02.MAP");
    EXPECT_EQ(CurrentMap.doors[1].targetRow, 255);
    EXPECT_EQ(CurrentMap.pathCount, 2u);
    EXPECT_EQ(CurrentMap.behavioursA.count, 3u);
    EXPECT_EQ(CurrentMap.behavioursB.count, 0u);
    // An object record has 16 bytes with the type in byte 3. The first object keeps type 1, while
    // type 70 of the second is outside the 64 types and is stored as 0.
    EXPECT_EQ(CurrentMap.objectInits[3], 1) << "an object of a known type stays";
    EXPECT_EQ(CurrentMap.objectInits[16 + 3], 0) << "one of an unknown type leaves its slot empty";
    EXPECT_EQ(CurrentMap.objectInits[16 + 7], 0x82);
    // The leader stands on the start cell facing right; the view is as far left as it goes.
    EXPECT_EQ(ActorTable[0].col, 6);
    EXPECT_EQ(ActorTable[0].row, 25);
    EXPECT_EQ(Saved.leader.facing, 4);
    EXPECT_EQ(ScrollColumn, 0);
    // 80 columns less the 40 of the view. Starting at column 6, the leader is too near the left
    // edge for any scrolling.
    EXPECT_EQ(LastScrollColumn, 40);
    EXPECT_EQ(SceneFrameLimit, 320);
    // The map is built, its initial script ran once and nothing of it is left running.
    EXPECT_EQ(FrontCell(0).tile, 7u);
    EXPECT_EQ(Saved.scriptFlags[kCountFlagWord], 1u);
    // The start itself ran the initial script to its end, so neither a script nor a message is
    // left for the first frame of play, and the call stack is empty.
    EXPECT_EQ(ScriptRun.mainPc, -1);
    EXPECT_EQ(ScriptRun.messagePc, -1);
    EXPECT_EQ(E().depth, 0u);
    EXPECT_EQ(NextMapRequest.transition, kTransitionWipeIn);
    // The weapon, armour and shield add their planets; the special item does not.
    for (uint32_t p = 0; p < 2; ++p) {
        // Compares with the copy from before the start. Counting a piece twice, or the special
        // item at all, would break one of these four sums: the intelligence, for instance, would
        // be 9 too high.
        EXPECT_EQ(Saved.party[p].stats[kStatStr], before_.party[p].stats[kStatStr] + 1);
        EXPECT_EQ(Saved.party[p].stats[kStatPrt], before_.party[p].stats[kStatPrt] + 2);
        EXPECT_EQ(Saved.party[p].stats[kStatDex], before_.party[p].stats[kStatDex] + 3);
        EXPECT_EQ(Saved.party[p].stats[kStatInt], before_.party[p].stats[kStatInt]);
    }
    // A frozen member is dead after the load; a transparent one is visible again.
    EXPECT_EQ(Saved.party[1].status, kStatusDead);
    EXPECT_EQ(ActorTable[0].flags & kActorHidden, 0);
}

TEST_F(ScenarioLoaderTest, AMapChangeKeepsTheScenarioAndTheTownIsEnteredInAnyCase) {
    ASSERT_EQ(StartScenario(kStartNew), 1u);
    std::strcpy(NextMapRequest.name, "MAP02.MAP");
    // The map has columns 0 to 39 and the leader is put at 38, two short of the width. The row is
    // held at 29, the last of 30.
    NextMapRequest.column = 250;  // beyond the 40 columns of MAP02: kept on the map
    NextMapRequest.row = 40;
    NextMapRequest.facing = 0;
    NextMapRequest.transition = kTransitionLoadRequested;
    LoadRequestedMap();
    EXPECT_STREQ(CurrentMapName(), "MAP02.MAP");
    EXPECT_EQ(ActorTable[0].col, 38);
    EXPECT_EQ(ActorTable[0].row, 29);
    EXPECT_EQ(Saved.leader.facing, 0);
    EXPECT_EQ(LastScrollColumn, 0);
    EXPECT_EQ(CurrentMap.doorCount, 0u);
    // The word still holds the 1 from the first map, so the map change neither cleared the flags
    // nor ran the old map's script again.
    EXPECT_EQ(Saved.scriptFlags[kCountFlagWord], 1u) << "MAP02's initial script does not count";
    for (const char* town : {"town", "Town", "TOWN"}) {
        // The mode is set back on each turn, so that the town mode found afterwards comes from
        // this spelling of the name.
        GameMode = kModeScenario;
        EXPECT_EQ(LoadScenario(town), 1u) << town;
        EXPECT_EQ(GameMode, kModeTown) << town;
    }
}

// Each row looks at one back row of one scene kind, mostly at the edges of a band. For kind 7 the
// speed is 157 times the row up to row 415 and 0 from 416 on. For kind 8 the tested rows 0, 8 and
// 10 follow 6553 * (9 - row), so row 8 gives 6553 and row 10 gives -6553.
TEST_F(ScenarioLoaderTest, SceneKindsSetTheirRowSpeeds) {
    struct Case {
        uint8_t kind, variant;
        int row;
        int32_t speed;
        // Some kinds replace the variant they were given: kind 7 ends with 2 whether it began with
        // 0 or 26, and kind 9 turns 1 into 4.
        uint16_t variantAfter;
    };
    const Case cases[] = {
        {7, 0, 0, 0, 2},        {7, 0, 1, 157, 2},      {7, 0, 415, 415 * 157, 2}, {7, 26, 416, 0, 2},
        {8, 1, 10, -6553, 1},   {8, 1, 8, 6553, 1},     {8, 1, 0, 6553 * 9, 1},    {8, 1, 55, -2621 * 8, 1},
        {11, 1, 7, 20971, 1},   {11, 1, 16, 655, 1},    {9, 1, 0, 0, 4},           {0, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        Members members;
        // Only the second map changes between the rows. The start still goes through the first
        // one, because that is the map the start member names.
        members.map2 = datakit::MapMemberFile(SecondMap(c.kind, c.variant));
        Write(members.List());
        ASSERT_EQ(StartScenario(kStartNew), 1u);
        ASSERT_EQ(LoadScenario("MAP02.MAP"), 1u);
        EXPECT_EQ(BackRowSpeeds[c.row], c.speed) << int(c.kind) << "/" << int(c.variant) << " row " << c.row;
        EXPECT_EQ(SceneVariant, c.variantAfter) << int(c.kind);
    }
}

TEST_F(ScenarioLoaderTest, AGameSavedInTheScenarioResumesWhereItWas) {
    ASSERT_EQ(StartScenario(kStartNew), 1u);
    // Edits the state as a saved game would hold it. The saved map must win over the start
    // member's first map, and the saved cell over its start cell.
    std::strcpy(Saved.mapMember, "MAP02.MAP");
    Saved.party[0].FieldColumn() = 12;
    Saved.party[0].FieldRow() = 20;
    // What the party earned in the scenario is kept in the second member's record. 70000 is too
    // much for the 16-bit experience counter, so it comes back as 65535.
    Saved.party[1].ScenarioGold() = 300;
    Saved.party[1].ScenarioExp() = 70000;
    Saved.leader.facing = 0;
    Saved.scriptFlags[3] = 0x55;
    ASSERT_EQ(StartScenario(kStartResume), 1u);
    EXPECT_STREQ(CurrentMapName(), "MAP02.MAP");
    EXPECT_EQ(ActorTable[0].col, 12);
    EXPECT_EQ(ActorTable[0].row, 20);
    EXPECT_EQ(ScenarioEarned.gold, 300);
    EXPECT_EQ(ScenarioEarned.experience, 65535) << "capped";
    EXPECT_EQ(Saved.scriptFlags[3], 0x55) << "a resume keeps the flags";
}

// The walking speed comes from the settings on the first step of a start or a resume, not only
// after the player first toggles the dash.
TEST_F(ScenarioLoaderTest, TheSettingsChooseTheWalkingSpeedWhenAScenarioStartsOrResumes) {
    struct Case {
        uint8_t runType;
        uint32_t dash;
        uint32_t mode;
        uint8_t row;
    };
    // Where both settings of the dash are tried, dashing is one row faster: run type 2 goes from
    // row 1 to 2, and run type 0 from 0 to 1. Starts and resumes are mixed so that both ways are
    // covered.
    const Case cases[] = {
        {2, 0, kStartNew, 1},    {2, 1, kStartNew, 2},    {1, 1, kStartResume, 2},
        {2, 0, kStartResume, 1}, {0, 0, kStartResume, 0}, {0, 1, kStartNew, 1},
    };
    // The two settings are globals that other tests read, so they are put back at the end.
    const uint8_t runType = RunType;
    const uint32_t dash = DashFlag;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.runType) + "/" + std::to_string(c.dash) + "/" + std::to_string(c.mode));
        // The start changes the saved state, so each row begins from the fixture's copy. The map
        // name is needed by the rows that resume.
        Saved = before_;
        std::strcpy(Saved.mapMember, "MAP01.MAP");
        // Row 0 stands for a speed not chosen yet. A 1 or 2 found afterwards must come from this
        // start and not from the row before.
        MoveStep.speedRow = 0;
        RunType = c.runType;
        DashFlag = c.dash;
        ASSERT_EQ(StartScenario(c.mode), 1u);
        EXPECT_EQ(MoveStep.speedRow, c.row);
    }
    RunType = runType;
    DashFlag = dash;
}

// A scenario that brings a guest, started by a party of four (a jump from another scenario, say):
// the fourth member keeps its pictures for the whole scenario, and the map's script cannot add
// the guest.
TEST_F(ScenarioLoaderTest, AGuestFindsNoPlaceInAPartyOfFourAndTakesNoMembersPictures) {
    // Character files whose pose 0 carries a mark of the file in pixel (1, 1).
    auto character = [](const std::string& name, int k) {
        datakit::Sheet sprites(64);
        // Each file gets its own mark, 16 plus its number, in the same pixel. That pixel tells
        // later whose pictures a slot holds.
        sprites.At(1, 1) = static_cast<uint8_t>(16 + k);
        const std::vector<PaletteEntry> variants(6 * 16, PaletteEntry{});
        return ArchiveMember{name, datakit::CharacterFile(sprites, variants)};
    };
    const std::vector<uint8_t> town = datakit::MakeArchive(std::vector<ArchiveMember>{
        character("C_PLAY00.DAT", 0), character("C_PLAY01.DAT", 1), character("C_PLAY02.DAT", 2),
        character("C_PLAY03.DAT", 3)});
    ASSERT_TRUE(Program().Write("TOWNDAT.BIN", std::string(town.begin(), town.end())));
    datakit::ScenInit init = StartMember();
    CharacterRecord guest{};
    // A portrait outside the members' 0 to 3, so the guest's pictures come from a file of their
    // own, marked with 4.
    guest.portrait = 128;
    guest.hp = guest.maxHp = 50;
    // The start member carries the guest as the plain bytes of a character record, so the record
    // is copied byte for byte.
    init.guest = std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(&guest),
                                      reinterpret_cast<const uint8_t*>(&guest) + sizeof guest);
    Members members;
    members.init = datakit::ScenInitFile(init);
    datakit::MapMemberSpec first = FirstMap();
    // The script asks for the guest as well, so the full party is tested twice: when the pictures
    // are loaded and when the guest would join.
    first.script = Assemble(".main\nstart:\n    AddGuest\n    End\nidle:\n    End\n", &first.idleEntry);
    members.map1 = datakit::MapMemberFile(first);
    std::vector<ArchiveMember> list = members.List();
    list.push_back(character("P_NPC.DAT", 4));
    Write(list);
    Saved.partyCount = 4;
    for (uint32_t i = 0; i < 4; ++i) {
        // Repeats the two sample members to make four, then gives each its own roster number and
        // portrait so that they can be told apart. The status is cleared because the second sample
        // member is frozen and invisible.
        Saved.party[i] = before_.party[i % 2];
        Saved.party[i].rosterIndex = i;
        Saved.party[i].portrait = i;
        Saved.party[i].status = 0;
        Saved.partyIndex[i] = static_cast<int32_t>(i);
    }
    // Has to exist before the start, which is when the line about the party of four is logged.
    testsupport::LogCapture log;
    ASSERT_EQ(StartScenario(kStartNew), 1u);
    EXPECT_EQ(CurrentScenario.hasGuest, 1u);
    EXPECT_TRUE(log.Mentions("party of four")) << log.All();
    ASSERT_EQ(Saved.partyCount, 4u);
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(Saved.party[i].rosterIndex, i);
    GlobalBlock* sheets = map_->Block(FieldBlock::CharacterSheets);
    const uint8_t* pixels = static_cast<const uint8_t*>(sheets->Lock());
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(pixels[(48 * slot + 1) * 256 + 1], 16 * (slot + 1) + slot) << "slot " << slot << " holds its member's file";
        EXPECT_STRNE(PartySheetNames[slot], kGuestSheetName);
    }
    sheets->Unlock();
}

// Each damage refuses the start or the map with the running game as it was.
TEST_F(ScenarioLoaderTest, DamagedStartMembersAndMapsAreRefusedWithTheGameUnchanged) {
    using Change = std::function<void(Members&)>;
    auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) { datakit::PutU32(b, at, v); };
    struct Case {
        const char* what;
        Change change;
    };
    // Each row alters one thing in otherwise sound files, mostly an offset in a member's header,
    // so a refusal can be traced to a single check.
    const Case cases[] = {
        {"start member too short", [](Members& m) { m.init.resize(20); }},
        {"item section past the end", [&](Members& m) { put32(m.init, 12, static_cast<uint32_t>(m.init.size())); }},
        {"text block over 8192 bytes", [&](Members& m) { put32(m.init, 0, 28); put32(m.init, 12, 9000); }},
        {"sections out of order", [&](Members& m) { put32(m.init, 4, 2); }},
        {"guest past the end", [&](Members& m) { put32(m.init, 24, static_cast<uint32_t>(m.init.size() - 4)); }},
        {"start name without an end",
         [&](Members& m) {
             // Cuts the file three bytes into the first map's name and fills the rest with
             // letters. No zero follows before the end, so a reader that looks for one would run
             // out of the file.
             const uint32_t at = m.init[20] | m.init[21] << 8;
             m.init.resize(at + 3);
             m.init.insert(m.init.end(), 20, 'A');
         }},
        {"first map is the town", [](Members& m) {
             datakit::ScenInit init = StartMember();
             // Mixed case on purpose: the town is recognised in any spelling, and a scenario may
             // not begin there.
             init.firstMap = "Town";
             m.init = datakit::ScenInitFile(init);
         }},
        {"first map missing", [](Members& m) { m.map1.clear(); }},
        {"map member too short", [](Members& m) { m.map1.resize(30); }},
        {"area parameters past the end", [&](Members& m) { put32(m.map1, 0, 65000); }},
        {"doors before triggers", [&](Members& m) { put32(m.map1, 12, 20); }},
        {"half a trigger", [&](Members& m) {
             // Triggers have 12 bytes each and reach up to the doors. Moving the doors one byte
             // forward leaves a section that is no whole number of records.
             const uint32_t doors = m.map1[12] | m.map1[13] << 8;
             put32(m.map1, 12, doors - 1);
         }},
        {"33 triggers", [&](Members& m) {
             // Moves the start of the section back by 32 records of 12 bytes. With the one real
             // trigger that makes 33, one more than a map may have.
             const uint32_t triggers = m.map1[8] | m.map1[9] << 8;
             put32(m.map1, 8, triggers - 32 * 12);
         }},
        {"odd script base", [&](Members& m) { put32(m.map1, 28, (m.map1[28] | m.map1[29] << 8) + 1); }},
        {"idle entry past the end", [&](Members& m) { put32(m.map1, 32, static_cast<uint32_t>(m.map1.size())); }},
        {"behaviour table running past the end", [&](Members& m) {
             const uint32_t table = m.map1[20] | m.map1[21] << 8;
             // The table's first byte is its entry count. 250 entries would reach past the end of
             // the member.
             m.map1[table] = 250;
         }},
        {"trigger script outside", [&](Members& m) {
             const uint32_t triggers = m.map1[8] | m.map1[9] << 8;
             // The script offset lies at byte 8 of the trigger's record, and 60000 is outside this
             // map's code.
             put32(m.map1, triggers + 8, 60000);
         }},
        {"door target without an end", [&](Members& m) {
             const uint32_t doors = m.map1[12] | m.map1[13] << 8;
             // A door has seven bytes of numbers and then 13 for the name. Filling the whole name
             // field leaves it without its closing zero.
             std::memset(m.map1.data() + doors + 7, 'X', 13);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Members members;
        c.change(members);
        std::vector<ArchiveMember> list = members.List();
        // An emptied first map means that the member itself is to be absent. It is the second
        // entry of the list, so that entry is taken out and no empty member is written.
        if (members.map1.empty()) list.erase(list.begin() + 1);
        Write(list);
        // Restores the state, the request and the mode, so that each refusal is judged on its own.
        Saved = before_;
        NextMapRequest = NextMapRequestState{};
        GameMode = kModeTransition;
        EXPECT_EQ(StartScenario(kStartNew), 0u);
        // The start adds the planets of the equipment to the abilities and turns frozen members
        // dead. A start that was refused too late would show here.
        EXPECT_EQ(std::memcmp(Saved.party, before_.party, sizeof Saved.party), 0) << "the party is as it was";
        EXPECT_EQ(Saved.scriptFlags[kCountFlagWord], before_.scriptFlags[kCountFlagWord]);
        EXPECT_EQ(NextMapRequest.name[0], 0);
        EXPECT_EQ(GameMode, kModeTransition);
        EXPECT_NE(TownArchiveCurrent, 0u) << "the town's archive is current again";
    }
}

TEST_F(ScenarioLoaderTest, AMapThatCannotLoadEndsItsRequestAndTheOldMapStays) {
    ASSERT_EQ(StartScenario(kStartNew), 1u);
    const uint32_t triggers = CurrentMap.triggerCount;
    std::strcpy(NextMapRequest.name, "NOSUCH.MAP");
    NextMapRequest.transition = kTransitionLoadRequested;
    // Hides the leader by hand, as the state the failed load has to undo; otherwise the party
    // would stay unseen on the old map.
    ActorTable[0].flags |= kActorHidden;
    LoadRequestedMap();
    // The request must be withdrawn even though it failed. If the flag stayed, the same load would
    // be tried again on the next occasion.
    EXPECT_EQ(NextMapRequest.transition & kTransitionLoadRequested, 0) << "never tried again";
    EXPECT_STREQ(CurrentMapName(), "MAP01.MAP");
    EXPECT_EQ(CurrentMap.triggerCount, triggers);
    EXPECT_EQ(ActorTable[0].flags & kActorHidden, 0) << "the party shows again";
}

// A choice still waiting when a script changes the map does not outlive the map: the next
// map's message ends on a key, and a leave request raised on the old map is dropped too.
TEST_F(ScenarioLoaderTest, AMapLoadEndsAWaitingChoiceAndALeaveRequest) {
    Members members;
    datakit::MapMemberSpec first = FirstMap();
    // The returned labels are kept because the test starts the message and the script itself, at
    // their offsets. Neither is reached from the map's initial or idle script.
    const datakit::AssembledScript firstCode = AssembleMap(
        first, ".main\nstart:\n    End\nidle:\n    End\naway:\n    GotoMap 5, 25, \"MAP02.MAP\"\n"
               ".message\nask:\n    Choice 0, 0, 4, 2, 1, 0\n    .word 0x0101\n    NewLine\n    .word 0x0102\n"
               "    WaitKey\n    End\n");
    datakit::MapMemberSpec second = SecondMap(0, 1);
    const datakit::AssembledScript secondCode =
        AssembleMap(second, ".main\nstart:\n    End\nidle:\n    End\n.message\ntalk:\n    .word 0x0101\n    WaitKey\n    End\n");
    members.map1 = datakit::MapMemberFile(first);
    members.map2 = datakit::MapMemberFile(second);
    Write(members.List());
    ASSERT_EQ(StartScenario(kStartNew), 1u);
    InputButtons = PreviousButtons = 0;
    ScriptRun.messagePc = static_cast<int32_t>(firstCode.messageLabels.at("ask"));
    E().Step();
    ASSERT_TRUE(MessageChoiceMode());
    LeaveRequest = 1;  // the party was wiped out in the same frame
    // A behaviour script sends the party on while the choice waits.
    E().Run(static_cast<int32_t>(firstCode.mainLabels.at("away")));
    LoadRequestedMap();
    ASSERT_STREQ(CurrentMapName(), "MAP02.MAP");
    EXPECT_FALSE(MessageChoiceMode());
    EXPECT_EQ(LeaveRequest, 0u);
    ScriptRun.messagePc = static_cast<int32_t>(secondCode.messageLabels.at("talk"));
    E().Step();
    EXPECT_NE(ScriptRun.messagePc, -1) << "the message waits for its key";
    // Makes the press a fresh one: the button is down now and was not down before. A choice that
    // was still open would take this press as its answer.
    PreviousButtons = 0;
    InputButtons = kButtonConfirm;
    E().Step();
    EXPECT_EQ(ScriptRun.messagePc, -1) << "the key ends it";
    // The request is a global, so it is cleared again for later tests.
    LeaveRequest = 0;
}

// A game saved in a scenario goes on on one of its maps, never in the town.
TEST_F(ScenarioLoaderTest, AScenarioIsNeverResumedInTheTown) {
    ASSERT_EQ(StartScenario(kStartNew), 1u);
    GameMode = kModeScenario;
    // Lower case, so the refusal has to use the same comparison as the way into the town.
    std::strcpy(Saved.mapMember, "town");
    EXPECT_EQ(StartScenario(kStartResume), 0u);
    EXPECT_EQ(GameMode, kModeScenario) << "the caller decides where the party goes";
    EXPECT_NE(TownArchiveCurrent, 0u);
}

// The scenario a script jumps to is read and checked before anything changes: a target that
// cannot start leaves the party walking on its map with the game as it was, so that a save made
// then names the scenario the party is really in.
TEST_F(ScenarioLoaderTest, AScenarioJumpThatCannotStartLeavesTheGameWhereItWas) {
    Members members;
    datakit::MapMemberSpec first = FirstMap();
    // The move to R9 after each jump is a marker: the register stays 0 if the script ends at the
    // jump, and becomes 9 if it goes on.
    const datakit::AssembledScript code = AssembleMap(
        first, ".main\nstart:\n    End\nidle:\n    End\n"
               "away:\n    GotoScenario 3, 20, 8, \"MAP02.MAP\"\n    MovRI R9, 9\n    End\n"
               "home:\n    GotoScenario 3, 20, 8, \"TOWN\"\n    MovRI R9, 9\n    End\n");
    members.map1 = datakit::MapMemberFile(first);
    Write(members.List());
    ASSERT_EQ(StartScenario(kStartNew), 1u);
    GameMode = kModeScenario;
    // Values that a start would replace. Together with the leader's cell below they show whether a
    // failed jump got as far as changing the game.
    ScenarioEarned = {1200, 3400};
    ActorTable[0].col = 11;
    ActorTable[0].row = 24;

    const Members good;
    struct Case {
        const char* what;
        std::vector<ArchiveMember> archive;
        const char* label;
    };
    std::vector<uint8_t> shortInit = good.init;
    shortInit.resize(20);
    std::vector<uint8_t> shortMap = good.map2;
    shortMap.resize(30);
    const Case cases[] = {
        {"an archive without members", {}, "away"},
        {"no start member", {{"MAP02.MAP", good.map2}}, "away"},
        {"a damaged start member", {{"SCENINIT.SIN", shortInit}, {"MAP02.MAP", good.map2}}, "away"},
        {"the map missing", {{"SCENINIT.SIN", good.init}, {"MAP01.MAP", good.map1}}, "away"},
        {"a damaged map", {{"SCENINIT.SIN", good.init}, {"MAP02.MAP", shortMap}}, "away"},
        {"the town as its map", {{"SCENINIT.SIN", good.init}, {"MAP02.MAP", good.map2}}, "home"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> file = datakit::MakeArchive(c.archive);
        ASSERT_TRUE(Program().Write("SCEN/SCEN008.BIN", std::string(file.begin(), file.end())));
        // Copies both globals right before the jump. The comparison afterwards covers the whole
        // saved state, including the archive name and the map.
        const SavedState saved = Saved;
        const NextMapRequestState request = NextMapRequest;
        Logged().clear();
        E().R[9] = 0;
        // The third number of the jump is the scenario, so 8 leads to SCEN008.BIN, while the party
        // stays in SCEN007.BIN when the jump is refused.
        E().Run(static_cast<int32_t>(code.mainLabels.at(c.label)));
        EXPECT_EQ(std::memcmp(&saved, &Saved, sizeof Saved), 0) << "the saved state is as it was";
        EXPECT_EQ(std::memcmp(&request, &NextMapRequest, sizeof NextMapRequest), 0);
        EXPECT_STREQ(CurrentMapName(), "MAP01.MAP");
        EXPECT_EQ(ScenarioChange.restarted, 0u);
        EXPECT_EQ(ScenarioEarned.gold, 1200);
        EXPECT_EQ(E().R[9], 0u) << "the script ends";
        EXPECT_EQ(TownArchiveCurrent, 0u);
        EXPECT_NE(std::strstr(ArchivePath, "SCEN007.BIN"), nullptr) << "the old scenario's archive stays current";
        EXPECT_EQ(GameMode, kModeScenario);
        EXPECT_EQ(ActorTable[0].col, 11);
        EXPECT_EQ(ActorTable[0].flags & kActorHidden, 0);
        EXPECT_TRUE(Faulted()) << "a log line says why";
    }
    // The map member still loads from the old archive.
    EXPECT_EQ(LoadScenario("MAP02.MAP"), 1u);
    // Goes back to the first map, because the script with the label used below belongs to that
    // map's code.
    ASSERT_EQ(LoadScenario("MAP01.MAP"), 1u);

    // A sound target starts at once where the script says.
    const std::vector<uint8_t> file = datakit::MakeArchive(std::vector<ArchiveMember>{{"SCENINIT.SIN", good.init}, {"MAP02.MAP", good.map2}});
    ASSERT_TRUE(Program().Write("SCEN/SCEN008.BIN", std::string(file.begin(), file.end())));
    E().R[9] = 0;
    E().Run(static_cast<int32_t>(code.mainLabels.at("away")));
    EXPECT_STREQ(CurrentMapName(), "MAP02.MAP");
    EXPECT_STREQ(Saved.scenarioArchive, "SCEN008.BIN");
    EXPECT_EQ(Saved.scenarioNumber, 8u);
    EXPECT_STREQ(Saved.mapMember, "MAP02.MAP");
    // The target cell goes into the first member's saved record as well as into the leader's
    // actor, so a save made now would resume at the same place.
    EXPECT_EQ(Saved.party[0].FieldColumn(), 3u);
    EXPECT_EQ(Saved.party[0].FieldRow(), 20u);
    EXPECT_EQ(ActorTable[0].col, 3);
    EXPECT_EQ(ActorTable[0].row, 20);
    EXPECT_EQ(ScenarioEarned.gold, 1200);
    EXPECT_EQ(ScenarioEarned.experience, 3400);
    EXPECT_EQ(ScenarioChange.restarted, 1u);
    // Still 0 after a jump that worked: the old script does not go on once its map has been
    // replaced.
    EXPECT_EQ(E().R[9], 0u);
}

// A map's initial script cannot wait for later frames: one that loops over a flash waits a few
// times, ends with a log line, and the map is there.
TEST_F(ScenarioLoaderTest, AnInitialScriptThatKeepsWaitingEnds) {
    Members members;
    datakit::MapMemberSpec first = FirstMap();
    AssembleMap(first, ".main\nstart:\n    FlashWhite 1\n    Jmp start\nidle:\n    End\n");
    members.map1 = datakit::MapMemberFile(first);
    Write(members.List());
    // The headless platform's clock is read before and after, so the time the flashes took can be
    // limited. Without an end to the waiting this loop would never return.
    const uint64_t before = platform::headless::NowMs();
    ASSERT_EQ(StartScenario(kStartNew), 1u);
    EXPECT_LT(platform::headless::NowMs() - before, 5000u);
    EXPECT_STREQ(CurrentMapName(), "MAP01.MAP");
    // The start still reports success. The log is the one sign that the initial script was cut
    // short.
    EXPECT_TRUE(Faulted());
}

}  // namespace
