// The demo's mourners: saved game slot 4 holds five characters in the town, three of them dead.
// ソラ is good and pious, so the temple brings her back at once and for nothing; ユキ is old and
// 25 years dead, so the wizard's revival has one chance in ten; ゲン stays dead behind them all.
// ハル and リン are alive; nobody is in the party.
#include <iostream>

#include "DemoFolder.h"
#include "datakit/SaveWriter.h"

namespace {

constexpr uint32_t kMourningSlot = 4;
constexpr uint32_t kDead = 32;
constexpr uint16_t kSpeedBits = 3 << 7;

struct Mourner {
    const char* name;
    uint32_t portrait;  // mod 3: young, adult, old
    uint32_t age;
    uint32_t gold;
    int32_t krm;
    uint32_t prayers;
    uint32_t yearsDead;  // 0: alive
};

constexpr Mourner kMourners[] = {
    {"ハル", 0, 20, 500, 0, 0, 0},
    {"ソラ", 0, 22, 3000, 16, 12, 2},
    {"ユキ", 2, 70, 0, 0, 0, 25},
    {"リン", 0, 19, 200, 0, 0, 0},
    {"ゲン", 1, 40, 0, 0, 0, 6},
};

datakit::SaveFile MourningSave() {
    datakit::SaveFile save;
    save.Header(2024, 4, 1, 11, 30, 0).FieldFlags(kSpeedBits);
    uint32_t index = 0;
    for (const Mourner& m : kMourners) {
        const bool dead = m.yearsDead != 0;
        save.Roster(index)
            .RosterIndex(index)
            .Name(m.name)
            .RaceSex(0, false)
            .Portrait(m.portrait)
            .Age(m.age)
            .Lifespan(90)
            .Job(50)
            .Level(3)
            .StatMax(25)
            .Stats({3, 1, 2, 0, 2, 1, m.krm})
            .Hp(dead ? 0 : 300)
            .MaxHp(300)
            .Mp(dead ? 0 : 60)
            .MaxMp(60)
            .Gold(m.gold)
            .Exp(1500)
            .MagicSlot(-1)
            .TemplePrayers(m.prayers)
            .Status(dead ? kDead : 0)
            .YearsSinceDeath(m.yearsDead);
        save.Roster(index).Item(0).Name("鉄の剣").SlotType(0).RaceMask(1);
        ++index;
    }
    save.RosterCount(index).PartyCount(0);
    for (size_t p = 0; p < 4; ++p) save.PartyIndex(p, -1);
    return save;
}

}  // namespace

bool AddMourningDemoData(DemoFolder& demo) {
    std::string error;
    if (!MourningSave().WriteSlot(demo.folder, kMourningSlot, &error)) {
        std::cerr << "make-demo-data: save slot " << kMourningSlot << ": " << error << "\n";
        return false;
    }
    return true;
}
