// The object bank on a hand-made map: mirrored masks, the files and their refusal, setting the
// objects up, the cadence of behaviours and behaviour scripts, moves on slopes, gravity, walk
// paths, spawning and the parts of multi-part monsters.
#include "ObjectFixture.h"

#include "datakit/ArchiveWriter.h"
#include "engine/DataArchive.h"
#include "field/AreaParams.h"

namespace fieldtest {
namespace {

// A mask has one hex digit per row, the lowest digit for the first listed row, and in a digit the
// highest bit is column 0. Mirroring swaps column c with width - 1 - c and drops what lies beyond
// the width. In the last case 8, C, E and 1 become 1, 3, 7 and 8.
TEST(MirrorMaskTest, ColumnsReverseWithinTheWidth) {
    struct Case {
        uint16_t mask;
        int width;
        uint16_t mirrored;
    };
    const Case cases[] = {
        {0x000C, 3, 0x0006},  // columns 0 and 1 become 1 and 2
        {0x0004, 2, 0x0008},  // column 1 becomes column 0
        {0x0002, 2, 0x0000},  // column 2 lies outside a width of 2
        {0x0042, 1, 0x0042},  // width 1 is not mirrored
        {0x8421, 5, 0x8421},  // nor is a width above 4
        {0x8CE1, 4, 0x1378},  // every row of a width 4 reversed
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MirrorMask(c.mask, c.width), c.mirrored) << std::hex << c.mask << " width " << c.width;
    }
}

TEST_F(ObjectTest, APatternTableCarriesItsMirroredMasks) {
    // Entry 4 of the fixture's table is 3 cells wide and hit in columns 0 and 1 (0xC). Mirrored,
    // these become columns 2 and 1, which is 0x6.
    const SpriteFrame piece = Bank().Frame(4);
    EXPECT_EQ(piece.image, 96);
    EXPECT_EQ(piece.width, 3);
    EXPECT_EQ(piece.hitMask, 0x000C);
    EXPECT_EQ(piece.hitMaskMirrored, 0x0006);
    EXPECT_EQ(Bank().Frame(5).image, kNoImage);
    EXPECT_EQ(Bank().Frame(300).image, kNoImage) << "a pattern outside the table shows nothing";
    // The size is checked before anything is copied, so the refused table has not touched the
    // entries already there.
    const std::vector<uint8_t> shortFile(100, 0);
    EXPECT_FALSE(Bank().SetPatternTable(shortFile.data(), shortFile.size()));
    EXPECT_EQ(Bank().Frame(4).image, 96) << "a refused table leaves the old one";
}

// Adds a real archive to the object fixture, since the tests below go through the loading by name
// and not through SetPatternTable and SetObjectData.
class ObjectFilesTest : public ObjectTest {
protected:
    void WriteArchive(const std::vector<uint8_t>& patterns, const std::vector<uint8_t>& data) {
        const std::vector<uint8_t> file =
            datakit::MakeArchive(std::vector<datakit::ArchiveMember>{{"PAT.DAT", patterns}, {"OBJ.DAT", data}});
        ASSERT_TRUE(Program().Write("SCEN/SCEN011.BIN", std::string(file.begin(), file.end())));
        // The archive is rewritten under the same name within one test. Forgetting the last one
        // makes the opening count as a change.
        LastScenarioArchive[0] = '\0';
        ASSERT_EQ(OpenScenarioArchive("SCEN011.BIN"), ScenarioArchiveOpen::Changed);
    }
    static void Name(int slot, const char* name) {
        std::memset(CurrentAreaParams.names[slot], 0, kAreaNameSize);
        // Copies without a bound, so a name must fit into kAreaNameSize with its terminator.
        std::strcpy(CurrentAreaParams.names[slot], name);
    }
};

TEST_F(ObjectFilesTest, FilesLoadOnceByNameAndNullOrADamagedFileKeepsTheOld) {
    std::memset(LoadedNames, 0, sizeof LoadedNames);
    std::vector<datakit::PatternSpec> patterns = FixturePatterns();
    // The image number tells the tables apart: 7 comes from the first archive, 9 from the second.
    patterns[0].image = 7;
    // Group 0 is empty and group 1 has two parts, each given as pattern, dx and dy.
    WriteArchive(datakit::FrameTableFile(patterns), datakit::ObjectDataFile({{}, {{1, 16, -8}, {2, 32, 0}}}));
    Name(kSlotPatternTable, "PAT.DAT");
    Name(kSlotObjectData, "OBJ.DAT");
    ASSERT_EQ(Bank().LoadPatternTable(), 1);
    ASSERT_EQ(Bank().LoadObjectData(), 1);
    EXPECT_EQ(Bank().Frame(0).image, 7);
    uint32_t first = 0;
    uint32_t count = 0;
    ASSERT_TRUE(Bank().Group(1, first, count));
    EXPECT_EQ(count, 2u);
    ObjectPart part{};
    // Group answers with a range in the parts table shared by the groups, so the second part of
    // group 1 is first + 1.
    ASSERT_TRUE(Bank().Part(static_cast<int>(first + 1), part));
    EXPECT_EQ(part.pattern, 2u);
    EXPECT_EQ(part.dx, 32);

    // The same name again reads nothing, even when the member changed.
    patterns[0].image = 9;
    // The names in LoadedNames outlive the change of archive, which is why the table with image 9
    // is not picked up.
    WriteArchive(datakit::FrameTableFile(patterns), std::vector<uint8_t>(50, 0));
    EXPECT_EQ(Bank().LoadPatternTable(), 1);
    EXPECT_EQ(Bank().Frame(0).image, 7);
    // "NULL" keeps what there is.
    Name(kSlotPatternTable, "NULL");
    EXPECT_EQ(Bank().LoadPatternTable(), 1);
    EXPECT_EQ(Bank().Frame(0).image, 7);
    // A member of the wrong size is refused, and the old contents stay.
    Name(kSlotObjectData, "PAT.DAT");
    EXPECT_EQ(Bank().LoadObjectData(), 0);
    ASSERT_TRUE(Bank().Group(1, first, count));
    EXPECT_EQ(count, 2u);
    Name(kSlotObjectData, "MISSING.DAT");
    EXPECT_EQ(Bank().LoadObjectData(), 0);
}

TEST_F(ObjectTest, InitObjectsSetsUpMonstersAndPeopleFromTheirTypes) {
    // In the order of a type's fields the checks below read the first as hp, the second as param1,
    // the seventh as reward, the eighth as behaviourInterval, the ninth as animPeriod and the last
    // as type flags.
    SetTypes({{30, 5, 2, 1, 1, 0, 10, 4, 8, 6, 0}, {12, 0, 0, 0, 0, 0, 0, 2, 0, 0, kTypeFloats | kTypeMarked}});
    // Behaviour switches come from two sources: the options of the map's start record, as here,
    // and the flags of the type, as for object 1. InitObjects translates both into the object's
    // own flags.
    Monster(0, 12, kStandRow, 0, 1).options = kInitEveryFrame | kInitCollides;
    Monster(1, 20, 10, 1, 0);
    Person(2, 30, kStandRow).facing = 4;
    InitObjects();
    EXPECT_EQ(UsedObjects, 3);
    const FieldObject& monster = Object(0);
    // The type's 30 goes into both hp and maxHp, so the monster starts unhurt.
    EXPECT_EQ(monster.hp, 30);
    EXPECT_EQ(monster.maxHp, 30);
    EXPECT_EQ(monster.param1, 5);
    EXPECT_EQ(monster.reward, 10);
    EXPECT_EQ(monster.behaviourInterval, 4);
    EXPECT_EQ(monster.animPeriod, 8);
    EXPECT_EQ(monster.flags, kObjectEveryFrame | kObjectCollides);
    EXPECT_EQ(ObjectActorOf(0).priority, 1);
    EXPECT_EQ(ObjectActorOf(0).width, 2);
    EXPECT_EQ(ObjectActorOf(0).x, 12 * 16);
    // The actor's position is in pixels, 16 to a cell.
    EXPECT_EQ(ObjectActorOf(0).y, (kStandRow - 1) * 16);
    // A floating type floats and is marked; its own type flags take the mark.
    EXPECT_EQ(Object(1).flags, kObjectFloats | kObjectMarked);
    EXPECT_EQ(Object(1).typeFlags, static_cast<int32_t>(kTypeFloats | kTypeMarked));
    // A person animates every ten frames at priority 0.
    EXPECT_EQ(Object(2).animPeriod, 10);
    EXPECT_EQ(ObjectActorOf(2).priority, 0);
    EXPECT_EQ(Object(2).facing, 4);
    EXPECT_NE(ObjectActorOf(3).flags & kActorFree, 0) << "an empty slot stays free";
}

// The frames in which a behaviour script runs: it counts its runs in a flag word.
TEST_F(ObjectTest, BehavioursRunAtTheirIntervalEveryFrameOrAtHalfRate) {
    // The script reads flag 20, adds one and writes it back, so after the loop the flag holds the
    // number of runs.
    LoadScripts(".main\ncount:\n    GetFlag 20, R1\n    IncR R1\n    PutFlag 20, R1\n    End\n", {"count"});
    struct Case {
        uint8_t interval;
        uint8_t options;
        bool halfRate;
        uint16_t runs;  // in 12 frames
    };
    // An interval of n leaves n frames out between two runs: 3 gives runs in frames 0, 4 and 8,
    // which is 3 of 12. At half rate an interval of 0 runs in every second frame. kInitEveryFrame
    // overrides both the interval and the half rate.
    const Case cases[] = {
        {3, 0, false, 3},                  // the first frame, then every fourth
        {0, 0, false, 12},
        {3, kInitEveryFrame, false, 12},
        {0, 0, true, 6},                   // every other frame at half rate
        {0, kInitEveryFrame, true, 12},
    };
    for (const Case& c : cases) {
        SetTypes({{1, 0, 0, 0, 0, 0, 0, c.interval, 0, 0, 0}});
        ObjectInit& r = Person(0, 12, kStandRow);
        // Kind 16 selects the first script of the list that belongs to people.
        r.kind = 16;
        r.options = c.options;
        InitObjects();
        // With the countdown at 0 the first run falls into the first frame, which the expected
        // counts rely on. The flag and the half-rate state are cleared as well, because both carry
        // over from the case before.
        Object(0).behaviourCountdown = 0;
        Saved.scriptFlags[20] = 0;
        ObjectHalfRate = 0;
        for (int f = 0; f < 12; ++f) {
            Update();
            // Update alone does not switch between the full and the skipped frames; the half-rate
            // step has to follow it in each frame.
            if (c.halfRate) FieldHalfRateStep();
        }
        EXPECT_EQ(Saved.scriptFlags[20], c.runs) << "interval " << int(c.interval) << " options " << int(c.options)
                                                  << (c.halfRate ? " half rate" : "");
    }
}

TEST_F(ObjectTest, AMonsterScriptWaitsWhileAnEventHoldsTheField) {
    // The same script is listed for people and for monsters, so the flag would reach 2 if both
    // ran.
    LoadScripts(".main\ncount:\n    GetFlag 20, R1\n    IncR R1\n    PutFlag 20, R1\n    End\n", {"count"}, {"count"});
    SetTypes({{1}});
    Monster(0, 12, kStandRow).kind = 16;
    Person(1, 20, kStandRow).kind = 16;
    InitObjects();
    ScriptRun.eventInProgress = 1;
    // Behaviour scripts run on the same ScriptRun state as the main script. The 40 is an arbitrary
    // position that must be back in place after the person's script has run.
    ScriptRun.mainPc = 40;
    Update();
    EXPECT_EQ(Saved.scriptFlags[20], 1) << "only the person's script ran";
    EXPECT_EQ(ScriptRun.mainPc, 40) << "the suspended main script is kept";
    EXPECT_EQ(ScriptRun.eventInProgress, 1u);
    // The mark for a running behaviour script is taken away again before Update returns.
    EXPECT_EQ(ScriptRun.behaviourRun, 0u);
}

// A behaviour script that moves its object with a move opcode and reports being blocked.
TEST_F(ObjectTest, AScriptedMonsterWalksOntoSlopesAndClimbs) {
    LoadScripts(".main\nwalk:\n    ActorMove1\n    PutFlag 21, R29\n    End\n", {}, {"walk"});
    struct Case {
        const char* what;
        // An entry in the ground row works the other way round: the loop below opens that cell to
        // make a dip, while an entry in another row becomes a wall.
        std::vector<std::pair<int, int>> solid;  // extra solid cells (col, row)
        int col, row;                           // after one step from (12, 19)
    };
    // One blocked cell is climbed on the way, ending one column on and one row up. Where the wall
    // is three cells high there is no room beside it, so the monster rises one row and stays in
    // column 12.
    const Case cases[] = {
        {"level ground", {}, 13, kStandRow},
        {"a step down", {{13, kGroundRow}}, 13, kStandRow + 1},
        {"a step up", {{13, kStandRow}}, 13, kStandRow - 1},
        {"a wall: straight up", {{13, kStandRow}, {13, kStandRow - 1}, {13, kStandRow - 2}}, 12, kStandRow - 1},
    };
    for (const Case& c : cases) {
        // The cases change the terrain, so it is laid anew for each. Opening has to come before
        // the floors, which it would otherwise remove again.
        Open(0, kMapColumns - 1, 0, kGroundRow + 1);
        Floor(0, kMapColumns - 1, kGroundRow);
        // Ground one row lower under the step down.
        Floor(0, kMapColumns - 1, kGroundRow + 1);
        for (auto [col, row] : c.solid) {
            if (row == kGroundRow) {
                Open(col, col, row, row);
            } else {
                Wall(col, row, row);
            }
        }
        SetTypes({{1, 0, 0, 0, 1}});
        ObjectInit& r = Monster(0, 12, kStandRow);
        r.kind = 16;
        // kInitEveryFrame makes the script run in the single Update below, whatever the interval.
        r.options = kInitCollides | kInitEveryFrame;
        InitObjects();
        Object(0).moveCountdown = 5;
        Update();
        EXPECT_EQ(ObjectActorOf(0).col, c.col) << c.what;
        EXPECT_EQ(ObjectActorOf(0).row, c.row) << c.what;
        // Column and pixel position are kept separately and must agree after the step.
        EXPECT_EQ(ObjectActorOf(0).x, c.col * 16) << c.what;
        // Update takes one off the move countdown: 5 becomes 4.
        EXPECT_EQ(Object(0).moveCountdown, 4) << c.what;
    }
}

TEST_F(ObjectTest, AMonsterFallsIntoAGapAndIsGoneBelowTheMap) {
    // The gap is two columns wide and reaches down to the last map row, so nothing stops the fall.
    Open(10, 11, kGroundRow, kMapRows - 1);
    SetTypes({{1}});
    Monster(0, 10, kStandRow);
    InitObjects();
    int frames = 0;
    // The limit of 40 frames turns a monster that is not removed into a failed check instead of an
    // endless loop.
    while ((ObjectActorOf(0).flags & kActorFree) == 0 && frames < 40) {
        Update();
        ++frames;
    }
    EXPECT_NE(ObjectActorOf(0).flags & kActorFree, 0);
    EXPECT_GE(ObjectActorOf(0).row, 34);
    // A person on the ground stays where it is.
    Person(0, 20, kStandRow);
    InitObjects();
    Updates(5);
    EXPECT_EQ(ObjectActorOf(0).row, kStandRow);
    EXPECT_EQ(Object(0).flags & kObjectFalling, 0u);
}

TEST_F(ObjectTest, AWalkPathTakesTheObjectToEachPointAndFacesAsItsEndSays) {
    // The first number of a path record is the column to reach, and 255 marks the end of a path.
    // The third number of an end record gives the final facing: 0 faces left (0), 1 faces right
    // (4). Several paths can follow one another in the table, here records 0 to 2 and 3 to 4.
    CurrentMap.path[0] = {10, 0, 1, 0};
    CurrentMap.path[1] = {14, 0, 1, 0};
    CurrentMap.path[2] = {255, 0, 0, 0};
    CurrentMap.path[3] = {6, 0, 1, 0};
    CurrentMap.path[4] = {255, 0, 1, 0};
    CurrentMap.pathCount = 5;
    SetTypes({{1}});
    Person(0, 6, kStandRow).options = kInitCollides;
    InitObjects();
    // Setting this bit starts the walk, and the object clears it on arrival. work[0] is the record
    // the walk begins with, here record 0.
    Object(0).state |= kObjectWalksPath;
    std::vector<int> columns;
    for (int f = 0; f < 40 && (Object(0).state & kObjectWalksPath) != 0; ++f) {
        Update();
        // Only changes are noted, so the list shows the columns passed whatever the number of
        // frames spent in each. The first point, 10, must not make the object stop on its way to
        // 14.
        if (columns.empty() || columns.back() != ObjectActorOf(0).col) columns.push_back(ObjectActorOf(0).col);
    }
    EXPECT_EQ(columns, (std::vector<int>{7, 8, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(Object(0).state & kObjectWalksPath, 0u);
    EXPECT_EQ(Object(0).facing, 0) << "the end record's 0 faces left";
    // The second path walks back left and ends facing right.
    Object(0).work[0] = 3;
    Object(0).state |= kObjectWalksPath;
    Updates(30);
    EXPECT_EQ(ObjectActorOf(0).col, 6);
    EXPECT_EQ(Object(0).facing, 4);
    // A path without an end record stops at the last point it has.
    CurrentMap.pathCount = 4;
    Object(0).work[0] = 1;
    Object(0).state |= kObjectWalksPath;
    Updates(30);
    EXPECT_EQ(Object(0).state & kObjectWalksPath, 0u);
}

TEST_F(ObjectTest, SpawningTakesFreeSlotsAfterTheMapsObjectsAndFailsWhenFull) {
    SetTypes({{9, 3, 0, 0, 0, 0, 4, 0, 0, 0}});
    Monster(0, 12, kStandRow);
    InitObjects();
    // A spawned object is placed relative to the selected one and takes over its mirroring, so the
    // spawner has to be selected first.
    SelectObject(0);
    ObjectActorOf(0).flags |= kActorMirrored;
    // The arguments are type, pixel offsets and kind. The map uses slot 0, so the new object gets
    // slot 1, at 12 * 16 + 8 across and one cell up.
    const int index = Bank().SpawnObject(0, 8, -16, 20);
    ASSERT_EQ(index, 1);
    EXPECT_EQ(Object(1).kind, 20);
    EXPECT_EQ(Object(1).hp, 9);
    EXPECT_EQ(Object(1).moveCountdown, 120);
    EXPECT_EQ(ObjectActorOf(1).x, 12 * 16 + 8);
    EXPECT_EQ(ObjectActorOf(1).y, kStandRow * 16 - 16);
    EXPECT_NE(ObjectActorOf(1).flags & kActorMirrored, 0) << "a mirrored spawner spawns mirrored";
    // Asking for 100 fills the remaining slots and then stops. The last argument is stored as
    // killIndex in each object spawned.
    Bank().SpawnObjects(0, 100, 16, 3);
    for (int i = 2; i < kObjectCount; ++i) {
        EXPECT_EQ(ObjectActorOf(i).flags & kActorFree, 0) << i;
        EXPECT_EQ(Object(i).killIndex, 3) << i;
    }
    // The whole object is copied and compared byte by byte below, since a failed spawn must leave
    // the spawner as it was.
    const FieldObject before = Object(0);
    EXPECT_EQ(Bank().SpawnObject(0, 0, 0, 16), -1);
    EXPECT_EQ(FindFreeFieldObject(), -1);
    EXPECT_EQ(std::memcmp(&before, &Object(0), sizeof before), 0);
    EXPECT_EQ(Bank().SpawnObject(64, 0, 0, 16), -1) << "a type past the table spawns nothing";
}

TEST_F(ObjectTest, AMultiPartMonsterShowsItsPartsMirroredAcrossItsSpan) {
    // Groups 0 and 1 are empty, group 2 has two parts and group 3 one. A part is pattern, dx and
    // dy; pattern 4 is the piece 3 cells wide.
    const std::vector<uint8_t> data = datakit::ObjectDataFile({{}, {}, {{0, 0, 0}, {4, 32, 16}}, {{0, 0, 0}}});
    ASSERT_TRUE(Bank().SetObjectData(data.data(), data.size()));
    SetTypes({{50}});
    // The link in the start record names the group of parts the monster is made of.
    Monster(0, 10, 12).link = 2;
    Monster(1, 30, 12).link = 3;
    InitObjects();
    Actor& anchor = ObjectActorOf(0);
    // Parts take actor entries from the end of the table downwards: 255 and 254 for the two parts
    // of object 0, then 253 for object 1. The object field leads back from a part to its owner.
    EXPECT_EQ(ActorTable[255].object, 0);
    EXPECT_EQ(ActorTable[255].x, anchor.x);
    EXPECT_EQ(ActorTable[254].x, anchor.x + 32);
    EXPECT_EQ(ActorTable[254].y, anchor.y + 16);
    EXPECT_EQ(ActorTable[254].hitMask, 0x000C);
    EXPECT_EQ(ActorTable[253].object, 1);
    anchor.flags |= kActorMirrored;
    Bank().RefreshObjects();
    // Mirroring happens across a span of 16 cells: the part's offset becomes (16 - 3) * 16 - 32 =
    // 176 pixels, counted from the same anchor. Its hit mask changes from 0xC to 0x6 with it.
    EXPECT_EQ(ActorTable[254].x, anchor.x + (16 - 3) * 16 - 32);
    EXPECT_EQ(ActorTable[254].hitMask, 0x0006);
    EXPECT_NE(ActorTable[254].flags & kActorPart, 0);
    EXPECT_EQ(ObjectOfActor(254), 0);
    // A group reaching past the parts table gives only what lies inside.
    std::vector<uint8_t> damaged = data;
    const uint32_t first = kMaxObjectParts - 1;
    // Overwrites the first part index of group 2, a four-byte number, and leaves its count of 2
    // alone. Starting at the last entry of the table, only one of the two parts lies inside, so
    // the count given out is 1.
    std::memcpy(damaged.data() + 4 + 1024 + 2 * 4, &first, 4);
    ASSERT_TRUE(Bank().SetObjectData(damaged.data(), damaged.size()));
    uint32_t f = 0;
    uint32_t count = 0;
    ASSERT_TRUE(Bank().Group(2, f, count));
    EXPECT_EQ(count, 1u);
    // Laying the parts out must work from the shortened count as well. Nothing is compared, the
    // call just has to return.
    Bank().RefreshObjects();
}

TEST_F(ObjectTest, ObjectsAnimateThroughTheirCycle) {
    SetTypes({{1, 0, 0, 0, 0, 0, 0, 0, 2}});
    ObjectInit& r = Monster(0, 12, kStandRow, 0, 1);
    // The steps are added to the base pattern 1, which gives the patterns 1, 2, 3, 2.
    r.actorFlags = kActorMonster | 8;  // steps 0, 1, 2, 1
    InitObjects();
    std::vector<int> patterns;
    for (int f = 0; f < 12; ++f) {
        Update();
        patterns.push_back(Object(0).pattern);
    }
    // A period of 2 holds a pattern for three updates. The first one shows for only two here, then
    // the change to 2 comes with the third update.
    EXPECT_EQ(patterns, (std::vector<int>{1, 1, 2, 2, 2, 3, 3, 3, 2, 2, 2, 1}));
}

}  // namespace
}  // namespace fieldtest

namespace fieldtest {
namespace {

// The script "talk" leaves a 7 in flag 20, so the tests can see from the flag whether it ran. The
// flag tells this apart from an event that was merely started.
class TalkTest : public ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        SetTypes({{1}});
        LoadScripts(".main\ntalk:\n    MovRI R1, 7\n    PutFlag 20, R1\n    End\nidle:\n    End\n");
    }
};

TEST_F(TalkTest, UpTalksToThePersonTheLeaderFacesWithinReach) {
    struct Case {
        const char* what;
        int column;
        bool monster;
        bool talks;
    };
    // Reach depends on the side: in front of the leader two cells still count, while behind only a
    // person overlapping the leader does. The monster stands where the first person answered, so
    // being a monster is the sole reason for its silence.
    const Case cases[] = {
        {"a person two cells on", kStartColumn + 2, false, true},
        {"a person three cells on, the masks apart", kStartColumn + 4, false, false},
        {"a person overlapping the leader from behind", kStartColumn - 1, false, true},
        {"a person two cells behind", kStartColumn - 2, false, false},
        {"a monster", kStartColumn + 2, true, false},
    };
    for (const Case& c : cases) {
        Saved.scriptFlags[20] = 0;
        // A conversation changes ScriptRun, so it is reset for each case, and mainPc is then set
        // to -1 so that no main script position is left over.
        ScriptRun = ScriptRunState{};
        ScriptRun.mainPc = -1;
        ObjectInit& r = Person(0, c.column, kStandRow, "talk");
        if (c.monster) r.actorFlags |= kActorMonster;
        InitObjects();
        Hold({Key::Up});
        Frame();
        Release();
        EXPECT_EQ(Saved.scriptFlags[20], c.talks ? 7 : 0) << c.what;
        EXPECT_EQ((Object(0).flags & kObjectTalking) != 0, c.talks) << c.what;
        if (c.talks) {
            EXPECT_EQ(Engine().speaker, 1u) << c.what;
            // Facing 0 looks left and 4 right, so a person standing to the right of the leader
            // turns to 0.
            EXPECT_EQ(Object(0).facing, c.column > kStartColumn ? 0 : 4) << c.what << ": it turns to the leader";
        }
        Frames(3);
    }
}

TEST_F(TalkTest, AMessageScriptWaitsForTheMessageStep) {
    ObjectInit& r = Person(0, kStartColumn + 2, kStandRow, "talk");
    // With messageFlag set, talking stores the script position in messagePc instead of running it.
    // The event counts as begun, yet flag 20 stays 0 because the script is still waiting.
    r.messageFlag = 1;
    r.script = 6;
    InitObjects();
    ScriptRun.mainPc = -1;
    EXPECT_EQ(TalkToActor(), 0u) << "the visible actors are not known yet";
    // TalkToActor searches the list of visible actors, and this test calls it directly without
    // running a frame. The list therefore has to be collected by hand; before that the same call
    // finds nobody and returns 0.
    VisibleActorCount = CollectVisibleActorsAlt(VisibleActors);
    EXPECT_EQ(TalkToActor(), 1u);
    EXPECT_EQ(ScriptRun.messagePc, 6);
    EXPECT_EQ(ScriptRun.eventInProgress, 1u);
    EXPECT_EQ(Saved.scriptFlags[20], 0);
}

}  // namespace
}  // namespace fieldtest
