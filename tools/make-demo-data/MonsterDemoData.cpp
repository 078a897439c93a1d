// The monsters' demo scenario, SCEN011: one map of open ground where a villager walks along its
// path and talks when the leader faces it, and two slimes that a behaviour script places and
// animates, to be struck with the sword; when both are gone their kind's reward is paid. Further
// east a golem whose touch kills guards the door home. The map has its own pattern table, object data, a sheet half with
// the villager, and the town's picture of the scenario.
#include <array>
#include <functional>
#include <string>

#include "DemoFolder.h"
#include "DemoScenario.h"
#include "FieldDemoData.h"
#include "datakit/ObjectWriter.h"
#include "datakit/ScenarioWriter.h"
#include "datakit/SheetWriter.h"
#include "field/AreaParams.h"

namespace {

using namespace fielddemo;

constexpr const char* kArchive = "SCEN/SCEN011.BIN";
constexpr const char* kMap = "MONSTER.MAP";
constexpr const char* kFrontMapName = "FLDMON.DAT";
constexpr const char* kPatterns = "PATMON.DAT";
constexpr const char* kObjectData = "OBJMON.DAT";
constexpr const char* kPersonSheet = "FLDOBJ1.DAT";  // the object sheet's high half
constexpr int kWidth = 30;                           // metatiles: 60 cells
constexpr int kPersonCell = 512;                     // the high half's first cell
constexpr uint8_t kPathEnd = 255;

// Patterns: 0 and 1 the slime's two frames, 2 and 3 the villager's, 4 and 5 the golem's.
enum : uint8_t { kSlimeFrame = 0, kPersonFrame = 2, kGolemFrame = 4 };
// Object types: 0 the slime, 1 the villager, 2 the golem.
enum : uint8_t { kSlimeType = 0, kPersonType = 1, kGolemType = 2 };

// Object colour 16 + j is object palette entry j: 0..15 the slime's greens, 32..47 the golem's
// greys and browns.
constexpr uint8_t Obj(int entry) { return static_cast<uint8_t>(16 + entry); }

// The villager, 2 x 3 cells facing left, in two walking frames.
datakit::Sheet PersonSheet() {
    datakit::Sheet s(datakit::kHalfRows);
    for (int f = 0; f < 2; ++f) {
        const int left = (kPersonCell - 512 + 2 * f) % 16 * 16;
        const int top = (kPersonCell - 512 + 2 * f) / 16 * 16;
        auto set = [&](int x, int y, uint8_t c) { s.At(left + x, top + y) = c; };
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 32; ++x) {
                const int dx = x - 15, dy = y - 9;
                const bool head = dx * dx + dy * dy < 36;
                const bool hair = head && y < 7;
                const bool body = y >= 15 && y < 34 && x >= 9 && x < 23;
                const bool legs = y >= 34 && y < 46 && ((x >= 10 + 2 * f && x < 14 + 2 * f) || (x >= 18 - 2 * f && x < 22 - 2 * f));
                if (hair) {
                    set(x, y, Obj(32 + 3));
                } else if (head) {
                    set(x, y, Obj(32 + 13));
                } else if (body) {
                    set(x, y, Obj(4 + (x + y) % 3));
                } else if (legs) {
                    set(x, y, Obj(32 + 6));
                }
            }
        }
        set(11, 9, Obj(32));  // the eye, on the left: it faces left
    }
    return s;
}

// Open ground between two walls.
std::vector<uint8_t> FrontMap() {
    std::vector<uint8_t> map = GroundFrontLayer();
    PutEndWalls(map, kWidth);
    PutMetatile(map, 8, 13, kBush);
    return map;
}

// The slime's target mask reaches the cell above it, where a sword's blow lands.
std::vector<uint8_t> Patterns() {
    return datakit::FrameTableFile({
        {kSlimeCell, 0x0008, 0x0088, 1, 1},
        {kSlimeCell + 1, 0x0008, 0x0088, 1, 1},
        {kPersonCell, 0x0CCC, 0x0CCC, 2, 3},
        {kPersonCell + 2, 0x0CCC, 0x0CCC, 2, 3},
        {kGolemCell, 0x00CC, 0x00CC, 2, 2},
        {kGolemCell + 2, 0x00CC, 0x00CC, 2, 2},
    });
}

// The initial script starts the villager on its path, gives the golem its deadly touch and
// spawns the two slimes (mark 1) after the map's two objects; their behaviour script places each
// one once, at columns 33 and 36, and lets it animate.
const char kScripts[] =
    ".main\n"
    "start:\n"
    "    StartObjPath 0, 0\n"
    "    OrObjFlags 1, 0x4000\n"
    "    SpawnMonsters 0, 2, 16, 1\n"
    "    End\n"
    "idle:\n"
    "    End\n"
    "slime:\n"
    "    CmpRI V41, 0\n"
    "    Jcc ne, jmp, placed\n"
    "    MovRI V41, 1\n"
    "    MovRR R1, V55\n"
    "    MulRI R1, 3\n"
    "    AddRI R1, 27\n"
    "    SetObjPos V55, R1, 27\n"
    "    AndActorFlags V55, 0xFFEF\n"
    "    OrActorFlags V55, 1\n"
    "placed:\n"
    "    End\n"
    ".message\n"
    "talk:\n"
    "    .text \"こんにちは、旅の方。\"\n"
    "    WaitKeyNewLine\n"
    "    .text \"東にスライムが出ます。\"\n"
    "    NewLine\n"
    "    .text \"剣で追い払ってください。\"\n"
    "    WaitKeyEnd\n";

datakit::MapMemberSpec MonsterMap() {
    const datakit::AssembledScript script = AssembleDemoScript(kScripts);
    datakit::MapMemberSpec spec = GroundMap(kWidth, kFrontMapName, script);
    spec.area.names[kSlotObjectSheetHigh] = kPersonSheet;
    spec.area.names[kSlotPatternTable] = kPatterns;
    spec.area.names[kSlotObjectData] = kObjectData;
    datakit::DoorSpec home;
    home.column = 2 * kWidth - 4;
    home.row = 24;
    home.width = 2;
    home.height = 4;
    home.target = "TOWN";
    spec.doors.push_back(home);
    // The villager walks from column 12 to 22, a step at every fifth frame's behaviour run, and
    // ends facing left.
    spec.path = {{22, 4}, {kPathEnd, 0}};
    datakit::ObjectInitSpec person;
    person.column = 12;
    person.row = kGroundCellRow;
    person.type = kPersonType;
    person.actorFlags = 0x0200 | 0x0800 | 0x0001;  // the object sheet, can be talked to, two steps
    person.options = 4;                             // collides with the map
    person.pattern = kPersonFrame;
    person.facing = 4;
    person.messageFlag = 1;
    person.script = script.messageLabels.at("talk");
    spec.objects.push_back(person);
    datakit::ObjectInitSpec golem = MonsterAt(46, kGroundCellRow, kGolemType, 0x0001);  // two steps
    golem.kind = 1;  // animates in place
    golem.pattern = kGolemFrame;
    spec.objects.push_back(golem);
    spec.behavioursB = {script.mainLabels.at("slime")};
    return spec;
}

// The town's picture of the scenario: a slime on a sky.
std::vector<uint8_t> Picture() {
    return ScenarioPicture(
        [](int x, int y) {
            const bool slime = (x - 128) * (x - 128) + 2 * (y - 200) * (y - 200) < 1600 && y < 200;
            return static_cast<uint8_t>(slime ? 128 + y % 16 : 112 + y / 16);
        },
        [](int i) {
            return std::array<uint8_t, 3>{static_cast<uint8_t>(i < 16 ? 40 + 10 * i : 30 + 3 * i),
                                          static_cast<uint8_t>(i < 16 ? 90 + 8 * i : 120 + 2 * i),
                                          static_cast<uint8_t>(i < 16 ? 160 : 60)};
        });
}

}  // namespace

bool AddMonsterDemoData(DemoFolder& demo) {
    datakit::ScenInit init = GroundStart("第０５話：　スライムの野", {"村人の話を聞き、", "東のスライムを", "剣で退治せよ。"}, 4, kMap);
    init.objectTypes = datakit::ObjectTypesTable({
        {12, 4, 0, 0, 0, 0, 200, 8, 12, kSlimeFrame},  // the slime: 12 HP, attack 4, reward 200
        {1},                                           // the villager
        {250, 50, 40, 40, 0, 0, 0, 0, 20},             // the golem: its touch kills
    });
    auto& members = demo.ArchiveMembers(kArchive);
    const auto add = std::bind_front(AddPackedMember, std::ref(members));
    add("SCENINIT.SIN", datakit::ScenInitFile(init));
    add(kMap, datakit::MapMemberFile(MonsterMap()));
    add(kFrontMapName, FrontMap());
    add(kPatterns, Patterns());
    add(kObjectData, datakit::ObjectDataFile({}));
    add(kPersonSheet, datakit::SheetHalfFile(PersonSheet()));
    demo.town.push_back({"B_PIC011.DAT", Picture(), true, datakit::PackMethod::Token});
    return true;
}
