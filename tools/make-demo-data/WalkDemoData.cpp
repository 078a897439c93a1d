#include "WalkDemoData.h"

#include <iostream>
#include <string>

#include "DemoArea.h"
#include "FieldDemoData.h"
#include "datakit/ScenarioWriter.h"
#include "datakit/ScriptAsm.h"
#include "field/AreaParams.h"

namespace {

using namespace fielddemo;

constexpr const char* kWalkFrontMap = "FLDWALK.DAT";   // the pool and the ledge
constexpr const char* kHomeFrontMap = "FLDWALK2.DAT";  // open ground to the door home
constexpr int kWidth = 30;            // metatiles: 60 cells
constexpr int kPoolFirst = 9;         // metatile columns 9..10: water, nothing to stand on
constexpr int kPoolLast = 10;
constexpr int kLedgeFirst = 16;       // metatile columns 16..19: a block four cells high
constexpr int kLedgeLast = 19;
constexpr uint8_t kDoorColumn = 54;   // cells 54..55, the last place before the east wall

// Metatile map bytes: mc x 15 + mr; row 14 is the floor (cells 28 and 29).
std::vector<uint8_t> WalkFrontMap(bool obstacles) {
    std::vector<uint8_t> map(1920, kAir);
    auto put = [&](int mc, int mr, uint8_t m) { map[static_cast<size_t>(mc * 15 + mr)] = m; };
    const auto pool = [&](int mc) { return obstacles && mc >= kPoolFirst && mc <= kPoolLast; };
    for (int mc = 0; mc < 128; ++mc) put(mc, 14, pool(mc) ? uint8_t{kWater} : uint8_t{kGround});
    if (obstacles) {
        for (int mc = kLedgeFirst; mc <= kLedgeLast; ++mc) {
            put(mc, 12, kGround);
            put(mc, 13, kEarth);
        }
    }
    put(6, 13, kBush);
    put(23, 12, kTree);
    put(23, 13, kTree);
    for (int mr = 9; mr < 14; ++mr) {
        put(0, mr, kWall);
        put(kWidth - 1, mr, kWall);
    }
    return map;
}

datakit::MapMemberSpec WalkMap(const char* frontMap, const std::string& door) {
    datakit::MapMemberSpec spec;
    spec.area = DemoArea(kWidth);
    spec.area.names[kSlotFrontMetatileMap] = frontMap;
    spec.doors.push_back(fielddemo::GroundDoor(kDoorColumn, door, 4));
    std::string errors;
    datakit::AssembledScript script;
    if (!datakit::AssembleScript(".main\nstart:\n    End\nidle:\n    End\n", script, errors)) {
        std::cerr << "make-demo-data: " << errors << "\n";
    }
    spec.script = script.main;
    spec.idleEntry = script.mainLabels["idle"];
    return spec;
}

}  // namespace

std::vector<datakit::ArchiveMember> WalkMapMembers() {
    return {
        {kWalkFrontMap, WalkFrontMap(true), false, datakit::PackMethod::Token},
        {kHomeFrontMap, WalkFrontMap(false), false, datakit::PackMethod::Token},
        {"WALK1.MAP", datakit::MapMemberFile(WalkMap(kWalkFrontMap, "WALK2.MAP")), false, datakit::PackMethod::Token},
        {"WALK2.MAP", datakit::MapMemberFile(WalkMap(kHomeFrontMap, "TOWN")), false, datakit::PackMethod::Token},
    };
}
