// The town's roads beyond the shops: saved game slot 6 holds a roster for the medicine shop, the
// warehouse, the elder, the dojo, the magic academy, the temple, changing jobs and passing time.
//   0 サラ, a young FIGHTER in the party, the visitor: gold to spend, a KRM below zero that a
//     confession can mend, one セージ and one セボリー to mix, the appraisal skill that shows the
//     warehouse's magic line, a sword, an armour carrying 火 2 and 金 1 (a hidden spell for the
//     elder to find) and a shield; slots 3 to 5 free for medicines and what the warehouse gives.
//   1 レオ, dead two years, pious but not good: the temple revives him for a price.
//   2 ゴウ, dead five years, neither pious nor good: the temple cannot find him.
//   3 ミナ, a WIZARD one year from the end of her INT training.
//   4 ジン, a FIGHTER of 38 working as 闘士, a job for the young: two years make him an adult
//     and cost him the job. He is cursed, for the wizard to lift, and carries one of each herb.
// The warehouse holds 34 items of every category in no order, so that its first page is full,
// the second shows two, and sorting moves them. Slot 5 holds a party whose elder dies of old age
// in the next year (see LastYearSave).
#include <array>
#include <iostream>

#include "DemoFolder.h"
#include "datakit/SaveWriter.h"

namespace {

constexpr uint32_t kTownRoadsSlot = 6;
constexpr uint32_t kLastYearSlot = 5;
constexpr uint16_t kSpeedBits = 3 << 7;
constexpr uint32_t kAppraisal = 0x1;
constexpr uint32_t kPartyMark = 0x8000;
constexpr uint32_t kCursed = 8;
constexpr uint32_t kDead = 32;
constexpr uint32_t kFarmer = 50;
constexpr uint32_t kFighterJob = 9;  // 闘士: young characters only

// Race masks of items.
constexpr uint8_t kFighter = 1, kWizardElf = 10, kDwarf = 4, kFighterDwarf = 5, kAll = 15;

struct StoredItem {
    const char* name;
    uint8_t type;
    uint8_t race;
    std::array<uint8_t, 7> planets;
};

// Swords, axes, staves, armour, clothes, shields, rings and medicines, mixed.
const StoredItem kStored[] = {
    {"銀の剣", 0, kFighter, {1, 0, 0, 0, 1, 0, 0}},
    {"絹のローブ", 1, kWizardElf, {0, 1, 0, 0, 0, 0, 0}},
    {"鉄の盾", 2, kFighterDwarf, {0, 0, 1, 0, 0, 0, 0}},
    {"手斧", 0, kDwarf, {0, 0, 0, 0, 0, 0, 0}},
    {"魔導の杖", 0, kWizardElf, {0, 2, 0, 1, 0, 0, 0}},
    {"鎖かたびら", 1, kFighterDwarf, {0, 0, 1, 0, 0, 0, 0}},
    {"月の指輪", 2, kWizardElf, {0, 0, 0, 2, 0, 0, 0}},
    {"長剣", 0, kFighter, {2, 0, 0, 0, 0, 0, 0}},
    {"薬草の包み", 3, kAll, {0, 0, 0, 0, 0, 0, 0}},
    {"鉄の鎧", 1, kFighterDwarf, {0, 0, 2, 0, 0, 0, 0}},
    {"戦斧", 0, kDwarf, {2, 0, 1, 0, 0, 0, 0}},
    {"丸い盾", 2, kFighterDwarf, {0, 0, 0, 0, 0, 0, 0}},
    {"樫の杖", 0, kWizardElf, {0, 1, 0, 0, 0, 0, 0}},
    {"星のローブ", 1, kWizardElf, {0, 0, 0, 1, 0, 1, 1}},
    {"炎の指輪", 2, kWizardElf, {2, 0, 0, 0, 1, 0, 0}},
    {"細身の剣", 0, kFighter, {0, 0, 0, 0, 0, 1, 0}},
    {"銀の鎧", 1, kFighterDwarf, {0, 0, 3, 0, 0, 1, 0}},
    {"大きな盾", 2, kFighterDwarf, {0, 0, 2, 1, 0, 0, 0}},
    {"毒消し", 3, kAll, {0, 0, 0, 0, 0, 0, 0}},
    {"銀の指輪", 2, kWizardElf, {0, 1, 0, 0, 0, 1, 0}},
    {"大剣", 0, kFighter, {3, 0, 0, 0, 1, 0, 0}},
    {"旅の衣", 1, kWizardElf, {0, 0, 0, 0, 0, 0, 0}},
    {"鉄の斧", 0, kDwarf, {1, 0, 0, 0, 0, 0, 0}},
    {"皮の盾", 2, kFighterDwarf, {0, 0, 0, 0, 0, 0, 0}},
    {"水晶の杖", 0, kWizardElf, {0, 2, 0, 0, 2, 0, 0}},
    {"板金の鎧", 1, kFighterDwarf, {1, 0, 2, 0, 0, 0, 0}},
    {"金の指輪", 2, kWizardElf, {0, 0, 0, 0, 0, 3, 0}},
    {"短剣", 0, kFighter, {0, 0, 0, 0, 0, 0, 0}},
    {"魔除けの札", 3, kAll, {0, 0, 0, 0, 0, 0, 1}},
    {"羽の衣", 1, kWizardElf, {0, 0, 0, 0, 0, 2, 0}},
    {"大斧", 0, kDwarf, {2, 0, 0, 0, 0, 0, 1}},
    {"獅子の盾", 2, kFighterDwarf, {1, 0, 1, 0, 0, 0, 0}},
    {"古い地図", 4, 0, {0, 0, 0, 0, 0, 0, 0}},
    {"骨の杖", 0, kWizardElf, {0, 0, 0, 0, 0, 0, 2}},
};

// A roster character's person, body and purse, with no magic slot of their own.
struct Person {
    const char* name;
    uint32_t race;
    bool female;
    uint32_t portrait, age, lifespan, job, level, statMax;
    std::array<int32_t, 7> stats;
    uint32_t hp, maxHp, mp, maxMp, gold, exp;
};

datakit::CharacterBytes Enrol(datakit::SaveFile& save, uint32_t index, const Person& p) {
    return save.Roster(index)
        .RosterIndex(index)
        .Name(p.name)
        .RaceSex(p.race, p.female)
        .Portrait(p.portrait)
        .Age(p.age)
        .Lifespan(p.lifespan)
        .Job(p.job)
        .Level(p.level)
        .StatMax(p.statMax)
        .Stats(p.stats)
        .Hp(p.hp)
        .MaxHp(p.maxHp)
        .Mp(p.mp)
        .MaxMp(p.maxMp)
        .Gold(p.gold)
        .Exp(p.exp)
        .MagicSlot(-1);
}

// A fighter's sword, armour and shield in the first three item slots.
void Arm(datakit::CharacterBytes character, const char* sword, const char* armour, const char* shield) {
    character.Item(0).Name(sword).SlotType(0).RaceMask(kFighter);
    character.Item(1).Name(armour).SlotType(1).RaceMask(kFighterDwarf);
    character.Item(2).Name(shield).SlotType(2).RaceMask(kFighterDwarf);
}

void GiveStaff(datakit::CharacterBytes character) { character.Item(0).Name("木の杖").SlotType(0).RaceMask(kWizardElf); }

datakit::SaveFile TownRoadsSave() {
    datakit::SaveFile save;
    save.Header(2024, 4, 1, 11, 30, 0).FieldFlags(kSpeedBits);
    // name, race, female, portrait, age, lifespan, job, level, stat cap, stats, HP, max, MP, max, gold, experience
    Enrol(save, 0, {"サラ", 0, true, 6, 20, 80, kFarmer, 3, 25, {5, 1, 4, 2, 4, 3, -3}, 400, 400, 60, 60, 3000, 500})
        .Flags(kAppraisal | kPartyMark)
        .Herb(2, 1)
        .Herb(4, 1);
    Arm(save.Roster(0), "鉄の剣", "皮の鎧", "小型の盾");
    save.Roster(0).Item(1).Planet(0, 2).Planet(5, 1);
    Enrol(save, 1, {"レオ", 0, false, 1, 45, 70, kFarmer, 4, 30, {8, 0, 7, 3, 7, 4, 0}, 0, 900, 0, 100, 40, 200})
        .Status(kDead)
        .YearsSinceDeath(2)
        .TemplePrayers(10);
    Arm(save.Roster(1), "長剣", "鉄の鎧", "丸い盾");
    Enrol(save, 2, {"ゴウ", 2, false, 25, 70, 150, kFarmer, 2, 20, {9, -9, 9, 7, 9, 8, 0}, 0, 500, 0, 50, 10, 0})
        .Status(kDead)
        .YearsSinceDeath(5);
    Enrol(save, 3, {"ミナ", 1, true, 18, 30, 85, kFarmer, 2, 20, {-4, 9, 5, 10, 5, 6, 4}, 200, 200, 80, 80, 120, 0})
        .Training(2, 1);  // INT, one year left
    GiveStaff(save.Roster(3));
    Enrol(save, 4, {"ジン", 0, false, 0, 38, 75, kFighterJob, 2, 20, {8, 0, 9, 4, 8, 4, 2}, 300, 300, 50, 50, 90, 0})
        .Status(kCursed)
        .Herb(0, 1)
        .Herb(1, 1)
        .Herb(2, 1)
        .Herb(3, 1)
        .Herb(4, 1);
    save.Roster(4).Item(0).Name("小型の剣").SlotType(0).RaceMask(kFighter);

    save.RosterCount(5).PartyCount(1).PartyIndex(0, 0);
    for (size_t p = 1; p < 4; ++p) save.PartyIndex(p, -1);

    size_t slot = 0;
    for (const StoredItem& item : kStored) {
        save.Warehouse(slot++).Name(item.name).SlotType(item.type).RaceMask(item.race).Planets(item.planets);
    }
    return save;
}

// Slot 5: ロウ, an old FIGHTER at the end of his lifespan, and ハナ, a young ELF, in a party.
// The next year takes ロウ, and the town offers to make his successor.
datakit::SaveFile LastYearSave() {
    datakit::SaveFile save;
    save.Header(2024, 4, 1, 11, 45, 0).FieldFlags(kSpeedBits);
    // name, race, female, portrait, age, lifespan, job, level, stat cap, stats, HP, max, MP, max, gold, experience
    Enrol(save, 0, {"ロウ", 0, false, 2, 60, 60, kFarmer, 5, 30, {6, 1, 7, 3, 6, 4, 1}, 1000, 1000, 120, 120, 500, 300})
        .Flags(kPartyMark)
        .Herb(0, 2);
    Arm(save.Roster(0), "鉄の剣", "皮の鎧", "小型の盾");
    Enrol(save, 1, {"ハナ", 3, true, 42, 30, 200, kFarmer, 1, 15, {-1, 5, 6, 7, 5, 7, 6}, 150, 150, 60, 60, 80, 0})
        .Flags(kPartyMark);
    GiveStaff(save.Roster(1));
    save.RosterCount(2).PartyCount(2).PartyIndex(0, 0).PartyIndex(1, 1).PartyIndex(2, -1).PartyIndex(3, -1);
    return save;
}

}  // namespace

bool AddTownRoadsDemoData(DemoFolder& demo) {
    std::string error;
    if (!TownRoadsSave().WriteSlot(demo.folder, kTownRoadsSlot, &error) ||
        !LastYearSave().WriteSlot(demo.folder, kLastYearSlot, &error)) {
        std::cerr << "make-demo-data: the town roads' saves: " << error << "\n";
        return false;
    }
    return true;
}
