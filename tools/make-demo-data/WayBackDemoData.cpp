// The way back: SCEN010, a scenario whose one map hands the party its loot and sends it home.
// A few seconds after arriving its script puts two finds into the found-item list (a sword a
// FIGHTER can take and a robe for the others), marks them and the quest item of the start member
// (an orb the king takes for 300 experience) as found, gives the first member a carried map,
// tells of the treasure with gold and experience, and goes back to the town, where the inn has
// something to show.
#include <array>
#include <iostream>
#include <string>
#include <vector>

#include "DemoFolder.h"
#include "DemoArea.h"
#include "datakit/SaveWriter.h"
#include "datakit/ScenarioWriter.h"
#include "datakit/ScriptAsm.h"

namespace {

constexpr const char* kArchive = "SCEN/SCEN010.BIN";
constexpr int kWidth = 24;  // metatiles

std::string Item(const char* name, uint8_t type, uint8_t races, std::array<uint8_t, 7> planets) {
    std::vector<uint8_t> bytes(datakit::kItemBytes, 0);
    datakit::ItemBytes(bytes, 0).Name(name).SlotType(type).RaceMask(races).Planets(planets);
    return datakit::ItemOperand(bytes);
}

std::string TreasureScript() {
    const std::string sword = Item("銀の剣", 0, 1, {3, 0, 1, 0, 0, 0, 0});
    const std::string robe = Item("魔法の衣", 1, 10, {0, 2, 0, 1, 0, 0, 0});
    const std::string map = Item("古い地図", 3, 15, {0, 0, 0, 0, 0, 0, 0});
    return ".main\n"
           "start:\n"
           "    End\n"
           "idle:\n"
           "    JFlag 5, 1, 1, jmp, done\n"
           "    SetFlag 5, 1\n"
           "    Wait 60\n"
           "    SetFoundItem 0, " + sword + "\n"
           "    SetFoundItem 1, " + robe + "\n"
           "    SetFlag 18, 0x83\n"
           "    SetMemberItem 0, 5, " + map + "\n"
           "    CallMsg treasure\n"
           "    GotoMap 2, 25, \"TOWN\"\n"
           "done:\n"
           "    End\n"
           ".message\n"
           "treasure:\n"
           "    AddGold 120\n"
           "    AddExp 700\n"
           "    .text \"宝物を見つけた！\"\n"
           "    WaitKeyEnd\n";
}

datakit::MapMemberSpec TreasureMap() {
    datakit::MapMemberSpec spec;
    spec.area = fielddemo::DemoArea(kWidth);
    std::string errors;
    datakit::AssembledScript script;
    if (!datakit::AssembleScript(TreasureScript(), script, errors)) std::cerr << "make-demo-data: " << errors << "\n";
    spec.script = script.main;
    spec.messages = script.message;
    spec.idleEntry = script.mainLabels["idle"];
    return spec;
}

// The town's picture of the scenario: a cave mouth in the keeper colours 112..159.
std::vector<uint8_t> CavePicture() {
    std::vector<uint8_t> file(65920 + 48 * 4, 0);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const int dx = x - 128, dy = y - 200;
            const bool mouth = dx * dx + 4 * dy * dy < 60 * 60 && y < 200;
            file[y * 256 + x] = static_cast<uint8_t>(mouth ? 128 : 112 + (x / 16 + y / 16) % 16);
        }
    }
    for (int i = 0; i < 48; ++i) {
        uint8_t* e = &file[65920 + 4 * i];
        e[0] = static_cast<uint8_t>(i < 16 ? 90 + 6 * i : 10);
        e[1] = static_cast<uint8_t>(i < 16 ? 80 + 5 * i : 10);
        e[2] = static_cast<uint8_t>(i < 16 ? 60 + 4 * i : 20);
    }
    return file;
}

}  // namespace

bool AddWayBackDemoData(DemoFolder& demo) {
    datakit::ScenInit init;
    init.title = datakit::TextGlyphs("第０４話：　宝の洞窟");
    init.description = datakit::DescriptionGlyphs({"洞窟の奥に", "竜の宝珠が眠るという。", "持ち帰れば王が喜ぶだろう。"});
    init.startColumn = 4;
    init.startRow = 27;
    init.startFlags = 0x01;
    init.firstMap = "CAVE1.MAP";
    std::vector<uint8_t> items(datakit::kScenarioItems * datakit::kItemBytes, 0);
    datakit::ItemBytes(items, 7 * datakit::kItemBytes).Name("竜の宝珠").SlotType(3).RaceMask(15).Spare(3, 0);
    init.items = items;
    std::vector<datakit::ArchiveMember>& members = demo.ArchiveMembers(kArchive);
    members.push_back({"SCENINIT.SIN", datakit::ScenInitFile(init), false, datakit::PackMethod::Token});
    members.push_back({"CAVE1.MAP", datakit::MapMemberFile(TreasureMap()), false, datakit::PackMethod::Token});
    demo.town.push_back({"B_PIC010.DAT", CavePicture(), true, datakit::PackMethod::Token});
    return true;
}
