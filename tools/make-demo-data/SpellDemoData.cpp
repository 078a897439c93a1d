// The spells of the demo: the fifteen frame tables C_MAGIC0..E.MON (every frame one of the magic
// sheet's four orbs), a scenario SCEN013 whose one map holds a golem that a spell can kill, and
// save slot 2: a party whose leader casts a row of fire and carries a scroll that brings the
// party home to the inn.
#include <iostream>
#include <string>
#include <vector>

#include "DemoArea.h"
#include "DemoFolder.h"
#include "FieldDemoData.h"
#include "datakit/FrameTableWriter.h"
#include "datakit/SaveWriter.h"
#include "datakit/ScenarioWriter.h"
#include "datakit/ScriptAsm.h"
#include "field/AreaParams.h"

namespace {

constexpr int kSpellTables = 15;
constexpr const char* kPatternTable = "PATMAGIC.DAT";
constexpr uint8_t kGolemColumn = 24;
constexpr uint8_t kGroundRow = 27;
constexpr uint8_t kMapWidth = 30;  // metatiles

// Every frame a one-cell orb that strikes with its own cell.
std::vector<uint8_t> SpellFrameTable() {
    std::vector<datakit::FrameRecord> frames(datakit::kFrameTableFrames);
    for (int n = 0; n < datakit::kFrameTableFrames; ++n) {
        frames[static_cast<size_t>(n)] = {static_cast<uint16_t>(n % 4), 0x0008, 0x0008, 1, 1};
    }
    return datakit::FrameTableFile(frames);
}

// Pattern 0: the golem, two cells square, struck anywhere on its body.
std::vector<uint8_t> GolemPatterns() {
    const datakit::FrameRecord golem{static_cast<uint16_t>(fielddemo::kGolemCell), 0x00CC, 0x00CC, 2, 2};
    return datakit::FrameTableFile(std::vector<datakit::FrameRecord>{golem});
}

// Type 0: 20 HP, attack 2, no defence against magic, a reward of 30, class 1.
std::vector<uint8_t> ObjectTypes() {
    std::vector<uint8_t> types(datakit::kObjectTypes * datakit::kObjectTypeBytes, 0);
    const uint8_t golem[16] = {20, 0, 2, 3, 0, 0, 0, 30, 0, 8, 0, 0x01, 0xFF, 0xFF, 0xFF, 0xFF};
    std::copy(golem, golem + 16, types.begin());
    return types;
}

datakit::MapMemberSpec MagicMap() {
    datakit::MapMemberSpec spec;
    spec.area = DemoArea(kMapWidth, fielddemo::kFrontMap);
    spec.area.names[kSlotPatternTable] = kPatternTable;
    datakit::ObjectInitSpec golem;
    golem.column = kGolemColumn;
    golem.row = kGroundRow;
    golem.actorFlags = 0x1000;  // a monster
    spec.objects.push_back(golem);
    // The boss gauge tracks the golem's kind, so that its death pays its reward as experience.
    std::string errors;
    datakit::AssembledScript script;
    if (!datakit::AssembleScript(".main\nstart:\n    BossGauge 1\n    End\nidle:\n    End\n", script, errors)) {
        std::cerr << "make-demo-data: " << errors << "\n";
    }
    spec.script = script.main;
    spec.idleEntry = script.mainLabels["idle"];
    return spec;
}

std::vector<datakit::ArchiveMember> MagicScenario() {
    datakit::ScenInit init;
    init.title = datakit::TextGlyphs("第１３話：　魔法の試し");
    init.description = datakit::DescriptionGlyphs({"岩の巨人を", "魔法で倒し、", "巻物で町へ帰れ。"});
    init.startColumn = 4;
    init.startRow = kGroundRow;
    init.startFlags = 0x01;
    init.firstMap = "MAGIC1.MAP";
    init.objectTypes = ObjectTypes();
    return {
        {"SCENINIT.SIN", datakit::ScenInitFile(init), false, datakit::PackMethod::Token},
        {"MAGIC1.MAP", datakit::MapMemberFile(MagicMap()), false, datakit::PackMethod::Token},
        {kPatternTable, GolemPatterns(), false, datakit::PackMethod::Token},
    };
}

// Slot 2: the departing party of slot 0 (the leader roster 3, then roster 0), the leader with a
// fire staff chosen (kind 1: three orbs in a row, 4 MP) and a scroll of return (kind 0, party
// effect 3 at once) in its last slot.
bool WriteSpellSave(const DemoFolder& demo) {
    datakit::SaveFile save = datakit::SampleTownSave();
    save.Header(2024, 4, 2, 9, 0, 0);
    for (size_t i : {0u, 1u, 2u, 3u}) save.Roster(i).Item(2).Name("木の盾").SlotType(2).RaceMask(15).Planet(2, 1);
    save.Roster(3).Stat(1, 20).Mp(12).MaxMp(12).MagicSlot(0);
    save.Roster(3).Item(0).Name("炎の杖").SlotType(0).RaceMask(15).Magic(1).Spell(1, 3, 3, 0xFF, 4);
    save.Roster(3).Item(5).Name("帰還の巻物").SlotType(3).RaceMask(15).Magic(2).Spell(0, 0, 0xA3, 0, 0);
    save.Roster(0).MagicSlot(-1);
    std::string error;
    if (!save.WriteSlot(demo.folder, 2, &error)) {
        std::cerr << "make-demo-data: save slot 2: " << error << "\n";
        return false;
    }
    return true;
}

}  // namespace

bool AddSpellDemoData(DemoFolder& demo) {
    for (int t = 0; t < kSpellTables; ++t) {
        demo.town.push_back({datakit::SpellFrameTableName(t), SpellFrameTable(), false, datakit::PackMethod::Token});
    }
    demo.ArchiveMembers("SCEN/SCEN013.BIN") = MagicScenario();
    return WriteSpellSave(demo);
}
