// The lookout's demo scenario, SCEN020: one map of open ground without walls at its ends, whose
// initial script sends the view toward column 200, far past the map's east end (the view stops
// at the last column and the party moves on), and whose west end is the map's own edge.
#include <iostream>
#include <string>

#include "DemoArea.h"
#include "DemoFolder.h"
#include "FieldDemoData.h"
#include "datakit/ScenarioWriter.h"
#include "datakit/ScriptAsm.h"
#include "field/AreaParams.h"

namespace {

using namespace fielddemo;

constexpr const char* kArchive = "SCEN/SCEN020.BIN";
constexpr const char* kMap = "LOOKOUT.MAP";
constexpr const char* kFrontMapName = "FLDLOOK.DAT";
constexpr int kWidth = 26;  // metatiles: 52 cells, the last scroll column 12

// Ground on metatile row 14 (cells 28 and 29) from edge to edge, a tree and a bush on the way.
std::vector<uint8_t> FrontMap() {
    std::vector<uint8_t> map(1920, kAir);
    auto put = [&](int mc, int mr, uint8_t m) { map[static_cast<size_t>(mc * 15 + mr)] = m; };
    for (int mc = 0; mc < 128; ++mc) put(mc, 14, kGround);
    put(4, 13, kBush);
    put(18, 12, kTree);
    put(18, 13, kTree);
    return map;
}

datakit::MapMemberSpec LookoutMap() {
    datakit::MapMemberSpec spec;
    spec.area = DemoArea(kWidth);
    spec.area.names[kSlotFrontMetatileMap] = kFrontMapName;
    spec.doors.push_back(GroundDoor(2 * kWidth - 4, "TOWN", 4));
    std::string errors;
    datakit::AssembledScript script;
    if (!datakit::AssembleScript(".main\nstart:\n    SetCameraTarget 200\n    End\nidle:\n    End\n", script, errors)) {
        std::cerr << "make-demo-data: " << errors << "\n";
    }
    spec.script = script.main;
    spec.idleEntry = script.mainLabels["idle"];
    return spec;
}

// The town's picture of the scenario: 256 x 256 in the keeper colours 112..159, its 48 entries
// at byte 65,920: a far horizon under a wide sky.
std::vector<uint8_t> Picture() {
    std::vector<uint8_t> file(65920 + 48 * 4, 0);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            file[static_cast<size_t>(y * 256 + x)] = static_cast<uint8_t>(y < 180 ? 112 + y / 12 : 128 + (x / 8 + y) % 16);
        }
    }
    for (int i = 0; i < 48; ++i) {
        uint8_t* e = &file[static_cast<size_t>(65920 + 4 * i)];
        e[0] = static_cast<uint8_t>(i < 16 ? 120 + 6 * i : 60 + 2 * i);
        e[1] = static_cast<uint8_t>(i < 16 ? 150 + 5 * i : 100 + 3 * i);
        e[2] = static_cast<uint8_t>(i < 16 ? 235 : 70);
    }
    return file;
}

}  // namespace

bool AddLookoutDemoData(DemoFolder& demo) {
    datakit::ScenInit init;
    init.title = datakit::TextGlyphs("第２０話：　見晴らしの丘");
    init.description = datakit::DescriptionGlyphs({"丘の上から", "東の果てを見渡し、", "西の崖まで歩け。"});
    init.startColumn = 14;
    init.startRow = 27;
    init.startFlags = 0x01;
    init.firstMap = kMap;
    auto& members = demo.ArchiveMembers(kArchive);
    auto add = [&](const std::string& name, std::vector<uint8_t> data) {
        members.push_back({name, std::move(data), false, datakit::PackMethod::Token});
    };
    add("SCENINIT.SIN", datakit::ScenInitFile(init));
    add(kMap, datakit::MapMemberFile(LookoutMap()));
    add(kFrontMapName, FrontMap());
    demo.town.push_back({"B_PIC020.DAT", Picture(), true, datakit::PackMethod::Token});
    return true;
}
