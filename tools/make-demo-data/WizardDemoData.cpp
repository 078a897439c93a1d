// The demo's visitor of the wizard's house, the elder and the academy: saved game slot 3 holds one
// young FIGHTER in the town with gold to spend, three plain pieces of equipment and the star
// knowledge that shows an item's planets while it is enchanted; nothing waits at the wizard's.
#include <iostream>

#include "DemoFolder.h"
#include "datakit/SaveWriter.h"

namespace {

constexpr uint32_t kVisitorSlot = 3;
constexpr uint32_t kStarKnowledge = 0x10;
constexpr uint16_t kSpeedBits = 3 << 7;

datakit::SaveFile VisitorSave() {
    datakit::SaveFile save;
    save.Header(2024, 4, 1, 11, 0, 0).FieldFlags(kSpeedBits);
    save.Roster(0)
        .RosterIndex(0)
        .Name("メイ")
        .RaceSex(0, false)
        .Portrait(0)
        .Age(20)
        .Lifespan(90)
        .Job(50)
        .Level(3)
        .StatMax(25)
        .Stats({3, 1, 2, 0, 2, 1, 0})
        .Hp(500)
        .MaxHp(500)
        .Mp(100)
        .MaxMp(100)
        .Gold(800)
        .Exp(1500)
        .MagicSlot(-1)
        .Flags(kStarKnowledge);
    save.Roster(0).Item(0).Name("鉄の剣").SlotType(0).RaceMask(1);
    save.Roster(0).Item(1).Name("皮の鎧").SlotType(1).RaceMask(5).Planet(2, 1);
    save.Roster(0).Item(2).Name("小型の盾").SlotType(2).RaceMask(5);
    save.RosterCount(1).PartyCount(0);
    for (size_t p = 0; p < 4; ++p) save.PartyIndex(p, -1);
    return save;
}

}  // namespace

bool AddWizardDemoData(DemoFolder& demo) {
    std::string error;
    if (!VisitorSave().WriteSlot(demo.folder, kVisitorSlot, &error)) {
        std::cerr << "make-demo-data: save slot " << kVisitorSlot << ": " << error << "\n";
        return false;
    }
    return true;
}
