// The field roads' demo scenario, SCEN021, and its two saved games. Its first map, a road, has a
// herb to find, a poison-gas trap, a guest who joins the party and, further east, leaves it
// again, then a trap of stone and one of ice, a place where the road's script keeps the party as
// it stands, a second herb and a second stone trap; slot 9 stands at the road's start with a
// ＣＵＲＥ and a ＳＴＯＮＥ　ＦＬＥＳＨ among the party's carried items. Its second map, the spell
// hall, has four training dummies, the last a magical being: a step up on the leader's place
// hands the leader the next spell book, one of each of the 35 spell kinds and then eleven more
// for the effects those leave out, and lays the hall out afresh; slot 8 stands in the hall with
// the first book in hand. East of the hall a map of each back-layer scene kind leads home.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "DemoArea.h"
#include "DemoFolder.h"
#include "DemoScenario.h"
#include "FieldDemoData.h"
#include "datakit/FrameTableWriter.h"
#include "datakit/ObjectWriter.h"
#include "datakit/SaveWriter.h"
#include "datakit/ScenarioWriter.h"
#include "datakit/ScriptAsm.h"
#include "field/AreaParams.h"

namespace {

using namespace fielddemo;

constexpr const char* kArchive = "SCEN/SCEN021.BIN";
constexpr uint32_t kScenario = 21;
constexpr const char* kRoadMap = "ROAD1.MAP";
constexpr const char* kHallMap = "HALL.MAP";
constexpr const char* kFrontMapName = "FLDROAD.DAT";
constexpr const char* kPatterns = "PATROAD.DAT";
constexpr int kRoadWidth = 40;  // metatiles
constexpr int kHallWidth = 30;
constexpr uint32_t kHallSlot = 8;
constexpr uint32_t kRoadSlot = 9;

// One spell book of each kind: its visual, the effect on what it strikes and its cost. Most
// strike the dummies; those that do not reach a monster work on the party at the cast.
struct SpellBook {
    uint8_t kind, visual, effect;
};
constexpr uint8_t kHurt = 3;             // damage by the caster's INT
constexpr uint8_t kKillAll = 0x84;       // every visible monster dies at the cast
constexpr uint8_t kHurtAll = 0x83;       // every visible monster struck at the cast
constexpr uint8_t kDoubleMaxHp = 0xA4;   // the party's maximum HP doubled at the cast
constexpr uint8_t kTransparency = 0xAE;  // the able members turn transparent at the cast
constexpr uint8_t kHalveHp = 0xAA;       // the party's HP halved at the cast
constexpr uint8_t kTimedRegen = 0xB0;    // the party regains HP for a while
const SpellBook kBooks[35] = {
    {1, 3, kHurt},    {2, 5, kHurt},    {3, 41, kHurt},   {4, 6, kHurt},    {5, 20, kHurt},
    {6, 21, kHurt},   {7, 43, kHurt},   {8, 123, kHurt},  {9, 0, kKillAll}, {10, 10, kHurt},
    {11, 39, kHurt},  {12, 30, kHurt},  {13, 50, kHurt},  {14, 44, kHurt},  {15, 32, kHurt},
    {16, 62, kHurt},  {17, 0, kDoubleMaxHp}, {18, 33, kHurtAll}, {19, 34, kHurt}, {20, 35, kHurt},
    {21, 40, kHurt},  {22, 42, kHurt},  {23, 135, kTransparency}, {24, 47, kHurt}, {25, 48, kHurt},
    {26, 61, kHurt},  {27, 53, kHurt},  {28, 56, kHurt},  {29, 80, kHurt},  {30, 65, kHurt},
    {31, 84, kHurt},  {32, 85, kHurt},  {33, 86, kHurt},  {34, 142, kHalveHp}, {35, 136, kTimedRegen},
};
// Further books try the effects the kinds above leave out, on the dummies and on the party.
constexpr uint8_t kHpToCap = 1;          // the struck monster's HP doubles, at most 255
constexpr uint8_t kFlee = 12;            // the struck monster flees
constexpr uint8_t kSpellStrike = 15;     // twice the caster's INT past the magic defence
constexpr uint8_t kIntStrike = 17;       // damage by the caster's INT
constexpr uint8_t kRejuvenate = 0xA2;    // the leader a year younger
constexpr uint8_t kRevive = 0xA1;        // the fallen rise
constexpr uint8_t kRemoveBeings = 0xA8;  // the magical beings vanish
constexpr uint8_t kBeingsFlee = 0xA9;    // the magical beings flee
constexpr uint8_t kRestoreParty = 0xAB;  // the party refilled and healed
constexpr uint8_t kPetrifyCaster = 0xAF; // the caster turns to stone
const SpellBook kEffectBooks[] = {
    {31, 84, kHpToCap},     {31, 84, kFlee},          {31, 84, kSpellStrike},  {31, 84, kIntStrike},
    {17, 0, kRejuvenate},   {17, 0, kRemoveBeings},   {17, 0, kBeingsFlee},    {17, 0, kHalveHp},
    {17, 0, kRestoreParty}, {17, 0, kPetrifyCaster},  {17, 0, kRevive},
};
constexpr int kBookCount = 35 + static_cast<int>(std::size(kEffectBooks));
constexpr uint8_t kBookCost = 2;

std::string FullWidthNumber(int n) {
    static const char* const kDigits[10] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    return (n >= 10 ? std::string(kDigits[n / 10]) : std::string()) + kDigits[n % 10];
}

std::string BookOperand(int number, const SpellBook& book) {
    std::vector<uint8_t> bytes(datakit::kItemBytes, 0);
    datakit::ItemBytes(bytes, 0).Name("魔法書" + FullWidthNumber(number)).SlotType(0).RaceMask(15).Magic(1)
        .Spell(book.kind, book.visual, book.effect, 0xFF, kBookCost);
    return datakit::ItemOperand(bytes);
}

std::string PlainStaffOperand() {
    std::vector<uint8_t> bytes(datakit::kItemBytes, 0);
    datakit::ItemBytes(bytes, 0).Name("木の杖").SlotType(0).RaceMask(10);
    return datakit::ItemOperand(bytes);
}

// Flat ground between two walls.
std::vector<uint8_t> FrontMap() {
    std::vector<uint8_t> map = GroundFrontLayer();
    PutEndWalls(map, kRoadWidth);
    return map;
}

// Pattern 0: the dummy, the golem's picture four cells square, struck anywhere on its body.
std::vector<uint8_t> Patterns() {
    return datakit::FrameTableFile({{static_cast<uint16_t>(kGolemCell), 0xFFFF, 0xFFFF, 4, 4}});
}

// The road: each trigger fires once, walking east, and lets the leader walk on.
const char kRoadScript[] =
    ".main\n"
    "start:\n"
    "    End\n"
    "idle:\n"
    "    End\n"
    "herb:\n"
    "    FindHerb 2, 20, 1\n"
    "    RetFalse\n"
    "trap:\n"
    "    Trap 0, 30, 20, 2, 20, 4\n"
    "    RetFalse\n"
    "stone:\n"
    "    Trap 1, 30, 20, 32, 20, 64\n"
    "    RetFalse\n"
    "ice:\n"
    "    Trap 2, 30, 20, 128, 20, 256\n"
    "    RetFalse\n"
    "record:\n"
    "    JFlag 20, 4096, 1, jmp, recorded\n"
    "    SetFlag 20, 4096\n"
    "    SaveParty\n"
    "recorded:\n"
    "    RetFalse\n"
    "hyssop:\n"
    "    FindHerb 3, 20, 512\n"
    "    RetFalse\n"
    "statue:\n"
    "    Trap 1, 30, 20, 1024, 20, 2048\n"
    "    RetFalse\n"
    "join:\n"
    "    JFlag 20, 8, 1, jmp, joined\n"
    "    SetFlag 20, 8\n"
    "    AddGuest\n"
    "    CallMsg hello\n"
    "joined:\n"
    "    RetFalse\n"
    "leave:\n"
    "    JFlag 20, 16, 1, jmp, left\n"
    "    SetFlag 20, 16\n"
    "    RemoveGuest\n"
    "    CallMsg goodbye\n"
    "left:\n"
    "    RetFalse\n"
    ".message\n"
    "hello:\n"
    "    .text \"リナ：　東の森まで\"\n"
    "    NewLine\n"
    "    .text \"ご一緒させてください。\"\n"
    "    WaitKeyEnd\n"
    "goodbye:\n"
    "    .text \"リナ：　ここでお別れです。\"\n"
    "    NewLine\n"
    "    .text \"ありがとうございました。\"\n"
    "    WaitKeyEnd\n";

datakit::TriggerSpec EastTrigger(int column, uint32_t script) {
    datakit::TriggerSpec trigger;
    trigger.column = static_cast<uint8_t>(column);
    trigger.row = 22;
    trigger.width = 1;
    trigger.height = 6;
    trigger.flags = 4;  // walking right
    trigger.script = script;
    return trigger;
}

datakit::MapMemberSpec RoadMap() {
    const datakit::AssembledScript script = AssembleDemoScript(kRoadScript);
    datakit::MapMemberSpec spec = GroundMap(kRoadWidth, kFrontMapName, script);
    spec.area.names[kSlotPatternTable] = kPatterns;
    for (const auto& [column, label] : {std::pair{10, "herb"}, {16, "trap"}, {24, "join"}, {40, "leave"},
                                        {46, "stone"}, {52, "ice"}, {58, "record"}, {60, "hyssop"},
                                        {64, "statue"}}) {
        spec.triggers.push_back(EastTrigger(column, script.mainLabels.at(label)));
    }
    spec.doors.push_back(GroundDoor(2 * kRoadWidth - 4, kHallMap, 4));
    return spec;
}

std::string SceneMapName(int kind) {
    char name[16];
    std::snprintf(name, sizeof name, "SCENE%02d.MAP", kind);
    return name;
}

// The hall's initial script hands the leader the book the counter (flag word 21) names; a step
// up on the leader's place counts on and loads the hall again, with fresh dummies.
std::string HallScript() {
    std::string s =
        ".main\n"
        "start:\n"
        "    GetFlag 21, R1\n"
        "    CmpRI R1, " + std::to_string(kBookCount) + "\n"
        "    Jcc ge, jmp, given\n"
        "    JmpTable R1, books\n"
        "given:\n"
        "    End\n"
        "idle:\n"
        "    End\n"
        "next:\n"
        "    GetFlag 21, R1\n"
        "    IncR R1\n"
        "    PutFlag 21, R1\n"
        "    GotoMap 4, 27, \"HALL.MAP\"\n"
        "    End\n"
        "books:\n";
    for (int k = 0; k < kBookCount; ++k) s += "    .addr book" + std::to_string(k) + "\n";
    for (int k = 0; k < kBookCount; ++k) {
        const SpellBook& book = k < 35 ? kBooks[k] : kEffectBooks[k - 35];
        s += "book" + std::to_string(k) + ":\n    SetMemberItem 0, 0, " + BookOperand(k + 1, book) + "\n";
        // The last book goes to アラン; エルフィン, turned to stone by the book before, gets a
        // plain staff for it, so that she casts nothing once she is revived.
        if (k == kBookCount - 1) s += "    SetMemberItem 1, 0, " + PlainStaffOperand() + "\n";
        s += "    End\n";
    }
    return s;
}

datakit::MapMemberSpec HallMap() {
    const datakit::AssembledScript script = AssembleDemoScript(HallScript());
    datakit::MapMemberSpec spec = GroundMap(kHallWidth, kFrontMapName, script);
    spec.area.names[kSlotPatternTable] = kPatterns;
    datakit::TriggerSpec next;
    next.column = 2;
    next.row = 22;
    next.width = 4;
    next.height = 6;
    next.flags = 8;  // a step up
    next.script = script.mainLabels.at("next");
    spec.triggers.push_back(next);
    // The fourth dummy, a magical being, is one no spell strikes.
    for (const auto& [column, row, type] : {std::tuple{6, 27, 0}, {14, 21, 0}, {11, 12, 0}, {20, 27, 1}}) {
        spec.objects.push_back(MonsterAt(column, row, type));
    }
    spec.doors.push_back(GroundDoor(2 * kHallWidth - 4, SceneMapName(1), 4));
    return spec;
}

// East of the hall a tour of the back layer's scene kinds 1..13, a map each (the row base of
// kinds 4, 7 and 9 in their variant byte); each map's idle script takes the party on after a few
// seconds, and the last one home to the town.
constexpr int kSceneKinds = 13;
constexpr uint8_t kSceneVariants[kSceneKinds + 1] = {2, 2, 1, 2, 2, 2, 2, 10, 2, 20, 2, 2, 2, 2};

datakit::MapMemberSpec SceneMap(int kind) {
    const std::string next = kind < kSceneKinds ? SceneMapName(kind + 1) : "TOWN";
    datakit::MapMemberSpec spec = GroundMap(
        kHallWidth, kFrontMapName,
        AssembleDemoScript(".main\nstart:\n    End\nidle:\n    Wait 90\n    GotoMap 4, 27, \"" + next + "\"\n    End\n"));
    spec.area.sceneKind = static_cast<uint8_t>(kind);
    spec.area.sceneVariant = kSceneVariants[kind];
    return spec;
}

// The guest, an elf archer of the woods.
std::vector<uint8_t> Guest() {
    datakit::SaveFile holder;
    datakit::CharacterBytes guest = holder.Party(0);
    guest.RosterIndex(10).Name("リナ").RaceSex(3, true).Portrait(3 * 12 + 6).Age(24).Lifespan(300).Job(13)
        .Level(2).StatMax(25).Stats({8, 12, 6, 9, 7, 14, 5}).Hp(200).MaxHp(200).Mp(30).MaxMp(30).MagicSlot(-1);
    guest.Item(0).Name("短弓").SlotType(0).RaceMask(8);
    return std::vector<uint8_t>(holder.state.begin() + 224, holder.state.begin() + 224 + datakit::kCharacterBytes);
}

std::vector<datakit::ArchiveMember> Scenario() {
    datakit::ScenInit init =
        GroundStart("第２１話：　試練の道", {"薬草と罠の道を抜け、", "旅の娘を森へ送り、", "魔法の間で腕を試せ。"}, 4, kRoadMap);
    // The dummies: 1000 HP, harmless to touch, no defence, class 1; the second type a magical
    // being.
    init.objectTypes = datakit::ObjectTypesTable({{1000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01},
                                                  {1000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x21}});
    init.guest = Guest();
    std::vector<datakit::ArchiveMember> members;
    const auto add = std::bind_front(AddPackedMember, std::ref(members));
    add("SCENINIT.SIN", datakit::ScenInitFile(init));
    add(kRoadMap, datakit::MapMemberFile(RoadMap()));
    add(kHallMap, datakit::MapMemberFile(HallMap()));
    for (int kind = 1; kind <= kSceneKinds; ++kind) add(SceneMapName(kind), datakit::MapMemberFile(SceneMap(kind)));
    add(kFrontMapName, FrontMap());
    add(kPatterns, Patterns());
    // The guest's sprites: the first character file of the town's.
    for (datakit::ArchiveMember& m : TownMembers()) {
        if (m.name.rfind("C_PLAY", 0) == 0) {
            add("P_NPC.DAT", std::move(m.data));
            break;
        }
    }
    return members;
}

// The departing party of slot 0 on a map of this scenario, the leader on column 4 of the ground.
datakit::SaveFile FieldSave(const char* map, int lastScrollColumn) {
    datakit::SaveFile save = datakit::SampleScenarioSave();
    save.Header(2024, 4, 5, 10, 0, kScenario + 1).ScrollPos(0).ScrollColumn(0)
        .LastScrollColumn(static_cast<uint8_t>(lastScrollColumn)).SceneKind(0).SceneFrame(0).SceneFrameLimit(0);
    save.ScenarioArchive("SCEN021.BIN").MapMember(map).ScenarioNumber(kScenario);
    save.Leader(0, 0);
    for (size_t i = 0; i < 10; ++i) save.FollowTrail(i, 4 - static_cast<int32_t>(i) / 2, kGroundCellRow, 0);
    save.Party(0).Word144(4).Word148(kGroundCellRow);
    save.Party(1).Word144(0).Word148(0);
    return save;
}

bool WriteSaves(const DemoFolder& demo) {
    // The road: a leader too clumsy for the traps (DEX 5) with a ＣＵＲＥ carried in slot 4, and
    // behind her アラン, who knows traps, with a ＳＴＯＮＥ　ＦＬＥＳＨ.
    datakit::SaveFile road = FieldSave(kRoadMap, 2 * kRoadWidth - 40);
    road.Party(0).Stat(5, 5).MagicSlot(-1);
    road.Party(0).Item(4).Name("ＣＵＲＥ").SlotType(3).RaceMask(15).Spell(35, 136, 166, 0, 1);
    road.Party(1).Flags(0x02).MagicSlot(-1);
    road.Party(1).Item(4).Name("ＳＴＯＮＥ　ＦＬＥＳＨ").SlotType(3).RaceMask(15).Spell(34, 149, 165, 0, 8);
    // The hall: a leader of INT 20 and 99 MP, and behind her アラン with INT 10 and 50 MP, who
    // takes the last book when she has turned to stone (and fallen at the next map load), and
    // whose sword skill sends a blow of its own.
    datakit::SaveFile hall = FieldSave(kHallMap, 2 * kHallWidth - 40);
    hall.Party(0).Stat(1, 20).Mp(99).MaxMp(99).MagicSlot(0);
    hall.Party(1).Stat(1, 10).Mp(50).MaxMp(50).MagicSlot(-1).Flags(0x40);  // ソニック
    std::string error;
    for (const auto& [slot, save] : {std::pair{kRoadSlot, &road}, {kHallSlot, &hall}}) {
        if (!save->WriteSlot(demo.folder, slot, &error)) {
            std::cerr << "make-demo-data: save slot " << slot << ": " << error << "\n";
            return false;
        }
    }
    return true;
}

// The town's picture of the scenario: a road between fields under a sky.
std::vector<uint8_t> Picture() {
    return ScenarioPicture(
        [](int x, int y) {
            const bool road = y >= 160 && std::abs(x - 128) < (y - 140) / 2;
            return static_cast<uint8_t>(y < 140 ? 112 + y / 10 : road ? 140 : 128 + (x / 8 + y) % 8);
        },
        [](int i) {
            return std::array<uint8_t, 3>{static_cast<uint8_t>(i < 16 ? 90 + 8 * i : 60 + 3 * i),
                                          static_cast<uint8_t>(i < 16 ? 140 + 6 * i : 140 + i),
                                          static_cast<uint8_t>(i < 16 ? 235 : 70)};
        });
}

}  // namespace

bool AddRoadsDemoData(DemoFolder& demo) {
    demo.ArchiveMembers(kArchive) = Scenario();
    demo.town.push_back({"B_PIC021.DAT", Picture(), true, datakit::PackMethod::Token});
    return WriteSaves(demo);
}
