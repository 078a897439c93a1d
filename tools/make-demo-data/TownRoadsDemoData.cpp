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

datakit::SaveFile TownRoadsSave() {
    datakit::SaveFile save;
    save.Header(2024, 4, 1, 11, 30, 0).FieldFlags(kSpeedBits);

    save.Roster(0)
        .RosterIndex(0)
        .Name("サラ")
        .RaceSex(0, true)
        .Portrait(6)
        .Age(20)
        .Lifespan(80)
        .Job(kFarmer)
        .Level(3)
        .StatMax(25)
        .Stats({5, 1, 4, 2, 4, 3, -3})
        .Hp(400)
        .MaxHp(400)
        .Mp(60)
        .MaxMp(60)
        .Gold(3000)
        .Exp(500)
        .MagicSlot(-1)
        .Flags(kAppraisal | kPartyMark)
        .Herb(2, 1)
        .Herb(4, 1);
    save.Roster(0).Item(0).Name("鉄の剣").SlotType(0).RaceMask(kFighter);
    save.Roster(0).Item(1).Name("皮の鎧").SlotType(1).RaceMask(kFighterDwarf).Planet(0, 2).Planet(5, 1);
    save.Roster(0).Item(2).Name("小型の盾").SlotType(2).RaceMask(kFighterDwarf);

    save.Roster(1)
        .RosterIndex(1)
        .Name("レオ")
        .RaceSex(0, false)
        .Portrait(1)
        .Age(45)
        .Lifespan(70)
        .Job(kFarmer)
        .Level(4)
        .StatMax(30)
        .Stats({8, 0, 7, 3, 7, 4, 0})
        .Hp(0)
        .MaxHp(900)
        .Mp(0)
        .MaxMp(100)
        .Gold(40)
        .Exp(200)
        .MagicSlot(-1)
        .Status(kDead)
        .YearsSinceDeath(2)
        .TemplePrayers(10);
    save.Roster(1).Item(0).Name("長剣").SlotType(0).RaceMask(kFighter);
    save.Roster(1).Item(1).Name("鉄の鎧").SlotType(1).RaceMask(kFighterDwarf);
    save.Roster(1).Item(2).Name("丸い盾").SlotType(2).RaceMask(kFighterDwarf);

    save.Roster(2)
        .RosterIndex(2)
        .Name("ゴウ")
        .RaceSex(2, false)
        .Portrait(25)
        .Age(70)
        .Lifespan(150)
        .Job(kFarmer)
        .Level(2)
        .StatMax(20)
        .Stats({9, -9, 9, 7, 9, 8, 0})
        .Hp(0)
        .MaxHp(500)
        .Mp(0)
        .MaxMp(50)
        .Gold(10)
        .MagicSlot(-1)
        .Status(kDead)
        .YearsSinceDeath(5);

    save.Roster(3)
        .RosterIndex(3)
        .Name("ミナ")
        .RaceSex(1, true)
        .Portrait(18)
        .Age(30)
        .Lifespan(85)
        .Job(kFarmer)
        .Level(2)
        .StatMax(20)
        .Stats({-4, 9, 5, 10, 5, 6, 4})
        .Hp(200)
        .MaxHp(200)
        .Mp(80)
        .MaxMp(80)
        .Gold(120)
        .MagicSlot(-1)
        .Training(2, 1);  // INT, one year left
    save.Roster(3).Item(0).Name("木の杖").SlotType(0).RaceMask(kWizardElf);

    save.Roster(4)
        .RosterIndex(4)
        .Name("ジン")
        .RaceSex(0, false)
        .Portrait(0)
        .Age(38)
        .Lifespan(75)
        .Job(kFighterJob)
        .Level(2)
        .StatMax(20)
        .Stats({8, 0, 9, 4, 8, 4, 2})
        .Hp(300)
        .MaxHp(300)
        .Mp(50)
        .MaxMp(50)
        .Gold(90)
        .MagicSlot(-1)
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
    save.Roster(0)
        .RosterIndex(0)
        .Name("ロウ")
        .RaceSex(0, false)
        .Portrait(2)
        .Age(60)
        .Lifespan(60)
        .Job(kFarmer)
        .Level(5)
        .StatMax(30)
        .Stats({6, 1, 7, 3, 6, 4, 1})
        .Hp(1000)
        .MaxHp(1000)
        .Mp(120)
        .MaxMp(120)
        .Gold(500)
        .Exp(300)
        .MagicSlot(-1)
        .Flags(kPartyMark)
        .Herb(0, 2);
    save.Roster(0).Item(0).Name("鉄の剣").SlotType(0).RaceMask(kFighter);
    save.Roster(0).Item(1).Name("皮の鎧").SlotType(1).RaceMask(kFighterDwarf);
    save.Roster(0).Item(2).Name("小型の盾").SlotType(2).RaceMask(kFighterDwarf);
    save.Roster(1)
        .RosterIndex(1)
        .Name("ハナ")
        .RaceSex(3, true)
        .Portrait(42)
        .Age(30)
        .Lifespan(200)
        .Job(kFarmer)
        .Level(1)
        .StatMax(15)
        .Stats({-1, 5, 6, 7, 5, 7, 6})
        .Hp(150)
        .MaxHp(150)
        .Mp(60)
        .MaxMp(60)
        .Gold(80)
        .MagicSlot(-1)
        .Flags(kPartyMark);
    save.Roster(1).Item(0).Name("木の杖").SlotType(0).RaceMask(kWizardElf);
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
