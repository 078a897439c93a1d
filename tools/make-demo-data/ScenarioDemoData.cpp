// The demo's scenarios and what departing needs: three small scenario archives (SCEN006 the
// extra scenario of the list's own row, SCEN007 and SCEN008 the two listed ones: with the
// default settings SCEN001..005 are not listed and the first file found is the extra one), each
// with two maps of the field's demo art (FieldDemoData adds it to every scenario archive), the
// town's picture of each, and two saved games: slot 0 a party that can depart, slot 1 a party
// whose members lack a shield.
#include <array>
#include <cstdio>
#include <iostream>

#include "DemoArea.h"
#include "DemoFolder.h"
#include "FieldDemoData.h"
#include "WalkDemoData.h"
#include "field/AreaParams.h"
#include "datakit/SaveWriter.h"
#include "datakit/ScriptAsm.h"
#include "datakit/ScenarioWriter.h"
#include "datakit/SheetWriter.h"

namespace {

using datakit::Sheet;

// A map of the field's demo art, `width` metatiles wide, with a door at its right end.
// The talk of the lake scenario's second map: a villager greets the party once, offers help,
// and a yes gives gold and experience by message codes.
const char kLakeTalk[] =
    ".main\n"
    "start:\n"
    "    End\n"
    "idle:\n"
    "    JFlag 5, 1, 1, jmp, done\n"
    "    SetFlag 5, 1\n"
    "    CallMsg talk\n"
    "done:\n"
    "    End\n"
    ".message\n"
    "talk:\n"
    "    .text \"ようこそ、旅の方。\"\n"
    "    WaitKeyNewLine\n"
    "    .text \"お手伝いしましょうか？\"\n"
    "    Choice 0, 5, 6, 2, 1, 0\n"
    "    .text \"は　い\"\n"
    "    NewLine\n"
    "    .text \"いいえ\"\n"
    "    WaitKey\n"
    "    CloseWindows\n"
    "    ChoiceBranch 0, 0, yes\n"
    "    .text \"では、お気をつけて。\"\n"
    "    WaitKeyEnd\n"
    "yes:\n"
    "    AddGold 100\n"
    "    AddExp 50\n"
    "    .text \"これをお持ちなさい。\"\n"
    "    WaitKeyEnd\n";

datakit::MapMemberSpec MapMember(int width, const std::string& door, uint16_t music, const char* talk = nullptr) {
    datakit::MapMemberSpec spec;
    spec.area.width = static_cast<uint8_t>(width);
    spec.area.backWidth = static_cast<uint8_t>(width);
    spec.area.sceneKind = 0;
    spec.area.sceneVariant = 2;
    spec.area.names[kSlotTileSheetLow] = fielddemo::kTileSheetLow;
    spec.area.names[kSlotFrontMetatileMap] = fielddemo::kFrontMap;
    spec.area.names[kSlotBackMetatileMap] = fielddemo::kBackMap;
    spec.area.names[kSlotFrontMetatileDefs] = fielddemo::kFrontDefs;
    spec.area.names[kSlotBackMetatileDefs] = fielddemo::kBackDefs;
    spec.area.names[kSlotFrontAnimDefs] = fielddemo::kFrontAnims;
    spec.area.names[kSlotBackAnimDefs] = fielddemo::kBackAnims;
    spec.area.names[kSlotObjectSheetLow] = fielddemo::kObjectSheetLow;
    spec.area.names[kSlotMapPalette] = fielddemo::kMapPalette;
    spec.area.names[kSlotObjectPalette] = fielddemo::kObjectPalette;
    spec.area.music = music;
    spec.doors.push_back(fielddemo::GroundDoor(2 * width - 2, door, 2));
    datakit::TriggerSpec greeting;
    greeting.column = 10;
    greeting.row = 22;
    greeting.width = 2;
    greeting.height = 6;
    spec.triggers.push_back(greeting);
    // Until the party can walk there by itself, the map's idle script takes it through the door
    // after a few seconds.
    std::string errors;
    datakit::AssembledScript script;
    const std::string source =
        talk != nullptr ? talk : ".main\nstart:\n    End\nidle:\n    Wait 180\n    GotoMap 2, 25, \"" + door + "\"\n    End\n";
    if (!datakit::AssembleScript(source, script, errors)) std::cerr << "make-demo-data: " << errors << "\n";
    spec.script = script.main;
    spec.messages = script.message;
    spec.idleEntry = script.mainLabels["idle"];
    return spec;
}

struct DemoScenario {
    const char* path;
    const char* title;
    std::vector<std::string> description;
    int width;
    bool walk = false;  // the walking demo's maps in place of the two carried through
    const char* talk = nullptr;  // the second map's script, when it has a talk
};

std::vector<datakit::ArchiveMember> ScenarioMembers(const DemoScenario& s) {
    datakit::ScenInit init;
    init.title = datakit::TextGlyphs(s.title);
    init.description = datakit::DescriptionGlyphs(s.description);
    init.startColumn = 4;
    init.startRow = 27;
    init.startFlags = 0x01;
    init.firstMap = s.walk ? "WALK1.MAP" : "MAP01.MAP";
    std::vector<uint8_t> items(datakit::kScenarioItems * datakit::kItemBytes, 0);
    datakit::ItemBytes(items, 0).Name("古びた鍵").SlotType(3).RaceMask(15);
    init.items = items;
    std::vector<datakit::ArchiveMember> members;
    auto add = [&](const std::string& name, std::vector<uint8_t> data) {
        members.push_back({name, std::move(data), false, datakit::PackMethod::Token});
    };
    add("SCENINIT.SIN", datakit::ScenInitFile(init));
    if (s.walk) {
        for (datakit::ArchiveMember& m : WalkMapMembers()) members.push_back(std::move(m));
        return members;
    }
    // The maps end before the wall at metatile column 30 of the demo front layer.
    add("MAP01.MAP", datakit::MapMemberFile(MapMember(s.width, "MAP02.MAP", 0xFFFF)));
    add("MAP02.MAP", datakit::MapMemberFile(MapMember(s.width, "TOWN", 0xFFFF, s.talk)));
    return members;
}

// The town's picture of a scenario: 256 x 256 in the keeper colours 112..159, its 48 entries at
// byte 65,920.
std::vector<uint8_t> ScenarioPicture(int number) {
    std::vector<uint8_t> file(65920 + 48 * 4, 0);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const int hill = 150 + ((x * (number + 2)) / 40) % 30;
            file[y * 256 + x] = static_cast<uint8_t>(y < hill ? 112 + y * 16 / hill : 128 + (x + y) % 16);
        }
    }
    for (int i = 0; i < 48; ++i) {
        uint8_t* e = &file[65920 + 4 * i];
        if (i < 16) {
            e[0] = static_cast<uint8_t>(60 + 8 * i);
            e[1] = static_cast<uint8_t>(120 + 6 * i);
            e[2] = 230;
        } else {
            e[0] = static_cast<uint8_t>(40 + 4 * (i - 16));
            e[1] = static_cast<uint8_t>(110 + 5 * (i - 16) + 10 * number);
            e[2] = 50;
        }
    }
    return file;
}

datakit::SaveFile PartySave(bool shields) {
    datakit::SaveFile save = datakit::SampleTownSave();
    save.Header(2024, 4, 1, 10, 30, 0);
    if (shields) {
        for (size_t i : {0u, 1u, 2u, 3u}) save.Roster(i).Item(2).Name("木の盾").SlotType(2).RaceMask(15).Planet(2, 1);
    }
    return save;
}

}  // namespace

bool AddScenarioDemoData(DemoFolder& demo) {
    const DemoScenario scenarios[] = {
        {"SCEN/SCEN006.BIN", "おまけの草原", {"どこまでも続く草原。", "腕試しにどうぞ。"}, 24},
        {"SCEN/SCEN007.BIN", "第０１話：　はじまりの丘", {"町の西の丘に", "不思議な池があるという。", "調べてきてほしい。"}, 30},
        {"SCEN/SCEN008.BIN", "第０２話：　湖のほとり", {"湖のほとりの村から", "便りが途絶えた。"}, 28, false, kLakeTalk},
        {"SCEN/SCEN009.BIN", "第０３話：　池と崖", {"池を跳び越え、", "崖を下りて", "扉の先へ。"}, 30, true},
    };
    for (const DemoScenario& s : scenarios) {
        demo.ArchiveMembers(s.path) = ScenarioMembers(s);
        const std::string number = std::string(s.path).substr(9, 3);
        demo.town.push_back({"B_PIC" + number + ".DAT", ScenarioPicture(std::stoi(number)), true, datakit::PackMethod::Token});
    }
    std::string error;
    for (uint32_t slot : {0u, 1u}) {
        if (!PartySave(slot == 0).WriteSlot(demo.folder, slot, &error)) {
            std::cerr << "make-demo-data: save slot " << slot << ": " << error << "\n";
            return false;
        }
    }
    return true;
}
